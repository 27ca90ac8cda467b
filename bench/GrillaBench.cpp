// The paged grid and the spreadsheet export against their targets.
//
//   bench_grid paginas DIR   First page of a 10,000-row and of a 1,000,000-row
//                            table (best of several starts), later pages of the
//                            big table, and the grid's memory on each.
//   bench_grid exportar DIR  One export of 100,000 rows x 10 columns to
//                            DIR/exportado.xlsx, the whole process timed from
//                            outside against the plain C program
//                            bench_exportacion_plana (bench/run-grid.sh).
//
// Tables are made once in DIR/grilla.db and DIR/exporta.db (recursive CTE, one
// statement each).

#include "grid/ModExportarExcel.h"
#include "grid/QmDbGrid.h"
#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The second field of statm is the resident set in pages. The factor 4 takes a page as 4 KB, so
// 2,560 pages give 10,240. An unreadable file gives 0.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) { return 0; }
    const QList<QByteArray> p = f.readAll().split(' ');
    return p.size() > 1 ? p[1].toLong() * 4 : 0;
}

// Linux gives ru_maxrss in KB. It is the high-water mark of the whole process, so it never falls,
// unlike the current figure from rssKb.
long picoKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The NOT EXISTS test lets the insert run only into an empty table, so a new value of filas has no
// effect on a database that already has rows. Nombre counts down while ID counts up: with 10,000
// rows, ID 1 gets 'Cliente 0010000'. QString::arg fills the lowest-numbered marker first, so the
// name must come before the row count; a third arg() would replace the %07 of the printf masks.
QString tabla(const QString& nombre, long filas)
{
    return QStringLiteral(
               "CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, Codigo VARCHAR(10), Nombre VARCHAR(40), Alta DATETIME, "
               "Saldo MONEY, Grupo INTEGER, Ciudad VARCHAR(30), Cuit VARCHAR(13), Cantidad INTEGER, Precio DECIMAL(18,4), "
               "Nota VARCHAR(60));\n"
               "INSERT INTO %1 WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
               "SELECT i, printf('C%07d', i), printf('Cliente %07d', %2 + 1 - i), "
               "date('2024-01-01', '+' || (i % 365) || ' days') || ' 10:30:00', i * 10.5, i % 7, printf('Ciudad %d', i % 50), "
               "printf('30%09d', i), i % 1000, (i % 997) * 1.25, 'nota ' || i FROM n WHERE NOT EXISTS (SELECT 1 FROM %1);")
        .arg(nombre)
        .arg(filas);
}

// The tables are created over a connection of their own, closed before the shared
// suite::Conexion() is pointed at the same file. A failed Conectar ends the process with exit code
// 1, so callers need no check.
void conectar(const QString& db, const QString& tablas)
{
    ado::Connection c;
    ado::ConnectionOptions o;
    o.database = db;
    o.createIfMissing = true;
    c.Open(o);
    c.ExecuteNative(tablas);
    c.Close();
    suite::ConexionBaseDatos& con = suite::Conexion();
    con.setServidor(QStringLiteral("sqlite"));
    con.setBaseDatos(db);
    con.setUsuario(QStringLiteral("bench"));
    QString texto;
    if (!con.Conectar(false, 3, texto, true, false)) {
        std::fprintf(stderr, "bench_grid: %s\n", qPrintable(con.ErrorConexion().Description));
        std::exit(1);
    }
}

struct Primera {
    double segundos;   // until the first page is in the grid
    double total;      // until the pages are counted too
    // Largest growth of resident memory over the runs, in KB.
    long kb;
};

// Each run builds, shows, loads and deletes its own grid. The times are the lowest of the runs and
// the memory is the highest.
Primera primeraPagina(const QString& t, long pageSize, int veces)
{
    double mejor = 1e9;
    double total = 1e9;
    long kb = 0;
    for (int i = 0; i < veces; ++i) {
        const long antes = rssKb();
        QElapsedTimer r;
        r.start();
        auto* g = new grid::QmDbGrid;
        double mostrada = -1;
        // Only the first signal sets the time; later ones find mostrada already at 0 or more. The
        // lambda holds references to r and mostrada, which outlive the grid because it is deleted
        // at the end of the same pass.
        QObject::connect(g, &grid::QmDbGrid::PaginaCargada, g, [&](int&) {
            if (mostrada < 0) { mostrada = double(r.nsecsElapsed()) / 1e9; }
        });
        g->IniciarPropiedades();
        g->setSQL(QStringLiteral("SELECT ID, Codigo, Nombre, Alta, Saldo, Grupo, Ciudad, Cuit, Cantidad, Precio FROM ") + t);
        g->setPageSize(pageSize);
        g->resize(1000, 600);
        g->show();
        g->LoadQmDBGrid();
        mejor = std::min(mejor, mostrada);
        total = std::min(total, double(r.nsecsElapsed()) / 1e9);
        // Memory is read while the grid still exists. Pages freed by an earlier run can stay with
        // the process and be reused, which makes later growth look smaller, hence the maximum.
        kb = std::max(kb, rssKb() - antes);
        delete g;
    }
    return {mejor, total, kb};
}

