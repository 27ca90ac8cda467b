#include "platform/ado/AdoPrivate.h"

#include "platform/sqldialect/SqliteFunctions.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <atomic>
#include <deque>
#include <set>

// SQL Server (FreeTDS) and Oracle through Qt's ODBC driver. The texts reach
// SQL Server as they are; Oracle gets the translator's rewrite. In tests
// SQLite's ODBC driver can stand in for SQL Server (setOdbcStandIn): then the
// texts get the embedded engine's translation and the column kinds come from the
// schema, and everything else runs as it does against SQL Server.

namespace ado {

namespace {

// A value of an ODBC connection-string pair, braced when it holds a separator.
// FreeTDS (1.3) reads a braced value up to the first "};" and takes it as it
// stands, "}}" included, so a brace is not doubled and "};" cannot be passed.
QString odbcValue(const QString& v, const QString& what)
{
    if (v.contains(QLatin1String("};"))) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError,
                           QStringLiteral("La conexión no admite \"};\" en %1.").arg(what), QStringLiteral("ODBC"));
    }
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}')) || v.contains(QLatin1Char('='))
        || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' '))) {
        return QLatin1Char('{') + v + QLatin1Char('}');
    }
    return v;
}

// The SQL type the driver gives a column of the statement (SQL_BIT, SQL_DECIMAL ...),
// asked of the driver itself: Qt's field keeps only the value's type, which is
// the same for a bit and an integer, or a decimal and a float (and Qt 6.8 no
// longer keeps the driver's type). SQL_UNKNOWN_TYPE when it cannot be asked.
SQLLEN odbcSqlType(const QSqlQuery& query, int column)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>()) { return SQL_UNKNOWN_TYPE; }
    const SQLHANDLE statement = *static_cast<const SQLHANDLE*>(handle.constData());
    SQLLEN type = SQL_UNKNOWN_TYPE;
    if (!statement
        || !SQL_SUCCEEDED(SQLColAttribute(statement, SQLUSMALLINT(column + 1), SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type))) {
        return SQL_UNKNOWN_TYPE;
    }
    return type;
}

DataType dataTypeOfField(const QSqlField& f, SQLLEN sqlType)
{
    switch (sqlType) {
    case SQL_BIT: return adBoolean;
    case SQL_NUMERIC: case SQL_DECIMAL: return adNumeric;
    case SQL_DATE: case SQL_TYPE_DATE: return adDBDate;
    case SQL_TIMESTAMP: case SQL_TYPE_TIMESTAMP: return adDBTimeStamp;
    default: break;
    }
    switch (f.metaType().id()) {
    case QMetaType::Bool: return adBoolean;
    case QMetaType::Short: case QMetaType::UShort: return adSmallInt;
    case QMetaType::Int: case QMetaType::UInt: return adInteger;
    case QMetaType::LongLong: case QMetaType::ULongLong: return adBigInt;
    case QMetaType::Double: case QMetaType::Float: return adDouble;
    case QMetaType::QDate: return adDBDate;
    case QMetaType::QDateTime: return adDBTimeStamp;
    case QMetaType::QTime: return adDBTime;
    case QMetaType::QByteArray: return adLongVarBinary;
    case QMetaType::QString: return adVarChar;
    default: return adVariant;
    }
}

// What the stand-in's driver reports of an SQLite failure, as SQL Server numbers it.
long standInNative(const QString& message)
{
    const QString m = message.section(QLatin1Char(']'), -1).trimmed();
    if (m.contains(QLatin1String("UNIQUE constraint failed")) || m.contains(QLatin1String("PRIMARY KEY"))) {
        return sqliteNativeError(SQLITE_CONSTRAINT_UNIQUE, m);
    }
    if (m.contains(QLatin1String("NOT NULL constraint failed"))) { return sqliteNativeError(SQLITE_CONSTRAINT_NOTNULL, m); }
    if (m.contains(QLatin1String("constraint failed"))) { return sqliteNativeError(SQLITE_CONSTRAINT, m); }
    return sqliteNativeError(SQLITE_ERROR, m);
}

