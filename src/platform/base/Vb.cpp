/*
 * Converts numbers, dates and text into one another by fixed rounding and mask rules, next to
 * small text helpers. Format finds its parsed mask in a cache kept per thread, rounds the value as
 * decimal digits in RoundedDigits and lets formatSection lay those digits out on the section
 * chosen by the sign. FormatDate reads its mask afresh from left to right on each call. CStr and
 * CStrInto write values without a mask. Regional separators are asked for at the time of each
 * conversion, while Val reads only a point as the decimal sign.
 */
#include "platform/base/Vb.h"

#include "platform/base/Regional.h"
#include "platform/base/VbError.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <stdexcept>

namespace base {

// Collects the characters that belong to the number and converts them in one go at the end. "12
// abc" gives 12, "1 234.5" gives 1234.5 and "1,5" gives 1, since a comma stops the reading.
double Val(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n')
                         || text[i] == QLatin1Char('\r'))) {
            ++i;
        }
    };
    skipBlanks();
    // Hexadecimal takes no sign and no inner blanks: "&H1F" is 1 * 16 + 15 = 31, and "&H" with no
    // digit after it is 0.
    if (i + 1 < n && text[i] == QLatin1Char('&') && (text[i + 1] == QLatin1Char('H') || text[i + 1] == QLatin1Char('h'))) {
        i += 2;
        std::int64_t v = 0;
        while (i < n && QString(QStringLiteral("0123456789abcdefABCDEF")).contains(text[i])) {
            v = v * 16 + QString(text[i]).toInt(nullptr, 16);
            ++i;
        }
        return double(v);
    }
    QString digits;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) { digits += text[i++]; }
    // A second point ends the number, and an exponent letter counts only after a digit, so "e5" is
    // 0.
    bool dot = false, anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) { continue; }   // blanks inside are skipped too
        if (c.isDigit()) { digits += c; anyDigit = true; }
        else if (c == QLatin1Char('.') && !dot) { digits += c; dot = true; }
        else if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D')) && anyDigit) {
            QString exp = QStringLiteral("e");
            qsizetype j = i + 1;
            if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) { exp += text[j++]; }
            const qsizetype start = j;
            while (j < n && text[j].isDigit()) { exp += text[j++]; }
            if (j > start) { digits += exp; }
            break;
        } else { break; }
    }
    if (!anyDigit) { return 0.0; }
    return digits.toDouble();
}

std::int64_t RoundHalfEven(double value)
{
    // nearbyint follows the floating-point rounding mode of the thread, which is half to even
    // unless something changes it.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

int CInt(double value)
{
    // Rounding comes before the range check, so the limits hold for the rounded number: 32767.4
    // passes as 32767, 32767.5 becomes 32768 and throws, and -32768.5 passes as -32768.
    const std::int64_t r = RoundHalfEven(value);
    if (r < -32768 || r > 32767) { throw std::overflow_error("Desbordamiento"); }
    return static_cast<int>(r);
}

std::int32_t CLng(double value)
{
    const std::int64_t r = RoundHalfEven(value);
    if (r < INT32_MIN || r > INT32_MAX) { throw std::overflow_error("Desbordamiento"); }
    return static_cast<std::int32_t>(r);
}

// The number as QString::number(v, 'g', 15) writes it, with the regional decimal
// separator. The shortest text that reads back as v is that text whenever it has
// at most 15 significant digits in plain notation, the common case of an amount:
// written here without the locale machinery (pages write one per row).
void CStrInto(QString& into, double v)
{
    const QChar separador = base::Regional::current().decimalSeparator;
    const double a = std::fabs(v);
    // Zero, infinities, NaN and numbers outside this range go to QString::number below, which also
    // decides when to use an exponent.
    if (a >= 1e-3 && a < 1e14) {
        char b[48];
        const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
        // Counted from the first digit that is not zero, with later zeros included: 0.05 has one
        // and 1200 has four.
        int significativas = 0;
        bool desde = false;
        for (const char* p = b; p < r.ptr; ++p) {
            if (*p >= '1' && *p <= '9') { desde = true; }
            if (desde && *p >= '0' && *p <= '9') { ++significativas; }
        }
        // More than 15 digits means the shortest text shows the binary remainder: 0.1 + 0.2 reads
        // 0.30000000000000004, with 17, and goes below to come out as 0.3.
        if (r.ec == std::errc() && significativas <= 15) {
            into.resize(r.ptr - b);
            QChar* d = into.data();
            for (const char* p = b; p < r.ptr; ++p) { *d++ = *p == '.' ? separador : QLatin1Char(*p); }
            return;
        }
    }
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), separador);
    CopyInto(into, s);
}

