/*
 * Wraps a raw name in brackets, so a]b comes out as [a]]b].
 */
#include "platform/sqldialect/Identifiers.h"

namespace sqldialect {

QString quoteIdentifier(const QString& name)
{
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

} // namespace sqldialect
