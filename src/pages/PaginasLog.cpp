#include "pages/PaginasLog.h"

Q_LOGGING_CATEGORY(lcPages, "lupario.pages")
