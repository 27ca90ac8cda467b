#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Secrets kept in shared places (the settings table) in protected form:
// "SB1:" and the Base64 of a random nonce followed by the text (UTF-8)
// encrypted and authenticated with a 32-byte deployment key (libsodium's
// secretbox). The key lives in a file of the deployment, never in the program.
namespace secrets {

constexpr int kLargoClave = 32;

// A new random key, and its text form (64 hexadecimal digits) for the key file.
QByteArray NuevaClave();
QString ClaveEnTexto(const QByteArray& clave);

// Reads the key file: 64 hexadecimal digits (blanks around them allowed). The
// file must be a regular file that other users cannot read or write (mode
// 0600 or 0640 with the program users' group). nullopt with the reason in error.
std::optional<QByteArray> LeerArchivoClave(const QString& ruta, QString* error = nullptr);

QString Proteger(const QString& texto, const QByteArray& clave);
// The text back; nullopt when the value is not in protected form, was changed,
// or was protected with another key (the reason in error).
std::optional<QString> Desproteger(const QString& protegido, const QByteArray& clave, QString* error = nullptr);

} // namespace secrets
