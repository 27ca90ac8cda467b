#include "suite/SuiteLog.h"

// Statement traces are for developers: off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcSuite, "lupario.suite", QtInfoMsg)
