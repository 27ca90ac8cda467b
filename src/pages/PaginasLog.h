/*
 * Declares the log category, so that including sources can write to it.
 */
#pragma once

#include <QLoggingCategory>

namespace pages {
Q_DECLARE_LOGGING_CATEGORY(lcPages)
}