Error errorOf(const QSqlError& err, const QString& statement, bool standIn)
{
    Error e;
    e.Description = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    bool ok = false;
    e.NativeError = standIn ? standInNative(e.Description) : err.nativeErrorCode().toLong(&ok);
    if (!standIn && !ok) { e.NativeError = -1; }
    e.Source = QStringLiteral("ODBC");
    e.Statement = statement;
    return e;
}

// The value as the embedded engine's cursor hands it out: the stand-in's driver
// turns stored texts into typed values by its own rules, so they are taken back
// to SQLite's storage classes and converted by the declared kind.
QVariant asStored(const QVariant& v, sqldialect::ColumnKind kind)
{
    using K = sqldialect::ColumnKind;
    switch (v.metaType().id()) {
    case QMetaType::Bool: return QVariant(qlonglong(v.toBool() ? 1 : 0));
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return QVariant(v.toLongLong());
    case QMetaType::QDateTime: return isoDateTime(v.toDateTime());
    case QMetaType::QDate: return isoDateTime(v.toDate());
    case QMetaType::QString: {
        if (kind != K::Money && kind != K::Numeric && kind != K::Real && kind != K::Integer && kind != K::Boolean) { return v; }
        const QString s = v.toString();
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        if (ok) { return QVariant(n); }
        const double d = s.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    default: return v;
    }
}

// Whole numbers in one type, as the embedded engine hands them out.
QVariant wholeAsLong(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return QVariant(v.toLongLong());
    default: return v;
    }
}

class QtCursor;

// The cursors of a connection whose rows the server may still be sending.
struct OpenCursors {
    std::set<QtCursor*> cursors;
};

class QtCursor : public Cursor {
public:
    QtCursor(QSqlQuery query, QString statement, QString text, QVariantList params, std::shared_ptr<OpenCursors> open,
             bool standIn, std::vector<ColumnInfo> declared)
        : m_query(std::move(query)), m_statement(std::move(statement)), m_text(std::move(text)), m_params(std::move(params)),
          m_open(std::move(open)), m_standIn(standIn)
    {
        const QSqlRecord rec = m_query.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            ColumnInfo c;
            c.name = f.name();
            c.table = f.tableName();
            c.originName = f.name();
            c.type = dataTypeOfField(f, odbcSqlType(m_query, i));
            c.definedSize = f.length() > 0 && (c.type == adVarChar) ? f.length() : 0;
            c.kind = kindOf(c.type);
            if (declared.size() == size_t(rec.count())) {
                // The stand-in: what the schema declares, as the embedded engine reports it.
                const ColumnInfo& d = declared[size_t(i)];
                c.declaredType = d.declaredType;
                c.table = d.table;
                c.originName = d.originName;
                c.type = d.type;
                c.definedSize = d.definedSize;
                c.kind = d.kind;
            }
            m_columns.push_back(std::move(c));
        }
        m_open->cursors.insert(this);
    }
    ~QtCursor() override { m_open->cursors.erase(this); }

    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo& column(int index) const override { return m_columns.at(index); }

    bool next() override
    {
        if (m_drained) {
            if (m_rest.empty()) { return false; }
            m_current = std::move(m_rest.front());
            m_rest.pop_front();
            return true;
        }
        if (m_query.next()) { return true; }
        if (m_query.lastError().isValid()) { m_error = errorOf(m_query.lastError(), m_statement, m_standIn); }
        finish();
        return false;
    }

    QVariant value(int index) const override { return convertOut(storedValue(index), m_columns[size_t(index)].kind); }

    // As the embedded engine would hand it: a date the stand-in's driver typed is its stored text.
    QVariant storedValue(int index) const override
    {
        if (m_drained) { return m_current.at(size_t(index)); }
        return stored(index);
    }

    bool rewind() override
    {
        m_error.reset();
        m_drained = false;
        m_rest.clear();
        m_current.clear();
        // The statement runs again: the others' rows must be in first.
        const std::set<QtCursor*> open = m_open->cursors;
        for (QtCursor* c : open) {
            if (c != this) { c->drain(); }
        }
        m_open->cursors.insert(this);
        if (m_params.isEmpty()) { return m_query.exec(m_text); }
        if (!m_query.prepare(m_text)) { return false; }
        for (int i = 0; i < m_params.size(); ++i) { m_query.bindValue(i, m_params[i]); }
        return m_query.exec();
    }

    std::optional<Error> error() const override { return m_error; }

    // Takes in the rows still to come, so the connection can run another
    // statement: SQL Server answers one statement at a time per connection.
    void drain()
    {
        if (m_drained) { return; }
        const int n = columnCount();
        if (m_query.isValid()) {
            for (int i = 0; i < n; ++i) { m_current.push_back(stored(i)); }
        }
        while (m_query.next()) {
            std::vector<QVariant> row;
            row.reserve(size_t(n));
            for (int i = 0; i < n; ++i) { row.push_back(stored(i)); }
            m_rest.push_back(std::move(row));
        }
        if (m_query.lastError().isValid()) { m_error = errorOf(m_query.lastError(), m_statement, m_standIn); }
        m_drained = true;
        finish();
    }

    // Gives up the rows still to come (the connection closes).
    void release()
    {
        m_drained = true;
        m_rest.clear();
        m_current.clear();
        finish();
    }

