// Column kinds of an SQLite database, for the translator.

#include "platform/sqldialect/Translator.h"

#include <sqlite3.h>

#include <algorithm>

namespace sqldialect {

// Turns a declared type into a kind by testing substrings in a fixed order, so the first match
// wins. DATETIME2(7) loses its parenthesis, contains DATETIME and becomes DateTime. BIT, DATE and
// TIMESTAMP must match as whole words. An empty or unrecognised type gives Unknown.
ColumnKind kindOfDeclaredType(const QString& declaredType)
{
    QString t = declaredType.trimmed().toUpper();
    const qsizetype paren = t.indexOf(u'(');
    // Length and precision go, with whatever follows them: DECIMAL(10,2) is compared as DECIMAL.
    // The whole-word tests below depend on this cut.
    if (paren >= 0) { t = t.left(paren).trimmed(); }
    if (t.isEmpty()) { return ColumnKind::Unknown; }
    if (t.contains(QLatin1String("DATETIME")) || t == QLatin1String("TIMESTAMP")) { return ColumnKind::DateTime; }
    if (t == QLatin1String("DATE")) { return ColumnKind::Date; }
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB"))
        || t == QLatin1String("SYSNAME")) {
        return ColumnKind::Text;
    }
    if (t.contains(QLatin1String("MONEY"))) { return ColumnKind::Money; }
    if (t.contains(QLatin1String("DECIMAL")) || t.contains(QLatin1String("NUMERIC"))) { return ColumnKind::Numeric; }
    if (t == QLatin1String("BIT") || t.startsWith(QLatin1String("BOOL"))) { return ColumnKind::Boolean; }
    if (t.contains(QLatin1String("INT"))) { return ColumnKind::Integer; }
    if (t.contains(QLatin1String("FLOAT")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUBLE"))) {
        return ColumnKind::Real;
    }
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY")) || t == QLatin1String("IMAGE")) {
        return ColumnKind::Blob;
    }
    return ColumnKind::Unknown;
}

namespace {

QString columnText(sqlite3_stmt* st, int col)
{
    // The text is fetched before its byte count, so the count refers to the UTF-8 form. fromUtf8
    // copies it, because SQLite's buffer does not outlast the next step. SQL NULL gives a null
    // QString.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(st, col)) : QString();
}

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

} // namespace

SqliteSchemaInfo::SqliteSchemaInfo(sqlite3* db) : m_db(db)
{
    refresh();
}

void SqliteSchemaInfo::refresh()
{
    // Drops the cached columns along with the names, so pointers obtained from table() end here.
    // Tables created later stay unknown until this runs again.
    m_tables.clear();
    if (!m_db) { return; }
    struct Entry { QString schema; QString name; };
    QList<Entry> entries;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, "PRAGMA table_list", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString schema = columnText(st, 0);
            const QString name = columnText(st, 1);
            const QString type = columnText(st, 2);
            if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) || schema == QLatin1String("temp")) {
                continue;
            }
            // Virtual and shadow tables are listed under other types and so are left out.
            if (type == QLatin1String("table") || type == QLatin1String("view")) { entries.append({schema, name}); }
        }
    }
    sqlite3_finalize(st);

    // Tables of the main database first, so a plain name finds them before an attached one.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // true > false puts main first; the stable sort keeps SQLite's order among the attached
        // databases.
        return (a.schema == QLatin1String("main")) > (b.schema == QLatin1String("main"));
    });
    for (const Entry& e : entries) {
        Table table;
        table.schema = e.schema;
        table.name = e.name;
        const QString plain = e.name.toUpper();
        // With Orders in both main and an attached aux, ORDERS leads to main and AUX.ORDERS to the
        // other. Without one in main, the first attached table also takes the plain key.
        if (e.schema != QLatin1String("main")) { m_tables.insert(e.schema.toUpper() + u'.' + plain, table); }
        if (!m_tables.contains(plain)) { m_tables.insert(plain, table); }
    }
}

// Columns are read on first use, so even this const call may run a query and fill the cached
// entry. Null means an unknown name; a failed prepare still returns the entry, with no columns.
const SqliteSchemaInfo::Table* SqliteSchemaInfo::table(const QString& name) const
{
    const auto it = m_tables.find(name.toUpper());
    if (it == m_tables.end()) { return nullptr; }
    Table& table = *it;
    if (table.read) { return &table; }
    // table_xinfo also reports generated and hidden columns, which table_info omits. Passing both
    // names in one arg call keeps a percent sign in the first from being taken as a placeholder.
    const QString sql = QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(quoteIdentifier(table.schema), quoteIdentifier(table.name));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString column = columnText(st, 1);
            table.columns.append(column);
            table.kinds.insert(column.toUpper(), kindOfDeclaredType(columnText(st, 2)));
        }
        table.read = true;   // else asked again next time
    }
    sqlite3_finalize(st);
    return &table;
}

ColumnKind SqliteSchemaInfo::columnKind(const QString& name, const QString& column) const
{
    // Unknown covers three cases: no such table, no such column, or a declared type that was not
    // recognised.
    const Table* t = table(name);
    return t ? t->kinds.value(column.toUpper(), ColumnKind::Unknown) : ColumnKind::Unknown;
}

QStringList SqliteSchemaInfo::columns(const QString& name) const
{
    const Table* t = table(name);
    return t ? t->columns : QStringList();
}

bool SqliteSchemaInfo::hasTable(const QString& table) const
{
    // Looks only at the names gathered by refresh(), without querying columns.
    return m_tables.contains(table.toUpper());
}

} // namespace sqldialect
