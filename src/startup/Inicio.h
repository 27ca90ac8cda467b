#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace startup {

enum class ResultadoInicio {
    Conectado,        // the program goes on (also when a later step failed)
    SinConexion,      // the main connection could not be opened: the operator was told
    LoginCancelado,   // the operator cancelled the login dialog
};

// The start-up routine every main window calls first when it loads (callers
// pass False, "", "", 3). The first call reads the parameter text (TextoParametros,
// or the program's command line when it is empty), opens the main and the
// statistics connections, loads the settings and writes the access-log row; a
// later call in the same run only reloads the settings and writes a further
// access-log row. When the main connection cannot be opened the operator is told
// why (a cancelled login ends silently) and the program ends through
// setFinPrograma's function.
ResultadoInicio InicializarConexion(bool UsarIni, const QString& TextoParametros, QString& TextoConexion, int TipoMotor);
ResultadoInicio InicializarConexion();

// Opens the statistics connection and sets sesion().TimeOutComandos from its
// "TimeOut" setting; when it has none (or 0) or cannot be reached: 360, or
// TimeOutComandosEmbebida on the embedded database.
void ConectarEstadisticas();

// On the embedded database the command time-out only bounds the wait for a lock
// that another program holds (SQL Server also stops slow queries with it). The
// program's own writes hold that lock for milliseconds and readers never take
// it, so a lock still held after a few seconds is a long job or a stuck station:
// the user is told then, instead of a window that stops answering for minutes.
constexpr std::int16_t TimeOutComandosEmbebida = 5;

// How the program ends when its main connection cannot be opened (default:
// std::exit). main() and tests set their own.
void setFinPrograma(std::function<void(int codigo)> fin);

// Exit codes of a start-up that did not connect (also a database without the
// program's tables), and of a program that has no temporary folder.
constexpr int CodigoLoginCancelado = 1;
constexpr int CodigoSinConexion = 2;
constexpr int CodigoSinCarpetaTemporal = 3;

// The tables the program cannot start without; the main connection refuses a
// database that lacks them (another program's file, an empty one).
QStringList TablasDelPrograma();

} // namespace startup
