#pragma once

// An SQLite database in memory with the dialect's functions, a translator over
// its schema and helpers that translate a SQL Server text, run it and give the rows.

#include "platform/sqldialect/Translator.h"
#include "support/ImprimirQString.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3;

using Rows = std::vector<QStringList>;

class SqlTestDb {
public:
    explicit SqlTestDb(sqldialect::TranslateOptions options = {});
    ~SqlTestDb();
    SqlTestDb(const SqlTestDb&) = delete;
    SqlTestDb& operator=(const SqlTestDb&) = delete;

    // Runs native SQLite statements (the fixture); fails the test on an error.
    void exec(const QString& sqliteScript);
    // Reads the schema again after DDL (the translator uses it for column kinds).
    void refreshSchema();

    // Translates a SQL Server statement and runs it; the rows as texts (NULL as "NULL",
    // numbers in SQLite's text form). An engine error fails the test.
    Rows rows(const QString& tsql);
    // The same, but the engine's error comes back instead of failing the test (empty when none).
    QString tryRun(const QString& tsql, Rows* out = nullptr);
    // Runs a native SQLite query (for checking what a statement wrote).
    Rows nativeRows(const QString& sqliteQuery);
    QString scalar(const QString& tsql);
    // Column names of the last statement run by rows() or tryRun().
    const QStringList& columns() const { return m_columns; }
    // The values of one column (by name, any case) of rows of the last statement.
    QStringList column(const Rows& rows, const QString& name) const;

    sqlite3* handle() const { return m_db; }
    sqldialect::Translator& translator() { return *m_translator; }

private:
    sqlite3* m_db = nullptr;
    sqldialect::TranslateOptions m_options;
    QStringList m_columns;
    std::unique_ptr<sqldialect::SqliteSchemaInfo> m_schema;
    std::unique_ptr<sqldialect::Translator> m_translator;
};

// Runs a query on a connection and gives its rows as texts; error text in *error.
Rows queryRows(sqlite3* db, const QString& sql, QString* error, QStringList* columns = nullptr);
