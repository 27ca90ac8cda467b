#include "platform/ado/AdoPrivate.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

// SQL Server (FreeTDS) and Oracle through Qt's ODBC driver. The texts reach
// SQL Server as they are; Oracle gets the translator's rewrite.

namespace ado {

namespace {

// A value of an ODBC connection-string pair, braced when it holds a separator.
QString odbcValue(const QString& v)
{
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}')) || v.contains(QLatin1Char('='))
        || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' '))) {
        return QLatin1Char('{') + QString(v).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
    }
    return v;
}

DataType dataTypeOfMeta(QMetaType type)
{
    switch (type.id()) {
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

Error errorOf(const QSqlError& err, const QString& statement)
{
    Error e;
    bool ok = false;
    e.NativeError = err.nativeErrorCode().toLong(&ok);
    if (!ok) { e.NativeError = -1; }
    e.Description = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    e.Source = QStringLiteral("ODBC");
    e.Statement = statement;
    return e;
}

class QtCursor : public Cursor {
public:
    QtCursor(QSqlQuery query, QString statement)
        : m_query(std::move(query)), m_statement(std::move(statement))
    {
        const QSqlRecord rec = m_query.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QSqlField f = rec.field(i);
            ColumnInfo c;
            c.name = f.name();
            c.table = f.tableName();
            c.originName = f.name();
            c.type = dataTypeOfMeta(f.metaType());
            c.definedSize = f.length() > 0 && (c.type == adVarChar) ? f.length() : 0;
            c.kind = kindOf(c.type);
            m_columns.push_back(std::move(c));
        }
    }

    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo& column(int index) const override { return m_columns.at(index); }

    bool next() override
    {
        if (m_query.next()) { return true; }
        if (m_query.lastError().isValid()) { m_error = errorOf(m_query.lastError(), m_statement); }
        return false;
    }

    QVariant value(int index) const override
    {
        const QVariant v = m_query.value(index);
        if (v.isNull()) { return QVariant(); }
        return v;
    }

    bool rewind() override
    {
        m_error.reset();
        return m_query.exec();
    }

    std::optional<Error> error() const override { return m_error; }

private:
    QSqlQuery m_query;
    QString m_statement;
    std::vector<ColumnInfo> m_columns;
    std::optional<Error> m_error;
};

std::atomic<int> odbcCounter{0};

class OdbcBackend : public Backend {
public:
    ~OdbcBackend() override { close(); }

    void open(ConnectionData& cd) override
    {
        const ConnectionOptions& o = cd.options;
        m_engine = o.engine;
        m_name = QStringLiteral("lupario-odbc-%1").arg(++odbcCounter);
        QString text;
        if (o.engine == Engine::Oracle) {
            text = QStringLiteral("DRIVER={%1};DBQ=%2;UID=%3;PWD=%4;")
                       .arg(o.odbcDriver.isEmpty() ? QStringLiteral("Oracle") : o.odbcDriver, odbcValue(o.server), odbcValue(o.user),
                            odbcValue(o.password));
        } else {
            text = QStringLiteral("DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;TDS_Version=7.4;ClientCharset=UTF-8;")
                       .arg(o.odbcDriver.isEmpty() ? QStringLiteral("FreeTDS") : o.odbcDriver, odbcValue(o.server),
                            QString::number(o.port > 0 ? o.port : 1433), odbcValue(o.database), odbcValue(o.user), odbcValue(o.password));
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
                    if (o.engine == Engine::SqlServer) {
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
        throw RuntimeError(ErrNumber::DatabaseError, QStringLiteral("No se pudo conectar con %1: %2").arg(target, why),
                           QStringLiteral("ODBC"));
    }

    void close() override
    {
        if (m_name.isEmpty()) { return; }
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen()) { db.close(); }
        }
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }

    std::unique_ptr<Cursor> run(ConnectionData& cd, const QString& original, const QString& text, const QVariantList& params,
                                long* rowsAffected, bool wantRows) override
    {
        QSqlQuery q(database());
        q.setForwardOnly(true);
        bool ok = false;
        if (params.isEmpty()) {
            ok = q.exec(text);
        } else {
            ok = q.prepare(text);
            for (int i = 0; ok && i < params.size(); ++i) { q.bindValue(i, params[i]); }
            ok = ok && q.exec();
        }
        if (!ok) {
            cd.errors.Add(errorOf(q.lastError(), original));
            return nullptr;
        }
        if (q.isSelect()) {
            if (wantRows) { return std::make_unique<QtCursor>(std::move(q), original); }
            return nullptr;
        }
        if (rowsAffected && q.numRowsAffected() > 0) { *rowsAffected += q.numRowsAffected(); }
        return nullptr;
    }

    void begin(ConnectionData& cd) override
    {
        QSqlDatabase db = database();
        if (!db.transaction()) { cd.errors.Add(errorOf(db.lastError(), QStringLiteral("BEGIN TRANSACTION"))); }
    }

    void commit(ConnectionData& cd) override
    {
        QSqlDatabase db = database();
        if (!db.commit()) { cd.errors.Add(errorOf(db.lastError(), QStringLiteral("COMMIT TRANSACTION"))); }
    }

    void rollback(ConnectionData& cd) override
    {
        QSqlDatabase db = database();
        if (!db.rollback()) { cd.errors.Add(errorOf(db.lastError(), QStringLiteral("ROLLBACK TRANSACTION"))); }
    }

    QVariant lastInsertId() override
    {
        if (m_engine != Engine::SqlServer) { return {}; }
        QSqlQuery q(database());
        if (q.exec(QStringLiteral("SELECT @@IDENTITY")) && q.next()) { return q.value(0); }
        return {};
    }

    void setTimeout(int) override
    {
        // The ODBC driver takes its query time-out per statement; Qt does not expose it.
    }

    void executeNative(const QString& script) override
    {
        QSqlQuery q(database());
        if (!q.exec(script)) { throw RuntimeError(ErrNumber::DatabaseError, q.lastError().text(), QStringLiteral("ODBC")); }
    }

    QSqlDatabase database() const override { return QSqlDatabase::database(m_name, false); }

    QString updatableText(const QString& text, QString* table) override
    {
        static const QRegularExpression simple(
            QStringLiteral(R"(^\s*select\s+.+?\s+from\s+((?:\[[^\]]+\]|"[^"]+"|[\w.#@]+))\s*(?:with\s*\(\s*nolock\s*\)\s*)?((?:where|order\s+by)\b.*)?$)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = simple.match(text);
        if (!m.hasMatch()) { return {}; }
        *table = m.captured(1);
        return text;   // rows are found again by their old values
    }

    QString rowidName() const override { return {}; }

private:
    QString m_name;
    Engine m_engine = Engine::SqlServer;
};

} // namespace

std::unique_ptr<Backend> makeOdbcBackend() { return std::make_unique<OdbcBackend>(); }

} // namespace ado
