// The grouped report of the voucher analysis on a database of N sales vouchers.
//   bench_analisis --generate DATABASE N [M]  writes the database: schema, N vouchers, and M
//                                            invoices of work orders (default none), half of them
//                                            through a delivery note
//   bench_analisis DATABASE OUTPUT.htm [--sql FILE] [--repeat N] [--invoiced]
// The report is the one of "Todos" without a row limit (every voucher, grouped by customer); with
// --invoiced it is "OT Facturadas": the invoices with the delivery notes, work orders and dates
// each comes from. Prints the seconds (best of the repeats), the rows and bytes written, the
// microseconds per row and the process's peak resident memory; --sql writes the statement as
// SQLite runs it, so that the same query can be timed in the sqlite3 shell.

#include "analysis/BusquedaAnalisis.h"
#include "analysis/ReporteAnalisis.h"
#include "pages/MarcoPagina.h"
#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/sqldialect/Translator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>

namespace {

// Returns the exit code itself, so main can end with return uso(). Code 2 keeps a bad command line
// apart from the 1 of a failed run.
int uso()
{
    std::fprintf(stderr, "usage: bench_analisis --generate DATABASE N [M] | bench_analisis DATABASE OUTPUT.htm [--sql FILE] "
                         "[--repeat N] [--invoiced]\n");
    return 2;
}

// The kernel keeps this as a high-water mark for the whole process, in kilobytes on Linux. It
// therefore covers start-up and every repeat, not just the fastest one.
long picoMemoriaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Turns an SQLite failure into an exception. The message is copied before sqlite3_free releases
// SQLite's own buffer, which the throw could otherwise no longer read.
void ejecutar(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string e = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(e);
    }
}

