// Pictures on report pages: a logo from a file and a QR code from the bytes of a
// field, each drawn as large as its box allows while keeping its shape.
#include "platform/report/ImpresorReportes.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"

#include "platform/base/VbError.h"

#include "PdfText.h"
#include "fakes/SqliteSource.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QByteArray png(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 100 x 60 mm sheet without margins. Report header: the logo file in a 40 x 40
// box at (0, 0); the picture of field T.QR centred in a 40 x 20 box at (50, 0).
const char* const kDefinition = R"({
  "report": "Imagenes",
  "page": { "size": { "width": 100, "height": 60 }, "margins": [0, 0, 0, 0] },
  "query": { "tables": ["T"], "from": "T", "fields": ["T.NOMBRE", "T.QR"] },
  "reportHeader": { "height": 40, "items": [
    { "type": "image", "file": "%1", "w": 40, "h": 40 },
    { "type": "image", "field": "T.QR", "x": 50, "w": 40, "h": 20, "align": "center" } ] }
})";

class ReportImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile logo(folder + QStringLiteral("/logo.png"));
        ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
        logo.write(png(QSize(60, 30), Qt::red));   // twice as wide as high
    }

    void writeReport(const QString& file)
    {
        QFile f(folder + QStringLiteral("/Imagenes.rpt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString::fromUtf8(kDefinition).arg(file).toUtf8());
    }

    report::Dataset row(const QVariant& qr) const
    {
        report::Dataset d;
        d.columns = {QStringLiteral("NOMBRE"), QStringLiteral("QR")};
        d.rows.append({QStringLiteral("Acme"), qr});
        return d;
    }

    QString folder;
};

TEST_F(ReportImage, ALogoFileAndTheBytesOfAFieldAreDrawnAsLargeAsTheirBoxesAllowKeepingTheirShape)
{
    writeReport(QStringLiteral("logo.png"));   // relative: next to the report file
    // The QR code's bytes as a BLOB column, printed to a PDF file by the report printer.
    const QByteArray qr = png(QSize(25, 25), Qt::blue);
    auto source = std::make_shared<SqliteSource>(
        QStringLiteral("CREATE TABLE T (NOMBRE TEXT, QR BLOB);\nINSERT INTO T VALUES ('Acme', X'%1');\n")
            .arg(QString::fromLatin1(qr.toHex())));
    report::ImpresorReportes motor;
    motor.setCarpetaReportes(folder);
    motor.setOrigenDatos(source);
    motor.setDestino(motor.DestinoArchivo());
    const QString pdf = folder + QStringLiteral("/imagenes.pdf");
    motor.OpcionExportacion(QStringLiteral("PrintFileName"), pdf);
    motor.OpcionExportacion(QStringLiteral("PrintFileType"), report::ImpresorReportes::FormatoPdf);
    motor.Imprimir(QStringLiteral("Imagenes"), {}, QString(), QString());

    const QImage page = pdfPageImage(pdf);
    ASSERT_FALSE(page.isNull()) << "pdftoppm could not draw " << pdf.toStdString();
    ASSERT_NEAR(page.width(), 1000, 2);   // 100 mm
    const double perMm = page.width() / 100.0;
    const auto colourAt = [&](double xMm, double yMm) { return page.pixelColor(int(xMm * perMm), int(yMm * perMm)); };
    const auto is = [](const QColor& c, const QColor& wanted) {
        return std::abs(c.red() - wanted.red()) < 40 && std::abs(c.green() - wanted.green()) < 40
            && std::abs(c.blue() - wanted.blue()) < 40;
    };
    struct Point {
        double x, y;
        QColor colour;
        const char* what;
    };
    const Point points[] = {
        // The logo fills the box's width, 40 x 20 mm, centred between y 10 and 30.
        {2, 12, Qt::red, "logo, near its top-left corner"},
        {38, 28, Qt::red, "logo, near its bottom-right corner"},
        {20, 8, Qt::white, "box above the logo"},
        {20, 32, Qt::white, "box below the logo"},
        // The QR code fills the box's height, 20 x 20 mm, centred between x 60 and 80.
        {62, 2, Qt::blue, "QR, near its top-left corner"},
        {78, 18, Qt::blue, "QR, near its bottom-right corner"},
        {57, 10, Qt::white, "box left of the QR"},
        {83, 10, Qt::white, "box right of the QR"},
    };
    for (const Point& p : points) {
        const QColor c = colourAt(p.x, p.y);
        EXPECT_TRUE(is(c, p.colour)) << p.what << ": " << c.name().toStdString();
    }
}

TEST_F(ReportImage, WhatCannotBeShownIsAClearErrorAndNothingToShowIsNoError)
{
    const QDateTime at(QDate(2025, 1, 2), QTime(10, 0));
    struct Case {
        const char* what;
        QString file;
        QVariant qr;
        long number;       // 0: no error
        QString message;
    };
    const Case cases[] = {
        {"missing logo", QStringLiteral("no-existe.png"), QVariant(), base::ErrNumber::FileNotFound,
         QStringLiteral("No se encuentra la imagen")},
        {"a file that is no picture", QStringLiteral("Imagenes.rpt"), QVariant(), base::ErrNumber::InvalidProcedureCall,
         QStringLiteral("no se puede leer")},
        {"bytes that are no picture", QStringLiteral("logo.png"), QByteArray("no es una imagen"),
         base::ErrNumber::InvalidProcedureCall, QStringLiteral("El campo «T.QR» del reporte Imagenes no tiene una imagen")},
        {"a formula without a logo, a Null field", QStringLiteral("{@LOGO}"), QVariant(QMetaType(QMetaType::QByteArray)), 0,
         QString()},
    };
    for (const Case& c : cases) {
        writeReport(c.file);
        const report::ReportDefinition def = report::ReportDefinition::load(folder + QStringLiteral("/Imagenes.rpt"));
        try {
            const report::LaidOutReport out =
                report::layoutReport(def, row(c.qr), report::FormulaValues(QStringList{QStringLiteral("LOGO = ''")}), at);
            EXPECT_EQ(c.number, 0) << c.what << ": laid out";
            ASSERT_EQ(out.pages.size(), 1);
            for (const report::LaidOutItem& item : out.pages[0].items) {
                EXPECT_TRUE(item.image.isNull()) << c.what;
            }
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.err().Number, c.number) << c.what << ": " << e.what();
            EXPECT_TRUE(e.err().Description.contains(c.message)) << c.what << ": " << e.what();
        }
    }
}

