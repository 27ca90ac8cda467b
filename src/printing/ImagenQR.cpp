#include "printing/ImagenQR.h"

#include <QByteArrayView>
#include <QRegularExpression>
#include <QStringList>

#include <qrencode.h>

#include <array>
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

// The CRC-32 of a PNG chunk (ISO 3309, the one zlib computes).
quint32 crc32(QByteArrayView datos)
{
    static const std::array<quint32, 256> tabla = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) { c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1; }
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : datos) { c = tabla[(c ^ quint8(b)) & 0xFF] ^ (c >> 8); }
    return c ^ 0xFFFFFFFFu;
}

void agregarBE32(QByteArray& a, quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    a.append(b, 4);
}

void agregarTrozo(QByteArray& png, const char* tipo, const QByteArray& datos)
{
    const QByteArray cuerpo = QByteArray(tipo, 4) + datos;
    agregarBE32(png, quint32(datos.size()));
    png += cuerpo;
    agregarBE32(png, crc32(cuerpo));
}

// A PNG of one bit a pixel, 0 black and 1 white, from its rows as PNG stores them (each a
// filter byte, then the pixels eight to a byte, the first in the high bit). Written here
// rather than by Qt's image writer, which asks every installed image plugin first: on Debian 13
// the Qt PDF module's is one, and with it Qt Network, curl and GnuTLS are loaded for a QR.
// The two colours go in a palette, black first: so Qt reads it back as the black and white
// picture its PDF writer keeps as one (a grey PNG comes back white first, and is printed as a
// photograph).
QByteArray pngDeUnBit(int ancho, int alto, const QByteArray& filas)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray cabecera;
    agregarBE32(cabecera, quint32(ancho));
    agregarBE32(cabecera, quint32(alto));
    cabecera.append("\x01\x03\x00\x00\x00", 5);   // 1 bit, palette, deflate, standard filters, not interlaced
    agregarTrozo(png, "IHDR", cabecera);
    agregarTrozo(png, "PLTE", QByteArray("\x00\x00\x00\xff\xff\xff", 6));
    agregarTrozo(png, "IDAT", qCompress(filas, 9).mid(4));   // qCompress: the length, then the zlib stream
    agregarTrozo(png, "IEND", {});
    return png;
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
    // One bit a pixel, black and white: a few hundred bytes, and the printed page keeps the
    // modules' edges sharp instead of carrying a photograph of them.
    const int bytesPorFila = (lado + 7) / 8;
    QByteArray filas(qsizetype(bytesPorFila + 1) * lado, char(0xFF));
    for (int y = 0; y < lado; ++y) {
        char* fila = filas.data() + qsizetype(bytesPorFila + 1) * y;
        fila[0] = 0;   // the row's filter: none
        const int my = y / escala - margen;
        if (my < 0 || my >= qr->width) { continue; }
        for (int mx = 0; mx < qr->width; ++mx) {
            if (!(qr->data[my * qr->width + mx] & 1)) { continue; }
            for (int dx = 0; dx < escala; ++dx) {
                const int px = (mx + margen) * escala + dx;
                fila[1 + (px >> 3)] = char(uchar(fila[1 + (px >> 3)]) & ~(0x80 >> (px & 7)));
            }
        }
    }
    return pngDeUnBit(lado, lado, filas);
}

} // namespace printing
