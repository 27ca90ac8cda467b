// What the user waits for, on a demo database: [F9] in the differences window
// until its page is painted, and a click on an origin voucher's link until the
// detail window it opens has painted its page; each beside a bare QWebEngineView
// loading the same file (for the detail, a new bare view in a new window, as the
// detail window is new). The two sides run in turn and the medians are printed.
// "Painted" is the page's first contentful paint as the engine records it
// (performance.timeOrigin + its start time, on the system clock), read by a
// script of the program's own world once the page has loaded. The first [F9]
// after start-up (the one a user gets, with a cold engine) is printed on its own
// beside the bare view's first load; the medians leave it out.
//   bench_espera DATABASE [--repeat N]
// With --indicacion it times instead [F9] over every date until the whole page
// is laid out (the browser's pageLaidOut), with the working indication (busy
// cursor and its line) and without it, in turn, and prints both medians, the
// median of each round's ratio, and the processor time the program and its web
// engine spent on each side (less swayed by other work on the machine).
//   bench_espera DATABASE --indicacion [--repeat N]

#include "detail/AperturaVentanas.h"
#include "detail/FrmControlDiferenciasCBTEDetalle.h"
#include "differences/frmControlDiferencias.h"
#include "pages/ServiciosDetalle.h"
#include "platform/base/Regional.h"
#include "platform/base/Servicio.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/EnlaceEnPagina.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

double ahoraMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Processor time (user + system, ms) of this process and every process it
// started, the web engine's among them: what the work cost, whatever else
// the machine was doing meanwhile.
double cpuArbolMs()
{
    std::map<long, long> padres;
    std::map<long, double> cpu;
    const double tic = double(::sysconf(_SC_CLK_TCK));
    for (const QString& nombre : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const long pid = nombre.toLong(&numero);
        if (!numero) { continue; }
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) { continue; }
        const QByteArray linea = f.readAll();
        // After the command in parentheses: state, ppid, ..., utime (14th field), stime (15th).
        const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
        if (campos.size() < 13) { continue; }
        padres[pid] = campos[1].toLong();
        cpu[pid] = (campos[11].toDouble() + campos[12].toDouble()) * 1000.0 / tic;
    }
    const long yo = ::getpid();
    double total = 0;
    for (const auto& [pid, ms] : cpu) {
        for (long p = pid; p > 1; p = padres.count(p) ? padres[p] : 0) {
            if (p == yo) {
                total += ms;
                break;
            }
        }
    }
    return total;
}

// Runs events until hecho() holds or the time is up. An event loop, not QTest::qWaitFor:
// its sleeps between rounds hold up every task the web engine posts to this thread.
bool esperar(const std::function<bool()>& hecho, int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    QEventLoop bucle;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, &bucle, &QEventLoop::quit);
    tic.start(2);
    while (!hecho() && reloj.elapsed() < ms) { bucle.exec(); }
    return hecho();
}

// The system-clock time of the page's first contentful paint; 0 when it does not come.
double pintado(QWebEnginePage* pagina)
{
    static const QString script = QStringLiteral(
        "(function(){var e=performance.getEntriesByName('first-contentful-paint');"
        "return e.length?performance.timeOrigin+e[0].startTime:0;})()");
    double cuando = 0;
    esperar(
        [&] {
            bool listo = false;
            pagina->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
                cuando = v.toDouble();
                listo = true;
            });
            esperar([&] { return listo; }, 5000);
            return cuando > 0;
        },
        20000);
    return cuando;
}

bool cargar(QWebEngineView& v, const QString& archivo)
{
    bool fin = false, ok = false;
    auto c = QObject::connect(v.page(), &QWebEnginePage::loadFinished, [&](bool b) { fin = true; ok = b; });
    v.load(QUrl::fromLocalFile(archivo));
    esperar([&] { return fin; }, 60000);
    QObject::disconnect(c);
    return ok;
}

void activar(QWidget* w)
{
    w->raise();
    w->activateWindow();
    esperar([w] { return QApplication::activeWindow() == w; }, 2000);
}

