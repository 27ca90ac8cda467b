#pragma once

#include "support/ImprimirQString.h"

#include <QImage>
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
