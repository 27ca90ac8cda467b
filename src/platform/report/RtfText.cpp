#include "platform/report/RtfText.h"

#include "platform/base/Cp1252.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace report {

namespace {

// Groups that carry tables, pictures and other data rather than text.
const char* const kDestinations[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
    "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "listtable", "listoverridetable", "rsidtbl",
    "generator", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "filetbl", "revtbl",
    "pntxta", "pntxtb", "xe", "tc", "txe",
};

// Control words that stand for a character.
struct Symbol {
    const char* word;
    char16_t character;
};
// Compared with the whole name, case included, so \pard does not pass for \par.
const Symbol kSymbols[] = {
    {"par", u'\n'},           {"line", u'\n'},          {"row", u'\n'},          {"nestrow", u'\n'},
    {"page", u'\n'},          {"sect", u'\n'},          {"cell", u'\t'},         {"nestcell", u'\t'},
    {"tab", u'\t'},           {"emdash", u'\u2014'},
    {"endash", u'\u2013'},    {"lquote", u'\u2018'},    {"rquote", u'\u2019'},   {"ldblquote", u'\u201C'},
    {"rdblquote", u'\u201D'}, {"bullet", u'\u2022'},    {"emspace", u' '},       {"enspace", u' '},
    {"qmspace", u' '},
};

// ASCII letters alone: an accented letter right after a control word has to end it and be read as
// text, where QChar::isLetter would take it into the name.
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexDigit(QChar c)
{
    if (isDigit(c)) { return c.unicode() - u'0'; }
    if (c >= u'a' && c <= u'f') { return c.unicode() - u'a' + 10; }
    if (c >= u'A' && c <= u'F') { return c.unicode() - u'A' + 10; }
    return -1;
}

class Reader {
public:
    explicit Reader(QStringView rtf) : m_rtf(rtf) {}

    QString read()
    {
        while (m_i < m_rtf.size()) {
            const QChar c = m_rtf[m_i];
            if (c == u'{') {
                // The new group goes on with a copy of the outer state, so a group inside a hidden
                // one is hidden too.
                m_stack.append(m_group);
                m_groupStart = true;
                m_skip = 0;
                ++m_i;
            } else if (c == u'}') {
                // A brace too many closes nothing: what follows is still text.
                if (!m_stack.isEmpty()) { m_group = m_stack.takeLast(); }
                m_groupStart = false;
                m_skip = 0;
                ++m_i;
            } else if (c == u'\\') {
                control();
            } else {
                ++m_i;
                m_groupStart = false;
                // Line breaks of the source are no text; \par makes one.
                if (c != u'\r' && c != u'\n') { character(c); }
            }
        }
        return m_text;
    }

private:
    struct Group {
        bool hidden = false;   // a destination whose contents are not text
        int standIns = 1;      // characters that stand in after a \uN (\ucN)
    };

    void character(QChar c)
    {
        if (m_group.hidden) { return; }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        m_text += c;
    }

    void control()
    {
        const qsizetype n = m_rtf.size();
        if (m_i + 1 >= n) {   // a lone backslash at the end of a cut text
            m_i = n;
            return;
        }
        const QChar d = m_rtf[m_i + 1];
        if (isLetter(d)) {
            controlWord();
            return;
        }
        // Taken before the flag is cleared: \* hides the group just when it is the first thing in
        // it.
        const bool atStart = m_groupStart;
        m_groupStart = false;
        m_i += 2;
        switch (d.unicode()) {
        case u'*':   // an optional destination: nothing of it is text
            if (atStart) { m_group.hidden = true; }
            break;
        case u'\'': {
            const int high = m_i < n ? hexDigit(m_rtf[m_i]) : -1;
            const int low = m_i + 1 < n ? hexDigit(m_rtf[m_i + 1]) : -1;
            if (high < 0 || low < 0) {
                // Without two hex digits the escape shows nothing, and the two places meant for
                // them are passed over, as far as the text goes.
                m_i = std::min(m_i + 2, n);
                break;
            }
            m_i += 2;
            const QString decoded = base::Cp1252::decode(QByteArray(1, char(high * 16 + low)));
            if (!decoded.isEmpty()) { character(decoded[0]); }
            break;
        }
        case u'\\':
        case u'{':
        case u'}': character(d); break;
        case u'~': character(QChar(u' ')); break;
        case u'_': character(QChar(u'-')); break;
        case u'\r':
        case u'\n': character(QChar(u'\n')); break;
        default: break;   // "\-" (optional hyphen) and the rest show nothing
        }
    }

    void controlWord()
    {
        const qsizetype n = m_rtf.size();
        qsizetype j = m_i + 1;
        while (j < n && isLetter(m_rtf[j])) { ++j; }
        const QString name = m_rtf.mid(m_i + 1, j - m_i - 1).toString();
        bool negative = false;
        if (j < n && m_rtf[j] == u'-') {
            negative = true;
            ++j;
        }
        const qsizetype digits = j;
        long long param = 0;
        while (j < n && isDigit(m_rtf[j])) {
            // The value stops growing at seven digits (12345678 gives 1234567), so a long row of
            // digits cannot overflow; the digits left are still read past.
            if (param < 1000000) { param = param * 10 + (m_rtf[j].unicode() - u'0'); }
            ++j;
        }
        const bool hasParam = j > digits;
        if (negative) { param = -param; }
        if (j < n && m_rtf[j] == u' ') { ++j; }   // the blank that ends a control word is part of it
        m_i = j;

        const bool atStart = m_groupStart;
        m_groupStart = false;
        const auto is = [&name](const char* p) { return name == QLatin1String(p); };
        if (atStart && std::any_of(std::begin(kDestinations), std::end(kDestinations), is)) {
            m_group.hidden = true;
            return;
        }
        if (is("u") && hasParam) {
            character(QChar(char16_t(param < 0 ? param + 65536 : param)));
            m_skip = m_group.standIns;
            return;
        }
        if (is("uc") && hasParam) {
            m_group.standIns = int(std::max(0LL, param));
            return;
        }
        if (is("bin") && hasParam) {   // raw bytes, whatever they hold
            // Jumping by the count keeps braces and backslashes among the bytes from being read as
            // RTF; a count past the end stops at the end.
            m_i = std::min(n, m_i + qsizetype(std::max(0LL, param)));
            return;
        }
        for (const Symbol& s : kSymbols) {
            if (is(s.word)) {
                character(QChar(s.character));
                return;
            }
        }
    }

    // A view, not a copy: the caller's text has to outlive the Reader.
    QStringView m_rtf;
    qsizetype m_i = 0;
    QString m_text;
    Group m_group;
    QList<Group> m_stack;
    bool m_groupStart = false;   // nothing read yet in the group just opened
    int m_skip = 0;              // stand-in characters of a \uN still to skip
};

} // namespace

bool isRtf(QStringView text) { return text.startsWith(QLatin1String("{\\rtf")); }

QString rtfToText(QStringView rtf) { return Reader(rtf).read(); }

} // namespace report
