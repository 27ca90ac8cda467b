/*
 * Converts between text and the percent escapes used in links, and cuts a clicked URL down to the
 * part below its page's folder. Writing looks ASCII up in one of two tables built at compile time
 * and turns the rest into UTF-8 bytes by hand. Reading gathers neighbouring escapes into one run
 * of bytes before decoding, since a character may span several of them. pageLink leaves the
 * escapes in place; they are decoded only when the link's text is asked for.
 */
#include "platform/browser/LinkText.h"

#include "platform/base/Cp1252.h"

#include <QStringDecoder>

#include <array>

namespace browser {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

constexpr bool unreserved(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'.' || c == u'_' || c == u'~';
}

// Takes both letter cases; -1 tells decodePercent that the '%' begins no escape.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') { return u - '0'; }
    if (u >= 'a' && u <= 'f') { return u - 'a' + 10; }
    if (u >= 'A' && u <= 'F') { return u - 'A' + 10; }
    return -1;
}

// One invalid sequence sends the whole piece to Windows-1252: C3 A9 reads as "é" in UTF-8, while a
// lone E9 fails there and becomes "é" through the fallback. Stateless, so a sequence cut short at
// the end is not held back for a later call.
QString decodeBytes(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) { return text; }
    return base::Cp1252::decode(bytes);
}

// A run of escaped bytes: kept forms (0xC0 or 0xC1 and a continuation byte) are
// ASCII characters, and a byte from 0xF8 up (never part of UTF-8) is the
// Windows-1252 character of that code; what stands between them is read as a whole.
void appendRun(QString& out, const QByteArray& run)
{
    // Start of the bytes not yet written out; they are decoded before a special byte's character
    // is added, which keeps the order.
    qsizetype from = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const auto lead = static_cast<unsigned char>(run[i]);
        if (lead >= 0xF8) {
            if (i > from) { out += decodeBytes(run.mid(from, i - from)); }
            // From 0xF8 up, Windows-1252 and Unicode share their codes, so the byte is the
            // character.
            out += QChar(char16_t(lead));
            from = i + 1;
            continue;
        }
        // The last byte can begin no pair; it is left to the decoding after the loop.
        if (i + 1 >= run.size()) { break; }
        const auto next = static_cast<unsigned char>(run[i + 1]);
        if ((lead == 0xC0 || lead == 0xC1) && (next & 0xC0) == 0x80) {
            if (i > from) { out += decodeBytes(run.mid(from, i - from)); }
            // The lead byte's low bit is bit 6 of the character and the next byte gives the lower
            // six: C1 9F makes 0x40 | 0x1F = 0x5F, "_".
            out += QChar(char16_t(((lead & 0x01) << 6) | (next & 0x3F)));
            from = i + 2;
            ++i;
        }
    }
    if (from < run.size()) { out += decodeBytes(run.mid(from)); }
}

} // namespace

namespace {

// What each ASCII character becomes: itself, its escape, or (the underscore of a
// link value) its kept form.
struct Escape {
    char length = 1;
    char text[6] = {};
};
using EscapeTable = std::array<Escape, 128>;

// An entry is one, three or six characters long: "a" stays, a space (0x20) becomes "%20", and a
// kept underscore becomes "%C1%9F".
constexpr EscapeTable escapeTable(bool underscoreKept)
{
    EscapeTable t{};
    for (int c = 0; c < 128; ++c) {
        Escape& e = t[size_t(c)];
        if (unreserved(char16_t(c)) && !(underscoreKept && c == '_')) {
            e.length = 1;
            e.text[0] = char(c);
        } else if (c == '_') {
            // The overlong two bytes of '_': 0xC1 0x9F.
            e = Escape{6, {'%', 'C', '1', '%', '9', 'F'}};
        } else {
            e = Escape{3, {'%', kHex[c >> 4], kHex[c & 0xF]}};
        }
    }
    return t;
}

constexpr EscapeTable kPlain = escapeTable(false);
constexpr EscapeTable kUnderscoreKept = escapeTable(true);

char16_t* putByte(char16_t* d, unsigned char b)
{
    d[0] = u'%';
    d[1] = char16_t(kHex[b >> 4]);
    d[2] = char16_t(kHex[b & 0xF]);
    return d + 3;
}

} // namespace

