#pragma once

#include <QString>

#include <optional>

#include <sys/stat.h>

// What the program trusts in the folders that are the user's alone (the data
// folder, the temporary folder and its error log): folders that no other
// account can change, and in them regular files of the user's own that have no
// other name. Anything else found there (a link, another account's file or
// folder, a file with a second name elsewhere, a pipe, a device) is neither read
// nor written: it may have been put there by someone else while a folder was open.
namespace base {

// The account's name, or its number when it has none.
QString NombreUsuario(uid_t uid);

// Why other accounts may write in a folder with these metadata: everybody may,
// or its group may and the group holds an account other than the user's (a member,
// or an account whose primary group it is) or none at all (programs run with that
// group's rights); nothing when only the user (and root) can. A group of the user
// alone is the user's, as it is wherever each account has a group of its own
// (umask 002), and as OpenSSH's Debian packaging judges ~/.ssh.
std::optional<QString> OtrosPuedenEscribir(const struct stat& st);
// Why no other account can be kept from changing a folder with these metadata:
// it is another's, or others may write in it (OtrosPuedenEscribir); nothing when
// only the user can. The rule the user's temporary folders are held to.
std::optional<QString> OtrosPuedenCambiar(const struct stat& st);

// Why the entry (its lstat) is not a regular file of the user's own with a
// single name ("es un enlace a …", "es una tubería con nombre", "es del usuario
// root, no de nobody", "es un archivo con dos nombres"…); nothing when it is.
std::optional<QString> NoEsArchivoPropio(const QString& ruta, const struct stat& st);

// Sets the entry aside under a name the program never uses (its name followed by
// ".apartado", or ".apartado-2"…), in the same folder: its new path; nothing, with
// the system's reason in error, when it could not be moved.
std::optional<QString> Apartar(const QString& ruta, QString* error = nullptr);
// Whether the name is one Apartar gives.
bool EsApartado(const QString& nombre);

} // namespace base
