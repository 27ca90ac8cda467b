#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace mail {

// The address part of a mail address: "ana@x.com" or "Ana Pérez <ana@x.com>"
// give "ana@x.com" (blanks around dropped). nullopt for an empty text, a text
// with line breaks or control characters, or one that is no single address
// (local part "@" domain, no blanks, no "<>,;" inside).
std::optional<QString> DireccionDe(const QString& texto);

// A header value as the message carries it: a text with characters outside
// printable ASCII (or too long for one line) becomes RFC 2047 encoded words in
// UTF-8; line breaks become blanks, so no value can start a header of its own.
QByteArray EncabezadoCodificado(const QString& texto);

// One message: the sender, the reply address, the recipients, the subject, a
// plain and an HTML body (either may be empty) and the files attached, in order.
struct Mensaje {
    QString remitente;
    QString responderA;
    QStringList destinatarios;
    QString asunto;
    QString texto;
    QString html;
    QStringList adjuntos;   // paths of files
};

// The message in Internet form (RFC 5322 with MIME, CR LF line ends): headers
// Date, From, Reply-To, To, Subject, Message-ID; the bodies as a
// multipart/alternative (or a single part), inside a multipart/mixed with one
// base64 part per attachment named after its file. Addresses must have passed
// DireccionDe. Throws RuntimeError when an attachment cannot be read.
QByteArray ArmarMensaje(const Mensaje& mensaje, const QDateTime& fecha);

} // namespace mail
