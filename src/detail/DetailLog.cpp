/*
 * Defines the logging category that the detail code's messages go to.
 */
#include "detail/DetailLog.h"

namespace detail {
Q_LOGGING_CATEGORY(lcDetail, "lupario.detail")
}
