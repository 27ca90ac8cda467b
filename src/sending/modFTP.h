#pragma once

#include <QDateTime>

namespace sending {

// The local date and time of a server's UTC time; an unknown time gives
// 30 December 1899 at midnight (day 0 of the suite's dates).
QDateTime FechaDesdeFileTime(const QDateTime& utc);

} // namespace sending
