/*
 * Defines the logging category behind the debug lines of the lookups.
 */
#include "lookups/LookupsLog.h"

namespace lookups {
Q_LOGGING_CATEGORY(lcLookups, "lupario.lookups")
}