void CopyInto(QString& into, QStringView text)
{
    if (text.data() == into.constData()) { return; }
    // resize() leaves added characters unset; the copy fills each of them.
    into.resize(text.size());
    std::copy(text.begin(), text.end(), into.data());
}

void CStrInto(QString& into, qint64 v)
{
    // A 64-bit integer needs at most 19 digits and a sign.
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    into.resize(r.ptr - b);
    QChar* d = into.data();
    for (const char* p = b; p < r.ptr; ++p) { *d++ = QLatin1Char(*p); }
}

QString CStr(const QVariant& value)
{
    // Tested first so that a null value of a numeric type gives an empty text and not "0".
    if (!value.isValid() || value.isNull()) { return {}; }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s;
        CStrInto(s, value.toDouble());
        return s;
    }
    case QMetaType::QDate:
        return base::Regional::shortDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight counts as a date without a time, so 15/03/2024 00:00:00 prints as "15/03/2024".
        if (dt.time() == QTime(0, 0)) { return base::Regional::shortDate(dt.date()); }
        return base::Regional::shortDateTime(dt);
    }
    default:
        return value.toString();
    }
}

namespace {

// A literal run of a number mask and where it stands: in the integer part, before the
// last `places` digit places; in the fraction, after the first `places`.
struct MaskLiteral {
    // Counted from the decimal point outwards on both sides, so that the place does not depend on
    // how many digits a value has.
    int places = 0;
    QString text;
};

// A section of a number mask, read once: what its characters ask for.
struct MaskSection {
    QString prefix;                 // literal characters before the first digit place
    QList<MaskLiteral> between;     // literal runs after it in the integer part, left to right
    QList<MaskLiteral> fracLiterals;   // literal runs of the fraction part, left to right
    bool hasDot = false;
    int intPlaces = 0;     // '0' and '#' before the point
    int fracDigits = 0;    // '0' and '#' after the point
    int fracZeros = 0;     // '0' after the point
    int intZeros = 0;      // '0' before the point
    bool grouping = false;
};

// Splits the mask at its first point and sorts each character into a digit place, a grouping mark
// or a literal. "00-0000" has 6 integer places, and its dash is kept with places = 4, the number
// of places still to its right.
MaskSection readSection(QStringView mask)
{
    MaskSection m;
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    m.hasDot = dot >= 0;
    const QStringView intMask = dot < 0 ? mask : mask.left(dot);
    const QStringView fracMask = dot < 0 ? QStringView() : mask.mid(dot + 1);
    for (const QChar c : intMask) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) { ++m.intPlaces; }
    }
    // Needs the full count, which is why the integer part is read twice.
    int placesLeft = m.intPlaces;   // to the right of the character read
    for (const QChar c : intMask) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (c == QLatin1Char('0')) { ++m.intZeros; }
            --placesLeft;
        } else if (c == QLatin1Char(',')) {
            // One comma anywhere in the integer part groups the whole number and is not printed
            // itself. In the fraction part a comma is a literal.
            m.grouping = true;
        } else if (placesLeft == m.intPlaces) {
            // No digit place has been read yet. An integer part without places goes here whole.
            m.prefix += c;
        } else if (!m.between.isEmpty() && m.between.last().places == placesLeft) {
            // Neighbouring literals with the same digits to their right join into one run, so "0
            // kg" keeps " kg" as one entry with places = 0.
            m.between.last().text += c;
        } else {
            m.between.append({placesLeft, QString(c)});
        }
    }
    for (const QChar c : fracMask) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++m.fracDigits;
            if (c == QLatin1Char('0')) { ++m.fracZeros; }
        } else if (!m.fracLiterals.isEmpty() && m.fracLiterals.last().places == m.fracDigits) {
            // In "0.00%" the percent sign is a literal after 2 places; the value is not multiplied
            // by 100.
            m.fracLiterals.last().text += c;
        } else {
            m.fracLiterals.append({m.fracDigits, QString(c)});
        }
    }
    return m;
}