// A picture of a field shown on every page (a logo in the page header) is written into the
// file once, however many pages show it.
TEST_F(ReportImage, APictureOnEveryPageIsKeptOnceInTheFile)
{
    const report::ReportDefinition def = report::ReportDefinition::parse(R"({
  "report": "Logo",
  "page": { "size": { "width": 100, "height": 60 }, "margins": [0, 0, 0, 0] },
  "query": { "tables": ["T"], "from": "T", "fields": ["T.NOMBRE", "T.QR"] },
  "pageHeader": { "height": 20, "items": [ { "type": "image", "field": "T.QR", "w": 40, "h": 20 } ] },
  "detail": { "height": 30, "items": [ { "type": "field", "field": "T.NOMBRE", "w": 40, "h": 5 } ] }
})", QStringLiteral("Logo.rpt"));
    report::Dataset d;
    d.columns = {QStringLiteral("NOMBRE"), QStringLiteral("QR")};
    const QByteArray logo = png(QSize(30, 30), Qt::blue);
    for (const char* nombre : {"uno", "dos", "tres"}) {
        // Each row brings its own copy of the same bytes, as a query does.
        d.rows.append({QString::fromLatin1(nombre), QByteArray(logo.constData(), logo.size())});
    }
    const report::LaidOutReport out = report::layoutReport(def, d, report::FormulaValues(), QDateTime::currentDateTime());
    ASSERT_EQ(out.pages.size(), 3);
    const QString pdf = folder + QStringLiteral("/logo.pdf");
    report::writePdf(out, pdf);
    const QString lista = pdfImages(pdf);
    ASSERT_FALSE(lista.startsWith(QLatin1Char('<'))) << lista.toStdString();
    QSet<QString> objetos;
    int dibujos = 0;
    for (const QString& linea : lista.split(QLatin1Char('\n')).mid(2)) {
        const QStringList c = linea.simplified().split(QLatin1Char(' '));
        if (c.size() < 12) { continue; }
        ++dibujos;
        objetos.insert(c[10]);
    }
    EXPECT_EQ(dibujos, 3);
    EXPECT_EQ(objetos.size(), 1);
}

} // namespace
