#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the single-byte code page the suite's files and pages are written in.
// Characters it lacks become '?'.
namespace Cp1252 {
QByteArray encode(QStringView text);
// The same, appended to out.
void encodeAppend(QByteArray& out, QStringView text);
QString decode(const QByteArray& bytes);
} // namespace Cp1252
