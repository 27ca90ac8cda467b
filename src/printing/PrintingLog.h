/*
 * Declares the logging category lcPrinting, whose single definition stands in PrintingLog.cpp.
 */
#pragma once

#include <QLoggingCategory>

namespace printing {
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)
}
