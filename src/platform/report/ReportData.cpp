/*
 * Assembles a report's SELECT clause by clause from its definition, the selection formula and the
 * caller's sort list. The resolver for column names is columnSql(), which throws for a table the
 * definition does not list.
 */
#include "platform/report/ReportData.h"

#include "platform/report/SelectionFormula.h"

namespace report {

ReportQuery buildQuery(const ReportDefinition& def, const QString& selection, const QStringList& sort,
                       const FormulaValues& formulas)
{
    const FieldResolver columns = [&def](const QString& table, const QString& column) {
        return def.columnSql(table, column);
    };
    const FormulaLookup lookup = [&formulas](const QString& name) { return formulas.value(name); };

    ReportQuery q;
    QStringList select;
    for (const FieldDef& f : def.fields) { select << f.sql; }
    q.sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + def.from;

    const SqlFilter filter = selectionToSql(selection, columns, lookup);
    QStringList conditions;
    // Parentheses keep an OR inside its own condition: A OR B joined bare to C would read as A OR
    // (B AND C).
    if (!def.where.isEmpty()) { conditions << QLatin1Char('(') + def.where + QLatin1Char(')'); }
    if (!filter.isEmpty()) { conditions << QLatin1Char('(') + filter.sql + QLatin1Char(')'); }
    if (!conditions.isEmpty()) { q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")); }
    q.params = filter.params;

    QStringList order;
    // Groups sort first, so the rows of one group stay adjacent whatever the caller's sort.
    for (const Group& g : def.groups) { order << def.fields[g.field].sql; }
    const QString callerSort = sortToSql(sort, columns);
    if (!callerSort.isEmpty()) { order << callerSort; }
    for (int f : def.orderBy) { order << def.fields[f].sql; }
    if (!order.isEmpty()) { q.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")); }
    return q;
}

} // namespace report
