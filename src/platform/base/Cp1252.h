#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the single-byte code page the suite's files and pages are written in.
namespace base::Cp1252 {
// How a character the code page lacks is written: '?', or in HTML pages its
// numeric character reference ("&#28450;"), so the page shows it as stored.
enum class Missing { Question, HtmlReference };
QByteArray encode(QStringView text, Missing missing = Missing::Question);
// The same, appended to out.
void encodeAppend(QByteArray& out, QStringView text, Missing missing = Missing::Question);
QString decode(const QByteArray& bytes);
} // namespace base::Cp1252
