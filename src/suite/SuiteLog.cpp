#include "suite/SuiteLog.h"

Q_LOGGING_CATEGORY(lcSuite, "lupario.suite")
