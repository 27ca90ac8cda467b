/*
 * Turns a request to show a voucher into an open window. The service methods pack their arguments
 * into an Apertura for AbrirVentanaDetalle, whose switch picks the window class and leaves the
 * opening to the abrir template. The service methods that open windows do so inside
 * ManejarErrores, while a direct caller of AbrirVentanaDetalle gets the exception itself.
 * InstalarServicios has to run before other code can reach these services through base::Servicio.
 */
#include "detail/AperturaVentanas.h"

#include "detail/EnvioPagina.h"
#include "detail/EscritoresPagina.h"
#include "detail/FormularioDetalle.h"
#include "detail/FrmConsCpteVtasDetalle.h"
#include "detail/FrmControlDiferenciasCBTECTABLE.h"
#include "detail/FrmControlDiferenciasCBTEDetalle.h"
#include "detail/FrmControlDiferenciasPopUp.h"
#include "detail/FrmControlDiferenciasRECIBODetalle.h"
#include "detail/FrmControlDiferenciasTCSTOCK.h"
#include "platform/base/Servicio.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "suite/Instancias.h"

#include <QApplication>

namespace detail {

namespace {

// Both branches fill the window first, and show() comes only after mostrar has returned.
template <class W, class F>
W* abrir(Instancia instancia, F&& mostrar)
{
    W* w = nullptr;
    if (instancia == Instancia::Nueva) {
        w = new W();
        try {
            // The guard's scope ends with the try block, so it is already gone when the catch
            // closes the window or show() runs.
            browser::LoadingGuard cargando(w->wbExplorer());
            mostrar(*w);
        } catch (...) {
            w->close();
            throw;
        }
    } else {
        // There is no catch here: when mostrar throws, the shared window is left as it stands and
        // not closed.
        w = &dialogs::DefaultInstance<W>::get();
        browser::LoadingGuard cargando(w->wbExplorer());
        mostrar(*w);
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

} // namespace

// The Mostrar methods differ in their arguments, so each case adapts the Apertura with its own
// lambda: only Asiento and Comprobante pass the account, and PopUp takes nothing.
FormularioDetalle* AbrirVentanaDetalle(const Apertura& a)
{
    const IdentidadComprobante& c = a.comprobante;
    switch (a.ventana) {
    case VentanaDetalle::Asiento:
        return abrir<FrmControlDiferenciasCBTECTABLE>(a.instancia, [&](auto& w) { w.Mostrar(c.tc, c.sucursal, c.numero, c.letra, a.cuenta); });
    case VentanaDetalle::Comprobante:
        return abrir<FrmControlDiferenciasCBTEDetalle>(
            a.instancia, [&](auto& w) { w.Mostrar(c.tc, c.sucursal, c.numero, c.letra, a.esVenta, a.cuenta); });
    case VentanaDetalle::Recibo:
        return abrir<FrmControlDiferenciasRECIBODetalle>(a.instancia,
                                                         [&](auto& w) { w.Mostrar(c.tc, c.sucursal, c.numero, c.letra, a.esVenta); });
    case VentanaDetalle::Stock:
        return abrir<FrmControlDiferenciasTCSTOCK>(a.instancia, [&](auto& w) { w.Mostrar(c.tc, c.sucursal, c.numero, c.letra, a.esVenta); });
    case VentanaDetalle::PopUp:
        return abrir<FrmControlDiferenciasPopUp>(a.instancia, [&](auto& w) { w.Mostrar(); });
    case VentanaDetalle::Consulta:
        return abrir<FrmConsCpteVtasDetalle>(a.instancia, [&](auto& w) { w.Mostrar(c.tc, c.sucursal, c.numero, c.letra, a.esVenta); });
    }
    // Reached only when ventana holds a value outside the enumerators.
    return nullptr;
}

void LiberarVentanasDetalle()
{
    dialogs::DefaultInstance<FrmControlDiferenciasCBTECTABLE>::release();
    dialogs::DefaultInstance<FrmControlDiferenciasCBTEDetalle>::release();
    dialogs::DefaultInstance<FrmControlDiferenciasRECIBODetalle>::release();
    dialogs::DefaultInstance<FrmControlDiferenciasPopUp>::release();
    dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::release();
    dialogs::DefaultInstance<VentanaCorreoPagina>::release();
    // Windows made with Instancia::Nueva have no shared holder to release, so they are found among
    // Qt's top-level widgets. Stock windows, which the link routers open as new ones, are closed
    // here too.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<FormularioDetalle*>(w)) { w->close(); }
    }
}

void ServiciosVentanasDetalle::MostrarComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                                  const QString& letra, bool esVenta, const QString& cuenta)
{
    ManejarErrores(QStringLiteral("MostrarComprobante"), [&] {
        AbrirVentanaDetalle(Apertura{VentanaDetalle::Comprobante, Instancia::Predeterminada, {tc, sucursal, numero, letra}, esVenta, cuenta});
    });
}

void ServiciosVentanasDetalle::MostrarRecibo(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                                             bool esVenta)
{
    ManejarErrores(QStringLiteral("MostrarRecibo"), [&] {
        AbrirVentanaDetalle(Apertura{VentanaDetalle::Recibo, Instancia::Predeterminada, {tc, sucursal, numero, letra}, esVenta, {}});
    });
}

void ServiciosVentanasDetalle::MostrarAsientoContable(const QString& tc, const QString& sucursal, const QString& numero,
                                                      const QString& letra, const QString& cuenta)
{
    ManejarErrores(QStringLiteral("MostrarAsientoContable"), [&] {
        // The sales flag is only a filler here, as the Asiento case does not pass it on.
        AbrirVentanaDetalle(Apertura{VentanaDetalle::Asiento, Instancia::Predeterminada, {tc, sucursal, numero, letra}, true, cuenta});
    });
}

void ServiciosVentanasDetalle::LiberarVentanas() { LiberarVentanasDetalle(); }

bool ServiciosVentanaConsulta::MostrarConsulta(const QString& tc, const QString& sucursal, const QString& numero,
                                               const QString& letra, bool esVenta)
{
    // Stays true when the lookup throws, so after the error dialog the caller is not also told
    // that the voucher is missing; false means the lookup ran and found none.
    bool existe = true;
    ManejarErrores(QStringLiteral("MostrarConsulta"), [&] {
        const IdentidadComprobante c{tc, sucursal, numero, letra};
        // A page without its voucher would be a title over nothing.
        existe = ExisteComprobanteConsulta(suite::Conexion().ConexionAdo(), c, esVenta);
        if (existe) { AbrirVentanaDetalle(Apertura{VentanaDetalle::Consulta, Instancia::Predeterminada, c, esVenta, {}}); }
    });
    return existe;
}

void InstalarServicios()
{
    // Instalar receives bare pointers, so the objects are static: they last until the program
    // ends, and a second call reuses them.
    static ServiciosVentanasDetalle ventanas;
    base::Servicio<pages::ServiciosDetalle>::Instalar(&ventanas);
    static ServiciosVentanaConsulta consulta;
    base::Servicio<pages::ServiciosConsulta>::Instalar(&consulta);
}

} // namespace detail
