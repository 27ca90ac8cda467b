/*
 * Returns fixed masks; the combined one is the date mask, a space and the time mask.
 */
#include "startup/FormatosFecha.h"

namespace startup {

QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

} // namespace startup
