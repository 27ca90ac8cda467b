#pragma once

#include "detail/PaginaDetalle.h"

#include <optional>

namespace detail {

// The vouchers this voucher applies ("COMPROBANTES APLICADOS POR") and those that
// apply to it ("COMPROBANTES QUE APLICAN A"), each row linked to its voucher.
// With an account, both lists keep to the application rows of that account and
// their links carry it.
void EscribirListasAplicacion(PaginaDetalle& p, const IdentidadComprobante& c, const std::optional<QString>& cuenta);

// For a purchase order ("OC", any letter case): the reception reports made from it.
void EscribirInformesRecepcion(PaginaDetalle& p, const IdentidadComprobante& c);

} // namespace detail
