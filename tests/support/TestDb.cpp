/*
 * Builds the databases that tests work on: demo companies written by the external generator, and
 * SQLite files made from SQL text or from the project's schema. Their paths carry a random prefix
 * inside one scratch folder per process, so tests can use the same file name without meeting. Two
 * process-wide values complete it: a count of living SinRegistro objects, which pauses the
 * statement record, and the ODBC switch, by which the last helpers choose server and connection
 * options.
 */
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace testdb {

QString sourceDir() { return QStringLiteral(LUPARIO_SOURCE_DIR); }

QString schemaPath() { return sourceDir() + QStringLiteral("/db/schema.sql"); }

QString scratchDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lupario-test-XXXXXX"));
    return dir.path();
}

namespace {

QString freshPath(const QString& name)
{
    return scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('-') + name;
}

} // namespace

QString demoCompany(const QStringList& options)
{
    // The key is the option list with its order: the same options in another order make a second
    // company.
    static QMap<QStringList, QString> made;
    if (made.contains(options)) { return made.value(options); }
    const QString path = freshPath(QStringLiteral("demo.db"));
    QProcess p;
    p.start(QStringLiteral(LUPARIO_DEMOGEN), QStringList{QStringLiteral("--schema"), schemaPath(), QStringLiteral("--out"), path} + options);
    // Waits up to five minutes. A failed run still returns its path but is not remembered, so a
    // later call tries again.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "lupario-demogen " << options.join(QLatin1Char(' ')).toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        return path;
    }
    made.insert(options, path);
    return path;
}

QString demoCompanyCopy(const QStringList& options)
{
    const QString copy = freshPath(QStringLiteral("demo.db"));
    if (!QFile::copy(demoCompany(options), copy)) { ADD_FAILURE() << "cannot copy the demo company to " << copy.toStdString(); }
    return copy;
}

#ifdef LUPARIO_HAVE_ADO

QString sqliteFile(const QString& nativeSql, const QString& name)
{
    const QString path = freshPath(name);
    SinRegistro sinRegistro;
    ado::Connection conn;
    ado::ConnectionOptions opt;
    opt.engine = ado::Engine::SQLite;
    opt.database = path;
    opt.createIfMissing = true;
    conn.Open(opt);
    if (!nativeSql.isEmpty()) { conn.ExecuteNative(nativeSql); }
    conn.Close();
    return path;
}

QString freshDatabaseFile(const QString& name, const QString& nativeRows)
{
    QFile schema(schemaPath());
    if (!schema.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << schemaPath().toStdString();
        // The failure is already recorded; the path returned names a file that was not created.
        return freshPath(name);
    }
    // One transaction: a statement each would sync the file once per table.
    return sqliteFile(QStringLiteral("BEGIN;\n") + QString::fromUtf8(schema.readAll()) + QStringLiteral("\n") + nativeRows
                          + QStringLiteral("\nCOMMIT;"),
                      name);
}

std::unique_ptr<ado::Connection> freshDatabase(const QString& extraSql)
{
    auto conn = std::make_unique<ado::Connection>();
    ado::ConnectionOptions opt;
    opt.engine = ado::Engine::SQLite;
    opt.database = freshDatabaseFile();
    conn->Open(opt);
    if (!extraSql.isEmpty()) { run(*conn, extraSql); }
    return conn;
}

// Errors left from earlier work are cleared first, so that they are not blamed on this batch. Each
// error found is reported with its statement, and the list is left empty for the next caller.
void run(ado::Connection& conn, const QString& batch)
{
    SinRegistro sinRegistro;
    conn.errors().Clear();
    conn.Execute(batch);
    for (const ado::Error& e : conn.errors()) {
        ADD_FAILURE() << "SQL error " << e.NativeError << ": " << e.Description.toStdString() << "\n  in: "
                      << e.Statement.toStdString();
    }
    conn.errors().Clear();
}

QVariant scalar(ado::Connection& conn, const QString& sql)
{
    SinRegistro sinRegistro;
    ado::Recordset rs = conn.OpenRecordset(sql);
    // No row gives an invalid QVariant instead of a failure.
    if (rs.Eof() || rs.FieldCount() == 0) { return {}; }
    return rs.Fields(0).Value();
}

ConOdbcSuplente::ConOdbcSuplente()
{
    ado::setOdbcStandIn(ado::OdbcStandIn{QStringLiteral("SQLite3"), QStringLiteral(LUPARIO_SQLITE_EXTENSION_FILE)});
}

ConOdbcSuplente::~ConOdbcSuplente()
{
    // A binary run with "--motor=odbc" keeps its stand-in.
    if (!conOdbc()) { ado::setOdbcStandIn(std::nullopt); }
}

ado::ConnectionOptions opcionesOdbc(const QString& file)
{
    ado::ConnectionOptions o;
    o.engine = ado::Engine::SqlServer;
    o.server = QStringLiteral("127.0.0.1");
    o.database = file;
    o.user = QStringLiteral("demo");
    o.password = QStringLiteral("Zz9-secreto");
    return o;
}

namespace {
// A count and not a flag, because the objects nest: run() called while a test holds one takes it
// from 1 to 2 and back to 1, and the record stays paused. It has no lock, so keep the objects on
// one thread.
int& pausas()
{
    static int n = 0;
    return n;
}
} // namespace

SinRegistro::SinRegistro() { ++pausas(); }
SinRegistro::~SinRegistro() { --pausas(); }
bool SinRegistro::activo() { return pausas() > 0; }

namespace {
bool& odbcActivo()
{
    static bool activo = false;
    return activo;
}
} // namespace

void setConOdbc(bool odbc)
{
    odbcActivo() = odbc;
    if (odbc) {
        ado::setOdbcStandIn(ado::OdbcStandIn{QStringLiteral("SQLite3"), QStringLiteral(LUPARIO_SQLITE_EXTENSION_FILE)});
    } else {
        ado::setOdbcStandIn(std::nullopt);
    }
}

bool conOdbc() { return odbcActivo(); }

QString servidorPrograma() { return conOdbc() ? QStringLiteral("127.0.0.1") : QStringLiteral("sqlite"); }

QString parametrosPrograma(const QString& base)
{
    // The two-argument arg() replaces both places in one pass, so a "%1" inside base stays as it
    // is.
    return QStringLiteral("@server=%1; @dbname=%2; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;").arg(servidorPrograma(), base);
}

ado::ConnectionOptions opcionesPrograma(const QString& file)
{
    if (conOdbc()) { return opcionesOdbc(file); }
    ado::ConnectionOptions o;
    o.database = file;
    return o;
}

#endif

} // namespace testdb
