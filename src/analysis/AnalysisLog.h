/*
 * Declares the logging category that the analysis code shares.
 */
#pragma once

#include <QLoggingCategory>

namespace analysis {
Q_DECLARE_LOGGING_CATEGORY(lcAnalysis)
}
