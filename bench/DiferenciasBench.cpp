// Times the differences page writer on a database file: every state listed, as
// the main window's [F9] with no state selected asks for it. Prints the seconds,
// the rows and bytes written and the process's peak resident memory; with
// --sql FILE it also writes the statement as SQLite runs it, so the same query
// can be timed in the sqlite3 shell. With --quiet it only writes the page, for
// timing the whole process (the rows are not counted by reading the page back).

#include "differences/ConsultaDiferencias.h"
#include "differences/clsViviDiri_HTM.h"
#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/sqldialect/Translator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/resource.h>

#include <cstdio>

namespace {

int uso()
{
    std::fprintf(stderr, "usage: bench_differences DATABASE OUTPUT.htm [--sql FILE] [--repeat N] [--quiet]\n");
    return 2;
}

double segundosCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long picoMemoriaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program does: with TZ unset the C library checks /etc/localtime on
    // every local-time conversion, one per date read.
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) { return uso(); }
    const QString base = args[1];
    const QString salida = args[2];
    QString archivoSql;
    int repeticiones = 1;
    bool callado = false;
    for (int i = 3; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sql") && i + 1 < args.size()) {
            archivoSql = args[++i];
        } else if (args[i] == QLatin1String("--quiet")) {
            callado = true;
        } else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size()) {
            repeticiones = std::max(1, args[++i].toInt());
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
        std::fprintf(stderr, "bench_differences: %s\n", e.what());
        return 1;
    }

    differences::FiltrosDiferencias filtros;
    filtros.Estados = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4")};
    if (!archivoSql.isEmpty()) {
        QFile f(archivoSql);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) { return 1; }
        f.write(conn.translator()->translate(differences::ConsultaDiferencias(filtros)).toUtf8());
        f.write(";\n");
    }

    differences::clsViviDiri_HTM html(&conn);
    int fallas = 0;
    html.setMostrarError([&fallas](const base::ErrObject& e, const QString&) {
        std::fprintf(stderr, "bench_differences: error %ld: %s\n", e.Number, qPrintable(e.Description));
        ++fallas;
        return 3;
    });
    double mejor = -1;
    double mejorCpu = -1;
    for (int i = 0; i < repeticiones; ++i) {
        QElapsedTimer t;
        const double cpu0 = segundosCpu();
        t.start();
        html.writeHTML(salida, QStringLiteral("Devuviv uv Ozizidazari"), filtros);
        const double s = double(t.nsecsElapsed()) / 1e9;
        const double cpu = segundosCpu() - cpu0;
        if (mejor < 0 || s < mejor) { mejor = s; }
        if (mejorCpu < 0 || cpu < mejorCpu) { mejorCpu = cpu; }
    }
    if (fallas) { return 1; }
    if (callado) { return 0; }

    long filas = 0;
    QFile pagina(salida);
    if (pagina.open(QIODevice::ReadOnly)) {
        while (!pagina.atEnd()) {
            if (pagina.readLine().startsWith("<TR>\r\n")) { ++filas; }
        }
    }
    std::printf("writeHTML seconds=%.3f cpu_seconds=%.3f rows=%ld bytes=%lld peak_rss_mb=%.1f\n", mejor, mejorCpu, filas,
                static_cast<long long>(QFileInfo(salida).size()), double(picoMemoriaKb()) / 1024.0);
    return 0;
}
