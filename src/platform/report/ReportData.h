#pragma once

#include "platform/report/FormulaValues.h"
#include "platform/report/ReportDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// The rows of a report: one value per field of the definition, in its order.
struct Dataset {
    QStringList columns;
    QList<QVariantList> rows;
};

// Where a report's rows come from. Runs a SELECT in the SQL Server dialect with
// values bound to its '?' marks; throws RuntimeError when the engine refuses it.
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual Dataset query(const QString& sql, const QVariantList& params) = 0;
};

struct ReportQuery {
    QString sql;
    QVariantList params;
};

// The SELECT of a report: its fields, FROM and fixed condition, the selection
// formula as bound conditions, sorted by the groups, then the caller's sort
// list, then the definition's own order.
ReportQuery buildQuery(const ReportDefinition& def, const QString& selection, const QStringList& sort,
                       const FormulaValues& formulas);

} // namespace report
