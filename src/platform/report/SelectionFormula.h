#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace report {

// A condition for the WHERE clause of a report's query, the values bound to
// its '?' marks in order.
struct SqlFilter {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

// Turns a field reference {TABLE.COLUMN} into SQL text ("MV_ASIENTOS.[NUMERO ASIENTO]");
// throws RuntimeError for a table or column the report does not know.
using FieldResolver = std::function<QString(const QString& table, const QString& column)>;
// The value of a formula {@Name}; nullopt when the caller gave none.
using FormulaLookup = std::function<std::optional<QString>(const QString& name)>;

// The record-selection formula of the report runtime, as the callers write it:
//   {MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.MES_OPERATIVO} = 3
//   and ({V.TC} = 'FC' or not {V.FECHA} < Date(2024,3,15))
// Comparisons = <> < > <= >= between fields, 'text' or "text" literals (a
// doubled quote stands for one), numbers, Date(y,m,d), DateTime(y,m,d,h,n,s)
// and formula values {@Name}; and, or, not and parentheses, in any letter
// case. Values become bound parameters, never SQL text. An empty formula gives
// an empty filter. A formula that does not parse raises RuntimeError
// (invalid argument) naming what was expected and where.
SqlFilter selectionToSql(const QString& formula, const FieldResolver& fields, const FormulaLookup& formulas = {});

// The sort list of a print call: "+{V.C}" ascending, "-{V.C}" descending, a
// bare "{V.C}" ascending; empty entries are skipped. Gives "V.[C] ASC, ..."
// (empty when there is nothing to sort by).
QString sortToSql(const QStringList& entries, const FieldResolver& fields);

} // namespace report
