// Statement execution: any batch runs through the database layer (batch split,
// transaction commands, translation, the engine) to rows or errors in Errors,
// and afterwards a rollback leaves no transaction open on the connection or in
// the engine. Every input starts from the same database: the program's schema
// and a few rows. Runs are bounded in time and size, and may not reach other files.

#include "FuzzSupport.h"

#include "platform/ado/Ado.h"
#include "platform/base/VbError.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstring>

namespace {

const char* const kRows = R"sql(
CREATE TABLE T (F DATETIME, D DATE, N INTEGER, S VARCHAR(10) COLLATE CIRT, M MONEY, B BIT);
CREATE TABLE U (ID INTEGER PRIMARY KEY AUTOINCREMENT, S VARCHAR(10) COLLATE CIRT NOT NULL UNIQUE);
INSERT INTO T VALUES ('2026-03-01 00:00:00', '2026-03-01 00:00:00', 1, 'ab', 10.5, 1),
                     ('2026-03-31 23:59:59', NULL, 2, '0001  ', -3, 0), (NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO U (S) VALUES ('a'), ('AÑO');
)sql";

int tooLong(void* counter)
{
    return ++*static_cast<int*>(counter) > 200;
}

int authorize(void*, int action, const char* a, const char*, const char*, const char*)
{
    if (action == SQLITE_ATTACH || action == SQLITE_DETACH) { return SQLITE_DENY; }
    if (action == SQLITE_PRAGMA) {   // the schema reader's own questions only
        for (const char* allowed : {"table_list", "table_info", "table_xinfo"}) {
            if (a && sqlite3_stricmp(a, allowed) == 0) { return SQLITE_OK; }
        }
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}

struct Fixture {
    QTemporaryDir dir;
    ado::Connection conn;
    sqlite3* pristine = nullptr;
    int steps = 0;

    Fixture()
    {
        fuzz::ensureApplication();
        ado::ConnectionOptions o;
        o.database = dir.path() + QStringLiteral("/fuzz.db");
        o.createIfMissing = true;
        conn.Open(o);
        QFile f(QStringLiteral(LUPARIO_SOURCE_DIR "/db/schema.sql"));
        FUZZ_CHECK(f.open(QIODevice::ReadOnly));
        conn.ExecuteNative(QString::fromUtf8(f.readAll()) + QString::fromUtf8(kRows));
        // Nothing here needs to survive a power cut: spare the disk its flushes.
        sqlite3_exec(conn.sqliteHandle(), "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_open(":memory:", &pristine);
        copy(conn.sqliteHandle(), pristine);
        sqlite3_limit(conn.sqliteHandle(), SQLITE_LIMIT_LENGTH, 1 << 20);
    }

    static void copy(sqlite3* from, sqlite3* to)
    {
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        FUZZ_CHECK(b != nullptr);
        FUZZ_CHECK(sqlite3_backup_step(b, -1) == SQLITE_DONE);
        FUZZ_CHECK(sqlite3_backup_finish(b) == SQLITE_OK);
    }

    void guard(bool on)
    {
        sqlite3* db = conn.sqliteHandle();
        steps = 0;
        sqlite3_progress_handler(db, on ? 1000 : 0, on ? tooLong : nullptr, &steps);
        sqlite3_set_authorizer(db, on ? authorize : nullptr, nullptr);
    }
};

void readAll(ado::Recordset& rs)
{
    for (int guard = 0; rs.IsOpen() && !rs.Eof() && guard < 1000; ++guard) {
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const ado::Field f = rs.Fields(c);
            f.toString();
            f.toCurrency();
            f.toDateTime();
        }
        rs.MoveNext();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quiet();
    if (size > 4096) { return 0; }
    static Fixture fx;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    fx.guard(true);
    try {
        ado::Recordset rs = fx.conn.Execute(text);
        readAll(rs);
    } catch (const base::RuntimeError&) {
    }
    try {
        ado::Recordset rs = fx.conn.OpenRecordset(text);
        readAll(rs);
    } catch (const base::RuntimeError&) {
    }
    fx.guard(false);
    if (fx.conn.TransactionLevel() > 0) { fx.conn.RollbackTrans(); }
    FUZZ_CHECK(fx.conn.TransactionLevel() == 0);
    FUZZ_CHECK(sqlite3_get_autocommit(fx.conn.sqliteHandle()) != 0);
    fx.conn.errors().Clear();
    Fixture::copy(fx.pristine, fx.conn.sqliteHandle());
    return 0;
}
