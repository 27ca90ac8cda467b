/*
 * Declares the logging category so that several sources can share it.
 */
#pragma once

#include <QLoggingCategory>

namespace lookups {
Q_DECLARE_LOGGING_CATEGORY(lcLookups)
}
