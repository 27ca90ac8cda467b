#include "analysis/FrmLup.h"
