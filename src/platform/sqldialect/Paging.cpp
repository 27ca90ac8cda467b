/*
 * Builds the SQL that reads one page of rows, with a separate form for SQL Server, SQLite and
 * Oracle. pageStatement writes the select list, takes the derived table from pageFrom and closes
 * with the outer order; pageFrom only picks the builder for the dialect. Texts are put together
 * strictly from left to right, since appending a BoundText adds its values at the same moment as
 * its marks. A condition written twice therefore has its values bound twice.
 */
#include "platform/sqldialect/Paging.h"

namespace sqldialect {

namespace {

BoundText& operator+=(BoundText& a, const BoundText& b)
{
    a.text += b.text;
    a.values += b.values;
    return a;
}

// For text without '?' marks: nothing is added to the values, so a mark in b would shift the
// binding of those after it.
BoundText& operator+=(BoundText& a, const QString& b)
{
    a.text += b;
    return a;
}

// Without any order the engine may hand the rows of two pages in different
// orders: the key keeps every page where it belongs.
QString pageOrder(const PageRequest& r)
{
    return r.orderBy.trimmed().isEmpty() ? QStringLiteral(" ORDER BY ") + r.key + u' ' : r.orderBy;
}

BoundText sqlServerFrom(const PageRequest& r)
{
    const QString order = pageOrder(r);
    // With size 20 and skip 40 this takes the first 20 rows whose key is not among the first 40
    // keys.
    BoundText f{QStringLiteral(" FROM (SELECT TOP %1 *  FROM %2 WHERE %3 NOT IN (SELECT TOP %4 %3 FROM %2 ")
                    .arg(r.size).arg(r.table, r.key).arg(r.skip), {}};
    // The condition sits inside the subquery, so the skipped keys are counted among the matching
    // rows only.
    f += r.where;
    f += QStringLiteral(" ") + order + QStringLiteral(") ");
    if (r.repeatSearch && !r.search.text.isEmpty()) {
        f += QStringLiteral(" and ");
        f += r.search;
    }
    if (!r.ownCondition.isEmpty()) { f += QStringLiteral(" and (") + r.ownCondition + u')'; }
    // The same order as in the subquery: the skipped keys are the ones just before this page only
    // while both sorts agree.
    f += QStringLiteral(" ") + order + QStringLiteral(") AS Paginacion ");
    return f;
}

BoundText sqliteFrom(const PageRequest& r)
{
    const QString& k = r.key;
    const qint64 n = r.size;
    const qint64 s = r.skip;
    if (r.orderBy.trimmed().isEmpty()) {
        // In the key's order a page is reached from its neighbour's key, or
        // counted from the nearer end of the table: the same rows as
        // skipping S rows, without reading them.
        BoundText where;
        auto and_ = [&where](const BoundText& part) {
            where += where.text.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
            where += part;
        };
        // The parentheses keep an OR inside the condition from escaping the key comparison joined
        // on later with AND.
        if (!r.ownCondition.isEmpty()) { and_({QStringLiteral("(") + r.ownCondition + u')', {}}); }
        if (!r.search.text.trimmed().isEmpty()) {
            BoundText search{QStringLiteral("("), {}};
            search += r.search;
            search += QStringLiteral(")");
            and_(search);
        }
        BoundText f{QStringLiteral(" FROM (SELECT * FROM %1").arg(r.table), {}};
        // The key comparison is added last, after the search, so its value also comes last in the
        // list.
        if (r.previousKey.isValid() && !r.previousKey.isNull()) {
            and_({k + QStringLiteral(" > ?"), {r.previousKey}});
            f += where;
            return f += QStringLiteral(" ORDER BY %1 LIMIT %2) AS Paginacion ").arg(k).arg(n);
        }
        // Read downwards from the next page's first key, so the rows come out reversed; the outer
        // order in pageStatement turns them round.
        if (r.nextKey.isValid() && !r.nextKey.isNull()) {
            and_({k + QStringLiteral(" < ?"), {r.nextKey}});
            f += where;
            return f += QStringLiteral(" ORDER BY %1 DESC LIMIT %2) AS Paginacion ").arg(k).arg(n);
        }
        // Used only when it leaves fewer rows to skip than counting from the start.
        if (r.baseKey.isValid() && !r.baseKey.isNull() && r.baseSkip < s) {
            and_({k + QStringLiteral(" > ?"), {r.baseKey}});
            f += where;
            return f += QStringLiteral(" ORDER BY %1 LIMIT %2 OFFSET %3) AS Paginacion ").arg(k).arg(n).arg(r.baseSkip);
        }
        f += where;
        // Past the middle, counts from the end. With 100 rows, size 20 and skip 70, end is 90:
        // LIMIT 20 OFFSET 10 downwards gives rows 90 to 71. With skip 90, end stops at 100 and the
        // limit shrinks to 10. totalRows must count the rows that pass the conditions, or the
        // offset points elsewhere.
        if (r.totalRows > 0 && s > r.totalRows / 2 && s < r.totalRows) {
            const qint64 end = qMin<qint64>(s + n, r.totalRows);
            return f += QStringLiteral(" ORDER BY %1 DESC LIMIT %2 OFFSET %3) AS Paginacion ").arg(k).arg(end - s).arg(r.totalRows - end);
        }
        return f += QStringLiteral(" ORDER BY %1 LIMIT %2 OFFSET %3) AS Paginacion ").arg(k).arg(n).arg(s);
    }
    // The page's rows in the order of the sort, the key breaking ties, so
    // that no row is seen on two pages or on none.
    const QString order = (pageOrder(r).trimmed() + QStringLiteral(", ") + k).trimmed();
    BoundText f{QStringLiteral(" FROM (SELECT * FROM %1 ").arg(r.table), {}};
    f += r.where;
    return f += QStringLiteral(" ") + order + QStringLiteral(" LIMIT %1 OFFSET %2) AS Paginacion ").arg(n).arg(s);
}

BoundText oracleFrom(const PageRequest& r)
{
    BoundText f{QStringLiteral(" FROM (SELECT lupario_t.*, ROW_NUMBER() OVER (%1) AS LUPARIO_FILA FROM %2 lupario_t ")
                    .arg(pageOrder(r).trimmed(), r.table), {}};
    f += r.where;
    // Rows are numbered from 1 after the condition has filtered them, so skip 40 and size 20 keep
    // numbers 41 to 60.
    return f += QStringLiteral(") Paginacion WHERE LUPARIO_FILA > %1 AND LUPARIO_FILA <= %2 ").arg(r.skip).arg(r.skip + r.size);
}

} // namespace

// The same test by which sqliteFrom enters its key branch; the two have to change together.
bool pagesByKey(Dialect dialect, const QString& orderBy) { return dialect == Dialect::SQLite && orderBy.trimmed().isEmpty(); }

BoundText pageFrom(const PageRequest& request, Dialect dialect)
{
    switch (dialect) {
    case Dialect::SqlServer: return sqlServerFrom(request);
    case Dialect::SQLite: return sqliteFrom(request);
    case Dialect::Oracle: return oracleFrom(request);
    }
    return {};
}

BoundText pageStatement(const PageRequest& request, Dialect dialect)
{
    BoundText s{QStringLiteral("SELECT  ") + request.selectList + u' ', {}};
    s += pageFrom(request, dialect);
    switch (dialect) {
    case Dialect::SqlServer:
        // The condition is applied once more to the outer rows, and its values are bound again
        // after those of the derived table.
        s += request.where;
        s += QStringLiteral(" ") + pageOrder(request);
        break;
    // Puts a page that was read downwards back in ascending order.
    case Dialect::SQLite: s += pageOrder(request).trimmed(); break;
    case Dialect::Oracle: s += QStringLiteral("ORDER BY LUPARIO_FILA"); break;
    }
    return s;
}

} // namespace sqldialect
