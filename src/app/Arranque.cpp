#include "app/Arranque.h"

#include "app/Traducciones.h"
#include "detail/AperturaVentanas.h"
#include "lookups/Servicios.h"
#include "platform/base/Servicio.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "sending/ImpresionComprobantePrograma.h"
#include "sending/ServicioEnvio.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>

#include <unistd.h>

namespace app {

void PrepararProceso()
{
    // With TZ unset the C library checks /etc/localtime on every local-time
    // conversion; the report pages convert dates on every row.
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    // Chromium refuses to start its sandbox as root; the pages are our own local
    // files with scripts and remote access off, so run without it there.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);   // the web views ask for it before the application
}

void Avisar(const QString& texto)
{
    qCritical("%s", qPrintable(texto));
    ui::MsgBox(texto, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al operador"));
}

bool PrepararAplicacion(int& codigo)
{
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    CargarTraducciones();
    startup::setLineaComandos(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));

    // Pages and temporary files go to this run's own folder: without one the program cannot work.
    try {
        suite::Sistema().CarpetaTemporal();
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("El programa no puede empezar sin su carpeta temporal.\n\n") + errFromException(e).Description);
        codigo = startup::CodigoSinCarpetaTemporal;
        return false;
    }

    lookups::RegistrarServiciosConsultas();
    detail::InstalarVentanasDetalle();
    detail::InstalarVentanaConsulta();
    // The send window, for the pages' mail buttons, and voucher printing, for the
    // automatic mail of a voucher: they live as long as the program.
    static sending::ServicioEnvio envio;
    Servicio<pages::ServiciosEnvio>::Instalar(&envio);
    static sending::ImpresionComprobantePrograma impresionComprobante;
    Servicio<sending::ImpresionComprobanteCorreo>::Instalar(&impresionComprobante);
    startup::setFinPrograma([&codigo](int c) { codigo = c; });
    return true;
}

} // namespace app
