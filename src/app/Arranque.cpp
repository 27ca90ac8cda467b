#include "app/Arranque.h"

#include "app/Traducciones.h"
#include "detail/AperturaVentanas.h"
#include "differences/FormularioAsientoPendiente.h"
#include "lookups/Servicios.h"
#include "platform/base/Asignador.h"
#include "platform/base/Bloqueo.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "platform/dialogs/Teclado.h"
#include "sending/FrmEnviar.h"
#include "platform/skin/Aspecto.h"
#include "sending/ServicioEnvio.h"
#include "startup/ControlAcceso.h"
#include "startup/InformeErrores.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

// The two ends of the pipe a signal handler writes to (all it may safely do);
// the event loop reads it and ends the program.
int g_avisoSenal[2] = {-1, -1};

void alRecibirSenal(int)
{
    const int guardado = errno;
    base::PedirFin();
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_avisoSenal[1], &c, 1);
    errno = guardado;
}

// The run ends as the user ends it: every window closes (modal ones first),
// the start window's unload records the exit, and whatever refuses to close
// (a report being written) ends with the event loop. Before the program's
// event loop runs (its start-up still working) there is nothing to close yet.
void cerrarTodo()
{
    if (QThread::currentThread()->loopLevel() == 0) { return; }
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

// Tried again until the program has ended: a start-up that was still working,
// or a window that refused, is closed as soon as it can be.
void cerrarPorSenal()
{
    char c = 0;
    while (::read(g_avisoSenal[0], &c, 1) > 0) {}
    static QPointer<QTimer> insistir;
    if (!insistir) {
        insistir = new QTimer(qApp);
        insistir->setInterval(250);
        QObject::connect(insistir, &QTimer::timeout, qApp, &cerrarTodo);
        insistir->start();
    }
    cerrarTodo();
}

// A desktop logout (SIGTERM), a lost terminal (SIGHUP) or Ctrl-C (SIGINT) closes
// the program as its main window's close does, instead of killing it where it
// stands with its access row open and its pages left behind; a wait on a lock
// gives up at once.
void atenderSenalesDeFin()
{
    if (g_avisoSenal[0] >= 0) { return; }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_avisoSenal) != 0) {
        qWarning("sin aviso de señales de fin: %s", std::strerror(errno));
        return;
    }
    auto* aviso = new QSocketNotifier(g_avisoSenal[0], QSocketNotifier::Read, qApp);
    QObject::connect(aviso, &QSocketNotifier::activated, qApp, &cerrarPorSenal);
    struct sigaction sa {};
    sa.sa_handler = &alRecibirSenal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

// However the event loop ends, the access row gets its exit while the program
// still holds its connection. The differences window's unload has done it
// already; the analysis program, whose window keeps no such unload, does it here.
void terminarPrograma()
{
    base::runIgnoringErrors([] {
        if (startup::sesion().IdControlAcceso != 0 && suite::Conexion().Conectado()) { startup::TerminarAplicacion(); }
    });
    // The send window the program's service keeps goes while its web view can still be torn down.
    base::runIgnoringErrors([] { dialogs::DefaultInstance<sending::FrmEnviar>::release(); });
}

// What the page engine needs of the session's file-size limit. Chromium sizes
// its shared-memory files (/dev/shm) with ftruncate, and Qt 6.8's engine ends
// the whole process when the limit refuses one it cannot do without. Showing
// the list and a detail it makes files of 256 KB (a drawn tile of 256 by 256
// pixels), and under that limit it dies before the window shows (Qt 6.4's
// goes on). A layer drawn in one tile can take 512 by 512 pixels, 1 MB: that
// much is asked for.
constexpr qint64 kArchivoMotorPaginas = 1024 * 1024;

// The session's file-size limit (ulimit -f), when it is below the engine's need:
// what to tell the user.
std::optional<QString> limiteArchivoInsuficiente()
{
    rlimit limite{};
    if (::getrlimit(RLIMIT_FSIZE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY
        || limite.rlim_cur >= rlim_t(kArchivoMotorPaginas)) {
        return std::nullopt;
    }
    const qint64 kb = qint64(limite.rlim_cur) / 1024;
    const qint64 necesarios = kArchivoMotorPaginas / 1024;
    return QStringLiteral("La sesión no permite archivos de más de %1 KB (ulimit -f %1), y el programa necesita que puedan llegar "
                          "al menos a %2 KB para mostrar sus páginas. Aumente el límite (ulimit -f %2, o ulimit -f unlimited) "
                          "y vuelva a abrir el programa.")
        .arg(kb)
        .arg(necesarios);
}

} // namespace

void PrepararProceso()
{
    // A file that reaches the size limit the session sets (ulimit -f) fails its
    // write with EFBIG, which the program tells, instead of ending the program
    // by a signal in the middle of whatever it was writing.
    ::signal(SIGXFSZ, SIG_IGN);
    // With TZ unset the C library checks /etc/localtime on every local-time
    // conversion; the report pages convert dates on every row.
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    // Chromium refuses to start its sandbox as root; the pages are our own local
    // files with scripts and remote access off, so run without it there.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);   // the web views ask for it before the application
    // Printed pages keep their buffers in the process (platform/base/Asignador.h).
    base::PrepararAsignador();
}

void Avisar(const QString& texto, bool termina)
{
    if (termina) {
        qCritical("%s", qPrintable(texto));
    } else {
        qWarning("%s", qPrintable(texto));
    }
    dialogs::MsgBox(texto, dialogs::vbOKOnly | (termina ? dialogs::vbCritical : dialogs::vbExclamation), QStringLiteral("Aviso al operador"));
}

bool PrepararAplicacion(int& codigo)
{
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    dialogs::InstalarTeclado();
    skin::InstalarAspecto();
    CargarTraducciones();
    startup::setLineaComandos(QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));

    // Pages and temporary files go to this run's own folder: without one the program cannot work.
    try {
        suite::Sistema().CarpetaTemporal();
    } catch (const std::exception& e) {
        Avisar(QStringLiteral("El programa no puede empezar sin su carpeta temporal.\n\n") + base::errFromException(e).Description);
        codigo = startup::CodigoSinCarpetaTemporal;
        return false;
    }

    // Before the page engine starts: under a limit it cannot live with, it would end the program where it stands.
    if (const std::optional<QString> limite = limiteArchivoInsuficiente()) {
        startup::AnotarError(base::ErrObject{base::ErrNumber::FileAccess, *limite, QStringLiteral("Lupario")},
                             QStringLiteral("PrepararAplicacion"));
        Avisar(*limite);
        codigo = CodigoLimiteArchivo;
        return false;
    }

    // A data folder the program does not use: told, and the program goes on with the installation's files.
    if (const std::optional<QString> aviso = base::CarpetaPrograma::Revisar()) { Avisar(*aviso, false); }
    if (const std::optional<QString> aviso = startup::RevisarRegistroErrores()) { Avisar(*aviso, false); }

    // What each library offers the others, the same for both programs: the one
    // place services are installed.
    lookups::InstalarServicios();
    detail::InstalarServicios();
    differences::InstalarServicios();
    sending::InstalarServicios();
    startup::setFinPrograma([&codigo](int c) { codigo = c; });
    atenderSenalesDeFin();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &terminarPrograma);
    return true;
}

} // namespace app
