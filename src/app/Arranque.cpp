#include "app/Arranque.h"

#include "detail/AperturaVentanas.h"
#include "lookups/Servicios.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"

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

void PrepararAplicacion(int& codigo)
{
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    startup::setLineaComandos(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    lookups::RegistrarServiciosConsultas();
    detail::InstalarVentanasDetalle();
    detail::InstalarVentanaConsulta();
    startup::setFinPrograma([&codigo](int c) { codigo = c; });
}

} // namespace app
