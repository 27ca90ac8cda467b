/*
 * Turns dates and numbers into text and typed text back into dates, following one set of regional
 * settings held for the whole process. The settings come from the system locale the first time
 * they are needed; set() replaces them in place, so the next conversion follows the new ones.
 * Dates of the era are written digit by digit into the caller's string, earlier ones are joined
 * from QString pieces. parseDate and isDate rest on parseDateTime, so the three accept the same
 * texts.
 */
#include "platform/base/Regional.h"

#include <QLocale>
#include <QRegularExpression>

namespace base::Regional {

namespace {

RegionalSettings& storage()
{
    // Built on the first call, whichever function makes it. A reference got from current() points
    // at this same object, so it shows what a later set() assigns.
    static RegionalSettings settings = fromSystem();
    return settings;
}

} // namespace

const RegionalSettings& current() { return storage(); }

void set(const RegionalSettings& settings) { storage() = settings; }

RegionalSettings fromSystem()
{
    RegionalSettings s;
    const QLocale loc = QLocale::system();
    if (loc.language() == QLocale::C) {
        return s;   // no locale configured: keep the program's Spanish defaults
    }
    // A separator is a single QChar, so only the first character of the locale's text is kept. The
    // time separator and the currency digits are not read here and keep their defaults.
    s.decimalSeparator = loc.decimalPoint().isEmpty() ? QLatin1Char(',') : loc.decimalPoint().at(0);
    s.thousandsSeparator = loc.groupSeparator().isEmpty() ? QLatin1Char('.') : loc.groupSeparator().at(0);
    // Lower case lets the month, an upper-case M in Qt formats, be found with 'm'.
    const QString fmt = loc.dateFormat(QLocale::ShortFormat).toLower();
    const qsizetype d = fmt.indexOf(QLatin1Char('d'));
    const qsizetype m = fmt.indexOf(QLatin1Char('m'));
    const qsizetype y = fmt.indexOf(QLatin1Char('y'));
    // The order follows from where each letter first appears: "M/d/yy" has m at 0 and d at 2, so
    // "mdy"; "yyyy-MM-dd" has y at 0, m at 5 and d at 8, so "ymd". When a letter is absent the
    // default order stays.
    if (d >= 0 && m >= 0 && y >= 0) {
        if (y < m && m < d) { s.dateOrder = QStringLiteral("ymd"); }
        else if (m < d) { s.dateOrder = QStringLiteral("mdy"); }
        else { s.dateOrder = QStringLiteral("dmy"); }
    }
    for (const QChar c : fmt) {
        if (!c.isLetter()) { s.dateSeparator = c; break; }
    }
    return s;
}

namespace {

// n (not negative) as at least `width` digits, zeros in front; returns past the last one.
QChar* digits(QChar* p, int n, int width)
{
    // Digits come out last first and are copied back reversed: 5 with width 2 leaves "5" here,
    // gets one zero in front and ends as "05". The do loop makes 0 give one digit.
    char b[12];
    int k = 0;
    do {
        b[k++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    for (int i = k; i < width; ++i) { *p++ = QLatin1Char('0'); }
    while (k > 0) { *p++ = QLatin1Char(b[--k]); }
    return p;
}

// The short date at p (room for 15 characters); returns past its end.
QChar* writeShortDate(QChar* p, int year, int month, int day)
{
    // An order other than "mdy" or "ymd" is written as day, month, year.
    const RegionalSettings& s = current();
    const QChar sep = s.dateSeparator;
    if (s.dateOrder == QLatin1String("mdy")) {
        p = digits(p, month, 2); *p++ = sep; p = digits(p, day, 2); *p++ = sep; return digits(p, year, 4);
    }
    if (s.dateOrder == QLatin1String("ymd")) {
        p = digits(p, year, 4); *p++ = sep; p = digits(p, month, 2); *p++ = sep; return digits(p, day, 2);
    }
    p = digits(p, day, 2); *p++ = sep; p = digits(p, month, 2); *p++ = sep; return digits(p, year, 4);
}

} // namespace

void shortDateInto(QString& into, int year, int month, int day)
{
    // Sized before writing because the digits go through a raw pointer, then cut to what was
    // written: "15/03/2024" leaves 10 of the 16.
    into.resize(16);
    const QChar* end = writeShortDate(into.data(), year, month, day);
    into.resize(end - into.constData());
}

void shortDateTimeInto(QString& into, int year, int month, int day, int hour, int minute, int second)
{
    into.resize(32);
    QChar* p = writeShortDate(into.data(), year, month, day);
    const QChar t = current().timeSeparator;
    *p++ = QLatin1Char(' ');
    p = digits(p, hour, 2); *p++ = t; p = digits(p, minute, 2); *p++ = t; p = digits(p, second, 2);
    into.resize(p - into.constData());
}

QString shortDate(const QDate& date)
{
    if (!date.isValid()) { return {}; }
    if (date.year() < 0) {
        // Years before the era keep their sign where the digits go.
        const RegionalSettings& r = current();
        const QString dd = QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
        const QString mm = QString::number(date.month()).rightJustified(2, QLatin1Char('0'));
        const QString yy = QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        const QChar sep = r.dateSeparator;
        if (r.dateOrder == QLatin1String("mdy")) { return mm + sep + dd + sep + yy; }
        if (r.dateOrder == QLatin1String("ymd")) { return yy + sep + mm + sep + dd; }
        return dd + sep + mm + sep + yy;
    }
    QString s;
    shortDateInto(s, date.year(), date.month(), date.day());
    return s;
}

QString shortDateTime(const QDateTime& dt)
{
    if (!dt.isValid()) { return {}; }
    const QDate d = dt.date();
    const QTime t = dt.time();
    // digits() takes no negative number, so these years go through shortDate() and its own branch.
    if (d.year() < 0) {
        const QChar sep = current().timeSeparator;
        return shortDate(d) + QLatin1Char(' ') + QString::asprintf("%02d", t.hour()) + sep + QString::asprintf("%02d", t.minute()) + sep
            + QString::asprintf("%02d", t.second());
    }
    QString s;
    shortDateTimeInto(s, d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    return s;
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    // The three separators are accepted whatever the region's own is, and may be mixed. The time
    // is optional, and so are its seconds.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4})(?:[ T]+(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) { return std::nullopt; }
    int a = m.captured(1).toInt();
    int b = m.captured(2).toInt();
    int c = m.captured(3).toInt();
    int day = 0, month = 0, year = 0;
    int yearDigits = 0;
    // Four digits in front can only be a year: "2024-03-15" gives year 2024, month 3, day 15 even
    // when the region says "dmy".
    if (m.captured(1).size() == 4) {   // ISO order whatever the region says
        year = a; month = b; day = c; yearDigits = 4;
    } else {
        const QString order = current().dateOrder;
        if (order == QLatin1String("mdy")) { month = a; day = b; year = c; }
        else if (order == QLatin1String("ymd")) { year = a; month = b; day = c; }
        else { day = a; month = b; year = c; }
        // The century is decided by how many digits were typed, not by the value: "24" becomes
        // 2024 and "30" becomes 1930, while "0024" stays year 24.
        yearDigits = (order == QLatin1String("ymd") ? m.captured(1) : m.captured(3)).size();
    }
    if (yearDigits <= 2) { year += (year < 30) ? 2000 : 1900; }
    const QDate date(year, month, day);
    // The pattern only limits the number of digits; QDate rejects month 13 or 31 February.
    if (!date.isValid()) { return std::nullopt; }
    QTime time(0, 0);
    if (m.hasCaptured(4) && !m.captured(4).isEmpty()) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!time.isValid()) { return std::nullopt; }
    }
    return QDateTime(date, time);
}

std::optional<QDate> parseDate(const QString& text)
{
    // A time in the text must be valid too, or there is no date; it is then dropped.
    if (auto dt = parseDateTime(text)) { return dt->date(); }
    return std::nullopt;
}

bool isDate(const QString& text) { return parseDateTime(text).has_value(); }

QString numberText(double value, int decimals)
{
    // QString::number writes a point and no grouping in any locale, so the point is the one
    // character to change: 1234.5 with two decimals gives "1234,50" under the default settings.
    QString s = QString::number(value, 'f', decimals);
    if (current().decimalSeparator != QLatin1Char('.')) { s.replace(QLatin1Char('.'), current().decimalSeparator); }
    return s;
}

} // namespace base::Regional
