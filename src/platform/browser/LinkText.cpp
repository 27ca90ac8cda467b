#include "platform/browser/LinkText.h"

#include "platform/base/Cp1252.h"

#include <QStringDecoder>

namespace browser {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') { return u - '0'; }
    if (u >= 'a' && u <= 'f') { return u - 'a' + 10; }
    if (u >= 'A' && u <= 'F') { return u - 'A' + 10; }
    return -1;
}

QString decodeBytes(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) { return text; }
    return Cp1252::decode(bytes);
}

} // namespace

QString decodePercent(QStringView text)
{
    QString out;
    out.reserve(text.size());
    QByteArray run;   // consecutive escapes form one byte sequence (a UTF-8 character spans several)
    auto flush = [&] {
        if (!run.isEmpty()) {
            out += decodeBytes(run);
            run.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                run.append(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        flush();
        out += text[i];
    }
    flush();
    return out;
}

QString linkText(const QUrl& link, const QUrl& page)
{
    const QString full = link.toString(QUrl::FullyEncoded);
    if (page.isValid() && !page.isEmpty() && page.scheme() == link.scheme()) {
        const QString folder =
            page.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
        if (folder.endsWith(QLatin1Char('/')) && full.startsWith(folder)) {
            return decodePercent(QStringView(full).mid(folder.size()));
        }
    }
    return decodePercent(full);
}

} // namespace browser