private:
    QVariant stored(int index) const
    {
        const QVariant v = m_query.value(index);
        if (v.isNull() || !v.isValid()) { return QVariant(); }
        return m_standIn ? asStored(v, m_columns[size_t(index)].kind) : wholeAsLong(v);
    }

    void finish()
    {
        m_query.finish();
        m_open->cursors.erase(this);
    }

    QSqlQuery m_query;
    QString m_statement;
    QString m_text;
    QVariantList m_params;
    std::shared_ptr<OpenCursors> m_open;
    bool m_standIn = false;
    std::vector<ColumnInfo> m_columns;
    std::optional<Error> m_error;
    bool m_drained = false;
    std::vector<QVariant> m_current;
    std::deque<std::vector<QVariant>> m_rest;
};

std::atomic<int> odbcCounter{0};

const QString kServer = QStringLiteral("el servidor");
const QString kDatabase = QStringLiteral("el nombre de la base de datos");
const QString kUser = QStringLiteral("el usuario");
const QString kPassword = QStringLiteral("la contraseña");

// The stand-in stores dates as the embedded engine does, in its text form.
QVariantList standInParams(const QVariantList& params)
{
    QVariantList out = params;
    for (QVariant& v : out) {
        if (v.metaType().id() == QMetaType::QDateTime) { v = isoDateTime(v.toDateTime()); }
        else if (v.metaType().id() == QMetaType::QDate) { v = isoDateTime(v.toDate()); }
    }
    return out;
}

class OdbcBackend : public Backend {
public:
    ~OdbcBackend() override { close(); }

