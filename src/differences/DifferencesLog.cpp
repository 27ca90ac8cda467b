/*
 * Defines the logging category that this library's debug messages use.
 */
#include "differences/DifferencesLog.h"

namespace differences {
Q_LOGGING_CATEGORY(lcDifferences, "lupario.differences")
}
