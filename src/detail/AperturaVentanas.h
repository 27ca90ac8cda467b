#pragma once

#include "detail/EnlacesDetalle.h"
#include "pages/ServiciosConsulta.h"
#include "pages/ServiciosDetalle.h"

namespace detail {

class FormularioDetalle;

// Opens the detail window asked for: a new one or the class's shared default
// window, given its page through Mostrar and shown modeless. A new window whose
// Mostrar fails is closed again; the failure goes to the caller.
FormularioDetalle* AbrirVentanaDetalle(const Apertura& apertura);

// Releases the shared detail windows (entry, voucher, receipt, pop-up, consultation) and, as
// the program ends with the differences window, closes the windows opened for
// single links too.
void LiberarVentanasDetalle();

// The drill-down windows as the differences window's router reaches them: the
// shared default windows, shown modeless; failures are shown in the error dialog.
class ServiciosVentanasDetalle : public pages::ServiciosDetalle {
public:
    void MostrarComprobante(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra, bool esVenta,
                            const QString& cuenta) override;
    void MostrarRecibo(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra, bool esVenta) override;
    void MostrarAsientoContable(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                                const QString& cuenta) override;
    void LiberarVentanas() override;
};

// The voucher consultation as the analysis window reaches it: the shared
// default window, given the voucher and shown modeless, when the voucher
// exists; failures are shown in the error dialog.
class ServiciosVentanaConsulta : public pages::ServiciosConsulta {
public:
    bool MostrarConsulta(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                         bool esVenta) override;
};

// Installs what this library offers the others, program-wide: the drill-down
// windows (Servicio<pages::ServiciosDetalle>) and the voucher consultation
// (Servicio<pages::ServiciosConsulta>). The start-up of both programs (app) calls it.
void InstalarServicios();

} // namespace detail
