#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace startup {

// Starts another program of the suite on the current connection and user, so
// that it opens on the same database without a login. Programa is "shell:"
// followed by a program and its own arguments, or a program name; the program
// is looked up in the program folder (letter case ignored) and started without
// a shell. Its own arguments followed by the parameter text travel as one
// argument, so that the started program reads them back as this program reads
// its command line. ParametroExtra becomes "@ParametroAdicional" (from its
// first blank on only, also in the caller's variable). IdTarea receives the
// started process id, 0 when nothing started (the operator is told).
void MenuExes(const QString& Programa, QString& ParametroExtra, long& IdTarea);

// Starts a program detached; returns its process id, 0 when it did not start.
using LanzadorProgramas = std::function<qint64(const QString& programa, const QStringList& argumentos, const QString& carpeta)>;
// Replaces the launcher (tests); an empty function restores QProcess.
void setLanzadorProgramas(LanzadorProgramas lanzador);

} // namespace startup
