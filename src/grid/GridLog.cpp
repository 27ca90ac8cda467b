#include "grid/GridLog.h"

Q_LOGGING_CATEGORY(lcGrid, "lupario.grid")
