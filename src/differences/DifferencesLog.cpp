#include "differences/DifferencesLog.h"

Q_LOGGING_CATEGORY(lcDifferences, "lupario.differences")
