#pragma once

#include "platform/base/VbError.h"

#include <QString>

#include <exception>
#include <optional>

namespace startup {

// The error dialog of the common routines: the error's number and text with
// Abort, Retry and Ignore (or the buttons given), titled with the error's source
// and the routine; appends a line to QMERR.LOG (UTF-8, CR LF) in the temporary folder and
// returns the answer (0, with nothing shown or written, for error number 0).
// Callers retry on 4, go on with the next statement on 5 and leave on anything
// else. Never throws.
int InformarError(const base::ErrObject& ErrorOcurrido, std::optional<int> Botones = std::nullopt, const QString& Rutina = {});
int InformarError(const std::exception& ErrorOcurrido, std::optional<int> Botones = std::nullopt,
                  const QString& Rutina = {});

// Appends the error's line to QMERR.LOG, as InformarError does, without showing
// anything: for routines that run unattended and pass over what failed. Nothing
// is written for error number 0. Never throws.
void AnotarError(const base::ErrObject& ErrorOcurrido, const QString& Rutina = {});

// A file the program could not save (a lookup's widths or definitions, the FTP
// list): the reason (Spanish, naming the file) told with an OK button, and its
// QMERR.LOG line, as InformarError does. While the program is ending (a signal
// asked for it) only the line is written. Never throws.
void AvisarFallaArchivo(const QString& motivo, const QString& Rutina);

// Writes one row into AUX_ERR for a failed batch; an empty Proceso takes the
// program's name. Never throws.
void RegistrarErrorSQL(const QString& SQL, const QString& Proceso, long NumeroError, const QString& Descripcion);

// The folder of QMERR.LOG, ending in '/': the folder in "tmp" when "temp" is
// set and it is a folder of this user that no one else can write to, else the
// user's own temporary folder (suite::InformacionSistema::CarpetaUsuario).
QString CarpetaRegistroErrores();
// At the start: a QMERR.LOG there that is not a file of the user's own (a link,
// a pipe, another account's file, put there while the folder was open) is never
// written to; it is set aside (base::Apartar) so that a new log takes its place.
// The message that says so, naming it; nothing when the log is the user's own or missing.
std::optional<QString> RevisarRegistroErrores();

// The text with the session's secrets (the password of the main connection,
// CadenaDSN, the parameter text) masked, for anything written to a log, a table
// or the screen.
QString OcultarSecretos(const QString& texto);

} // namespace startup
