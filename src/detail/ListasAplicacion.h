#pragma once

#include "detail/PaginaDetalle.h"

#include <optional>

namespace detail {

// How the application lists are written.
struct OpcionesAplicacion {
    // Both lists keep to the application rows of this account and their links carry it.
    std::optional<QString> cuenta;
    // A "RECIBO" column with the receipt each application is printed with, and in the
    // list of applied vouchers no amount for a delivery note ("RM").
    bool conRecibo = false;
};

// The vouchers this voucher applies ("COMPROBANTES APLICADOS POR") and those that
// apply to it ("COMPROBANTES QUE APLICAN A"), each row linked to its voucher.
void EscribirListasAplicacion(PaginaDetalle& p, const IdentidadComprobante& c, const OpcionesAplicacion& opciones);
inline void EscribirListasAplicacion(PaginaDetalle& p, const IdentidadComprobante& c, const std::optional<QString>& cuenta)
{
    EscribirListasAplicacion(p, c, OpcionesAplicacion{cuenta, false});
}

// For a budget ("PR", any letter case) whose head names a work order: that order
// ("OT"), as one more list of the vouchers applying to the budget, with the
// budget's amount. Its table is left open, as the page that follows expects.
void EscribirOrdenTrabajo(PaginaDetalle& p, const IdentidadComprobante& c);

// For a purchase order ("OC", any letter case), and with tambienRemitos for a
// delivery note ("RM") too: the reception reports made from it.
void EscribirInformesRecepcion(PaginaDetalle& p, const IdentidadComprobante& c, bool tambienRemitos = false);

} // namespace detail
