/*
 * Defines the logging category that start-up messages are filtered by.
 */
#include "startup/StartupLog.h"

namespace startup {
Q_LOGGING_CATEGORY(lcStartup, "lupario.startup")
}