double mediana(std::vector<double> v)
{
    if (v.empty()) { return 0; }
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The differences window loaded and shown, at the size the user's would have.
bool abrir(differences::frmControlDiferencias& ventana)
{
    if (!ventana.Cargar()) { return false; }
    ventana.resize(1200, 700);
    ventana.show();
    return QTest::qWaitForWindowExposed(&ventana);
}

// [F9] over every date until the page is laid out, with the working indication
// and without it, in turn so that a burst of load falls on both alike.
int compararIndicacion(int repeticiones)
{
    differences::frmControlDiferencias ventana;
    if (!abrir(ventana)) { return 1; }
    for (const char* fecha : {"Fecha_desde", "Fecha_hasta"}) { ventana.Caja(QString::fromLatin1(fecha))->clear(); }
    double fin = 0;
    QObject::connect(ventana.wbExplorer, &browser::WebBrowser::pageLaidOut, [&fin](const QUrl&) { fin = ahoraMs(); });
    std::vector<double> con, sin, cpuCon, cpuSin;
    for (int i = 0; i < repeticiones + 1; ++i) {   // the first round warms both sides and is not counted
        for (const bool indicacion : {i % 2 == 0, i % 2 != 0}) {
            browser::WebBrowser::setBusyIndication(indicacion);
            fin = 0;
            const double cpu0 = cpuArbolMs();
            const double t0 = ahoraMs();
            QTest::keyClick(ventana.Caja(QStringLiteral("Nombre")), Qt::Key_F9);
            if (!esperar([&fin] { return fin > 0; }, 300000)) {
                std::fprintf(stderr, "bench_espera: the page was not laid out\n");
                return 1;
            }
            const double cpu = cpuArbolMs() - cpu0;
            if (std::getenv("BENCH_DETAIL")) {
                std::fprintf(stderr, "round %d %s %.1f ms, cpu %.1f ms\n", i, indicacion ? "with" : "without", fin - t0, cpu);
            }
            if (i > 0) {
                (indicacion ? con : sin).push_back(fin - t0);
                (indicacion ? cpuCon : cpuSin).push_back(cpu);
            }
        }
    }
    // Each round's two sides ran back to back: their ratio shrugs off the load of the moment.
    std::vector<double> cocientes;
    for (size_t k = 0; k < con.size(); ++k) { cocientes.push_back(con[k] / sin[k]); }
    browser::WebBrowser::setBusyIndication(true);
    QFile lista(ventana.ArchivoReporte());
    lista.open(QIODevice::ReadOnly);
    const long filas = QString::fromLatin1(lista.readAll()).count(QStringLiteral("<TR>\r\n"));
    const double a = mediana(con), b = mediana(sin);
    const double ca = mediana(cpuCon), cb = mediana(cpuSin);
    std::printf("F9 to page laid out, %ld rows: with indication %8.1f ms | without %8.1f ms | %+.1f%%, round by round %+.1f%%; "
                "processor time %8.1f ms | %8.1f ms | %+.1f%% (medians of %zu)\n",
                filas, a, b, b > 0 ? (a / b - 1) * 100 : 0.0, (mediana(cocientes) - 1) * 100, ca, cb, cb > 0 ? (ca / cb - 1) * 100 : 0.0,
                con.size());
    std::fflush(stdout);
    return 0;
}

void informar(const char* que, const std::vector<double>& programa, const std::vector<double>& desnuda)
{
    const double a = mediana(programa), b = mediana(desnuda);
    std::printf("%-34s program %7.1f ms | bare view %7.1f ms | ratio %.2f (medians of %zu)\n", que, a, b,
                b > 0 ? a / b : 0.0, programa.size());
    std::fflush(stdout);
}

template <class W>
W* visible()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* x = qobject_cast<W*>(w); x && x->isVisible()) { return x; }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) { qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lupario"));
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_espera DATABASE [--indicacion] [--repeat N]\n");
        return 2;
    }
    const bool indicacion = args.contains(QStringLiteral("--indicacion"));
    const qsizetype r = args.indexOf(QStringLiteral("--repeat"));
    const int repeticiones = r > 0 && r + 1 < args.size() ? std::max(1, args[r + 1].toInt()) : 7;
    QLoggingCategory::setFilterRules(QStringLiteral("lupario.*.debug=false\nqt.webenginecontext.debug=false"));
    dialogs::MessageService::instance().setScripted(true);
    const bool detallar = !qEnvironmentVariableIsEmpty("BENCH_DETAIL");
    base::Regional::set(base::RegionalSettings{});

    QTemporaryDir programa, temporal;
    startup::setCarpetaDelPrograma(programa.path());
    suite::ArchivoIni().setCarpetaPrograma(programa.path());
    qputenv("TEMP", temporal.path().toUtf8());
    startup::setFinPrograma([](int) {});
    startup::setLineaComandos(QStringLiteral("@server=sqlite; @dbname=%1; @usuario=demo; @Password=; @UsuarioLogeado=demo; "
                                             "@Caja=1;")
                                  .arg(args[1]));
    detail::InstalarServicios();

    // Whichever way main() leaves, the windows and program-wide objects go while
    // the application and Qt's own services are still there.
    struct AlSalir {
        ~AlSalir()
        {
            if (pages::ServiciosDetalle* s = base::Servicio<pages::ServiciosDetalle>::Instalado()) { s->LiberarVentanas(); }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            base::Servicio<pages::ServiciosDetalle>::Instalar(nullptr);
            suite::LiberarInstancias();
        }
    } alSalir;

    int codigo = 0;
    if (indicacion) {
        codigo = compararIndicacion(repeticiones);
    } else {
        differences::frmControlDiferencias ventana;
        if (!abrir(ventana)) { return 1; }
        const QSize tamanio = ventana.wbExplorer->view()->size();

        // The bare view fills a plain window, as the program's view fills its window.
        QWidget marco;
        auto* capa = new QVBoxLayout(&marco);
        capa->setContentsMargins(0, 0, 0, 0);
        auto* vista = new QWebEngineView(&marco);
        capa->addWidget(vista);
        QWebEngineView& desnuda = *vista;
        marco.resize(tamanio);
        marco.show();
        if (!QTest::qWaitForWindowExposed(&marco)) { return 1; }
        // Copies sit beside the originals, where the pages' style sheets are.
        auto junto = [](const QString& ruta) {
            const QFileInfo f(ruta);
            return f.absolutePath() + QStringLiteral("/bench-") + f.fileName();
        };
        const QString copia = junto(ventana.ArchivoReporte());

        std::vector<double> f9, f9Desnuda;
        double primeraF9 = 0, primeraDesnuda = 0;
        for (int i = 0; i < repeticiones + 1; ++i) {   // the first round warms both sides and is not counted
            // Each side's window is the active one while it is timed, as the user's would be.
            activar(&ventana);
            double t0 = ahoraMs();
            QTest::keyClick(ventana.Caja(QStringLiteral("Nombre")), Qt::Key_F9);
            if (!ventana.wbExplorer->waitForLoad(60000)) { return 1; }
            const double a = pintado(ventana.wbExplorer->page()) - t0;
            QFile::remove(copia);
            QFile::copy(ventana.ArchivoReporte(), copia);
            activar(&marco);
            t0 = ahoraMs();
            if (!cargar(desnuda, copia)) { return 1; }
            const double cargada = ahoraMs() - t0;
            const double b = pintado(desnuda.page()) - t0;
            if (detallar) { std::fprintf(stderr, "F9 %.1f | bare loaded %.1f painted %.1f\n", a, cargada, b); }
            if (i > 0) {
                f9.push_back(a);
                f9Desnuda.push_back(b);
            } else {
                primeraF9 = a;
                primeraDesnuda = b;
            }
        }
        QFile lista(ventana.ArchivoReporte());
        lista.open(QIODevice::ReadOnly);
        const long filas = QString::fromLatin1(lista.readAll()).count(QStringLiteral("<TR>\r\n"));
        std::printf("%-34s program %7.1f ms | bare view %7.1f ms | ratio %.2f (once, after start-up)\n",
                    qPrintable(QStringLiteral("first F9 to page painted, %1 rows").arg(filas)), primeraF9, primeraDesnuda,
                    primeraDesnuda > 0 ? primeraF9 / primeraDesnuda : 0.0);
        informar(qPrintable(QStringLiteral("F9 to page painted, %1 rows").arg(filas)), f9, f9Desnuda);

        // An origin voucher of the list.
        static const QRegularExpression origen(QStringLiteral("_TCorigen_FCC_CpteOrigen_\\w{13}_Cuenta_\\w+>"));
        lista.seek(0);
        const auto m = origen.match(QString::fromLatin1(lista.readAll()));
        if (!m.hasMatch()) { return 1; }
        const QString enlace = m.captured(0).chopped(1);
        std::vector<double> detalle, detalleDesnuda;
        for (int i = 0; i < repeticiones + 1; ++i) {
            const auto punto = testweb::centroDeEnlace(ventana.wbExplorer, enlace);
            if (!punto) { return 1; }
            QWidget* superficie = ventana.wbExplorer->view()->focusProxy();
            QTest::mouseMove(superficie, *punto);
            double t0 = ahoraMs();
            QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
            if (!esperar([] { return visible<detail::FrmControlDiferenciasCBTEDetalle>() != nullptr; }, 20000)) {
                std::fprintf(stderr, "bench_espera: the detail window did not open\n");
                return 1;
            }
            auto* ficha = visible<detail::FrmControlDiferenciasCBTEDetalle>();
            if (!ficha->wbExplorer()->waitForLoad(30000)) { return 1; }
            const double a = pintado(ficha->wbExplorer()->page()) - t0;
            const QSize tamanioFicha = ficha->wbExplorer()->view()->size();
            const QString copiaFicha = junto(ficha->RutaPagina());
            QFile::remove(copiaFicha);
            QFile::copy(ficha->RutaPagina(), copiaFicha);
            detail::LiberarVentanasDetalle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            t0 = ahoraMs();
            double b = 0;
            {
                QWidget ventanaDesnuda;
                auto* capaDesnuda = new QVBoxLayout(&ventanaDesnuda);
                capaDesnuda->setContentsMargins(0, 0, 0, 0);
                auto* vistaDesnuda = new QWebEngineView(&ventanaDesnuda);
                capaDesnuda->addWidget(vistaDesnuda);
                QWebEngineView& v = *vistaDesnuda;
                ventanaDesnuda.resize(tamanioFicha);
                ventanaDesnuda.show();
                ventanaDesnuda.raise();
                ventanaDesnuda.activateWindow();
                if (!cargar(v, copiaFicha)) { return 1; }
                b = pintado(v.page()) - t0;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            activar(&ventana);
            if (i > 0) { detalle.push_back(a); detalleDesnuda.push_back(b); }
        }
        informar("link to detail window painted", detalle, detalleDesnuda);
    }
    return codigo;
}
