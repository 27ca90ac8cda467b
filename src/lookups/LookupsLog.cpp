#include "lookups/LookupsLog.h"

Q_LOGGING_CATEGORY(lcLookups, "lupario.lookups")
