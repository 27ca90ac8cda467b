#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

namespace lookups {

// The fiscal period (MV_EJERCICIOS) whose dates contain the date Fecha; 0 when no
// period does or the text is empty. A text that is no date raises RuntimeError
// (type mismatch). Errors reach the caller.
std::int16_t ObtenerPeriodo(const QString& Fecha);

// The register type (subdiary) of a voucher type: its Subdiario in
// MA_SUBDIARIOSCOMPROBANTES when MA_SUBDIARIOS has that code; four blanks when
// either row is missing. Errors go to the database error dialog; leaving it
// returns the empty text.
QString ObtieneTipoRegCont(const QString& tc);

// The next accounting-entry number of a month, period and register type: one past
// the highest of the entries ("@ADMIN_MV_ASIENTOS"), or past the highest of the
// cost-centre lines ("@ADMIN_MV_ASIENTOSCCOSTO") when those already use that
// number; 1 for none. A blank register type counts the entries without one. Mes
// and Periodo count by their numeric value. Errors go to the database error
// dialog; leaving it returns 0.
std::int32_t ValidaTCRegistraciones(const QVariant& Mes, const QVariant& Periodo, const QVariant& TipoReg);

} // namespace lookups
