#pragma once

// A plain SQLite connection with the collation CIRT registered, for checking the schema and the
// files the demo generator writes without going through the program's database layer.

#include <string>
#include <vector>

struct sqlite3;

class SqliteTestDb {
public:
    explicit SqliteTestDb(const std::string& path = ":memory:");
    ~SqliteTestDb();
    SqliteTestDb(const SqliteTestDb&) = delete;
    SqliteTestDb& operator=(const SqliteTestDb&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Runs one or more statements; returns the error text, empty on success.
    std::string exec(const std::string& sql);
    // Compiles one statement without running it; returns the error text, empty on success.
    std::string prepare(const std::string& sql);
    // The first column of the first row as a number (0 without rows); a failing query fails the test.
    long long scalar(const std::string& sql);
    // The first column of every row as text, "NULL" for a null.
    std::vector<std::string> column(const std::string& sql);

private:
    sqlite3* m_db = nullptr;
};

// The text of db/schema.sql.
std::string schemaText();
