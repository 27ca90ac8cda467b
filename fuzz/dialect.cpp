// The dialect translator: any text translates or raises RuntimeError, for SQLite
// and for Oracle; what it writes for SQLite runs on a database with the
// program's schema and our functions to a result or an SQL error. Each run is
// undone, and bounded in time and size.

#include "FuzzSchema.h"

#include "platform/base/VbError.h"
#include "platform/sqldialect/Translator.h"

namespace {

const char* const kRows = R"sql(
CREATE TABLE T (F DATETIME, D DATE, N INTEGER, S VARCHAR(10) COLLATE CIRT, M MONEY, B BIT);
CREATE TABLE U (ID INTEGER PRIMARY KEY AUTOINCREMENT, S VARCHAR(10) COLLATE CIRT);
INSERT INTO T VALUES ('2026-03-01 00:00:00', '2026-03-01 00:00:00', 1, 'ab', 10.5, 1),
                     ('2026-03-31 23:59:59', NULL, 2, '0001  ', -3, 0), (NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO U (S) VALUES ('a'), ('AÑO');
)sql";

int tooLong(void* counter)
{
    return ++*static_cast<int*>(counter) > 200;   // about 200,000 virtual machine steps
}

// What a statement may not do here: touch other files, the transaction that undoes it, or settings.
int authorize(void*, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_ATTACH: case SQLITE_DETACH: case SQLITE_PRAGMA: case SQLITE_TRANSACTION: case SQLITE_SAVEPOINT:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

struct Fixture {
    sqlite3* db = nullptr;
    int steps = 0;
    std::unique_ptr<sqldialect::SqliteSchemaInfo> schema;
    std::unique_ptr<sqldialect::Translator> sqlite;
    std::unique_ptr<sqldialect::Translator> oracle;

    Fixture()
    {
        db = fuzz::schemaDatabase(kRows);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
        sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 16);
        schema = std::make_unique<sqldialect::SqliteSchemaInfo>(db);
        sqlite = std::make_unique<sqldialect::Translator>(sqldialect::Target::SQLite, schema.get());
        oracle = std::make_unique<sqldialect::Translator>(sqldialect::Target::Oracle, schema.get());
    }

    void run(const QString& text)
    {
        const QByteArray sql = text.toUtf8();
        FUZZ_CHECK(sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr) == SQLITE_OK);
        steps = 0;
        sqlite3_progress_handler(db, 1000, tooLong, &steps);
        sqlite3_set_authorizer(db, authorize, nullptr);
        const char* tail = sql.constData();
        const char* end = tail + sql.size();
        while (tail < end) {
            sqlite3_stmt* st = nullptr;
            const char* next = nullptr;
            if (sqlite3_prepare_v2(db, tail, int(end - tail), &st, &next) != SQLITE_OK || next <= tail) {
                sqlite3_finalize(st);
                break;
            }
            tail = next;
            if (!st) { continue; }
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) { sqlite3_column_text(st, c); }
            }
            sqlite3_finalize(st);
        }
        sqlite3_set_authorizer(db, nullptr, nullptr);
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        FUZZ_CHECK(sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr) == SQLITE_OK);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096) { return 0; }
    static Fixture fx;
    const QString statement = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        fx.oracle->translate(statement);
    } catch (const base::RuntimeError&) {
    }
    fx.oracle->clearCache();
    QString translated;
    try {
        translated = fx.sqlite->translate(statement);
    } catch (const base::RuntimeError&) {
        fx.sqlite->clearCache();
        return 0;
    }
    fx.sqlite->clearCache();
    fx.run(translated);
    return 0;
}
