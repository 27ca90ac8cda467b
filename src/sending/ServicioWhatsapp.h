#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

namespace sending {

// The WhatsApp side of sending, without widgets: the message opened in the
// desktop's browser through the WhatsApp send address, the name a voucher's
// document is uploaded under for its link, and the small helpers of the
// message's picture. UI thread only.
class ServicioWhatsapp {
public:
    // The document a WhatsApp message links to and the name and extension it is
    // uploaded under: a voucher's (TC set) as TC IdComprobante ".PDF"; else the
    // date of hoy, ".PDF" for a PDF and ".HTML" for anything else (whose list
    // keeps its first file only).
    struct DocumentoEnlace {
        QString archivo;
        QString nombre;
        QString ext;
    };
    static DocumentoEnlace Documento(const QString& archAdjunto, const QString& TC, const QString& IdComprobante, const QDateTime& hoy);

    // The text of the message: the subject and, with a link, "Link del documento : " and the link on a line of its own.
    static QString TextoConEnlace(const QString& texto, const QString& enlace);

    // Opens the message to the number (blanks, "-", "/" and "+" go; "549" in
    // front when missing) in the desktop's browser. A missing number or text,
    // or a browser that does not open, is told and gives false.
    bool Enviar(QString numero, QString texto);

    // The number as the send log keeps it.
    static QString NumeroRegistro(QString numero);

    // A file name out of a percent-encoded text: "+" as blank (with Force), the
    // escapes decoded, "/" as "\" and blanks as "_"; Value keeps the decoded
    // text with its blanks. Throws RuntimeError for a broken escape.
    static QString GetStringFile(QString& Value, bool Force);

    // A picture read from its content, whatever its name says; throws RuntimeError when it is none.
    static QImage LeerImagen(const QString& ruta);
    // Year, month, (day,) hour, minute and second as plain numbers, without leading zeros.
    static QString Sello(const QDateTime& f, bool conDia);
};

} // namespace sending
