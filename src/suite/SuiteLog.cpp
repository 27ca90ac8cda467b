#include "suite/SuiteLog.h"

// Statement traces are for developers: off unless QT_LOGGING_RULES turns them on.
namespace suite {
Q_LOGGING_CATEGORY(lcSuite, "lupario.suite", QtInfoMsg)
}
