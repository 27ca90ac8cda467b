/*
 * Declares the logging category shared by the sources of this library.
 */
#pragma once

#include <QLoggingCategory>

namespace differences {
Q_DECLARE_LOGGING_CATEGORY(lcDifferences)
}