// Schema and n vouchers: a tenth work orders, the rest budgets and delivery notes, 2,000
// customers; m invoices, each of a work order, directly or through a delivery note.
void generar(const QString& archivo, int n, int m)
{
    // An old file would still hold its tables and rows, and the schema is meant to run on an empty
    // database.
    QFile::remove(archivo);
    QFile esquema(QStringLiteral(LUPARIO_SOURCE_DIR "/db/schema.sql"));
    if (!esquema.open(QIODevice::ReadOnly)) { throw std::runtime_error("cannot read db/schema.sql"); }
    ado::Connection cn;
    ado::ConnectionOptions o;
    o.database = archivo;
    o.createIfMissing = true;
    cn.Open(o);
    cn.ExecuteNative(QStringLiteral("BEGIN;\n") + QString::fromUtf8(esquema.readAll()) + QStringLiteral("\nCOMMIT;"));
    // Borrowed from cn, which must stay open while the handle and the statements prepared on it
    // are in use.
    sqlite3* db = cn.sqliteHandle();
    // One transaction around the inserts; without it SQLite would commit, and sync to disk, after
    // each row.
    ejecutar(db, "BEGIN");
    ejecutar(db, "INSERT INTO V_TA_Tecnicos VALUES ('1', 'Ramón Quiroga'), ('2', 'Sergio Luna')");
    ejecutar(db, "INSERT INTO v_ta_vendedores VALUES ('1', 'Vendedor Uno'), ('2', 'Vendedor Dos')");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IMPORTE, IMPORTE_S_IVA, IMPORTEINSUMOS, "
                       "IMPORTESERVICIOS, IMPORTEOTROSCONCEPTOS, FECHA_INICIO, FECHA_FIN, IDTECNICO, IDVENDEDOR, MOTIVO_VTA, "
                       "TCORIGEN, COMPROBANTEORIGEN, FECHA_ORIGEN, ADICIONALDMD, FINALIZADA) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    sqlite3_stmt* remito = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO V_REMITOSFACTURADOS VALUES ('FC', ?, 'RM', ?)", -1, &remito, nullptr);
    // SQLITE_TRANSIENT makes SQLite copy the bytes. Many callers pass temporaries that are gone
    // before sqlite3_step runs.
    auto texto = [](sqlite3_stmt* s, int i, const QByteArray& t) { sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT); };
    // Four fixed digits, the number padded to eight, then the letter: id(25, 'X') gives
    // 000100000025X.
    auto id = [](int numero, char letra) { return QByteArray("0001") + QByteArray::number(numero).rightJustified(8, '0') + letra; };
    // 2024 has 366 days, so the remainder keeps the date inside that year: 0 is 1 January, 365 is
    // 31 December and 366 is 1 January again.
    auto fecha = [](int dia) { return QDate(2024, 1, 1).addDays(dia % 366).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8(); };
    auto voucher = [&](const char* tc, const QByteArray& ident, int i, const QByteArray& adicional) {
        const int cliente = (i * 7919) % 2000;
        texto(st, 1, tc);
        texto(st, 2, ident);
        texto(st, 3, fecha(i));
        texto(st, 4, "1120" + QByteArray::number(cliente).rightJustified(6, '0'));
        texto(st, 5, "Cliente " + QByteArray::number(cliente));
        // Amounts follow from i, so the same N and M give the same data. For i = 4, 100 + 4 * 1.25
        // = 105 and 1 * 45.5 = 45.5, which makes 150.5 net and 182.105 with the 1.21 factor.
        const double insumos = 100 + (i % 997) * 1.25;
        const double servicios = (i % 3) * 45.5;
        sqlite3_bind_double(st, 6, (insumos + servicios) * 1.21);
        sqlite3_bind_double(st, 7, insumos + servicios);
        sqlite3_bind_double(st, 8, insumos);
        sqlite3_bind_double(st, 9, servicios);
        sqlite3_bind_double(st, 10, i % 5 == 0 ? 12.5 : 0);
        texto(st, 11, fecha(i + 1));
        texto(st, 12, fecha(i + 9));
        texto(st, 13, QByteArray::number(i % 2 + 1));
        texto(st, 14, QByteArray::number(i % 2 + 1));
        texto(st, 15, "0" + QByteArray::number(i % 3 + 1));
        texto(st, 16, "OT");
        texto(st, 17, id(i, 'X'));
        texto(st, 18, fecha(i));
        // sqlite3_reset keeps the bound values, so the null has to be bound explicitly. Otherwise
        // a voucher without this value would inherit the one of the voucher before it.
        if (adicional.isEmpty()) { sqlite3_bind_null(st, 19); } else { texto(st, 19, adicional); }
        sqlite3_bind_int(st, 20, i % 2);
        if (sqlite3_step(st) != SQLITE_DONE) { throw std::runtime_error(sqlite3_errmsg(db)); }
        sqlite3_reset(st);
    };
    for (int i = 1; i <= n; ++i) {
        // The test for 10 comes first, so 30 is an OT although 3 divides it too. Among 1 to 30
        // this gives 3 OT, 9 RM and 18 PR.
        const char* tc = i % 10 == 0 ? "OT" : i % 3 == 0 ? "RM" : "PR";
        voucher(tc, id(i, tc[0] == 'O' || tc[0] == 'P' ? 'X' : 'R'), i, QByteArray());
    }
    for (int i = 1; i <= m; ++i) {
        // Picks a multiple of 10, the numbers the first loop gave to OT vouchers. With n = 100, i
        // = 1 takes order 20, i = 9 takes 100 and i = 10 wraps to 10. qMax avoids a remainder by
        // zero when n is under 10.
        const QByteArray orden = id(10 * (1 + i % qMax(1, n / 10)), 'X');
        if (i % 2) {
            voucher("FC", id(i, 'A'), i, orden);
        } else {
            // The invoice itself carries no order here. The path goes from the invoice to the note
            // through V_REMITOSFACTURADOS, and from the note to the order through ADICIONALDMD.
            voucher("FC", id(i, 'A'), i, QByteArray());
            // The first loop used numbers up to n, so starting after n keeps these notes from
            // repeating an RM identifier.
            const QByteArray nota = id(n + i, 'R');
            voucher("RM", nota, i, orden);
            texto(remito, 1, id(i, 'A'));
            texto(remito, 2, nota);
            sqlite3_step(remito);
            sqlite3_reset(remito);
        }
    }
    sqlite3_finalize(st);
    sqlite3_finalize(remito);
    ejecutar(db, "COMMIT");
    // Gathers the statistics SQLite's planner uses to choose indexes and join order, so it has to
    // come after the rows are in.
    ejecutar(db, "ANALYZE");
}

} // namespace