int paginas(const QString& carpeta)
{
    conectar(carpeta + QStringLiteral("/grilla.db"), tabla(QStringLiteral("CHICA"), 10000) + tabla(QStringLiteral("GRANDE"), 1000000));
    for (long ps : {50L, 4000L}) {
        // One run whose result is dropped, so the five measured ones don't pay for cold caches.
        primeraPagina(QStringLiteral("CHICA"), ps, 1);   // warm the caches
        const Primera chica = primeraPagina(QStringLiteral("CHICA"), ps, 5);
        primeraPagina(QStringLiteral("GRANDE"), ps, 1);
        const Primera grande = primeraPagina(QStringLiteral("GRANDE"), ps, 5);
        std::printf("first page shown, PageSize %ld: 10,000 rows %.3f s | 1,000,000 rows %.3f s | ratio %.2f (target <= 1.5); "
                    "pages counted at %.3f s and %.3f s; grid memory +%ld KB and +%ld KB\n",
                    ps, chica.segundos, grande.segundos, grande.segundos / chica.segundos, chica.total, grande.total, chica.kb,
                    grande.kb);

        grid::QmDbGrid g;
        g.IniciarPropiedades();
        g.setSQL(QStringLiteral("SELECT ID, Codigo, Nombre, Alta, Saldo, Grupo, Ciudad, Cuit, Cantidad, Precio FROM GRANDE"));
        g.setPageSize(ps);
        g.resize(1000, 600);
        g.show();
        g.LoadQmDBGrid();
        // Jumps across the table instead of a walk page by page. With 20,000 pages (1,000,000 rows
        // at 50) they are 2, 10000, 19999, 20000, 3 and 6666.
        std::vector<long> destinos = {2, g.UltimaPagina() / 2, g.UltimaPagina() - 1, g.UltimaPagina(), 3, g.UltimaPagina() / 3};
        double peor = 0;
        double suma = 0;
        for (long p : destinos) {
            QElapsedTimer r;
            r.start();
            g.CargarPagina(p);
            const double s = double(r.nsecsElapsed()) / 1e9;
            // The variable only has to exist, even empty. The time is already taken here, so
            // printing doesn't count in it.
            if (qEnvironmentVariableIsSet("BENCH_DETALLE")) { std::printf("  page %ld: %.3f s\n", p, s); }
            peor = std::max(peor, s);
            suma += s;
        }
        std::printf("later pages of 1,000,000 rows, PageSize %ld (%ld pages): worst %.3f s, mean %.3f s (target < 0.100)\n", ps,
                    g.UltimaPagina(), peor, suma / double(destinos.size()));
    }
    return 0;
}

// The table is made before the timer starts, but the peak memory covers the whole process,
// including that insert when this run does it. A failed export returns 1 and prints no figures.
int exportar(const QString& carpeta)
{
    conectar(carpeta + QStringLiteral("/exporta.db"), tabla(QStringLiteral("EXPORTA"), 100000));
    const grid::Sql sql(QStringLiteral("SELECT Codigo, Nombre, Alta, Saldo, Grupo, Ciudad, Cuit, Cantidad, Precio, Nota FROM EXPORTA"));
    QElapsedTimer r;
    r.start();
    if (!grid::ExportarExcel(sql, false, QString(), QString(), carpeta + QStringLiteral("/exportado.xlsx"))) { return 1; }
    std::printf("export seconds=%.3f peak_rss_mb=%.1f\n", double(r.nsecsElapsed()) / 1e9, double(picoKb()) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin on construction. A value set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    // With TZ unset, glibc checks /etc/localtime again on local time conversions; naming the file
    // avoids that cost in the timings.
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    QApplication app(argc, argv);
    base::Regional::set(base::RegionalSettings{});
    QLoggingCategory::setFilterRules(QStringLiteral("lupario.*.debug=false"));
    dialogs::MessageService::instance().setScripted(true);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        std::fprintf(stderr, "usage: bench_grid paginas|exportar DIR\n");
        return 2;
    }
    // SQLite can create a database file but not its folder.
    QDir().mkpath(a[2]);
    return a[1] == QLatin1String("exportar") ? exportar(a[2]) : paginas(a[2]);
}
