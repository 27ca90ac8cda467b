#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <ostream>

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

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
