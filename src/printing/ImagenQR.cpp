#include "printing/ImagenQR.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <qrencode.h>

#include <memory>

namespace printing {

namespace {

QString textoJson(const QString& texto)
{
    QString r = QStringLiteral("\"");
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            r += QLatin1Char('\\');
            r += c;
        } else if (u < 0x20) {
            r += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            r += c;
        }
    }
    return r + QLatin1Char('"');
}

// A whole number when the text is digits (without leading zeros), 0 when it is empty, else the
// text itself.
QString enteroJson(const QString& texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = texto.trimmed();
    if (t.isEmpty()) { return QStringLiteral("0"); }
    if (!digitos.match(t).hasMatch()) { return textoJson(texto); }
    QString sinCeros = t;
    while (sinCeros.size() > 1 && sinCeros.startsWith(QLatin1Char('0'))) { sinCeros.remove(0, 1); }
    return sinCeros;
}

// The decimal number of a fixed-width text whose last `decimales` digits are the fraction
// ("000000000123450" with 2 is 1234.50); trailing zeros of the fraction are dropped unless
// `conservar` digits must stay. A text that is no such number goes as a text.
QString decimalJson(const QString& fijo, int decimales, int conservar)
{
    static const QRegularExpression numero(QStringLiteral("^(-?)([0-9]+)$"));
    const auto m = numero.match(fijo.trimmed());
    if (!m.hasMatch()) { return textoJson(fijo); }
    QString digitos = m.captured(2);
    if (digitos.size() <= decimales) { digitos = digitos.rightJustified(decimales + 1, QLatin1Char('0')); }
    QString entero = digitos.left(digitos.size() - decimales);
    QString fraccion = digitos.right(decimales);
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0'))) { entero.remove(0, 1); }
    while (fraccion.size() > conservar && fraccion.endsWith(QLatin1Char('0'))) { fraccion.chop(1); }
    return m.captured(1) + entero + (fraccion.isEmpty() ? QString() : QLatin1Char('.') + fraccion);
}

} // namespace

QString ObjetoQR(const ValoresQR& v)
{
    const QString cotizacion = v.cotizacion.trimmed() == QLatin1String("1") ? QStringLiteral("1")
                                                                              : decimalJson(v.cotizacion, 6, 0);
    const QStringList pares = {
        QStringLiteral("\"ver\":") + QString::number(v.version),
        QStringLiteral("\"fecha\":") + textoJson(v.fecha),
        QStringLiteral("\"cuit\":") + enteroJson(v.cuit),
        QStringLiteral("\"ptoVta\":") + QString::number(v.puntoVenta),
        QStringLiteral("\"tipoCmp\":") + QString::number(v.tipoComprobante),
        QStringLiteral("\"nroCmp\":") + QString::number(v.numero),
        QStringLiteral("\"importe\":") + decimalJson(v.importe, 2, 2),
        QStringLiteral("\"moneda\":") + textoJson(v.moneda),
        QStringLiteral("\"ctz\":") + cotizacion,
        QStringLiteral("\"tipoDocRec\":") + QString::number(v.tipoDocumento),
        QStringLiteral("\"nroDocRec\":") + enteroJson(v.numeroDocumento),
        QStringLiteral("\"tipoCodAut\":") + textoJson(v.tipoAutorizacion),
        QStringLiteral("\"codAut\":") + enteroJson(v.codigoAutorizacion),
    };
    return QLatin1Char('{') + pares.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString TextoQR(const ValoresQR& valores)
{
    return QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=") + QString::fromLatin1(ObjetoQR(valores).toUtf8().toBase64());
}

QByteArray ImagenQR(const QString& texto)
{
    const QByteArray datos = texto.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeString8bit(datos.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!qr || qr->width <= 0) { return {}; }
    constexpr int escala = 4;
    constexpr int margen = 4;
    const int lado = (qr->width + 2 * margen) * escala;
    // One bit a pixel, black and white: the PNG is a few hundred bytes written at once, and
    // the printed page keeps the modules' edges sharp instead of carrying a photograph of them.
    QImage imagen(lado, lado, QImage::Format_Mono);
    imagen.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    imagen.fill(1);
    for (int y = 0; y < qr->width; ++y) {
        for (int x = 0; x < qr->width; ++x) {
            if (!(qr->data[y * qr->width + x] & 1)) { continue; }
            for (int dy = 0; dy < escala; ++dy) {
                uchar* linea = imagen.scanLine((y + margen) * escala + dy);
                for (int dx = 0; dx < escala; ++dx) {
                    const int px = (x + margen) * escala + dx;
                    linea[px >> 3] &= uchar(~(0x80 >> (px & 7)));
                }
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imagen.save(&buffer, "PNG")) { return {}; }
    return png;
}

} // namespace printing
