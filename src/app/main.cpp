// The program "lupario": started by the suite with its parameter text, it
// connects, records the access, loads the settings and opens its main window.
#include "detail/AperturaVentanas.h"
#include "differences/FormularioAsientoPendiente.h"
#include "differences/frmControlDiferencias.h"
#include "lookups/Servicios.h"
#include "platform/base/Servicio.h"
#include "sending/ServicioEnvio.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"

#include <QApplication>

#include <unistd.h>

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
    startup::setLineaComandos(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));

    lookups::RegistrarServiciosConsultas();
    detail::InstalarVentanasDetalle();
    detail::InstalarVentanaConsulta();
    int codigo = 0;
    startup::setFinPrograma([&codigo](int c) { codigo = c; });

    // The send window, for the pages' mail buttons.
    sending::ServicioEnvio envio;
    Servicio<pages::ServiciosEnvio>::Instalar(&envio);

    // The entry form behind the list's "modify" links.
    differences::FormularioAsientoPendiente formularioAsiento;
    Servicio<ServiciosAsientoPendiente>::Instalar(&formularioAsiento);

    // The differences window is the start window: its load connects, and its
    // unload ends the program.
    frmControlDiferencias ventana;
    if (!ventana.Cargar()) { return codigo; }
    ventana.show();
    return app.exec();
}
