/*
 * Defines the log category that the page sources share, exactly once.
 */
#include "pages/PaginasLog.h"

namespace pages {
Q_LOGGING_CATEGORY(lcPages, "lupario.pages")
}