    void open(ConnectionData& cd) override
    {
        const ConnectionOptions& o = cd.options;
        m_engine = o.engine;
        m_cd = &cd;
        const std::optional<OdbcStandIn>& standIn = odbcStandIn();
        m_standIn = o.engine == Engine::SqlServer && standIn.has_value();
        m_name = QStringLiteral("lupario-odbc-%1").arg(++odbcCounter);
        QString text;
        if (o.engine == Engine::Oracle) {
            text = QStringLiteral("DRIVER={%1};DBQ=%2;UID=%3;PWD=%4;")
                       .arg(o.odbcDriver.isEmpty() ? QStringLiteral("Oracle") : o.odbcDriver, odbcValue(o.server, kServer),
                            odbcValue(o.user, kUser), odbcValue(o.password, kPassword));
        } else {
            const QString driver = m_standIn ? standIn->driver : o.odbcDriver.isEmpty() ? QStringLiteral("FreeTDS") : o.odbcDriver;
            // Without a port FreeTDS finds it: "host,port", a named instance, else 1433.
            const QString port = o.port > 0 ? QStringLiteral("PORT=%1;").arg(o.port) : QString();
            text = QStringLiteral("DRIVER={%1};SERVER=%2;%3DATABASE=%4;UID=%5;PWD=%6;TDS_Version=7.4;ClientCharset=UTF-8;")
                       .arg(driver, odbcValue(o.server, kServer), port, odbcValue(o.database, kDatabase), odbcValue(o.user, kUser),
                            odbcValue(o.password, kPassword));
            if (m_standIn) {
                // The stand-in must not make a missing file: SQL Server names no file.
                text += QStringLiteral("LoadExt=%1;FKSupport=1;NoCreat=1;").arg(standIn->extension);
            }
        }
        QString why;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
            if (!db.isValid()) {
                why = QStringLiteral("El controlador ODBC no está instalado (QODBC).");
            } else {
                db.setDatabaseName(text);
                db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(o.loginTimeoutSeconds));
                if (db.open()) {
                    if (m_standIn) {
                        openSchema(o.database);
                    } else if (o.engine == Engine::SqlServer) {
                        QSqlQuery q(db);
                        q.exec(QStringLiteral("SET DATEFORMAT dmy"));
                    }
                    return;
                }
                why = db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        // The connection text holds the password: the message names the server only.
        const QString target = o.engine == Engine::Oracle ? o.server : o.server + QLatin1Char('/') + o.database;
        throw base::RuntimeError(base::ErrNumber::DatabaseError, QStringLiteral("No se pudo conectar con %1: %2").arg(target, why),
                           QStringLiteral("ODBC"));
    }

