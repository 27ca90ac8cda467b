#pragma once

// What every program of the suite's folder built here does around its start
// window: the process settings the web views and the clock need (before the
// application object), then the application's name, the parameter text from
// the command line and the services the windows install for each other.
namespace app {

// Before QApplication is made.
void PrepararProceso();
// After QApplication is made; codigo receives the exit code of a start-up that
// could not connect.
void PrepararAplicacion(int& codigo);

} // namespace app
