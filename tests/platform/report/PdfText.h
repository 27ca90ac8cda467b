#pragma once

#include "support/ImprimirQString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF as pdftotext (poppler-utils) reads it, in reading order.
inline QString pdfText(const QString& pdf, bool layout = false)
{
    QProcess p;
    QStringList args;
    if (layout) { args << QStringLiteral("-layout"); }
    args << pdf << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) { return QStringLiteral("<pdftotext failed>"); }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo's report on a PDF (page size, page count).
inline QString pdfInfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) { return QStringLiteral("<pdfinfo failed>"); }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfimages's list of the pictures a PDF draws, one line per drawing after two lines of
// heading (page num type width height color comp bpc enc interp object ID ...).
inline QString pdfImages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) { return QStringLiteral("<pdfimages failed>"); }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page of a PDF as pdftoppm (poppler-utils) draws it at the given resolution (254:
// ten pixels a millimetre); a null picture when it cannot.
inline QImage pdfPageImage(const QString& pdf, int dpi = 254)
{
    const QString prefix = pdf + QStringLiteral("-pagina");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefix});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) { return {}; }
    return QImage(prefix + QStringLiteral(".png"));
}

// The pages of a PDF from first to last (0: to the end) as pdftoppm draws them at the given
// resolution; none when it cannot.
inline QList<QImage> pdfPageImages(const QString& pdf, int dpi, int first = 1, int last = 0)
{
    const QString prefix = pdf + QStringLiteral("-hoja");
    QStringList args{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"), QString::number(first)};
    if (last > 0) { args << QStringLiteral("-l") << QString::number(last); }
    args << pdf << prefix;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) { return {}; }
    // pdftoppm numbers the files with as many digits as the last page has.
    const QFileInfo base(prefix);
    QStringList files = QDir(base.absolutePath()).entryList({base.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    QList<QImage> pages;
    for (const QString& f : files) {
        pages << QImage(base.absolutePath() + QLatin1Char('/') + f);
        QFile::remove(base.absolutePath() + QLatin1Char('/') + f);
    }
    return pages;
}

// Where a page drawn at dpi shows ink (a pixel darker than light grey) outside area (mm from
// the sheet's corner; a line's stroke on its edge, half a millimetre, is inside): the ink's
// bounds in mm, "" when there is none.
inline QString inkOutside(const QImage& page, QRectF area, int dpi)
{
    const double mm = 25.4 / dpi;
    area.adjust(-0.5, -0.5, 0.5, 0.5);
    const QImage image = page.convertToFormat(QImage::Format_Grayscale8);
    QRectF ink;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] >= 160) { continue; }
            const QRectF pixel(x * mm, y * mm, mm, mm);
            if (!area.contains(pixel)) { ink |= pixel; }
        }
    }
    if (ink.isNull()) { return {}; }
    return QStringLiteral("ink from (%1, %2) to (%3, %4) mm").arg(ink.left(), 0, 'f', 1).arg(ink.top(), 0, 'f', 1)
        .arg(ink.right(), 0, 'f', 1).arg(ink.bottom(), 0, 'f', 1);
}
