#include "sending/modFTP.h"

namespace sending {

QDateTime FechaDesdeFileTime(const QDateTime& utc)
{
    if (!utc.isValid()) { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }
    return utc.toLocalTime();
}

} // namespace sending
