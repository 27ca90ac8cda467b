#pragma once

#include <QString>

namespace sqldialect {

// A column or table name as a quoted identifier of the SQL Server dialect:
// "[name]", a "]" inside doubled. The translator carries it into each engine's
// own form, so every text built from names a user picked quotes them here.
QString quoteIdentifier(const QString& name);

} // namespace sqldialect
