// The WhatsApp side of sending: the send address, the name of a linked
// document and the picture helpers.
#include "sending/ServicioWhatsapp.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "suite/Instancias.h"

#include <QImageReader>
#include <QUrl>

namespace sending {

namespace {

const QString kAviso = QStringLiteral("Aviso");
const QString kLinkDocumento = QStringLiteral("Link del documento : ");

} // namespace

ServicioWhatsapp::DocumentoEnlace ServicioWhatsapp::Documento(const QString& archAdjunto, const QString& TC,
                                                              const QString& IdComprobante, const QDateTime& hoy)
{
    // archivo starts as the whole of archAdjunto; just the HTML branch below may shorten it.
    DocumentoEnlace d{archAdjunto, {}, {}};
    // TC decides first, whatever the attachment is called: TC "FA" with IdComprobante "123" gives
    // name "FA123" and ext "PDF".
    if (!TC.isEmpty()) {
        d.nombre = TC + IdComprobante;
        d.ext = QStringLiteral("PDF");
    } else if (!base::Trim(archAdjunto).contains(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // The text may be a ";" list: "a.jpg;b.jpg" becomes "a.jpg". This runs only when ".pdf"
        // appears nowhere in the text, in either letter case.
        if (archAdjunto.contains(QLatin1Char(';'))) { d.archivo = archAdjunto.section(QLatin1Char(';'), 0, 0); }
        d.nombre = hoy.toString(QStringLiteral("yyyyMMdd"));
        d.ext = QStringLiteral("HTML");
    } else {
        d.nombre = hoy.toString(QStringLiteral("yyyyMMdd"));
        d.ext = QStringLiteral("PDF");
    }
    return d;
}

QString ServicioWhatsapp::TextoConEnlace(const QString& texto, const QString& enlace)
{
    // An empty link returns the text unchanged. The CRLF put in here is turned into a single LF by
    // Enviar before encoding.
    return enlace.isEmpty() ? texto : texto + QStringLiteral("\r\n") + kLinkDocumento + enlace;
}

// Both parameters are taken by value and serve as working copies, so the caller's number and text
// stay as they were.
bool ServicioWhatsapp::Enviar(QString numero, QString texto)
{
    if (base::Trim(numero).isEmpty()) {
        dialogs::MsgBox(QStringLiteral("Debe informar el número de contacto"), dialogs::vbInformation, kAviso);
        return false;
    }
    if (base::Trim(texto).isEmpty()) {
        dialogs::MsgBox(QStringLiteral("Debe informar el mensaje a enviar"), dialogs::vbInformation, kAviso);
        return false;
    }
    // The "+" has to go before the prefix test: "+54 9 351-1" becomes "5493511", which already
    // starts with "549". With the "+" kept, the test would miss and the prefix would be added
    // twice.
    for (const char* c : {" ", "-", "/", "+"}) { numero.remove(QLatin1String(c)); }
    numero = suite::Utilidades().LimpiarTexto(numero);
    if (!numero.startsWith(QLatin1String("549"))) { numero.prepend(QStringLiteral("549")); }
    numero.prepend(QLatin1Char('+'));
    // Every character but the plain ones travels percent-encoded, so the text
    // arrives whole ("&", "#" or "%" in it included); a line break is one "%0A".
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The host is turned into its ASCII form and the rest is percent-encoded as UTF-8, so "+"
    // travels as "%2B" and "á" as "%C3%A1". The address is therefore pure ASCII, which is why
    // fromLatin1 below loses nothing.
    const QByteArray direccion = "https://" + QUrl::toAce(startup::ajustesPrograma().ServidorWhatsapp) + "/send?phone="
                                 + QUrl::toPercentEncoding(numero) + "&text=" + QUrl::toPercentEncoding(texto);
    const long abierto = suite::Sistema().AbrirConPrograma(0, QStringLiteral("open"), QString::fromLatin1(direccion), QString(), QString(), 1);
    // A message the browser never got was not sent: say so and log nothing.
    if (abierto <= 32) {
        dialogs::MsgBox(QStringLiteral("No se pudo abrir el navegador para enviar el mensaje de WhatsApp."), dialogs::vbExclamation, kAviso);
        return false;
    }
    return true;
}

// Unlike Enviar, this neither removes "+" itself nor adds the "549" prefix, so the logged number
// can differ from the one the message went to.
QString ServicioWhatsapp::NumeroRegistro(QString numero)
{
    for (const char* c : {" ", "-", "/"}) { numero.remove(QLatin1String(c)); }
    return suite::Utilidades().LimpiarTexto(numero);
}

QString ServicioWhatsapp::GetStringFile(QString& Value, bool Force)
{
    // Done before decoding, so that a "+" written as "%2B" survives as a real plus sign.
    if (Force) { Value.replace(QLatin1Char('+'), QLatin1Char(' ')); }
    // Encoded percent signs are parked as a null character, so the loop does not take them for the
    // start of another escape: "%2541" ends as "%41", not as "A".
    Value.replace(QLatin1String("%25"), QString(QChar(0)));
    // Each pass decodes the first escape left and its repeats, so the count of "%" falls every
    // time and the loop ends.
    while (Value.contains(QLatin1Char('%'))) {
        const qsizetype i = Value.indexOf(QLatin1Char('%'));
        const QString hex = Value.mid(i + 1, 2);
        // A "%" at the end, or with one character after it, yields fewer than two characters and
        // is refused like a non-hexadecimal pair.
        bool ok = hex.size() == 2;
        const int codigo = ok ? hex.toInt(&ok, 16) : 0;
        if (!ok) {
            throw base::RuntimeError(base::ErrNumber::TypeMismatch, QStringLiteral("Escape no válido en el nombre: ") + Value.mid(i, 3));
        }
        // The byte is read as Windows-1252, so "%E1" gives "á"; ignoring case replaces "%e1" in
        // the same pass.
        Value.replace(QLatin1Char('%') + hex, base::Cp1252::decode(QByteArray(1, static_cast<char>(codigo))), Qt::CaseInsensitive);
    }
    Value.replace(QChar(0), QLatin1Char('%'));
    Value.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The underscores go into a copy, so Value itself keeps its blanks.
    return QString(Value).replace(QLatin1Char(' '), QLatin1Char('_'));
}

QImage ServicioWhatsapp::LeerImagen(const QString& ruta)
{
    QImageReader lector(ruta);
    // Without this, Qt would let the file's extension guide the choice of format.
    lector.setDecideFormatFromContent(true);
    QImage imagen = lector.read();
    if (imagen.isNull()) {
        throw base::RuntimeError(base::ErrNumber::InvalidPropertyValue, QStringLiteral("No es una imagen válida: ") + ruta);
    }
    return imagen;
}

QString ServicioWhatsapp::Sello(const QDateTime& f, bool conDia)
{
    // 5 March 2024 at 09:07:03 gives "202435973" with the day and "20243973" without it.
    QString s = QString::number(f.date().year()) + QString::number(f.date().month());
    if (conDia) { s += QString::number(f.date().day()); }
    return s + QString::number(f.time().hour()) + QString::number(f.time().minute()) + QString::number(f.time().second());
}

} // namespace sending
