// Times the voucher consultation on a database file (bench/run-consulta.sh makes it):
//   bench_consulta pagina DATABASE OUTPUT.htm [--repeat N]
//     the voucher page of FC 0099-00000001 A (2,000 item lines, 200 applications): the
//     seconds to write it, and the seconds the web view takes to show it (the first load,
//     which starts the engine, and the best later one);
//   bench_consulta listado DATABASE OUTPUT.htm [--detalle] [--sql FILE] [--repeat N]
//     the sales voucher listing without filters, with --detalle one row per item line; with
//     --sql it also writes the statement as SQLite runs it, so the shell can run the same.
//   bench_consulta mostrar PAGE.htm [N]
//     the seconds the web view takes to show any page.
// Each prints its figures and the process's peak resident memory.

#include "detail/EscritoresPagina.h"
#include "detail/clsConsCptesVtas.h"
#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/browser/WebBrowser.h"
#include "platform/sqldialect/Translator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

int uso()
{
    std::fprintf(stderr, "usage: bench_consulta pagina|listado DATABASE OUTPUT.htm [--detalle] [--sql FILE] [--repeat N]\n"
                         "       bench_consulta mostrar PAGE.htm [N]\n");
    return 2;
}

double picoMemoriaMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

long contarLineas(const QString& ruta, const QByteArray& inicio)
{
    long n = 0;
    QFile f(ruta);
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            if (f.readLine().startsWith(inicio)) { ++n; }
        }
    }
    return n;
}

// Runs f n times; the best wall-clock seconds.
template <class F>
double mejorDe(int n, F&& f)
{
    double mejor = -1;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        const double s = double(t.nsecsElapsed()) / 1e9;
        if (mejor < 0 || s < mejor) { mejor = s; }
    }
    return mejor;
}

int mostrar(const QString& salida, int repeticiones, const QString& prefijo);

int pagina(ado::Connection& conn, const QString& salida, int repeticiones)
{
    detail::clsConsCptesVtas informe;
    detail::ContextoPagina contexto;
    contexto.conexion = &conn;
    contexto.informe = &informe;
    contexto.nombreEmpresa = QStringLiteral("Demo");
    contexto.hoy = QDate::currentDate();
    int fallas = 0;
    contexto.informarError = [&fallas](const base::ErrObject& e) {
        std::fprintf(stderr, "bench_consulta: error %ld: %s\n", e.Number, qPrintable(e.Description));
        ++fallas;
        return 3;
    };
    const detail::IdentidadComprobante c{QStringLiteral("FC"), QStringLiteral("0099"), QStringLiteral("00000001"), QStringLiteral("A")};
    const double escrita = mejorDe(repeticiones, [&] { detail::GenerarPaginaConsulta(contexto, salida, c, true); });
    if (fallas) { return 1; }
    informe.writeStyleCSS(QFileInfo(salida).absolutePath());
    return mostrar(salida, repeticiones, QString::asprintf("pagina written_seconds=%.4f ", escrita));
}

// Shows a page in the web view: the first load, which starts the engine, and the best later one.
int mostrar(const QString& salida, int repeticiones, const QString& prefijo)
{
    browser::WebBrowser b;
    b.resize(1200, 800);
    b.show();
    bool cargada = true;
    const double primera = mejorDe(1, [&] {
        b.Navigate(salida);
        cargada = b.waitForLoad(60000) && cargada;
    });
    double mostrada = -1;
    for (int i = 0; i < repeticiones; ++i) {
        b.Navigate(QStringLiteral("about:blank"));
        b.waitForLoad(60000);
        const double s = mejorDe(1, [&] {
            b.Navigate(salida);
            cargada = b.waitForLoad(60000) && cargada;
        });
        if (mostrada < 0 || s < mostrada) { mostrada = s; }
    }
    if (!cargada) {
        std::fprintf(stderr, "bench_consulta: the web view did not load the page\n");
        return 1;
    }
    std::printf("%sshown_first_seconds=%.3f shown_seconds=%.3f lines=%ld bytes=%lld peak_rss_mb=%.1f\n", qPrintable(prefijo),
                primera, mostrada, contarLineas(salida, "<TR VALIGN=TOP>"), static_cast<long long>(QFileInfo(salida).size()),
                picoMemoriaMb());
    return 0;
}

int listado(ado::Connection& conn, const QString& salida, bool detalle, const QString& archivoSql, int repeticiones)
{
    QVariantList valores;
    const QString sql = detail::clsConsCptesVtas::SentenciaListado({}, detalle, valores);
    if (!archivoSql.isEmpty()) {
        QFile f(archivoSql);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) { return 1; }
        f.write(conn.translator()->translate(sql).toUtf8());
        f.write(";\n");
    }
    detail::clsConsCptesVtas informe(&conn);
    int fallas = 0;
    informe.setInformarError([&fallas](const base::ErrObject& e) {
        std::fprintf(stderr, "bench_consulta: error %ld: %s\n", e.Number, qPrintable(e.Description));
        ++fallas;
        return 3;
    });
    const double s = mejorDe(repeticiones, [&] { informe.writeHTML(salida, QStringLiteral("Comprobantes de venta"), {}, detalle); });
    if (fallas) { return 1; }
    std::printf("listado seconds=%.3f rows=%ld bytes=%lld peak_rss_mb=%.1f\n", s, contarLineas(salida, "<TR>\r\n"),
                static_cast<long long>(QFileInfo(salida).size()), picoMemoriaMb());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    if (argc < 3) { return uso(); }
    const QString modo = QString::fromLocal8Bit(argv[1]);
    const bool conVista = modo == QLatin1String("pagina") || modo == QLatin1String("mostrar");
    if (!conVista && modo != QLatin1String("listado")) { return uso(); }
    if (!conVista && argc < 4) { return uso(); }
    // Only the page is shown: the listing runs without a window system, as a plain process.
    std::unique_ptr<QCoreApplication> app;
    if (conVista) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) { qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox"); }
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        app = std::make_unique<QApplication>(argc, argv);
        if (modo == QLatin1String("mostrar")) {
            return mostrar(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::max(1, std::atoi(argv[3])) : 1, QString());
        }
        if (argc < 4) { return uso(); }
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QStringList args = app->arguments();
    const QString base = args[2];
    const QString salida = args[3];
    QString archivoSql;
    bool detalle = false;
    int repeticiones = 1;
    for (int i = 4; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sql") && i + 1 < args.size()) {
            archivoSql = args[++i];
        } else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size()) {
            repeticiones = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--detalle")) {
            detalle = true;
        } else {
            return uso();
        }
    }
    base::Regional::set(base::RegionalSettings{});
    QLoggingCategory::setFilterRules(QStringLiteral("lupario.*.debug=false"));

    ado::Connection conn;
    ado::ConnectionOptions opt;
    opt.engine = ado::Engine::SQLite;
    opt.database = base;
    try {
        conn.Open(opt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_consulta: %s\n", e.what());
        return 1;
    }
    return conVista ? pagina(conn, salida, repeticiones) : listado(conn, salida, detalle, archivoSql, repeticiones);
}
