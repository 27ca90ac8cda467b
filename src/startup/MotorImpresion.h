#pragma once

#include "platform/report/ImpresorReportes.h"

#include <memory>

namespace startup {

// The program's report printer, created on first use. Its rows come through the
// program's main connection (whichever Conexion object holds it at print time);
// start-up gives it the program folder as its report folder. UI thread only.
report::ImpresorReportes& MotorImpresion();
// Releases it (at shutdown); a later use creates a new one.
void LiberarMotorImpresion();
// Puts another report printer in its place until it is released (tests record
// what is printed with one of their own); it gets the program's rows too.
void InstalarMotorImpresion(std::unique_ptr<report::ImpresorReportes> motor);

} // namespace startup
