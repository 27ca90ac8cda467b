#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The program folder of the suite's programs. Where they came from it was the
// executable's own folder: it held what the installation shipped and took what
// the programs wrote. Installed on a desktop, where several users share one
// read-only installation, it stands for three folders:
// - the user's data folder ($XDG_DATA_HOME/Lupario, ~/.local/share/Lupario when
//   XDG_DATA_HOME is unset or not an absolute path, as the desktop's rules say;
//   mode 0700): the program folder as the routines see it. Every path they build
//   starts here, so every file they write lands here;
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

// The user's folder is trusted only when it is the user's own. Its state is
// settled once a run, at its first use (the start): a missing folder is made
// with its missing parents; a folder of the user more open than 0700 is closed
// to 0700. A folder that cannot be made, or that belongs to another account, or
// one of whose parents (up to and including the home, or up to the root for a
// data home outside it) belongs to an account other than the user's or root's
// or lets other accounts write in it (base::OtrosPuedenEscribir; so that they
// could put their own folder in the place of the next one) without the sticky
// bit /tmp has, is not used: the program reads the installation's files instead
// of its own and writes nothing in it.
// In a folder that is used, what is not a folder or a file of the user's own
// with a single name (a link, another account's file, a hard link, a pipe, a
// device) is set aside under a name the program never uses (base::Apartar) and
// never read: at the top level of a folder only the user could write in (the
// user's own links and names among it are told as the user's), through every
// subfolder of one the start finds open to other accounts. Below the top level
// a file is checked when it is read or written.
// The message that tells the user so, naming the folder and why (its owner, or
// the system's reason), or what was set aside and where; nothing when the folder
// is used as it was.
std::optional<QString> Revisar();
// Whether the user's folder is used (always, in the build tree).
bool Utilizable();

// The file a path names for reading, found in any letter case (each part of the
// path, as the suite's programs always found their files): a path inside the
// user's folder that the user does not have as a file of the user's own (or
// inside a folder not used) is the same name in the installation's folder. Empty
// when there is no such file.
QString Buscar(const QString& ruta);
// The files a path names for reading record by record, where the user's folder
// holds only what the user changed: the user's own (as Buscar finds it) and then
// the installation's of the same name; none when neither has it. Outside the
// user's folder, or when the two folders are one, Buscar's alone.
QStringList BuscarEnAmbas(const QString& ruta);
// Buscar, or the path as given when there is no such file (so that a message
// names it); the installation's path for one inside a folder not used.
QString ParaLeer(const QString& ruta);
// The file a path inside the user's folder names for changing (an append, an
// update): when only the installation has it, the user gets a copy of it first.
// The path in the user's folder (missing when neither has the file, or when the
// folder is not used, or, with why in error, when the copy could not be made).
QString ParaModificar(const QString& ruta, QString* error = nullptr);

// How a file is written in the user's folder, the one way for every writer there
// (and the programs write every file of theirs so): the content goes into a new
// private file beside the name (base::AnsiTextFile), which is renamed over the
// name once it is on the disk, and the folder is flushed after it. Readers see
// the old file or the whole new one, and so does the disk after a power cut; a
// link or another account's file in the file's place is replaced by the file,
// never read, followed or written through; a pipe, a device or a folder there is
// left alone and the write refused. An append (Agregado) to a file of the user's
// own writes at its end, in place, whole or not at all. Every copy of the program
// writes in a folder one at a time (a lock on the folder), so what two copies
// append at once is all kept; the lock is waited on a few seconds at most
// (base::TomarBloqueo), and a folder another program holds longer is not written. Inside the user's folder nothing is written when the folder is not used,
// nor below a folder in it that is a link or another account's.
enum class Escritura { Completa, Agregado };
// False, with why in error (Spanish, naming the file), when the file was not
// written; what the name held then stays as it was.
bool Escribir(const QString& ruta, QByteArrayView contenido, Escritura como = Escritura::Completa, QString* error = nullptr);
// Writes what cambio makes of what the name holds (empty when it holds no file of
// the user's own), as Escribir does, while no other copy of the program writes in
// the folder: a change made of the file is never lost to another made at the same
// time. With intermedio the new content is first written under that name (in the
// same folder) and then renamed over ruta. When cambio gives nothing, the user's
// own file is removed.
bool Modificar(const QString& ruta, const std::function<std::optional<QByteArray>(const QByteArray& presente)>& cambio,
               QString* error = nullptr, const QString& intermedio = QString());
// The whole file, read without waiting for a writer: nothing, with why in error
// (Spanish, naming the file), when it cannot be read or is not a regular file, or,
// inside the user's folder, not a file of the user's own (never through a link).
std::optional<QByteArray> Leer(const QString& ruta, QString* error = nullptr);
// Writes a copy of the file origen (read as Leer reads it) as destino.
bool Copiar(const QString& origen, const QString& destino, QString* error = nullptr);
// Makes the folder (mode 0700) in a folder where files may be written.
bool CrearCarpeta(const QString& carpeta, QString* error = nullptr);
// Removes the file (a link: the link) where files may be written; false when it was not removed.
bool Quitar(const QString& ruta);

// Sets all three folders to one; empty: back to those of the executable.
void Fijar(const QString& carpeta);
// Sets each folder (tests of an installation); the user's folder is then
// checked as an installed program's is.
void Fijar(const QString& usuario, const QString& instalacion, const QString& programas);

} // namespace base::CarpetaPrograma
