#include "detail/DetailLog.h"

Q_LOGGING_CATEGORY(lcDetail, "lupario.detail")
