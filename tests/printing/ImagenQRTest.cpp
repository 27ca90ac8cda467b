#include "printing/ImagenQR.h"

#include "DecodificarQR.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace printing;

namespace {

ValoresQR factura()
{
    ValoresQR v;
    v.fecha = QStringLiteral("2025-03-10");
    v.cuit = QStringLiteral("30712345679");
    v.puntoVenta = 9;
    v.tipoComprobante = 1;
    v.numero = 1;
    v.importe = QStringLiteral("000000032791000");
    v.moneda = QStringLiteral("PES");
    v.tipoDocumento = 80;
    v.numeroDocumento = QStringLiteral("20123456786");
    v.codigoAutorizacion = QStringLiteral("74123456789012");
    return v;
}

QJsonObject objeto(const QString& texto)
{
    const QString prefijo = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
    EXPECT_TRUE(texto.startsWith(prefijo)) << texto.toStdString();
    const QByteArray json = QByteArray::fromBase64(texto.mid(prefijo.size()).toLatin1());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    return doc.object();
}

TEST(TextoQR, ThePublishedObjectInItsOrder)
{
    EXPECT_EQ(ObjetoQR(factura()),
              QStringLiteral("{\"ver\":1,\"fecha\":\"2025-03-10\",\"cuit\":30712345679,\"ptoVta\":9,\"tipoCmp\":1,\"nroCmp\":1,"
                             "\"importe\":327910.00,\"moneda\":\"PES\",\"ctz\":1,\"tipoDocRec\":80,"
                             "\"nroDocRec\":20123456786,\"tipoCodAut\":\"A\",\"codAut\":74123456789012}"));
    const QJsonObject o = objeto(TextoQR(factura()));
    EXPECT_EQ(o.value(QStringLiteral("importe")).toDouble(), 327910.0);
    EXPECT_EQ(o.value(QStringLiteral("cuit")).toDouble(), 30712345679.0);
}

TEST(TextoQR, FixedWidthAmountsAndRatesBecomeDecimals)
{
    struct Caso {
        const char* importe;
        const char* cotizacion;
        const char* importeJson;
        const char* cotizacionJson;
    };
    const Caso casos[] = {
        {"000000000123450", "1", "1234.50", "1"},
        {"000000000000000", "0000000001052750000", "0.00", "1052.75"},
        {"-000000000123450", "0000000000001000000", "-1234.50", "1"},
        {"abc", "1,5", "\"abc\"", "\"1,5\""},
    };
    for (const Caso& c : casos) {
        ValoresQR v = factura();
        v.importe = QString::fromUtf8(c.importe);
        v.cotizacion = QString::fromUtf8(c.cotizacion);
        const QString o = ObjetoQR(v);
        EXPECT_TRUE(o.contains(QStringLiteral("\"importe\":") + QString::fromUtf8(c.importeJson) + QLatin1Char(','))) << o.toStdString();
        EXPECT_TRUE(o.contains(QStringLiteral("\"ctz\":") + QString::fromUtf8(c.cotizacionJson) + QLatin1Char(','))) << o.toStdString();
        EXPECT_FALSE(objeto(TextoQR(v)).isEmpty()) << "valid JSON: " << o.toStdString();
    }
}

TEST(TextoQR, EmptyOrOddIdsStayValid)
{
    ValoresQR v = factura();
    v.codigoAutorizacion.clear();
    v.numeroDocumento = QStringLiteral("X\"1");
    v.cuit = QStringLiteral("00030712345679");
    const QJsonObject o = objeto(TextoQR(v));
    EXPECT_EQ(o.value(QStringLiteral("codAut")).toDouble(), 0.0) << "no CAE";
    EXPECT_EQ(o.value(QStringLiteral("nroDocRec")).toString(), QStringLiteral("X\"1"));
    EXPECT_EQ(o.value(QStringLiteral("cuit")).toDouble(), 30712345679.0);
}

TEST(ImagenQR, APngThatDecodesToTheExactPayload)
{
    const QString texto = TextoQR(factura());
    const QByteArray png = ImagenQR(texto);
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const QImage imagen = QImage::fromData(png, "PNG");
    ASSERT_FALSE(imagen.isNull());
    EXPECT_EQ(imagen.width(), imagen.height());
    EXPECT_EQ(DecodificarQR(png), texto);
}

TEST(ImagenQR, TooLongATextGivesNoPicture)
{
    EXPECT_TRUE(ImagenQR(QString(8000, QLatin1Char('x'))).isEmpty());
}

} // namespace
