#pragma once

#include <QString>

// What the differences window's link router asks of the drill-down windows.
// Those windows build on this library (they write their pages with its page
// frame), so they cannot be called directly from here: the program installs
// their implementation at start, and until then the router's drill-down
// actions do nothing.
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

// The installed implementation; null until the program installs one.
inline ServiciosDetalle*& ServiciosDetalleInstalados()
{
    static ServiciosDetalle* servicios = nullptr;
    return servicios;
}

inline void InstalarServiciosDetalle(ServiciosDetalle* servicios) { ServiciosDetalleInstalados() = servicios; }
