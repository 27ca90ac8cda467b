#pragma once

#include <QString>
#include <QUrl>

// The text of the links of the program's pages, the one codec for writing and
// reading it. Pages write their links without a scheme, so the engine resolves a
// clicked link against the page and hands over a file URL. Characters outside
// letters, digits and "-._~" travel as %XX escapes of their UTF-8 bytes and come
// back as written; but the engine turns the escape of a letter, a digit or one
// of "-._~" back into the character ("%5F" comes back as "_"). A character that
// must come back escaped is written in the kept form instead: the overlong
// two-byte sequence of the ASCII character ("%C1%9F" for "_"), which no UTF-8
// writer produces, which the engine keeps as it is, and which decoding turns
// back into the character.
namespace browser {

// text with every character but letters, digits and "-._~" as %XX escapes of its UTF-8 bytes.
void appendPercentEncoded(QString& out, QStringView text);
// The same with every underscore in the kept form, so that no underscore of the
// text stands in the link once the browser has handled it.
void appendPercentEncodedKeepingUnderscores(QString& out, QStringView text);
// Both written at to, which has room for percentEncodedRoom(text.size())
// characters; returns the end of what was written.
constexpr qsizetype percentEncodedRoom(qsizetype characters) { return 9 * characters; }
char16_t* writePercentEncoded(char16_t* to, QStringView text, bool underscoresKept);
// One ASCII character in the kept form; the second writes its six characters at to.
void appendKeptEscape(QString& out, char16_t ascii);
char16_t* writeKeptEscape(char16_t* to, char16_t ascii);

// %XX escapes back to characters: kept forms to their ASCII characters, a byte
// from 0xF8 up to its Windows-1252 character, other runs of escapes as UTF-8
// when they form it, else as Windows-1252; a '%' not followed by two
// hexadecimal digits stays as it is.
QString decodePercent(QStringView text);

// A clicked link as the browser hands it to a window.
struct PageLink {
    QUrl url;          // as the engine resolved it
    // What follows the page's folder, escapes kept (as the page wrote it), so
    // that readers cut their marker words from the link alone and a folder whose
    // name holds a marker cannot be mistaken for a link; the whole URL when it
    // lies outside that folder.
    QString written;
    // The URL lies right in the page's folder: a link the page wrote.
    bool inPage = false;

    // The link decoded.
    QString text() const { return decodePercent(written); }
};

// The link of a URL clicked on the page shown at page.
PageLink pageLink(const QUrl& link, const QUrl& page);

// pageLink(link, page).text(). Readers of the "\WORD_" forms put the separator back themselves.
QString linkText(const QUrl& link, const QUrl& page);

} // namespace browser
