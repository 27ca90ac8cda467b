#pragma once

#include "platform/base/VbError.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ado {
class Connection;
}
namespace pages {
class MarcoPagina;
}

// The grouped report of the voucher analysis: the rows of one statement as an
// HTML page with a title row where a group or sub-group begins, a "TOTALES"
// block after each, and, for the invoiced work orders, the delivery notes, work
// orders and dates each invoice comes from. UI thread.
namespace analysis {

// The alignment of a cell by the ADO type of its field: numbers right, the rest left.
QString Alinear(int Tipo);

struct OpcionesReporte {
    QString CamposAgrupar;     // comma-separated group columns (may be empty)
    QString CamposAgrupar2;    // sub-group columns
    QString CamposTotalizar;   // columns whose totals the "TOTALES" rows show
    // Whether "OT Facturadas" is chosen; asked afresh before every use. Empty: never.
    std::function<bool()> otFacturadas;
    // The progress label: its text and whether it is bold. "Leyendo, " the rows
    // written, " espere... " and the first column of the row, at most once every
    // 100 rows and 50 ms while rows are read; "Registros " and the count at the end.
    std::function<void(const QString& texto, bool negrita)> estado;
    // Lets the window handle its events while the page is written (same cadence).
    std::function<void()> procesarEventos;
    // Shows a failure and returns the answer: 4 runs the failing step again, 5
    // goes on with the next one, anything else ends the page where it is.
    // Default: the run-time error dialog with the routine "Generar".
    std::function<int(const base::ErrObject&)> informarError;
};

struct ResultadoReporte {
    bool archivo = false;     // the page file was written (perhaps not to its end)
    bool completo = false;    // every step ran
    long filas = 0;           // data rows written
    QStringList campos;       // the names of the result's fields
};

// Runs SQL on the connection (forward-only, read-only: nothing is written to
// the database) and streams its rows into the page strNombreArchivo, written
// through the page frame of marco. Titulo and Whe are accepted and not used,
// as the page's title is fixed. Database text is HTML-escaped.
ResultadoReporte writeHTML(ado::Connection& conexion, const pages::MarcoPagina& marco, const QString& strNombreArchivo,
                           const QString& Titulo, const QString& SQL, const QString& Whe, const OpcionesReporte& opciones);

} // namespace analysis
