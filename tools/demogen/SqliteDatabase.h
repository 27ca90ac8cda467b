#pragma once

// Thin RAII layer over the sqlite3 C API for bulk loading: one connection, prepared INSERT
// statements bound column by column.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace demogen {

class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Database {
public:
    // Opens (creating) the file, registers the collation CIRT and sets the pragmas of a
    // one-writer bulk load (no journal: a failed load is thrown away whole).
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return m_db; }
    void exec(const std::string& sql);
    // The rows of a query, each column as text (NULL as an empty text).
    std::vector<std::vector<std::string>> rows(const std::string& sql);

    // Runs the statements of a schema text, except CREATE INDEX statements, which are returned
    // so that the caller builds them after loading the rows (much faster than maintaining them).
    std::vector<std::string> loadSchema(const std::string& text);

    // Closes the connection; throws when SQLite reports a failure.
    void close();

private:
    sqlite3* m_db = nullptr;
};

// One prepared INSERT: bind every column in the order given, then insert().
class Inserter {
public:
    Inserter(Database& db, std::string table, const std::vector<std::string>& columns);
    ~Inserter();
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    Inserter& text(std::string_view value);
    Inserter& integer(std::int64_t value);
    Inserter& money(std::int64_t cents);      // amount held in hundredths
    Inserter& decimal(double value);
    Inserter& null();
    // Binds the text, or NULL when it is empty.
    Inserter& textOrNull(std::string_view value) { return value.empty() ? null() : text(value); }

    void insert();
    std::int64_t rows() const { return m_rows; }

private:
    int nextIndex();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::string m_table;
    int m_columns = 0;
    int m_next = 0;
    std::int64_t m_rows = 0;
};

} // namespace demogen
