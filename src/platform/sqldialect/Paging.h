#pragma once

// The statement that reads one page of a query's rows, in the form each engine
// pages best with. Values that come from the user never enter a text: they
// travel bound to '?' marks, in the order of the marks.

#include <QString>
#include <QVariant>

namespace sqldialect {

// The dialect whose own forms a statement may use after translation.
enum class Dialect { SqlServer, SQLite, Oracle };

// A piece of SQL with '?' marks and the values bound to them, in order.
struct BoundText {
    QString text;
    QVariantList values;
};

struct PageRequest {
    QString table;          // the table paged
    QString key;            // its key column
    qint64 size = 0;        // rows per page
    qint64 skip = 0;        // rows on the pages before the one read
    QString selectList;     // what the page selects ("," separated)
    BoundText where;        // the WHERE clause: the query's own condition and the search (may be empty)
    QString ownCondition;   // the query's own condition alone, without its keyword; empty when none
    BoundText search;       // the search condition alone; empty for none
    bool repeatSearch = true;   // SQL Server: the search is also applied to the outer rows
    QString orderBy;        // the sort text ("ORDER BY ..."), empty for the key's order
    // SQLite, in the key's own order: what is known of the neighbouring pages,
    // so that a page is found by its key instead of by skipping rows.
    qint64 totalRows = 0;   // 0: not known
    QVariant previousKey;   // key of the last row of the page before
    QVariant nextKey;       // key of the first row of the page after
    QVariant baseKey;       // key of a row before the page, known from a count...
    qint64 baseSkip = 0;    // ...and how many rows lie between it and the page
};

// Whether pages are found by their keys (SQLite in the key's own order): a count
// that reads the keys in that order then tells where every page begins.
bool pagesByKey(Dialect dialect, const QString& orderBy);
// The page statement from its FROM on: a derived table "Paginacion" of the page's rows.
BoundText pageFrom(const PageRequest& request, Dialect dialect);
// The whole statement of one page, its rows in the page's order.
BoundText pageStatement(const PageRequest& request, Dialect dialect);

} // namespace sqldialect
