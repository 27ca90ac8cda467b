// The report's record-selection formula: any text either raises RuntimeError or
// gives a condition that SQLite reads as one expression, with exactly as many
// '?' marks as bound values, whatever the formula's fields and literals hold.

#include "FuzzSupport.h"

#include "platform/base/VbError.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/SelectionFormula.h"

#include <sqlite3.h>

namespace {

sqlite3* database()
{
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(d, "CREATE TABLE T (C TEXT)", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

// Whether SQLite reads the condition whole, and how many values it binds.
int prepareCondition(const QString& condition, QString* error)
{
    const QByteArray sql = (QStringLiteral("SELECT 1 FROM T WHERE ") + condition).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(database(), sql.constData(), int(sql.size()), &st, &tail) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(database()));
        return -1;
    }
    FUZZ_CHECK(st != nullptr);
    while (tail < sql.constData() + sql.size() && (*tail == ' ' || *tail == '\t')) { ++tail; }
    FUZZ_CHECK(tail == sql.constData() + sql.size());   // nothing after the one statement
    const int count = sqlite3_bind_parameter_count(st);
    sqlite3_finalize(st);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536) { return 0; }
    const QString formula = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    report::ReportDefinition def;
    def.name = QStringLiteral("Fuzz");
    def.tables = {QStringLiteral("T"), QStringLiteral("MV_ASIENTOS")};
    const report::FormulaLookup formulas = [](const QString& name) -> std::optional<QString> {
        if (name.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0) { return QStringLiteral("Acme'); --"); }
        return std::nullopt;
    };

    // The report's own field names: a refusal, or SQL whose only complaint can be an unknown column.
    try {
        const report::FieldResolver fields = [&](const QString& t, const QString& c) { return def.columnSql(t, c); };
        const report::SqlFilter f = report::selectionToSql(formula, fields, formulas);
        if (!f.isEmpty()) {
            QString error;
            const int marks = prepareCondition(f.sql, &error);
            FUZZ_CHECK(marks == f.params.size() || (marks < 0 && error.startsWith(QLatin1String("no such column"))));
        }
    } catch (const base::RuntimeError&) {
    }

    // Every valid field read as T.C: the condition must then prepare.
    try {
        const report::FieldResolver fields = [&](const QString& t, const QString& c) {
            def.columnSql(t, c);
            return QStringLiteral("T.C");
        };
        const report::SqlFilter f = report::selectionToSql(formula, fields, formulas);
        if (!f.isEmpty()) {
            QString error;
            const int marks = prepareCondition(f.sql, &error);
            if (marks < 0) { std::fprintf(stderr, "fuzz: %s\n%s\n", qPrintable(f.sql), qPrintable(error)); }
            FUZZ_CHECK(marks == f.params.size());
        }
    } catch (const base::RuntimeError&) {
    }
    return 0;
}
