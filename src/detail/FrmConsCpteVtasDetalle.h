#pragma once

#include "detail/FormularioDetalle.h"
#include "detail/clsConsCptesVtas.h"

namespace detail {

// The voucher consultation: one sales or purchase voucher shown in full, its
// page file "FrmConsCpteVtasDetalle.htm" in the temporary folder. Its links
// open the detail windows: a voucher in a window of its own, the accounting
// entry in the shared entry window. The analysis window opens its shared
// default instance (see ServiciosVentanaConsulta).
class FrmConsCpteVtasDetalle : public FormularioDetalle {
    Q_OBJECT
public:
    FrmConsCpteVtasDetalle();

    // Writes the page of the voucher (the texts are used as given) and loads
    // it; the caller shows the window. A step that fails is skipped: the page
    // writer reports its own failures, and what it wrote is shown.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra, bool EsVenta);

    // Mostrar writes the request document page (SOLICITUDPNL) instead.
    bool EsSPNL = false;

    clsConsCptesVtas& informe() { return m_informe; }

protected:
    const pages::MarcoPagina& marcoPagina() const override { return m_informe; }

private:
    void GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                     const QString& iLetra, bool EsVenta);
    void GenerarHTMLSolicitud(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                              const QString& iLetra, bool EsVenta);

    clsConsCptesVtas m_informe;
};

} // namespace detail
