#pragma once

// The print data of business vouchers (every type but receipts, payments and withholdings):
// for each voucher selected from V_MV_CPTE, the rows of AUX_MV_CPTE that its report form prints
// (header, tasks, items with their lots and dispatch data, items of the origin order note,
// other concepts, footer, with the amount in words and the header text on every row) and its
// row of AUX_MV_CPTEQR (QR image of the electronic voucher, the tax authority's picture, the
// company logo), for the session's station.

#include "printing/DatosImpresion.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace printing {

// Which vouchers: the first kind given wins (a list of voucher ids, a list of row numbers,
// else a range). Every value is bound; nothing of it becomes SQL text.
struct SeleccionComprobantes {
    // The voucher type. With row numbers, "Todo" takes each voucher's own type.
    QString tc;
    // Voucher ids (13 characters: branch 4 and number 8 digits, letter) of type tc.
    QStringList idsComprobante;
    // Row numbers (ID) of V_MV_CPTE.
    QList<qint64> ids;
    // A range: from the voucher desde with a complement of at least complementoDesde; to the
    // voucher hasta with a complement of at most complementoHasta, or, with hasta empty, to
    // desde itself with a complement of at most complementoDesde. Both empty: every voucher of
    // the type.
    QString desde;
    int complementoDesde = 0;
    QString hasta;
    int complementoHasta = 0;
};

struct OpcionesComprobantes {
    int filasSeccion = 3;        // rows of the band that opens each section, title in the middle
    QString idTarea;             // not empty: only the rows of that task (and the amount in words)
    bool conservarFilas = false; // keep the station's rows of earlier runs
    Atencion atencion = Atencion::Desatendida;
};

ResultadoDatos GeneraAuxiliarComprobantes(const SeleccionComprobantes& seleccion,
                                          const OpcionesComprobantes& opciones = {});

// A voucher id as the selections take it: 12 digits and a letter.
bool EsIdComprobante(const QString& idComprobante);

} // namespace printing
