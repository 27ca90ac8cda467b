// The Windows-1252 codec: every byte decodes to one character and encodes back
// to itself; any text encodes to at most one byte per character, each either
// the character or '?'.

#include "FuzzSupport.h"

#include "platform/base/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString decoded = base::Cp1252::decode(bytes);
    FUZZ_CHECK(decoded.size() == bytes.size());
    FUZZ_CHECK(base::Cp1252::encode(decoded) == bytes);

    // The same bytes as UTF-16 text, from every start so the four-at-a-time path meets every alignment.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);
    for (qsizetype from = 0; from < std::min<qsizetype>(4, text.size() + 1); ++from) {
        const QStringView view = QStringView(text).mid(from);
        const QByteArray encoded = base::Cp1252::encode(view);
        FUZZ_CHECK(encoded.size() <= view.size());
        const QString back = base::Cp1252::decode(encoded);
        qsizetype i = 0;
        for (qsizetype j = 0; j < back.size(); ++j) {
            FUZZ_CHECK(i < view.size());
            char32_t cp = view[i].unicode();
            if (QChar::isHighSurrogate(cp) && i + 1 < view.size() && view[i + 1].isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(view[i], view[i + 1]);
                ++i;
            }
            ++i;
            FUZZ_CHECK(back[j].unicode() == cp || encoded[j] == '?');
        }
        FUZZ_CHECK(i == view.size());
        QByteArray appended("prefijo");
        base::Cp1252::encodeAppend(appended, view);
        FUZZ_CHECK(appended == QByteArray("prefijo") + encoded);
    }
    return 0;
}
