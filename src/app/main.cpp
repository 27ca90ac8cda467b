// The program "lupario": started by the suite with its parameter text, it
// connects, records the access, loads the settings and opens its main window.
#include "app/OrdenesPrueba.h"
#include "detail/AperturaVentanas.h"
#include "differences/FormularioAsientoPendiente.h"
#include "differences/frmControlDiferencias.h"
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

namespace {

// A failure no routine of the program answered: told, never an abort.
constexpr int CodigoFallaInesperada = 4;

void avisar(const QString& texto)
{
    qCritical("%s", qPrintable(texto));
    ui::MsgBox(texto, ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al operador"));
}

} // namespace

int main(int argc, char** argv)
{
    // With TZ unset the C library checks /etc/localtime on every local-time
    // conversion; the differences page converts one date per row.
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    // Chromium refuses to start its sandbox as root; the pages are our own local
    // files with scripts and remote access off, so run without it there.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);   // the web views ask for it before the application
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    if (app::OrdenesPruebaActivas()) { app::PrepararOrdenesPrueba(); }
    startup::setLineaComandos(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));

    // Pages and temporary files go to this run's own folder: without one the program cannot work.
    try {
        suite::Sistema().CarpetaTemporal();
    } catch (const std::exception& e) {
        avisar(QStringLiteral("El programa no puede empezar sin su carpeta temporal.\n\n") + errFromException(e).Description);
        return startup::CodigoSinCarpetaTemporal;
    }

    lookups::RegistrarServiciosConsultas();
    detail::InstalarVentanasDetalle();
    detail::InstalarVentanaConsulta();
    int codigo = 0;
    startup::setFinPrograma([&codigo](int c) { codigo = c; });

    // The send window, for the pages' mail buttons.
    sending::ServicioEnvio envio;
    Servicio<pages::ServiciosEnvio>::Instalar(&envio);
    // Voucher printing, for the automatic mail of a voucher.
    sending::ImpresionComprobantePrograma impresionComprobante;
    Servicio<sending::ImpresionComprobanteCorreo>::Instalar(&impresionComprobante);

    try {
        // The entry form behind the list's "modify" links.
        differences::FormularioAsientoPendiente formularioAsiento;
        Servicio<ServiciosAsientoPendiente>::Instalar(&formularioAsiento);

        // The differences window is the start window: its load connects, and its
        // unload ends the program.
        frmControlDiferencias ventana;
        if (!ventana.Cargar()) { return codigo; }
        ventana.show();
        if (app::OrdenesPruebaActivas()) { app::AtenderOrdenesPrueba(&ventana); }
        return app.exec();
    } catch (const std::exception& e) {
        avisar(QStringLiteral("El programa se detuvo por un error inesperado.\n\n") + errFromException(e).Description);
        return CodigoFallaInesperada;
    }
}