// The sections of a mask ("positive;negative"), read once per mask: reports and pages
// format thousands of values with the same few masks.
struct Mask {
    QString text;
    QList<MaskSection> sections;
};

// Keeps up to eight masks per thread, the last used first. The reference holds only until the next
// call on the same thread, which may move or drop entries. Separators are not stored in a parsed
// mask, so entries stay right after Regional::set().
const Mask& maskOf(const QString& text)
{
    thread_local QList<Mask> recent;
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent[i].text == text) {
            if (i > 0) { recent.move(i, 0); }
            return recent.first();
        }
    }
    Mask m{text, {}};
    // split() gives at least one part and keeps empty ones, so sections[0] exists for any mask.
    for (const QStringView part : QStringView(text).split(QLatin1Char(';'))) { m.sections.append(readSection(part)); }
    // The last entry is the one unused for longest.
    if (recent.size() >= 8) { recent.removeLast(); }
    recent.prepend(std::move(m));
    return recent.first();
}

// |value| rounded once, half away from zero, to that many decimals as its shortest
// decimal text reads: 1.275 is stored as 1.27499999..., but it is the amount 1.275 and
// prints as 1,28. The digits are worked on as text, never as a double again.
class RoundedDigits {
public:
    // Leaves two digit ranges inside m_buffer, integer and fraction, with the sign dropped; the
    // caller deals with the sign.
    RoundedDigits(double value, int decimals)
    {
        // The shortest text that reads back as the value, in plain notation: at most 309
        // integer digits, or "0." and up to 324 decimals.
        char* const start = m_buffer + 1;   // m_buffer[0] takes a carry into a new digit
        const auto r = std::to_chars(start, m_buffer + sizeof m_buffer, std::fabs(value), std::chars_format::fixed);
        // If the conversion fails both ranges start empty, and the last step of the constructor
        // turns that into "0".
        char* const end = r.ec == std::errc() ? r.ptr : start;
        m_intFirst = start;
        m_intLast = std::find(start, end, '.');
        m_fracFirst = m_intLast == end ? end : m_intLast + 1;
        m_fracLast = end;
        // With 1.275 and two decimals the fraction "275" is cut to "27"; the first digit dropped
        // is 5, so carry() makes it "28".
        if (m_fracLast - m_fracFirst > decimals) {
            m_fracLast = m_fracFirst + decimals;
            if (*m_fracLast >= '5') { carry(); }   // the text is exact: a 5 there is a half or more
        }
        // Zeros the mask asks for are put back by formatSection. zero() relies on this trimming to
        // see 0.00 as zero.
        while (m_fracLast != m_fracFirst && m_fracLast[-1] == '0') { --m_fracLast; }
        while (m_intLast - m_intFirst > 1 && *m_intFirst == '0') { ++m_intFirst; }
        if (m_intLast == m_intFirst) { *--m_intFirst = '0'; }
    }
    // The pointers aim into the object's own buffer, so a copy would point into the source object.
    RoundedDigits(const RoundedDigits&) = delete;
    RoundedDigits& operator=(const RoundedDigits&) = delete;

