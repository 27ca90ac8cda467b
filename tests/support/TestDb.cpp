#include "TestDb.h"

#include <QDir>
#include <QFile>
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

#ifdef LUPARIO_HAVE_ADO

QString freshDatabaseFile(const QString& name)
{
    const QString path = scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + QLatin1Char('-') + name;
    QFile schema(schemaPath());
    if (!schema.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << schemaPath().toStdString();
        return path;
    }
    const QString ddl = QString::fromUtf8(schema.readAll());
    ado::Connection conn;
    ado::ConnectionOptions opt;
    opt.engine = ado::Engine::SQLite;
    opt.database = path;
    opt.createIfMissing = true;
    conn.Open(opt);
    // One transaction: a statement each would sync the file once per table.
    conn.ExecuteNative(QStringLiteral("BEGIN;\n") + ddl + QStringLiteral("\nCOMMIT;"));
    conn.Close();
    return path;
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

void run(ado::Connection& conn, const QString& batch)
{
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
    ado::Recordset rs = conn.OpenRecordset(sql);
    if (rs.Eof() || rs.FieldCount() == 0) { return {}; }
    return rs.Fields(0).Value();
}

#endif

} // namespace testdb
