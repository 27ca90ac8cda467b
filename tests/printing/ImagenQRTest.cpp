/*
 * Follows an invoice's QR from its field values to a printed page. ObjetoQR writes the JSON,
 * TextoQR wraps it in a web address and ImagenQR draws that text as a PNG. The cases start from
 * one valid invoice, change a few fields, and check the result either as exact text or by undoing
 * the step. The plugin case runs twice: the parent launches this same executable with an
 * environment variable set, and the child does the printing.
 */
#include "printing/ImagenQR.h"

#include "DecodificarQR.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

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
    // Fixed width with the last two digits as decimals, so this is 327910.00.
    v.importe = QStringLiteral("000000032791000");
    v.moneda = QStringLiteral("PES");
    v.tipoDocumento = 80;
    v.numeroDocumento = QStringLiteral("20123456786");
    v.codigoAutorizacion = QStringLiteral("74123456789012");
    return v;
}

// Undoes TextoQR: cuts the prefix, decodes the Base64 and parses the JSON. It uses EXPECT because
// ASSERT cannot leave a function that returns a value; after a parse error the caller gets an
// empty object.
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
    // Compared as text, since a parsed QJsonObject keeps neither the order of the keys nor the two
    // decimals of 327910.00.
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
    // Amounts keep two decimals. Fixed-width rates have six and lose their trailing zeros:
    // 0000000001052750000 is 1052.750000, written 1052.75. Text that fits neither form goes in as
    // a quoted string, which keeps the JSON valid.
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
        // The closing comma makes the whole value match; without it, an expected rate of 1 would
        // also be found in 1052.75.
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
    // JSON numbers cannot start with extra zeros, so these must be dropped for the object to
    // parse.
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
    // The checks below need a real picture, so the case stops here if there is none.
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const QImage imagen = QImage::fromData(png, "PNG");
    ASSERT_FALSE(imagen.isNull());
    EXPECT_EQ(imagen.width(), imagen.height());
    EXPECT_EQ(DecodificarQR(png), texto);
}

// Writing the QR, reading it back as a form's picture field and printing it into a PDF file ask
// none of the installed image plugins: with no format given, Qt asks every one of them, and on
// Debian 13 the Qt PDF module's brings Qt Network, curl and GnuTLS into the process. Run in a
// process of its own, since another case of this one may have loaded them.
TEST(ImagenQR, WrittenReadAndPrintedWithoutAskingTheImagePlugins)
{
    // The child's half. Returning at its end keeps the child from launching another process in
    // turn.
    if (qEnvironmentVariableIsSet("LUPARIO_QR_SOLO")) {
        const QByteArray png = ImagenQR(TextoQR(factura()));
        ASSERT_FALSE(png.isEmpty());
        const report::ReportDefinition def = report::ReportDefinition::parse(R"({
  "report": "QR",
  "page": { "size": { "width": 100, "height": 60 }, "margins": [0, 0, 0, 0] },
  "query": { "tables": ["T"], "from": "T", "fields": ["T.QR"] },
  "detail": { "height": 50, "items": [ { "type": "image", "field": "T.QR", "w": 40, "h": 40 } ] }
})", QStringLiteral("QR.rpt"));
        report::Dataset d;
        d.columns = {QStringLiteral("QR")};
        // One row with one value, matching the single column QR that the image field T.QR reads.
        d.rows.append({png});
        const report::LaidOutReport out = report::layoutReport(def, d, report::FormulaValues(), QDateTime::currentDateTime());
        const QString pdf = testdb::scratchDir() + QStringLiteral("/qr.pdf");
        report::writePdf(out, pdf);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        // Linux lists here every file mapped into the process, shared libraries included, so a
        // loaded image plugin shows up by its path.
        QFile mapas(QStringLiteral("/proc/self/maps"));
        ASSERT_TRUE(mapas.open(QIODevice::ReadOnly));
        QStringList cargados;
        for (const QByteArray& l : mapas.readAll().split('\n')) {
            if (l.contains("/imageformats/")) { cargados << QString::fromUtf8(l.mid(l.lastIndexOf(' ') + 1)); }
        }
        // A library is usually mapped in several pieces, each with its own line.
        cargados.removeDuplicates();
        EXPECT_TRUE(cargados.isEmpty()) << cargados.join(QLatin1Char(' ')).toStdString();
        return;
    }
    QProcess hijo;
    // The child gets a copy of the parent's environment plus the variable, so other settings the
    // tests depend on still reach it.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LUPARIO_QR_SOLO"), QStringLiteral("1"));
    hijo.setProcessEnvironment(entorno);
    // With both channels merged, the child's error output also appears in the failure message.
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    // The filter must match this test's name exactly. After a rename it would select nothing and
    // the child could still exit with 0, which is why the output must also report one passed test.
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=ImagenQR.WrittenReadAndPrintedWithoutAskingTheImagePlugins")});
    // Waits up to two minutes; the exit code means nothing until the child has ended.
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QString salida = QString::fromUtf8(hijo.readAll());
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}

TEST(ImagenQR, TooLongATextGivesNoPicture)
{
    // The largest QR symbol holds 2953 bytes, so 8000 letters cannot fit, and the result is an
    // empty array that callers can test for.
    EXPECT_TRUE(ImagenQR(QString(8000, QLatin1Char('x'))).isEmpty());
}

} // namespace