    std::string_view integer() const { return {m_intFirst, std::size_t(m_intLast - m_intFirst)}; }   // "0" for none
    std::string_view fraction() const { return {m_fracFirst, std::size_t(m_fracLast - m_fracFirst)}; }   // no trailing zeros
    bool zero() const { return m_fracLast == m_fracFirst && m_intLast - m_intFirst == 1 && *m_intFirst == '0'; }

private:
    // Adds one to the last digit kept, going left while it meets nines. With 9.995 and two
    // decimals "99" becomes "00", the 9 before the point becomes 0 and a new 1 goes in front: 10.
    // It runs at most once per object, so one spare character is enough.
    void carry()
    {
        for (char* p = m_fracLast; p != m_fracFirst;) {
            if (*--p != '9') {
                ++*p;
                return;
            }
            *p = '0';
        }
        for (char* p = m_intLast; p != m_intFirst;) {
            if (*--p != '9') {
                ++*p;
                return;
            }
            *p = '0';
        }
        *--m_intFirst = '1';
    }

    char m_buffer[340];
    // Each pair marks a range whose Last is one past its final digit.
    char* m_intFirst;
    char* m_intLast;
    char* m_fracFirst;
    char* m_fracLast;
};

QString formatSection(const RoundedDigits& digits, const MaskSection& m)
{
    const RegionalSettings& reg = base::Regional::current();
    std::string_view intDigits = digits.integer();
    // A lone zero prints only when the mask has a '0' before the point: 0.5 gives ",50" with
    // "#.00" and "0,50" with "0.00".
    if (intDigits == "0" && m.intZeros == 0) { intDigits = {}; }
    // "0000" with 42 needs 2 zeros in front and gives "0042". A number with more digits than the
    // mask has places is still printed whole.
    const qsizetype padding = std::max<qsizetype>(0, m.intZeros - qsizetype(intDigits.size()));
    const qsizetype shown = padding + qsizetype(intDigits.size());
    const std::string_view fraction = digits.fraction();
    // '0' places are always filled, '#' places only by digits that exist: with "0.0#", 1.5 gives
    // "1,5" and 1.25 gives "1,25".
    const qsizetype fracShown = std::max<qsizetype>(m.fracZeros, qsizetype(fraction.size()));

    QString out;
    out.reserve(m.prefix.size() + shown + shown / 3 + 8 + fracShown);
    out += m.prefix;
    // A literal between digit places stands before the digits it has on its right; with
    // fewer digits than places it comes first.
    qsizetype literal = 0;
    for (qsizetype i = 0; i < shown; ++i) {
        const qsizetype right = shown - i;   // digits from this one to the end
        // Counted from the right, so 1234567 gets a separator with 6 and with 3 digits left:
        // "1.234.567". Padding zeros count as digits here.
        if (m.grouping && i > 0 && right % 3 == 0) { out += reg.thousandsSeparator; }
        // With "00-0000", 123456 reaches the dash when 4 digits are left and gives "12-3456". With
        // "##-####", 42 has only 2 digits, so the dash comes first: "-42".
        for (; literal < m.between.size() && m.between[literal].places >= right; ++literal) { out += m.between[literal].text; }
        out += i < padding ? QLatin1Char('0') : QLatin1Char(intDigits[i - padding]);
    }
    // What is left stands after the last integer digit, or had no digit to stand before.
    for (; literal < m.between.size(); ++literal) { out += m.between[literal].text; }
    // The separator follows the mask and not the value: 5 with "#.##" gives "5,".
    if (m.hasDot) { out += reg.decimalSeparator; }
    literal = 0;
    for (qsizetype i = 0; i < fracShown; ++i) {
        for (; literal < m.fracLiterals.size() && m.fracLiterals[literal].places <= i; ++literal) { out += m.fracLiterals[literal].text; }
        out += i < qsizetype(fraction.size()) ? QLatin1Char(fraction[i]) : QLatin1Char('0');
    }
    // Literals placed beyond the last decimal shown still print, as the "%" of "0.00%" does after
    // "12,50".
    for (; literal < m.fracLiterals.size(); ++literal) { out += m.fracLiterals[literal].text; }
    return out;
}

} // namespace

