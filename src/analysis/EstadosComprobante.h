#pragma once

#include <QString>

namespace ado {
class Connection;
}

// A voucher's state and a date range test of the analysis window.
namespace analysis {

// Whether the date text lies in the range, compared as texts (letter case
// ignored), not as dates: both bounds given, inside them (both included); only
// the upper, before it; only the lower, after it. An empty date or no bound: false.
bool WhereFecha(const QString& Fecha, const QString& FechaHasta, const QString& FechaDesde);

// The voucher's latest state (its newest row of v_mv_status) as its
// description, "-" and the time; ColorEstado receives the state's colour (empty
// when it has none). Empty, with ColorEstado as it was, when the voucher has no
// state or the state is not in the catalogue. Throws RuntimeError on a failed read.
QString UltEstado(ado::Connection& conexion, const QString& TC, const QString& Nro, QString& ColorEstado);

// The colour of a voucher for the list: always empty.
QString obtenerColor(const QString& TC, const QString& Nro);

} // namespace analysis
