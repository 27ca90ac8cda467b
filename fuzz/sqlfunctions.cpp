// The SQL Server functions registered on SQLite, called with any values: they
// give a value or an SQL error, a date comes back as a valid storage-form date,
// and the collation orders every pair of texts one way only.

#include "FuzzSupport.h"

#include "platform/sqldialect/SqlDateTime.h"
#include "platform/sqldialect/SqliteFunctions.h"

#include <sqlite3.h>

#include <vector>

namespace {

// One callable form of a function. A name that takes two or three arguments has a row for each
// count, since each needs its own prepared statement. givesDate marks those whose text result must
// be a valid date.
struct Function {
    const char* name;
    int args;
    bool givesDate;
};

// The position of a row is also its statement's index in Db::calls, so both are read with the same
// number.
const Function kFunctions[] = {
    {"tsql_add", 2, false},      {"tsql_sub", 2, false},      {"tsql_toint", 1, false},   {"tsql_tonumber", 1, false},
    {"charindex", 2, false},     {"charindex", 3, false},     {"len", 1, false},          {"datalength", 1, false},
    {"tsql_left", 2, false},     {"tsql_right", 2, false},    {"tsql_substring", 3, false}, {"tsql_upper", 1, false},
    {"tsql_lower", 1, false},    {"dateadd", 3, true},        {"datediff", 3, false},     {"datepart", 2, false},
    {"year", 1, false},          {"month", 1, false},         {"day", 1, false},          {"tsql_convert", 2, false},
    {"tsql_todate", 2, true},    {"tsql_todate", 3, true},    {"tsql_date", 1, true},     {"fn_solo_fecha", 1, true},
    {"like", 2, false},          {"like", 3, false},
};
// Also serves as the extra selector value for the collation: with these 26 rows a byte is taken
// modulo 27, so 26 tests the collation and 27 wraps round to the first function.
constexpr int kCount = int(sizeof kFunctions / sizeof kFunctions[0]);

// Texts the functions look for, so the fuzzer reaches past their first checks.
const char* const kWords[] = {"day", "dd", "month", "mm", "year", "yy", "quarter", "week", "hour", "minute",
                              "second", "ms", "dayofyear", "weekday", "2026-03-01 10:30:00", "01/03/2026",
                              "29/02/2024 23:59:59", "", "   ", "%a_[b-c]", "[^x]%", "0001", "12.5", "-1"};

// One in-memory database whose statements are prepared once and reused for every input.
struct Db {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> calls;
    sqlite3_stmt* collation = nullptr;
    Db()
    {
        sqlite3_open(":memory:", &db);
        // Registration has to come before the prepares, because SQLite looks up function and
        // collation names while it prepares a statement.
        lupario_register_sqlite(db);
        // Caps texts and blobs at 1 MiB, so a call that would build a huge result ends in
        // SQLITE_TOOBIG, which the loop accepts.
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 20);
        for (const Function& f : kFunctions) {
            std::string sql = std::string("SELECT ") + f.name + "(";
            // Numbered parameters match the indexes bindValue uses; charindex with three arguments
            // becomes SELECT charindex(?1,?2,?3).
            for (int i = 1; i <= f.args; ++i) { sql += (i > 1 ? ",?" : "?") + std::to_string(i); }
            sql += ")";
            sqlite3_stmt* st = nullptr;
            FUZZ_CHECK(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK);
            calls.push_back(st);
        }
        // The columns are equal, less, greater, equal with the sides swapped, and equal to itself
        // with two blanks added. COLLATE attaches to the right operand, and SQLite then uses it
        // for the whole comparison.
        FUZZ_CHECK(sqlite3_prepare_v2(db,
                                      "SELECT ?1 = ?2 COLLATE CIRT, ?1 < ?2 COLLATE CIRT, ?2 < ?1 COLLATE CIRT, "
                                      "?2 = ?1 COLLATE CIRT, ?1 = (?1 || '  ') COLLATE CIRT",
                                      -1, &collation, nullptr)
                   == SQLITE_OK);
    }
};

// One byte picks the type, so any parameter can get a null, a number, a blob or a text whatever
// the function expects. Two of the eight choices give a known word.
void bindValue(sqlite3_stmt* st, int index, fuzz::Input& in)
{
    switch (in.byte() % 8) {
    case 0: sqlite3_bind_null(st, index); break;
    case 1: sqlite3_bind_int64(st, index, in.number<std::int64_t>()); break;
    case 2: sqlite3_bind_double(st, index, in.number<double>()); break;
    // Small numbers, -128 to 127, reach the lengths and positions that a random 64-bit value would
    // hardly ever hit.
    case 3: sqlite3_bind_int(st, index, in.number<std::int8_t>()); break;
    case 4: {
        const std::string s = in.chunk();
        // SQLite must copy the bytes, because s ends with this block while the statement runs
        // later; the words below are static and need no copy.
        sqlite3_bind_blob(st, index, s.data(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case 5: case 6: {
        const char* w = kWords[in.byte() % (sizeof kWords / sizeof kWords[0])];
        sqlite3_bind_text(st, index, w, -1, SQLITE_STATIC);
        break;
    }
    default: {
        const std::string s = in.chunk();
        sqlite3_bind_text(st, index, s.data(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Db db;
    fuzz::Input in(data, size);
    // One input drives a series of calls until its bytes run out.
    while (!in.empty()) {
        const int which = in.byte() % (kCount + 1);
        if (which == kCount) {
            // The collation: equal both ways or less one way, and trailing blanks never count.
            sqlite3_stmt* st = db.collation;
            const std::string a = in.chunk();
            const std::string b = in.chunk();
            sqlite3_bind_text(st, 1, a.data(), int(a.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, b.data(), int(b.size()), SQLITE_TRANSIENT);
            FUZZ_CHECK(sqlite3_step(st) == SQLITE_ROW);
            const int eq = sqlite3_column_int(st, 0);
            const int lt = sqlite3_column_int(st, 1);
            const int gt = sqlite3_column_int(st, 2);
            // Exactly one of the three may hold; a pair that is both less and greater, or none of
            // them, would break sorting and indexes.
            FUZZ_CHECK(eq + lt + gt == 1);
            FUZZ_CHECK(sqlite3_column_int(st, 3) == eq);
            FUZZ_CHECK(sqlite3_column_int(st, 4) == 1);
            // The bindings need no clearing, as both are set again before the next step.
            sqlite3_reset(st);
            continue;
        }
        sqlite3_stmt* st = db.calls[std::size_t(which)];
        for (int i = 1; i <= kFunctions[which].args; ++i) { bindValue(st, i, in); }
        const int rc = sqlite3_step(st);
        // A function may refuse its arguments with an SQL error; any other code fails the check.
        FUZZ_CHECK(rc == SQLITE_ROW || rc == SQLITE_ERROR || rc == SQLITE_TOOBIG);
        // A null result or an error is allowed for a date function, so only text is checked: 19
        // characters, as in 2026-03-01 10:30:00.
        if (rc == SQLITE_ROW && kFunctions[which].givesDate && sqlite3_column_type(st, 0) == SQLITE_TEXT) {
            const std::string text(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                   std::size_t(sqlite3_column_bytes(st, 0)));
            sqldialect::sqldate::DateTime dt;
            FUZZ_CHECK(text.size() == 19 && sqldialect::sqldate::parse(text, sqldialect::sqldate::Order::YMD, dt) && sqldialect::sqldate::isValid(dt));
        }
        // The reset makes the statement usable again even after a failed step, and clearing keeps
        // no value from this call for the next.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    return 0;
}