QString Format(double value, const QString& mask)
{
    // Infinities and NaN have no digits to lay out on a mask, so they take their plain text.
    if (mask.isEmpty() || !std::isfinite(value)) { return CStr(value); }
    const Mask& m = maskOf(mask);
    const bool negative = value < 0;
    // A second section replaces the minus sign: -5 with "0.00;(0.00)" gives "(5,00)". Sections
    // after the second are not used.
    const MaskSection& section = negative && m.sections.size() > 1 ? m.sections[1] : m.sections[0];
    // Rounded before the sign is settled, because only the rounded digits tell whether anything is
    // left: -0.001 with "0.00" prints "0,00".
    const RoundedDigits digits(value, section.fracDigits);
    // A value that rounds to zero is zero: no sign, no negative section.
    if (negative && digits.zero()) { return formatSection(RoundedDigits(0.0, 0), m.sections[0]); }
    QString s = formatSection(digits, section);
    // The minus goes before the literal prefix too: -5 with "$0.00" gives "-$5,00".
    if (negative && m.sections.size() == 1) { s.prepend(QLatin1Char('-')); }
    return s;
}

QString FormatDate(const QDateTime& value, const QString& mask)
{
    if (!value.isValid()) { return {}; }
    const RegionalSettings& reg = base::Regional::current();
    // Sunday comes first because dayOfWeek() runs from Monday 1 to Sunday 7, and 7 % 7 is 0. The
    // names are fixed here, so the system language does not change them.
    static const QStringList dayNames = {QStringLiteral("domingo"), QStringLiteral("lunes"), QStringLiteral("martes"),
                                         QStringLiteral("miércoles"), QStringLiteral("jueves"), QStringLiteral("viernes"),
                                         QStringLiteral("sábado")};
    static const QStringList monthNames = {QStringLiteral("enero"), QStringLiteral("febrero"), QStringLiteral("marzo"),
                                           QStringLiteral("abril"), QStringLiteral("mayo"), QStringLiteral("junio"),
                                           QStringLiteral("julio"), QStringLiteral("agosto"), QStringLiteral("septiembre"),
                                           QStringLiteral("octubre"), QStringLiteral("noviembre"), QStringLiteral("diciembre")};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // Tells minutes from months: in "dd/mm/yyyy hh:mm" the first mm is the month and the second
    // the minutes. Separators, literals, n and s leave it set; d, m and y clear it.
    bool afterHour = false;
    const qsizetype n = mask.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = mask[i].toLower();
        qsizetype run = 1;
        // A run of the same letter, in either case, is one code, and its length picks the form.
        // There is no way to quote text, so a d, m, y, h, n or s inside a literal word is read as
        // a code.
        while (i + run < n && mask[i + run].toLower() == c) { ++run; }
        auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
        if (c == QLatin1Char('d')) {
            if (run == 1) { out += QString::number(d.day()); }
            else if (run == 2) { out += two(d.day()); }
            else if (run == 3) { out += dayNames[d.dayOfWeek() % 7].left(3); }
            else { out += dayNames[d.dayOfWeek() % 7]; }
            afterHour = false;
        } else if (c == QLatin1Char('m')) {
            // Three or more m's are a month name even right after an hour.
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (run == 1) { out += QString::number(d.month()); }
            else if (run == 2) { out += two(d.month()); }
            else if (run == 3) { out += monthNames[d.month() - 1].left(3); }
            else { out += monthNames[d.month() - 1]; }
            afterHour = false;
        } else if (c == QLatin1Char('y')) {
            // One or two y's give the last two digits, 2024 as "24"; three or more give the year
            // with at least four.
            out += run <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            afterHour = false;
        } else if (c == QLatin1Char('h')) {
            out += run == 1 ? QString::number(t.hour()) : two(t.hour());
            afterHour = true;
        } else if (c == QLatin1Char('n')) {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (c == QLatin1Char('s')) {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
        } else if (c == QLatin1Char('/')) {
            out += QString(run, reg.dateSeparator);
        } else if (c == QLatin1Char(':')) {
            out += QString(run, reg.timeSeparator);
        } else {
            // Taken from the mask itself, since c is in lower case and would lose capitals.
            out += mask.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString FormatDate(const QDate& value, const QString& mask)
{
    // The time is set to midnight, so hour, minute and second codes print zeros.
    return value.isValid() ? FormatDate(QDateTime(value, QTime(0, 0)), mask) : QString();
}

QString Trim(const QString& s) { return RTrim(LTrim(s)); }

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) { ++i; }
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) { --n; }
    return s.left(n);
}

