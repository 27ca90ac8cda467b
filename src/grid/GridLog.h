/*
 * Declares the grid's logging category so that several sources can share it.
 */
#pragma once

#include <QLoggingCategory>

namespace grid {
Q_DECLARE_LOGGING_CATEGORY(lcGrid)
}
