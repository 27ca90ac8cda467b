/*
 * Loads rows in bulk into a SQLite file through one connection and reusable INSERT statements.
 * Database opens the file, runs the schema and hands back its index statements, for the caller to
 * run with exec once the rows are in. An Inserter borrows the connection, fills its parameters
 * from left to right and runs the same statement again for each row. A statement that cannot be
 * prepared or run ends in a DbError carrying SQLite's message. Inserters must be destroyed before
 * close(), which fails while statements are still open.
 */
#include "SqliteDatabase.h"

#include "platform/sqldialect/SqliteFunctions.h"

#include <sqlite3.h>

#include <cctype>

namespace demogen {

namespace {

std::string lastError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// The first three words of a statement, upper-cased, comments skipped.
std::vector<std::string> leadingWords(std::string_view sql, std::size_t count)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < sql.size() && words.size() < count) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            const auto eol = sql.find('\n', i);
            i = eol == std::string_view::npos ? sql.size() : eol + 1;
        } else if (sql.compare(i, 2, "/*") == 0) {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string word;
            while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) {
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
                ++i;
            }
            words.push_back(word);
        } else {
            break;
        }
    }
    return words;
}

bool isCreateIndex(std::string_view sql)
{
    const auto w = leadingWords(sql, 3);
    if (w.size() < 2 || w[0] != "CREATE") { return false; }
    return w[1] == "INDEX" || (w[1] == "UNIQUE" && w.size() > 2 && w[2] == "INDEX");
}

// Line of the first character of a statement that is not a blank.
int lineOf(const std::string& text, const char* at)
{
    while (*at && std::isspace(static_cast<unsigned char>(*at))) { ++at; }
    int line = 1;
    for (const char* p = text.c_str(); p < at && *p; ++p) {
        if (*p == '\n') { ++line; }
    }
    return line;
}

} // namespace

Database::Database(const std::string& path)
{
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The message is read before closing because it belongs to the handle. A failed open
        // usually still leaves a handle, and the destructor does not run when the constructor
        // throws.
        const std::string message = "no se puede abrir " + path + ": " + lastError(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(message);
    }
    if (lupario_register_sqlite(m_db) != SQLITE_OK) {
        const std::string message = "no se puede registrar la intercalación CIRT: " + lastError(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(message);
    }
    // Has to precede the caller's BEGIN, as the journal mode cannot change inside a transaction.
    // The negative cache size counts KiB: 64 MiB here.
    exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;"
         " PRAGMA cache_size=-65536;");
}

Database::~Database()
{
    if (m_db) { sqlite3_close_v2(m_db); }
}

void Database::exec(const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : lastError(m_db);
        sqlite3_free(message);
        throw DbError(text + " en: " + sql.substr(0, 200));
    }
}

std::vector<std::vector<std::string>> Database::rows(const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        throw DbError(lastError(m_db) + " en: " + sql.substr(0, 200));
    }
    std::vector<std::vector<std::string>> result;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* text = sqlite3_column_text(st, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        result.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    // The loop ends on anything but a row; only SQLITE_DONE means the result is complete.
    // Finalizing keeps the step's error, so its message can still be read.
    if (rc != SQLITE_DONE) { throw DbError(lastError(m_db) + " en: " + sql.substr(0, 200)); }
    return result;
}

std::vector<std::string> Database::loadSchema(const std::string& text)
{
    std::vector<std::string> deferred;
    const char* tail = text.c_str();
    while (*tail) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        // Compiles one statement and leaves next just past it. Each is run before the following
        // one is compiled, because a later statement may name a table created earlier; deferred
        // indexes are compiled too, so their table must already exist.
        if (sqlite3_prepare_v2(m_db, tail, -1, &stmt, &next) != SQLITE_OK) {
            throw DbError("esquema, sentencia de la línea " + std::to_string(lineOf(text, tail)) + ": " + lastError(m_db));
        }
        const std::string_view statement(tail, static_cast<std::size_t>(next - tail));
        const int line = lineOf(text, tail);
        tail = next;
        if (!stmt) { continue; }   // only blanks or comments
        if (isCreateIndex(statement)) {
            deferred.emplace_back(statement);
            sqlite3_finalize(stmt);
            continue;
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            throw DbError("esquema, sentencia de la línea " + std::to_string(line) + ": " + lastError(m_db));
        }
    }
    return deferred;
}

void Database::close()
{
    if (!m_db) { return; }
    const int rc = sqlite3_close(m_db);
    // m_db stays set on failure, so the destructor still releases the connection with
    // sqlite3_close_v2, which tolerates open statements.
    if (rc != SQLITE_OK) { throw DbError("no se puede cerrar la base: " + lastError(m_db)); }
    m_db = nullptr;
}

Inserter::Inserter(Database& db, std::string table, const std::vector<std::string>& columns)
    : m_db(db.handle()), m_table(std::move(table)), m_columns(static_cast<int>(columns.size()))
{
    // Columns a and b of table t give "INSERT INTO t (a,b) VALUES (?,?)". Names enter the SQL as
    // they stand; the values are bound later.
    std::string sql = "INSERT INTO " + m_table + " (";
    std::string values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? "," : "") + columns[i];
        values += i ? ",?" : "?";
    }
    sql += ") VALUES (" + values + ")";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        throw DbError(m_table + ": " + lastError(m_db));
    }
}

Inserter::~Inserter() { sqlite3_finalize(m_stmt); }

int Inserter::nextIndex()
{
    if (m_next >= m_columns) { throw DbError(m_table + ": más valores que sus " + std::to_string(m_columns) + " columnas"); }
    // m_next counts the values bound so far, while SQLite numbers parameters from 1, hence the
    // increment first: three columns give 1, 2, 3 and a fourth value throws.
    return ++m_next;
}

Inserter& Inserter::text(std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, since the view may be gone by the time insert()
    // runs.
    sqlite3_bind_text(m_stmt, nextIndex(), value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Inserter& Inserter::integer(std::int64_t value)
{
    sqlite3_bind_int64(m_stmt, nextIndex(), value);
    return *this;
}

Inserter& Inserter::money(std::int64_t cents)
{
    sqlite3_bind_double(m_stmt, nextIndex(), static_cast<double>(cents) / 100.0);
    return *this;
}

Inserter& Inserter::decimal(double value)
{
    sqlite3_bind_double(m_stmt, nextIndex(), value);
    return *this;
}

Inserter& Inserter::null()
{
    sqlite3_bind_null(m_stmt, nextIndex());
    return *this;
}

void Inserter::insert()
{
    if (m_next != m_columns) {
        throw DbError(m_table + ": " + std::to_string(m_next) + " valores para " + std::to_string(m_columns) + " columnas");
    }
    const int rc = sqlite3_step(m_stmt);
    // Resetting before the check leaves the statement ready for another row even after a failure,
    // and the error message survives it. Old bindings survive too, but the count check above
    // ensures every column was bound anew.
    sqlite3_reset(m_stmt);
    m_next = 0;
    if (rc != SQLITE_DONE) { throw DbError(m_table + ": " + lastError(m_db)); }
    ++m_rows;
}

} // namespace demogen
