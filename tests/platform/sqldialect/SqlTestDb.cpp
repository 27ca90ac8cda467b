/*
 * Runs SQL against an in-memory SQLite database and turns each result into rows of text that tests
 * can compare. A SQL Server statement goes through the translator, then through queryRows(), and
 * its column names stay behind for column(). Native statements skip the translator and leave those
 * names alone. The translator points to the schema reader, which works on the connection, so they
 * are built in the order connection, schema, translator and released in reverse. After a fixture
 * creates tables, refreshSchema() has to run before statements that depend on column kinds.
 */
#include "SqlTestDb.h"

#include "platform/sqldialect/SqliteFunctions.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

// Only the first statement of the text is run. *error is written on failure and never cleared, so
// a caller that reuses the string keeps an earlier message. Rows read before a failing step are
// still returned.
Rows queryRows(sqlite3* db, const QString& sql, QString* error, QStringList* columns)
{
    Rows rows;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK) {
        if (error) { *error = QString::fromUtf8(sqlite3_errmsg(db)); }
        sqlite3_finalize(st);
        return rows;
    }
    // Names are taken before the first step, so a query without rows still reports its columns.
    if (columns) {
        columns->clear();
        for (int c = 0; c < sqlite3_column_count(st); ++c) { *columns << QString::fromUtf8(sqlite3_column_name(st, c)); }
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: row << QStringLiteral("NULL"); break;
            case SQLITE_INTEGER: row << QString::number(sqlite3_column_int64(st, c)); break;
            // Fifteen significant digits hide binary noise; 2^63 reads 9.22337203685478e+18.
            case SQLITE_FLOAT: row << QString::number(sqlite3_column_double(st, c), 'g', 15); break;
            default:
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                         sqlite3_column_bytes(st, c));
            }
        }
        rows.push_back(row);
    }
    if (rc != SQLITE_DONE && error) { *error = QString::fromUtf8(sqlite3_errmsg(db)); }
    sqlite3_finalize(st);
    return rows;
}

SqlTestDb::SqlTestDb(sqldialect::TranslateOptions options) : m_options(std::move(options))
{
    sqlite3_open(":memory:", &m_db);
    EXPECT_EQ(lupario_register_sqlite(m_db), SQLITE_OK);
    refreshSchema();
}

// Members would otherwise be destroyed after this body, when the connection is already closed.
SqlTestDb::~SqlTestDb()
{
    m_translator.reset();
    m_schema.reset();
    sqlite3_close(m_db);
}

void SqlTestDb::exec(const QString& sqliteScript)
{
    char* message = nullptr;
    const QByteArray utf8 = sqliteScript.toUtf8();
    if (sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << "fixture failed: " << (message ? message : "?") << "\n" << utf8.constData();
    }
    sqlite3_free(message);
}

void SqlTestDb::refreshSchema()
{
    // The old translator goes first because it points to the schema replaced on the next line.
    // References obtained from translator() end here.
    m_translator.reset();
    m_schema = std::make_unique<sqldialect::SqliteSchemaInfo>(m_db);
    m_translator = std::make_unique<sqldialect::Translator>(sqldialect::Target::SQLite, m_schema.get(), m_options);
}

// Only engine errors are returned as text; an exception from translate() passes through to the
// caller.
QString SqlTestDb::tryRun(const QString& tsql, Rows* out)
{
    const QString sql = m_translator->translate(tsql);
    QString error;
    m_columns.clear();
    // An empty translation is not sent to the engine and counts as success with no rows.
    Rows rows = sql.isEmpty() ? Rows{} : queryRows(m_db, sql, &error, &m_columns);
    if (out) { *out = std::move(rows); }
    if (!error.isEmpty()) { error += QStringLiteral(" [") + sql + u']'; }
    return error;
}

Rows SqlTestDb::rows(const QString& tsql)
{
    Rows rows;
    const QString error = tryRun(tsql, &rows);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString() << "\nstatement: " << tsql.toStdString();
    return rows;
}

Rows SqlTestDb::nativeRows(const QString& sqliteQuery)
{
    QString error;
    Rows rows = queryRows(m_db, sqliteQuery, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return rows;
}

QString SqlTestDb::scalar(const QString& tsql)
{
    const Rows r = rows(tsql);
    return r.empty() || r.front().isEmpty() ? QString() : r.front().front();
}

// Call it before the next rows() or tryRun(), which replace the names. An unknown name fails the
// test and gives one empty text per row.
QStringList SqlTestDb::column(const Rows& rows, const QString& name) const
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) { index = i; break; }
    }
    EXPECT_GE(index, 0) << "no column " << name.toStdString();
    QStringList values;
    for (const QStringList& row : rows) { values << (index >= 0 ? row.value(index) : QString()); }
    return values;
}
