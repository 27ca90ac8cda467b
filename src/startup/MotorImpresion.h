#pragma once

#include "platform/report/ImpresorReportes.h"

namespace startup {

// The program's report printer, created on first use. Its rows come through the
// program's main connection (whichever Conexion object holds it at print time);
// start-up gives it the program folder as its report folder. UI thread only.
ImpresorReportes& MotorImpresion();
// Releases it (at shutdown); a later use creates a new one.
void LiberarMotorImpresion();

} // namespace startup
