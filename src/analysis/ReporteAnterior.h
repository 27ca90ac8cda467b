#pragma once

#include "platform/base/VbError.h"

#include <QString>

#include <functional>

class QTableWidget;

namespace ado {
class Connection;
}
namespace pages {
class MarcoPagina;
}

// The older, flat report of the analysis window and its small routines. Nothing
// in the program calls the writer; it is kept with the window.
namespace analysis {

struct OpcionesReporteAnterior {
    bool detalle = false;     // "Detalle" ticked
    QString TCBusqueda;       // the voucher type of the last search
    // As OpcionesReporte::informarError (default: the run-time error dialog of "Generar").
    std::function<int(const base::ErrObject&)> informarError;
};

// The flat page of SQL's rows: every row starts with a drill-down link carrying
// its first two columns, a column "InsumosPanol" shows the date of the voucher
// it names, and for budgets in item detail ("Detalle" and type PR) three more
// columns give the dates of the work order and of the cost budget. Reads only:
// nothing is written to the database. WH is accepted and not used.
void writeHTMLOLD(ado::Connection& conexion, const pages::MarcoPagina& marco, const QString& strNombreArchivo,
                  const QString& Titulo, const QString& SQL, const QString& WH, const OpcionesReporteAnterior& opciones);

// The date of a voucher in one of the tables that hold it ("vt_v_mv_cpte" or
// "v_mv_cpteacciones", letter case ignored); empty when it is not there.
// Throws RuntimeError for any other table or a failed read.
QString ObtieneFecha(ado::Connection& conexion, const QString& sTC, const QString& IdComprobante, const QString& Tabla);

// The id and date (first 10 characters) of the voucher of a cost budget and work
// order, joined by a blank; empty when there is none.
QString ObtienePrV(ado::Connection& conexion, const QString& Prc, const QString& OT);

// Colours every cell of a row of the grid (blue and green full, red none).
void PintarFila(QTableWidget* Msflex, int Fila);

// Whether the text lies strictly between the bounds, compared as texts (letter
// case ignored); with one bound, after the lower or before the upper; with none, false.
bool EnRango(const QString& Fch, const QString& FCHD, const QString& FCHH);

} // namespace analysis