// Picks the UTF-8 length by code point: "é" (U+00E9) is below 0x800 and gives C3 A9, written
// "%C3%A9"; "€" (U+20AC) takes three bytes, E2 82 AC. Writes no terminator and checks no room, so
// the caller must provide it.
char16_t* writePercentEncoded(char16_t* d, QStringView text, bool underscoresKept)
{
    const EscapeTable& table = underscoresKept ? kUnderscoreKept : kPlain;
    const char16_t* s = text.utf16();
    const char16_t* const end = s + text.size();
    while (s < end) {
        const char16_t c = *s++;
        if (c < 0x80) {
            const Escape& e = table[c];
            if (e.length == 1) {
                *d++ = c;
            } else {
                for (int i = 0; i < e.length; ++i) { *d++ = char16_t(e.text[i]); }
            }
            continue;
        }
        char32_t cp = c;
        // A surrogate pair is read as one code point and takes the four-byte branch: twelve
        // characters for two units, within the eighteen reserved.
        if (QChar::isHighSurrogate(c) && s < end && QChar::isLowSurrogate(*s)) { cp = QChar::surrogateToUcs4(c, *s++); }
        if (cp < 0x800) {
            d = putByte(d, static_cast<unsigned char>(0xC0 | (cp >> 6)));
            d = putByte(d, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            d = putByte(d, static_cast<unsigned char>(0xE0 | (cp >> 12)));
            d = putByte(d, static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            d = putByte(d, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        } else {
            d = putByte(d, static_cast<unsigned char>(0xF0 | (cp >> 18)));
            d = putByte(d, static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F)));
            d = putByte(d, static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F)));
            d = putByte(d, static_cast<unsigned char>(0x80 | (cp & 0x3F)));
        }
    }
    return d;
}

namespace {

// Written through the pointer into room made once: links run to a third of a page.
void appendEncoded(QString& out, QStringView text, bool underscoresKept)
{
    const qsizetype start = out.size();
    // Sized for the worst case, nine characters per unit, and cut to the written length below.
    // text must not be a view into out, because growing may move the buffer.
    out.resize(start + percentEncodedRoom(text.size()));
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    out.resize(writePercentEncoded(begin + start, text, underscoresKept) - begin);
}

} // namespace

void appendPercentEncoded(QString& out, QStringView text) { appendEncoded(out, text, false); }

void appendPercentEncodedKeepingUnderscores(QString& out, QStringView text) { appendEncoded(out, text, true); }

char16_t* writeKeptEscape(char16_t* to, char16_t ascii)
{
    Q_ASSERT(ascii < 0x80);
    // The reverse of the pair case in appendRun: "-" (0x2D) has bit 6 clear and gives C0 AD.
    to = putByte(to, static_cast<unsigned char>(0xC0 | ((ascii >> 6) & 0x01)));
    return putByte(to, static_cast<unsigned char>(0x80 | (ascii & 0x3F)));
}

void appendKeptEscape(QString& out, char16_t ascii)
{
    char16_t b[6];
    out.append(QStringView(b, writeKeptEscape(b, ascii) - b));
}

QString decodePercent(QStringView text)
{
    if (!text.contains(QLatin1Char('%'))) { return text.toString(); }
    QString out;
    out.reserve(text.size());
    QByteArray run;   // consecutive escapes form one byte sequence (a UTF-8 character spans several)
    auto flush = [&] {
        if (!run.isEmpty()) {
            appendRun(out, run);
            run.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Both digits must exist, so a "%4" at the very end is copied as it stands.
        if (text[i] == QLatin1Char('%') && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                run.append(char(hi * 16 + lo));
                // Together with the loop's own step this passes the three characters of the
                // escape.
                i += 2;
                continue;
            }
        }
        // A literal character ends the run, whose decoded text must come before it.
        flush();
        out += text[i];
    }
    flush();
    return out;
}

PageLink pageLink(const QUrl& link, const QUrl& page)
{
    PageLink l;
    l.url = link;
    l.written = link.toString(QUrl::FullyEncoded);
    if (page.isValid() && !page.isEmpty() && link.isValid() && page.scheme() == link.scheme()) {
        // Both sides are compared fully encoded, so the same folder is spelled alike in each.
        const QString folder =
            page.adjusted(QUrl::RemoveFilename | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
        // The closing slash keeps a folder "/a/b" from matching "/a/bc/x". For a page
        // "/a/b/p.htm", the link "/a/b/x%20y" leaves "x%20y" and is in the page; "/a/b/c/x" leaves
        // "c/x" and is not.
        if (folder.endsWith(QLatin1Char('/')) && l.written.startsWith(folder)) {
            l.written = l.written.mid(folder.size());
            // A link into a subfolder is no link of the page's.
            l.inPage = !l.written.contains(QLatin1Char('/'));
        }
    }
    return l;
}

QString linkText(const QUrl& link, const QUrl& page) { return pageLink(link, page).text(); }

} // namespace browser
