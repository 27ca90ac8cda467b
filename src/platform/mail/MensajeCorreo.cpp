/*
 * Turns a message into the bytes of an Internet mail, and checks or encodes the single values that
 * go into its headers. ArmarMensaje works from the inside out: first the text bodies, then the
 * attachments wrapped around them, and last the date, address and subject headers placed in front.
 * Header blocks are built as byte strings that end in CR LF, so the blank line before a content
 * comes from one more CR LF where the pieces join. Attachments are read whole into memory, one
 * after another.
 */
#include "platform/mail/MensajeCorreo.h"

#include "platform/base/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace mail {

namespace {

// MIME allows at most 76 characters in a base64 line, not counting its CR LF.
constexpr qsizetype kLineaBase64 = 76;
// Bytes of text per encoded word: 45 bytes make 60 base64 characters, which keep
// "=?UTF-8?B?...?=" within the 75 characters a word may have.
constexpr qsizetype kBytesPorPalabra = 45;

bool asciiImprimible(const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) { return false; }
    }
    return true;
}

// 100 bytes become 136 base64 characters, cut into lines of 76 and 60; the last line gets its CR
// LF too. The reserve counts two bytes per line, here 140 in total. Empty data gives an empty
// result.
QByteArray base64EnLineas(const QByteArray& datos)
{
    const QByteArray b64 = datos.toBase64();
    QByteArray salida;
    salida.reserve(b64.size() + (b64.size() / kLineaBase64 + 1) * 2);
    for (qsizetype i = 0; i < b64.size(); i += kLineaBase64) {
        salida.append(b64.constData() + i, std::min(kLineaBase64, b64.size() - i));
        salida.append("\r\n", 2);
    }
    return salida;
}

// A parameter of Content-Type or Content-Disposition: quoted when plain, RFC 2231 otherwise.
QByteArray parametro(const char* nombre, const QString& valor)
{
    // A quote or backslash would need escaping inside the quoted form, so such values take the
    // percent-encoded form as well: "año.pdf" becomes name*=UTF-8''a%C3%B1o.pdf.
    if (asciiImprimible(valor) && !valor.contains(QLatin1Char('"')) && !valor.contains(QLatin1Char('\\'))) {
        return QByteArray(nombre) + "=\"" + valor.toLatin1() + '"';
    }
    return QByteArray(nombre) + "*=UTF-8''" + QUrl::toPercentEncoding(valor);
}

QByteArray fechaRfc(const QDateTime& fecha)
{
    // The C locale gives the English day and month names a mail date must have, whatever the
    // language of the system.
    const QLocale c = QLocale::c();
    const int segundos = fecha.offsetFromUtc();
    // The sign is written apart, so hours and minutes are split from a positive number: -12600
    // seconds are 210 minutes, written -0330.
    const int minutos = std::abs(segundos) / 60;
    const QString zona = QStringLiteral("%1%2%3")
                             .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutos / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutos % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(fecha, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zona).toLatin1();
}

QByteArray parteTexto(const char* tipo, const QString& texto)
{
    QByteArray p;
    p += "Content-Type: " + QByteArray(tipo) + "; charset=UTF-8\r\n";
    p += "Content-Transfer-Encoding: base64\r\n\r\n";
    p += base64EnLineas(texto.toUtf8());
    return p;
}

// A fresh boundary per call keeps nested multiparts apart. The parts' contents are all base64,
// whose alphabet has no underscore, so no content line can be taken for a boundary.
QByteArray nuevoLimite() { return "=_lupario_" + QUuid::createUuid().toByteArray(QUuid::Id128); }

} // namespace

std::optional<QString> DireccionDe(const QString& texto)
{
    static const QRegularExpression conNombre(QStringLiteral(R"(^[^<>]*<([^<>]*)>\s*$)"));
    static const QRegularExpression direccion(
        QStringLiteral(R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+@[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$)"));
    // Done before trimming, which would drop a line break at either end and let the text pass.
    for (const QChar c : texto) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) { return std::nullopt; }
    }
    QString d = texto.trimmed();
    // A text with a second "<" or ">" does not match here, stays whole and then fails the address
    // pattern, which admits neither.
    if (const auto m = conNombre.match(d); m.hasMatch()) { d = m.captured(1).trimmed(); }
    if (!direccion.match(d).hasMatch()) { return std::nullopt; }
    return d;
}

QByteArray EncabezadoCodificado(const QString& texto)
{
    QString limpio = texto;
    // The pair goes first, so that a CR LF leaves one blank and not two.
    limpio.replace(QLatin1String("\r\n"), QLatin1String(" "));
    limpio.replace(QLatin1Char('\r'), QLatin1Char(' '));
    limpio.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (asciiImprimible(limpio) && limpio.size() <= 70) { return limpio.toLatin1(); }
    QByteArray salida;
    QByteArray palabra;
    // Ends the pending word, if there is one. The line break and blank between words fold the
    // header; readers drop the white space between neighbouring encoded words, so the text joins
    // up again without a gap.
    auto cerrar = [&] {
        if (palabra.isEmpty()) { return; }
        if (!salida.isEmpty()) { salida += "\r\n "; }
        salida += "=?UTF-8?B?" + palabra.toBase64() + "?=";
        palabra.clear();
    };
    // Words end between characters, never inside one (a surrogate pair stays whole).
    for (qsizetype i = 0; i < limpio.size(); ++i) {
        const qsizetype largo = (limpio[i].isHighSurrogate() && i + 1 < limpio.size()) ? 2 : 1;
        const QByteArray bytes = limpio.mid(i, largo).toUtf8();
        // The word is closed before a character would take it past the limit: 22 "ñ" fill 44
        // bytes, and the next one, of two bytes, starts a new word.
        if (palabra.size() + bytes.size() > kBytesPorPalabra) { cerrar(); }
        palabra += bytes;
        i += largo - 1;
    }
    cerrar();
    return salida;
}

