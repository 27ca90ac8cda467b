/*
 * Defines the one logging category object that the printing code shares.
 */
#include "printing/PrintingLog.h"

namespace printing {
Q_LOGGING_CATEGORY(lcPrinting, "lupario.printing")
}
