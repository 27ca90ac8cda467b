#pragma once

#include <QString>

namespace startup {

// The masks with which the logs write dates and times ("/" and ":" print as the
// regional separators when a date is formatted with them, see base::FormatDate).
QString FormatoFechaHora();   // "dd/mm/yy hh:mm"
QString FormatoFecha();       // "dd/mm/yy"
QString FormatoHora();        // "hh:mm"

} // namespace startup
