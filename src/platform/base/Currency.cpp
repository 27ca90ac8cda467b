/*
 * Turns doubles, text and variants into amounts counted in ten-thousandths, and rounds,
 * multiplies, divides and prints them. Text reaches parse by two routes: parseAnyNotation works
 * out which sign is the decimal one, while parseWrittenAmount first demands a strict layout.
 * fromVariant takes the first route for text. Products, quotients and rounded go through
 * divideHalfEven in 128 bits; fromDouble and parse apply the same half-to-even rule to decimal
 * digits. Unreadable text is nullopt from the parsers but zero from fromVariant.
 */
#include "platform/base/Currency.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace base {

namespace {

// Quotient of n / d rounded half to even; d > 0.
std::int64_t divideHalfEven(__int128 n, __int128 d)
{
    // Division truncates towards zero and the remainder takes the sign of n, so its size is
    // compared: -25 / 10 is a tie that stays at -2, -35 / 10 one that goes to -4.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) { r = -r; }
    const __int128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0))) {
        // The direction comes from n because q may be 0: -6 / 10 truncates to 0 and must become
        // -1.
        q += (n < 0) ? -1 : 1;
    }
    return static_cast<std::int64_t>(q);
}

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0) { p *= 10; }
    return p;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    // Infinities, NaN and values out of range all give zero, so the caller cannot tell them from a
    // real zero.
    if (!std::isfinite(value)) { return {}; }
    // Round on the decimal text with eight decimals, so 2.00015 (stored as
    // 2.000149999...) rounds as written; the text parse() would read, without a QString.
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 8);
    if (r.ec != std::errc()) { return {}; }
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) { ++p; }
    __int128 whole = 0;
    for (; p < r.ptr && *p != '.'; ++p) {
        whole = whole * 10 + (*p - '0');
        // Tested at each digit, so a double of 300 digits stops long before the 128-bit total
        // could overflow; the exact limit is tested after scaling.
        if (whole > (__int128(1) << 62)) { return {}; }
    }
    // Eight decimals: four kept, the fifth rounds, the last three break a tie.
    const char* d = p + 1;
    const std::int64_t frac = (d[0] - '0') * 1000 + (d[1] - '0') * 100 + (d[2] - '0') * 10 + (d[3] - '0');
    const int roundDigit = d[4] - '0';
    const bool stickyBeyond = d[5] != '0' || d[6] != '0' || d[7] != '0';
    __int128 raw = whole * Scale + frac;
    // For 2.00015 raw is 20001 and the rest is exactly half: odd, so it goes up to 20002. 2.00025
    // has raw 20002, even, and stays.
    if (roundDigit > 5 || (roundDigit == 5 && (stickyBeyond || raw % 2 != 0))) { ++raw; }
    if (raw > std::numeric_limits<std::int64_t>::max()) { return {}; }
    const auto v = static_cast<std::int64_t>(raw);
    return fromRaw(negative ? -v : v);
}

std::optional<Currency> Currency::parse(const QString& text, QChar decimalSeparator, QChar thousandsSeparator)
{
    QString t = text.trimmed();
    if (t.isEmpty()) { return std::nullopt; }
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) { negative = true; t.remove(0, 1); }
    else if (t.startsWith(QLatin1Char('+'))) { t.remove(0, 1); }
    else if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) { negative = true; t = t.mid(1, t.size() - 2); }
    t = t.trimmed();
    // A trailing minus flips the sign found so far: "12-" is -12.
    if (t.endsWith(QLatin1Char('-'))) { negative = !negative; t.chop(1); }

    __int128 whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool seenDecimal = false;
    bool anyDigit = false;
    int roundDigit = -1;   // fifth decimal, for rounding
    bool stickyBeyond = false;
    for (const QChar ch : t) {
        if (ch.isDigit()) {
            anyDigit = true;
            const int d = ch.digitValue();
            if (!seenDecimal) {
                whole = whole * 10 + d;
                if (whole > (__int128(1) << 62)) { return std::nullopt; }
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                // Any later digit other than zero breaks the tie: 1.00005 stays at raw 10000,
                // 1.000051 becomes 10001.
                stickyBeyond = true;
            }
        } else if (ch == decimalSeparator && !seenDecimal) {
            seenDecimal = true;
        } else if (!thousandsSeparator.isNull() && ch == thousandsSeparator && !seenDecimal) {
            // Grouping signs are skipped wherever they stand before the decimal sign; the width of
            // the groups is checked only by the patterns of parseWrittenAmount.
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) { return std::nullopt; }
    // Pads the decimals read to four: "1.5" has frac 5 and one digit, so 5 * 1000 joins 10000 to
    // make 15000.
    __int128 raw = whole * Scale + frac * pow10(4 - fracDigits);
    if (roundDigit > 5 || (roundDigit == 5 && (stickyBeyond || raw % 2 != 0))) { ++raw; }
    // Beyond the range of the books the text is no amount (it would wrap around).
    if (raw > std::numeric_limits<std::int64_t>::max()) { return std::nullopt; }
    const auto value = static_cast<std::int64_t>(raw);
    return fromRaw(negative ? -value : value);
}

Currency Currency::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) { return {}; }
    // Taken out before the switch, so an amount keeps its exact raw value and makes no trip
    // through text.
    if (value.metaType() == QMetaType::fromType<Currency>()) { return value.value<Currency>(); }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return fromUnits(value.toLongLong());
    case QMetaType::Bool:
        // True counts as -1, not 1.
        return fromUnits(value.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) { return {}; }
    return parseAnyNotation(text).value_or(Currency());
}

