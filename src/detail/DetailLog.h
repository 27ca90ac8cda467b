/*
 * Declares the logging category so that detail sources can share it.
 */
#pragma once

#include <QLoggingCategory>

namespace detail {
Q_DECLARE_LOGGING_CATEGORY(lcDetail)
}
