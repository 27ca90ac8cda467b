/*
 * Declares the start-up logging category for the sources that log under it.
 */
#pragma once

#include <QLoggingCategory>

namespace startup {
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
}
