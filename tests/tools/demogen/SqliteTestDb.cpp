/*
 * Opens a SQLite database, registers the program's own SQL functions on it, and runs test queries
 * over that one connection. A failed open leaves the handle null, and every query method checks
 * for that before calling SQLite. exec and prepare hand the error text back for the caller to
 * judge, while scalar and column record a test failure themselves. Statements are finalized before
 * the methods return, since sqlite3_close refuses a connection that still has some.
 */
#include "SqliteTestDb.h"

#include "platform/sqldialect/SqliteFunctions.h"
#include "support/TestDb.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

SqliteTestDb::SqliteTestDb(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        lupario_register_sqlite(m_db) != SQLITE_OK) {
        // The message belongs to the connection, so it is read before the close. A failed open can
        // still leave a handle that needs closing.
        ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

SqliteTestDb::~SqliteTestDb() { sqlite3_close(m_db); }

std::string SqliteTestDb::exec(const std::string& sql)
{
    if (!m_db) { return "not open"; }
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) { return {}; }
    // Copied first, because SQLite allocated the message and sqlite3_free releases it. Statements
    // ahead of the failing one keep their effect unless the SQL opened a transaction.
    std::string text = message ? message : "error";
    sqlite3_free(message);
    return text;
}

std::string SqliteTestDb::prepare(const std::string& sql)
{
    if (!m_db) { return "not open"; }
    sqlite3_stmt* stmt = nullptr;
    // No tail pointer is passed, so text after the first statement goes unchecked: "SELECT 1;
    // SELEC" gives no error.
    const int rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr);
    std::string error = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(m_db);
    sqlite3_finalize(stmt);
    return error;
}

long long SqliteTestDb::scalar(const std::string& sql)
{
    if (!m_db) { return -1; }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(m_db) << "\n  in: " << sql;
        return -1;
    }
    long long value = 0;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // A null in the column reads as 0, the same as no rows.
        value = sqlite3_column_int64(stmt, 0);
    } else if (rc != SQLITE_DONE) {
        ADD_FAILURE() << sqlite3_errmsg(m_db) << "\n  in: " << sql;
        value = -1;
    }
    sqlite3_finalize(stmt);
    return value;
}

std::vector<std::string> SqliteTestDb::column(const std::string& sql)
{
    std::vector<std::string> values;
    if (!m_db) { return values; }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(m_db) << "\n  in: " << sql;
        return values;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // The text pointer lasts only until the next step, so each value is copied here.
        values.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    // Rows read before the error are still returned.
    if (rc != SQLITE_DONE) { ADD_FAILURE() << sqlite3_errmsg(m_db) << "\n  in: " << sql; }
    sqlite3_finalize(stmt);
    return values;
}

std::string schemaText()
{
    QFile file(testdb::schemaPath());
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << testdb::schemaPath().toStdString();
        return {};
    }
    return file.readAll().toStdString();
}
