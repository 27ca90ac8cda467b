/*
 * Lets any source log through the category SuiteLog.cpp defines.
 */
#pragma once

#include <QLoggingCategory>

namespace suite {
Q_DECLARE_LOGGING_CATEGORY(lcSuite)
}