// QString::left and right return the whole text for a negative count, so it is caught first and
// gives an empty one.
QString Left(const QString& s, qsizetype n) { return n <= 0 ? QString() : s.left(n); }
QString Right(const QString& s, qsizetype n) { return n <= 0 ? QString() : s.right(n); }

QString Mid(const QString& s, qsizetype start1, qsizetype length)
{
    // A start before the text counts as 1 and does not shorten the length: Mid("factura", 0, 2)
    // gives "fa".
    if (start1 < 1) { start1 = 1; }
    return length < 0 ? s.mid(start1 - 1) : s.mid(start1 - 1, length);
}

qsizetype InStr(const QString& haystack, const QString& needle, qsizetype start1, Qt::CaseSensitivity cs)
{
    if (start1 < 1) { start1 = 1; }
    // One past the end is still a valid start, where an empty needle is found; beyond it the
    // answer is 0 even for an empty needle.
    if (start1 > haystack.size() + 1) { return 0; }
    if (needle.isEmpty()) { return start1; }
    // Shifts between the 1-based positions used here and QString's 0-based ones, so that -1 for
    // absent becomes 0: "b" in "abcabc" from 3 is found at index 4 and returns 5.
    const qsizetype pos = haystack.indexOf(needle, start1 - 1, cs);
    return pos < 0 ? 0 : pos + 1;
}

QString Space(qsizetype n) { return QString(std::max<qsizetype>(n, 0), QLatin1Char(' ')); }
QString String(qsizetype n, QChar c) { return QString(std::max<qsizetype>(n, 0), c); }

bool EqualsIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size()) { return false; }
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        // Equal characters pass before the ASCII test, so an "ñ" in the same place of both texts
        // does not call for the full comparison.
        if (x == y) { continue; }
        // Beyond ASCII the folding of Unicode decides (the Kelvin sign is a "k").
        if (x >= 0x80 || y >= 0x80) { return a.compare(b, Qt::CaseInsensitive) == 0; }
        // Only letters are folded; adding 32 to other characters would make "@" equal to "`".
        if (x >= u'A' && x <= u'Z') { x += u'a' - u'A'; }
        if (y >= u'A' && y <= u'Z') { y += u'a' - u'A'; }
        if (x != y) { return false; }
    }
    return true;
}

bool IsNumeric(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) { return false; }
    switch (value.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::Bool:
        return true;
    default:
        break;
    }
    QString t = value.toString().trimmed();
    if (t.isEmpty()) { return false; }
    const RegionalSettings& reg = base::Regional::current();
    // Grouping marks must go before the decimal separator becomes a point, or with the default
    // settings that point would be removed as well: "1.234,5" turns into "1234,5" and then
    // "1234.5". Val reads the same text as 1.234, so a text accepted here can have another value
    // there.
    t.remove(reg.thousandsSeparator);
    t.replace(reg.decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

ErrObject errFromException(const std::exception& e)
{
    // A RuntimeError hands over the error it carries. Other exceptions, such as the
    // std::overflow_error of CInt and CLng, get the InvalidProcedureCall number with their what()
    // as the text.
    if (const auto* r = dynamic_cast<const RuntimeError*>(&e)) { return r->err(); }
    return ErrObject{base::ErrNumber::InvalidProcedureCall, QString::fromLocal8Bit(e.what()), {}};
}

} // namespace base
