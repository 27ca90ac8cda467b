/*
 * Defines once the logging category that the grid code writes to.
 */
#include "grid/GridLog.h"

namespace grid {
Q_LOGGING_CATEGORY(lcGrid, "lupario.grid")
}
