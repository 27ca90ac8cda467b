// The check of a saved analysis configuration's condition: any text is accepted
// or refused with a reason, never followed past the nesting limit; an accepted
// one, put into the report's statement in brackets as the search does, translates
// for SQLite (a date text that is no date may fail its conversion, as on SQL
// Server) and is read by SQLite as one statement with nothing after it.

#include "FuzzSchema.h"

#include "analysis/CondicionLibre.h"
#include "platform/base/VbError.h"
#include "platform/sqldialect/Translator.h"

namespace {

struct Fixture {
    sqlite3* db = nullptr;
    QStringList columns;
    std::unique_ptr<sqldialect::SqliteSchemaInfo> schema;
    std::unique_ptr<sqldialect::Translator> sqlite;

    Fixture()
    {
        db = fuzz::schemaDatabase();
        sqlite3_stmt* st = nullptr;
        FUZZ_CHECK(sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('VT_V_MV_CPTE')", -1, &st, nullptr) == SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        FUZZ_CHECK(columns.size() > 10);
        schema = std::make_unique<sqldialect::SqliteSchemaInfo>(db);
        sqlite = std::make_unique<sqldialect::Translator>(sqldialect::Target::SQLite, schema.get());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536) { return 0; }
    fuzz::quiet();
    static Fixture fx;
    const QString condition = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!analysis::ProblemaCondicion(condition, fx.columns).isEmpty()) { return 0; }

    const QString statement = QStringLiteral("Select TC, IDCOMPROBANTE from VT_V_MV_CPTE  where  tc='PR' and (") + condition +
                              QStringLiteral(")  Order by TC");
    QString translated;
    try {
        translated = fx.sqlite->translate(statement);
    } catch (const base::RuntimeError& e) {
        if (e.err().Number != 241) { std::fprintf(stderr, "fuzz: %s\n%s\n", qPrintable(statement.left(500)), e.what()); }
        FUZZ_CHECK(e.err().Number == 241);
        fx.sqlite->clearCache();
        return 0;
    }
    fx.sqlite->clearCache();
    // SQLite may still refuse what SQL Server reads (a 0x literal, a vertical tab as a blank,
    // nesting deeper than its parser's stack): an SQL error the user is shown. What it reads
    // is one statement.
    const QByteArray sql = translated.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(fx.db, sql.constData(), int(sql.size()), &st, &tail) != SQLITE_OK) { return 0; }
    FUZZ_CHECK(st != nullptr);
    sqlite3_finalize(st);
    while (*tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n') { ++tail; }
    FUZZ_CHECK(tail == sql.constData() + sql.size());   // nothing after the one statement
    return 0;
}
