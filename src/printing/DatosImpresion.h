#pragma once

// The print data of a voucher or a receipt: what the voucher printing and the sending ask for
// just before they print or send one. Each call replaces the station's rows of the print tables
// AUX_MV_CPTE and AUX_MV_CPTEQR with the rows of that voucher or receipt, which its report form
// then selects by the station (sesion().Estacion), and says how it went:
//
// - Completos: every row was written; motivos may still name a picture left out because no
//   image reader decodes it (the voucher prints without it);
// - Parciales: the rows that could be written were written and the others were passed over;
//   motivos says what is missing or doubtful (one line each, also in QMERR.LOG). An unattended
//   caller must not send such a voucher without telling someone;
// - Fallidos: there is nothing to print (the voucher does not exist, the connection is closed,
//   the selection could not be read); motivos says why.
//
// There is no silent success: a call that returns Completos wrote every row its data asks for.
// Every run is one transaction on the main connection. An unattended run never shows a window;
// an interactive one may ask Abort, Retry or Ignore where the receipt print data does, and shows
// the database's message when an item row cannot be written. UI thread only.

#include <QString>
#include <QStringList>

namespace printing {

enum class EstadoDatos { Completos, Parciales, Fallidos };

enum class Atencion {
    Desatendida,   // nobody is there to answer: problems are logged and the run goes on
    Interactiva,   // the user is there: the receipt run asks Abort, Retry or Ignore
};

struct ResultadoDatos {
    EstadoDatos estado = EstadoDatos::Completos;
    QStringList motivos;     // what went wrong, one line each
    int comprobantes = 0;    // vouchers or receipts whose rows were written
    long filas = 0;          // rows written into AUX_MV_CPTE
    long sentencias = 0;     // statements run, for the figures of the benchmarks

    bool completos() const { return estado == EstadoDatos::Completos; }
};

// The receipt and payment types, whose print data is a receipt's (DatosRecibo); every other type
// but "CJA" has a voucher's (DatosComprobante).
bool EsTipoRecibo(const QString& tc);

// The print data of one voucher: tc its type ("FC"), idComprobante its 13 characters (branch 4,
// number 8, letter 1); of its complements the first one, which the voucher mail prints.
ResultadoDatos DatosComprobante(const QString& tc, const QString& idComprobante,
                                Atencion atencion = Atencion::Desatendida);

// The print data of one collection receipt or payment order. cuenta: the supplier's account of a
// payment, empty for a collection. The copies per page and the rows per copy come from the
// settings "CobranzasCopiasPorPagina" and "CobranzasItems". formulas receives the eleven "Prm_"
// report formulas at positions 1 to 11 after an empty position 0; it keeps what it holds when
// the receipt has no rows.
ResultadoDatos DatosRecibo(const QString& tc, const QString& idComprobante, const QString& cuenta,
                           QStringList& formulas, Atencion atencion = Atencion::Desatendida);

} // namespace printing
