#pragma once

#include <QString>

// What every program of the suite's folder built here does around its start
// window: the process settings the web views, the clock and the allocator need (before the
// application object), then the application's name, the parameter text from
// the command line, the run's own temporary folder and the services the
// libraries offer each other (each library's InstalarServicios, called here
// for both programs).
namespace app {

// A failure no routine of the program answered: told, never an abort.
constexpr int CodigoFallaInesperada = 4;
// A session whose files may not grow as large as the page engine needs (ulimit -f):
// told before the engine starts, which would otherwise end the program where it stands.
constexpr int CodigoLimiteArchivo = 5;

// Before QApplication is made. A file-size limit's signal (SIGXFSZ) is
// ignored from here on: the write fails, and is told, instead.
void PrepararProceso();
// After QApplication is made; codigo receives the exit code of a start-up that
// could not connect. False, with codigo set, when the program cannot work
// (no temporary folder of its own, a file-size limit below the page engine's
// need): the user has been told, and QMERR.LOG has the limit's line. From here on,
// SIGTERM, SIGHUP and SIGINT close the program as its windows' close does, and the end
// of the event loop records the exit in the access log.
bool PrepararAplicacion(int& codigo);
// Tells the operator (and the log) of a failure that ends the program, or
// (termina false) of one the program goes on after.
void Avisar(const QString& texto, bool termina = true);

} // namespace app