    void close() override
    {
        if (m_schemaDb) {
            sqlite3_close_v2(m_schemaDb);
            m_schemaDb = nullptr;
        }
        if (m_name.isEmpty()) { return; }
        const std::set<QtCursor*> open = m_open->cursors;
        for (QtCursor* c : open) { c->release(); }
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen()) { db.close(); }
        }
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }

    std::unique_ptr<Cursor> run(ConnectionData& cd, const QString& original, const QString& text, const QVariantList& values,
                                long* rowsAffected, bool wantRows) override
    {
        if (text.trimmed().isEmpty()) { return nullptr; }   // a session option the translation dropped
        drainAll();
        QSqlQuery q(database());
        q.setForwardOnly(true);
        bool ok = false;
        const QVariantList params = m_standIn ? standInParams(values) : values;
        if (params.isEmpty()) {
            ok = q.exec(text);
        } else {
            ok = q.prepare(text);
            for (int i = 0; ok && i < params.size(); ++i) { q.bindValue(i, params[i]); }
            ok = ok && q.exec();
        }
        if (!ok) {
            cd.errors.Add(errorOf(q.lastError(), original, m_standIn));
            return nullptr;
        }
        if (q.isSelect()) {
            if (wantRows) { return std::make_unique<QtCursor>(std::move(q), original, text, params, m_open, m_standIn, declaredColumns(text)); }
            return nullptr;
        }
        if (rowsAffected && q.numRowsAffected() > 0) { *rowsAffected += q.numRowsAffected(); }
        return nullptr;
    }

    void begin(ConnectionData& cd) override
    {
        drainAll();
        QSqlDatabase db = database();
        if (!db.transaction()) { cd.errors.Add(errorOf(db.lastError(), QStringLiteral("BEGIN TRANSACTION"), m_standIn)); }
    }

    void commit(ConnectionData& cd) override
    {
        drainAll();
        QSqlDatabase db = database();
        if (!db.commit()) { cd.errors.Add(errorOf(db.lastError(), QStringLiteral("COMMIT TRANSACTION"), m_standIn)); }
    }

    void rollback(ConnectionData& cd) override
    {
        drainAll();
        QSqlDatabase db = database();
        if (!db.rollback()) { cd.errors.Add(errorOf(db.lastError(), QStringLiteral("ROLLBACK TRANSACTION"), m_standIn)); }
    }

    QVariant lastInsertId() override
    {
        if (m_engine != Engine::SqlServer) { return {}; }
        drainAll();
        static const QString identity = QStringLiteral("SELECT @@IDENTITY");
        QSqlQuery q(database());
        q.setForwardOnly(true);
        const QString text = m_standIn && m_cd ? m_cd->prepareText(identity) : identity;
        if (q.exec(text) && q.next()) { return m_standIn ? asStored(q.value(0), sqldialect::ColumnKind::Integer) : q.value(0); }
        return {};
    }

    void setTimeout(int) override
    {
        // The ODBC driver takes its query time-out per statement; Qt does not expose it.
    }

    void executeNative(const QString& script) override
    {
        drainAll();
        QSqlQuery q(database());
        if (!q.exec(script)) { throw base::RuntimeError(base::ErrNumber::DatabaseError, q.lastError().text(), QStringLiteral("ODBC")); }
    }

    sqlite3* schemaHandle() const override { return m_schemaDb; }

    QSqlDatabase database() const override { return QSqlDatabase::database(m_name, false); }

    QString updatableText(const QString& original, const QString& text, QString* table) override
    {
        // Read in the program's text, as the server gets it: the stand-in's or
        // Oracle's translation may have moved TOP into a clause of its own.
        static const QRegularExpression simple(
            QStringLiteral(R"(^\s*select\s+.+?\s+from\s+((?:\[[^\]]+\]|"[^"]+"|[\w.#@]+))\s*(?:with\s*\(\s*nolock\s*\)\s*)?((?:where|order\s+by)\b.*)?$)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = simple.match(original);
        if (!m.hasMatch()) { return {}; }
        *table = m.captured(1);
        return text;   // rows are found again by their old values
    }

    QString rowidName() const override { return {}; }

private:
    void drainAll()
    {
        // Copied first: draining a cursor takes it out of the set.
        const std::set<QtCursor*> open = m_open->cursors;
        for (QtCursor* c : open) { c->drain(); }
    }

    // The stand-in's view of the schema: a read-only handle on the same file, with
    // the dialect's collation and functions so translated texts can be prepared.
    void openSchema(const QString& path)
    {
        const QByteArray file = path.toUtf8();
        if (sqlite3_open_v2(file.constData(), &m_schemaDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || lupario_register_sqlite(m_schemaDb) != SQLITE_OK) {
            sqlite3_close_v2(m_schemaDb);
            m_schemaDb = nullptr;
        }
    }

    // The declared columns of a stand-in statement, as the embedded engine reports them.
    std::vector<ColumnInfo> declaredColumns(const QString& text) const
    {
        std::vector<ColumnInfo> out;
        if (!m_standIn || !m_schemaDb) { return out; }
        const QByteArray utf8 = text.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_schemaDb, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK || !st) {
            sqlite3_finalize(st);
            return out;
        }
        for (int i = 0; i < sqlite3_column_count(st); ++i) { out.push_back(sqliteColumn(st, i)); }
        sqlite3_finalize(st);
        return out;
    }

    QString m_name;
    Engine m_engine = Engine::SqlServer;
    ConnectionData* m_cd = nullptr;
    bool m_standIn = false;
    sqlite3* m_schemaDb = nullptr;
    std::shared_ptr<OpenCursors> m_open = std::make_shared<OpenCursors>();
};

} // namespace

std::unique_ptr<Backend> makeOdbcBackend() { return std::make_unique<OdbcBackend>(); }

} // namespace ado
