#pragma once

#include <QString>

// The program folder of the suite's programs. Where they came from it was the
// executable's own folder: it held what the installation shipped and took what
// the programs wrote. Installed on a desktop, where several users share one
// read-only installation, it stands for three folders:
// - the user's data folder (QStandardPaths::AppDataLocation, mode 0700): the
//   program folder as the routines see it. Every path they build starts here,
//   so every file they write lands here;
// - the installation's shared folder (share/lupario beside the executable's
//   bin): a file the user's folder does not have is read from here;
// - the executable's folder (bin): the suite's sibling programs.
// Run from the build tree (no shared folder beside the executable) all three
// are the executable's folder; so are they when a folder is set by hand.
namespace base::CarpetaPrograma {

// The user's folder, without a trailing separator; made (mode 0700, with its
// missing parents) the first time it is asked for.
QString Usuario();
// The installation's shared folder, without a trailing separator.
QString Instalacion();
// The folder of the programs, without a trailing separator.
QString Programas();

// The file a path names for reading, found in any letter case (each part of the
// path, as the suite's programs always found their files): a path inside the
// user's folder that the user does not have is the same name in the
// installation's folder. Empty when there is no such file.
QString Buscar(const QString& ruta);
// Buscar, or the path as given when there is no such file (so that a message
// names it).
QString ParaLeer(const QString& ruta);
// The file a path inside the user's folder names for changing in place (an
// append, an update): when only the installation has it, the user gets a copy of
// it first. The path in the user's folder (missing when neither has the file).
QString ParaModificar(const QString& ruta);

// Sets all three folders to one; empty: back to those of the executable.
void Fijar(const QString& carpeta);
// Sets each folder (tests of an installation).
void Fijar(const QString& usuario, const QString& instalacion, const QString& programas);

} // namespace base::CarpetaPrograma
