#pragma once

#include <QString>

namespace base {

// Why writing a file failed, in words a clerk can act on, from the system's
// error number (errno): a full disk or a file grown past the allowed size is
// named as such, with the folder; anything else gives the system's reason
// (MotivoSistema).
QString TextoFallaEscritura(const QString& archivo, int error);

// Whether the error means there is no room left for the file (disk full,
// quota used up, or the largest size a file may have).
bool FaltaLugar(int error);

// The system's reason for an error number, in Spanish whatever the language of
// the session: the reasons a file or folder meets most are worded here, any
// other is the system's own text (strerror).
QString MotivoSistema(int error);

// Writes every byte, going on after a short write so that the error that
// stopped it (a full disk) is the one reported; errno is left set on failure.
bool writeAll(int fd, const char* data, qsizetype size);

} // namespace base