QByteArray ArmarMensaje(const Mensaje& m, const QDateTime& fecha)
{
    QByteArray cuerpo;
    QByteArray tipoCuerpo;
    // With both bodies empty this is still true, so the message gets an empty plain part.
    const bool conTexto = !m.texto.isEmpty() || m.html.isEmpty();
    const bool conHtml = !m.html.isEmpty();
    if (conTexto && conHtml) {
        const QByteArray limite = nuevoLimite();
        tipoCuerpo = "Content-Type: multipart/alternative; boundary=\"" + limite + "\"\r\n";
        // Plain text comes first because readers prefer the last alternative they can show.
        cuerpo += "--" + limite + "\r\n" + parteTexto("text/plain", m.texto);
        cuerpo += "--" + limite + "\r\n" + parteTexto("text/html", m.html);
        cuerpo += "--" + limite + "--\r\n";
    } else {
        const QByteArray parte = conHtml ? parteTexto("text/html", m.html) : parteTexto("text/plain", m.texto);
        // Splits the part at its blank line, which parteTexto always writes. The headers keep
        // their final CR LF, so they can stand either among the message's own headers or in the
        // first part of a multipart/mixed.
        const qsizetype fin = parte.indexOf("\r\n\r\n");
        tipoCuerpo = parte.left(fin + 2);
        cuerpo = parte.mid(fin + 4);
    }

    QByteArray contenido;
    if (m.adjuntos.isEmpty()) {
        contenido = tipoCuerpo + "\r\n" + cuerpo;
    } else {
        const QByteArray limite = nuevoLimite();
        contenido = "Content-Type: multipart/mixed; boundary=\"" + limite + "\"\r\n\r\n";
        contenido += "--" + limite + "\r\n" + tipoCuerpo + "\r\n" + cuerpo;
        static const QMimeDatabase tipos;
        for (const QString& ruta : m.adjuntos) {
            QFile f(ruta);
            if (!f.open(QIODevice::ReadOnly)) {
                throw base::RuntimeError(base::ErrNumber::FileNotFound, QStringLiteral("No se puede leer el adjunto %1: %2").arg(ruta, f.errorString()));
            }
            const QByteArray datos = f.readAll();
            const QString nombre = QFileInfo(ruta).fileName();
            // Judged by the file name's extension alone; the content is not examined.
            const QByteArray tipo = tipos.mimeTypeForFile(ruta, QMimeDatabase::MatchExtension).name().toLatin1();
            // Base64 adds a third, and each 57 bytes of data cost two more for a line end, about
            // one in 28; the 512 leave room for the part's headers.
            contenido.reserve(contenido.size() + datos.size() * 4 / 3 + datos.size() / 28 + 512);
            contenido += "--" + limite + "\r\n";
            contenido += "Content-Type: " + tipo + "; " + parametro("name", nombre) + "\r\n";
            contenido += "Content-Transfer-Encoding: base64\r\n";
            contenido += "Content-Disposition: attachment; " + parametro("filename", nombre) + "\r\n\r\n";
            contenido += base64EnLineas(datos);
        }
        contenido += "--" + limite + "--\r\n";
    }

    const QString remitente = DireccionDe(m.remitente).value_or(m.remitente);
    // What follows the last "@" becomes the right side of the Message-ID; a sender without one
    // gets a fixed word.
    const qsizetype arroba = remitente.lastIndexOf(QLatin1Char('@'));
    const QString dominio = arroba >= 0 ? remitente.mid(arroba + 1) : QStringLiteral("lupario");
    QStringList para;
    for (const QString& d : m.destinatarios) { para << DireccionDe(d).value_or(d); }

    QByteArray s;
    s += "Date: " + fechaRfc(fecha) + "\r\n";
    s += "From: " + remitente.toLatin1() + "\r\n";
    // An empty or unusable reply address leaves the header out.
    if (const auto responder = DireccionDe(m.responderA)) { s += "Reply-To: " + responder->toLatin1() + "\r\n"; }
    // One address per folded line, so a long list does not make a long line.
    if (!para.isEmpty()) { s += "To: " + para.join(QStringLiteral(",\r\n ")).toLatin1() + "\r\n"; }
    s += "Subject: " + EncabezadoCodificado(m.asunto) + "\r\n";
    s += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' + dominio.toLatin1() + ">\r\n";
    s += "MIME-Version: 1.0\r\n";
    // The content starts with its own Content-Type header, so it continues the header block and no
    // blank line may come before it.
    s += contenido;
    return s;
}

} // namespace mail