std::optional<Currency> Currency::parseAnyNotation(const QString& text, int* decimals)
{
    const QString t = text.trimmed();
    const QChar dot(QLatin1Char('.'));
    const QChar comma(QLatin1Char(','));
    const qsizetype lastDot = t.lastIndexOf(dot);
    const qsizetype lastComma = t.lastIndexOf(comma);
    QChar decimal = dot;
    QChar grouping;
    qsizetype at = -1;
    if (lastDot >= 0 && lastComma >= 0) {
        decimal = lastDot > lastComma ? dot : comma;
        grouping = lastDot > lastComma ? comma : dot;
        at = std::max(lastDot, lastComma);
    } else if (lastDot >= 0 || lastComma >= 0) {
        const QChar sign = lastDot >= 0 ? dot : comma;
        if (t.count(sign) == 1) {
            decimal = sign;
            at = std::max(lastDot, lastComma);
        } else {
            // A sign that repeats can only group, so the other one becomes the decimal sign; at
            // stays -1 and "1.234.567" reports no decimals.
            decimal = sign == dot ? comma : dot;
            grouping = sign;
        }
    }
    const std::optional<Currency> value = parse(t, decimal, grouping);
    if (value && decimals) {
        *decimals = 0;
        // Counts the digits as written, even past the four that are kept, and stops at a closing
        // parenthesis or trailing minus.
        for (qsizetype i = at + 1; at >= 0 && i < t.size() && t[i].isDigit(); ++i) { ++*decimals; }
    }
    return value;
}

std::optional<Currency> Currency::parseWrittenAmount(const QString& text, int* decimals)
{
    // A whole number; or the later sign is the decimal one and the other groups (capture 1:
    // the decimals).
    static const QRegularExpression whole(QStringLiteral(R"(^-?(?:0|[1-9][0-9]*)$)"));
    static const QRegularExpression commaDecimal(
        QStringLiteral(R"(^-?(?:0|[1-9][0-9]*|[1-9][0-9]{0,2}(?:\.[0-9]{3})+),([0-9]{1,4})$)"));
    static const QRegularExpression dotDecimal(
        QStringLiteral(R"(^-?(?:0|[1-9][0-9]*|[1-9][0-9]{0,2}(?:,[0-9]{3})+)\.([0-9]{1,4})$)"));
    const QString t = text.trimmed();
    // With neither sign both positions are -1, so the dot pattern is tried, fails, and the
    // whole-number pattern decides.
    const bool decimalComma = t.lastIndexOf(QLatin1Char(',')) > t.lastIndexOf(QLatin1Char('.'));
    const QRegularExpressionMatch m = (decimalComma ? commaDecimal : dotDecimal).match(t);
    if (!m.hasMatch() && !whole.match(t).hasMatch()) { return std::nullopt; }
    const std::optional<Currency> value =
        decimalComma ? parse(t, QLatin1Char(','), QLatin1Char('.')) : parse(t, QLatin1Char('.'), QLatin1Char(','));
    // Without a decimal match the capture is empty and its length 0, which is right for a whole
    // number.
    if (value && decimals) { *decimals = int(m.capturedLength(1)); }
    return value;
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4) { return *this; }
    if (decimals < 0) { decimals = 0; }
    // For two decimals the step is 100: raw 123450 divides to 1234.5, goes to the even 1234 and
    // returns as 123400.
    const std::int64_t step = pow10(4 - decimals);
    return fromRaw(divideHalfEven(m_raw, step) * step);
}

QString Currency::toFixed(int decimals) const
{
    const Currency r = rounded(decimals);
    std::int64_t v = r.m_raw;
    const bool negative = v < 0;
    if (negative) { v = -v; }
    QString s = QString::number(v / Scale);
    if (decimals > 0) {
        const std::int64_t frac = (v % Scale) / pow10(4 - std::min(decimals, 4));
        // The zeros on the left keep the place value: 12.05 has frac 5 at two decimals and must
        // print "05".
        s += QLatin1Char('.') + QString::number(frac).rightJustified(std::min(decimals, 4), QLatin1Char('0'));
        for (int i = 4; i < decimals; ++i) { s += QLatin1Char('0'); }
    }
    // The sign is that of the rounded amount, so -0.001 at two decimals prints "0.00" without a
    // minus.
    return negative && r.m_raw != 0 ? QLatin1Char('-') + s : s;
}

QString Currency::toSqlText() const
{
    QString s = toFixed(4);
    // Stops once the point is gone, since further zeros belong to the whole part: "100.0000"
    // becomes "100".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) {
        const bool dot = s.endsWith(QLatin1Char('.'));
        s.chop(1);
        if (dot) { break; }
    }
    return s;
}

Currency Currency::operator*(Currency o) const
{
    // The product carries the scale twice, so one is divided out: 15000 * 25000 / 10000 is 37500,
    // or 3.75.
    return fromRaw(divideHalfEven(__int128(m_raw) * o.m_raw, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0) { throw std::domain_error("division by zero"); }
    // Scaled before dividing to keep four decimals: 1 / 3 is 100000000 / 30000, rounded to 3333.
    __int128 n = __int128(m_raw) * Scale;
    __int128 d = o.m_raw;
    // divideHalfEven needs a positive divisor, so the sign moves to the numerator.
    if (d < 0) { n = -n; d = -d; }
    return fromRaw(divideHalfEven(n, d));
}

} // namespace base