int main(int argc, char** argv)
{
    // With TZ unset, glibc checks /etc/localtime again on time conversions. Naming the file avoids
    // those repeated system calls, which would count in the timing.
    if (qEnvironmentVariableIsEmpty("TZ")) { qputenv("TZ", ":/etc/localtime"); }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) { return uso(); }
    base::Regional::set(base::RegionalSettings{});
    QLoggingCategory::setFilterRules(QStringLiteral("lupario.*.debug=false"));
    if (args[1] == QLatin1String("--generate")) {
        if (args.size() != 4 && args.size() != 5) { return uso(); }
        try {
            generar(args[2], args[3].toInt(), args.size() == 5 ? args[4].toInt() : 0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_analisis: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    const QString base = args[1];
    const QString salida = args[2];
    QString archivoSql;
    int repeticiones = 1;
    bool facturadas = false;
    for (int i = 3; i < args.size(); ++i) {
        // An option that lacks its value fails this test and falls through to the usage message.
        if (args[i] == QLatin1String("--sql") && i + 1 < args.size()) {
            archivoSql = args[++i];
        } else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size()) {
            // At least one run, even for 0 or text that is not a number, since the figures printed
            // come from a run.
            repeticiones = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--invoiced")) {
            facturadas = true;
        } else {
            return uso();
        }
    }

    ado::Connection cn;
    ado::ConnectionOptions o;
    o.database = base;
    try {
        cn.Open(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_analisis: %s\n", e.what());
        return 1;
    }
    // The statement the window builds for the search.
    analysis::FiltrosAnalisis f;
    f.top.clear();
    if (facturadas) {
        f.otFacturadas = true;
    } else {
        f.todos = true;
    }
    analysis::EstadoBusqueda estado;
    // Must come before ArmarConsultaReporte, which takes the condition from estado.
    analysis::ArmarBusqueda(f, {}, estado);
    const analysis::ConsultaReporte c = analysis::ArmarConsultaReporte(f, estado.WhereSQL, {}, {}, {});
    if (!archivoSql.isEmpty()) {
        QFile sql(archivoSql);
        if (sql.open(QIODevice::WriteOnly)) { sql.write(cn.translator()->translate(c.sentencia).toUtf8() + ";\n"); }
    }

    pages::MarcoPagina marco(pages::HojaEstilo::Analisis);
    analysis::OpcionesReporte opciones;
    // The grouping and totalling fields come from the same query object as the statement, so the
    // report groups by what that statement was built for.
    opciones.CamposAgrupar = c.CamposAgrupar;
    opciones.CamposAgrupar2 = c.CamposAgrupar2;
    opciones.CamposTotalizar = c.CamposTotalizar;
    opciones.otFacturadas = [facturadas] { return facturadas; };
    opciones.informarError = [](const base::ErrObject& e) {
        std::fprintf(stderr, "bench_analisis: %s\n", qPrintable(e.Description));
        return 3;
    };
    double mejor = -1;
    analysis::ResultadoReporte r;
    for (int i = 0; i < repeticiones; ++i) {
        QElapsedTimer reloj;
        // The clock covers just writeHTML; opening the database and building the statement stay
        // outside.
        reloj.start();
        r = analysis::writeHTML(cn, marco, salida, QString(), c.sentencia, c.WhereSQL, opciones);
        const double s = double(reloj.nsecsElapsed()) / 1e9;
        if (mejor < 0 || s < mejor) { mejor = s; }
        // An incomplete report ends the program before any figures are printed, so a partial run
        // cannot pass for a fast one.
        if (!r.completo) { return 1; }
    }
    // The time is the best run's, while rows and bytes are the last run's. For example, 2 seconds
    // over 100,000 rows is 20 microseconds per row; with no rows it prints 0 instead of dividing
    // by zero.
    std::printf("seconds=%.3f rows=%ld bytes=%lld us_per_row=%.1f peak_rss_mb=%.1f\n", mejor, r.filas,
                static_cast<long long>(QFileInfo(salida).size()), r.filas ? mejor * 1e6 / double(r.filas) : 0.0,
                double(picoMemoriaKb()) / 1024.0);
    return 0;
}
