#pragma once

#include <QString>

namespace pages {

// What the routers of pages outside the detail windows (the differences list)
// ask of the drill-down detail windows, installed by the program at start
// through Servicio<ServiciosDetalle> (platform/base/Servicio.h); until then
// their drill-down links do nothing.
class ServiciosDetalle {
public:
    virtual ~ServiciosDetalle() = default;

    // The voucher detail window: a sales voucher when esVenta, else a purchase
    // voucher restricted to the supplier account cuenta.
    virtual void MostrarComprobante(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                                    bool esVenta, const QString& cuenta) = 0;
    // The receipt or payment detail window.
    virtual void MostrarRecibo(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                               bool esVenta) = 0;
    // The accounting entry of a voucher; an empty cuenta shows the whole entry.
    virtual void MostrarAsientoContable(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                                        const QString& cuenta) = 0;
    // Closes and releases the shared detail windows (at the main window's unload).
    virtual void LiberarVentanas() = 0;
};

} // namespace pages
