/*
 * Parses, prints and calculates with date-times kept as separate fields from year to millisecond,
 * following SQL Server's style numbers and date parts. parse() reads text in a day, month and year
 * order, which orderOfStyle() can supply for a style, and format() writes a value back.
 * Calculations convert to a day number counted from 1970-01-01, or to milliseconds built on it,
 * and convert the result back. parse, format, add and fromSqlServerDays return false on failure
 * and leave their output argument as it was. format, diff and part do not validate, so their input
 * should already satisfy isValid.
 */
#include "platform/sqldialect/SqlDateTime.h"

#include <cmath>
#include <cstdio>

namespace sqldialect::sqldate {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Handles ASCII letters without consulting the locale, which is enough for the part names and AM
// or PM.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) { return false; }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) { return false; }
    }
    return true;
}

// The month must be 1 to 12, since it indexes the table. Century years are leap only when
// divisible by 400: 2000 has a 29 February and 1900 does not.
int daysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

// Reads a run of digits at pos; the count of digits read is left in 'digits'.
bool readNumber(std::string_view s, std::size_t& pos, int& value, int& digits)
{
    value = 0;
    digits = 0;
    // Stopping at nine digits keeps the value at 999999999 or less, within a 32-bit int. Further
    // digits stay unread at pos for the caller to deal with.
    while (pos < s.size() && isDigit(s[pos]) && digits < 9) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

void skipBlanks(std::string_view s, std::size_t& pos)
{
    while (pos < s.size() && s[pos] == ' ') { ++pos; }
}

// Short years split at 50: 49 gives 2049 and 50 gives 1950. Longer values are taken as they are.
int fullYear(int value, int digits)
{
    if (digits <= 2) { return value < 50 ? 2000 + value : 1900 + value; }
    return value;
}

// "hh[:mm[:ss[.fff]]] [AM|PM]" to the end of the text.
bool parseTime(std::string_view s, std::size_t pos, DateTime& dt)
{
    skipBlanks(s, pos);
    // Nothing after the date is valid and leaves the time fields of dt unchanged.
    if (pos >= s.size()) { return true; }
    int value = 0;
    int digits = 0;
    // Only the digit count is checked here; a value such as 75 minutes is caught by isValid in
    // parse().
    if (!readNumber(s, pos, value, digits) || digits > 2) { return false; }
    dt.hour = value;
    // Remembers whether minutes were given, because a bare hour is accepted only with AM or PM: 10
    // PM passes, 10 does not.
    bool sawColon = false;
    if (pos < s.size() && s[pos] == ':') {
        sawColon = true;
        ++pos;
        if (!readNumber(s, pos, value, digits) || digits > 2) { return false; }
        dt.minute = value;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!readNumber(s, pos, value, digits) || digits > 2) { return false; }
            dt.second = value;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ':')) {
                ++pos;
                if (!readNumber(s, pos, value, digits)) { return false; }
                // Scales the fraction to exactly three digits: .5 becomes 500, and .1239 is cut to
                // 123 without rounding.
                while (digits > 3) { value /= 10; --digits; }
                while (digits < 3) { value *= 10; ++digits; }
                dt.millisecond = value;
            }
        }
    }
    skipBlanks(s, pos);
    if (pos < s.size()) {
        const std::string_view rest = s.substr(pos);
        const bool am = equalsNoCase(rest, "AM");
        const bool pm = equalsNoCase(rest, "PM");
        if (!am && !pm) { return false; }
        // A twelve-hour clock has no hour 0 or 13. 12 AM becomes 0, 12 PM stays 12 and 1 PM
        // becomes 13.
        if (dt.hour < 1 || dt.hour > 12) { return false; }
        if (am && dt.hour == 12) { dt.hour = 0; }
        if (pm && dt.hour != 12) { dt.hour += 12; }
    } else if (!sawColon) {
        return false;   // a lone number after a date is not a time
    }
    return true;
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string twoDigits(int v)
{
    // The remainder keeps the last two digits, so a year can be passed whole: 2024 gives 24.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

std::string fourDigits(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", v);
    return buf;
}

// Hours 0 and 12 both print as 12. A one-digit hour is padded with a blank, not a zero, so 09:05
// gives " 9:05AM".
std::string hour12(const DateTime& dt, bool seconds, bool millis)
{
    int h = dt.hour % 12;
    if (h == 0) { h = 12; }
    char buf[32];
    if (millis) {
        std::snprintf(buf, sizeof buf, "%2d:%02d:%02d:%03d%s", h, dt.minute, dt.second, dt.millisecond,
                      dt.hour < 12 ? "AM" : "PM");
    } else if (seconds) {
        std::snprintf(buf, sizeof buf, "%2d:%02d:%02d%s", h, dt.minute, dt.second, dt.hour < 12 ? "AM" : "PM");
    } else {
        std::snprintf(buf, sizeof buf, "%2d:%02d%s", h, dt.minute, dt.hour < 12 ? "AM" : "PM");
    }
    return buf;
}

// msSep stands between seconds and milliseconds and has no effect when millis is false.
std::string time24(const DateTime& dt, bool millis, char msSep)
{
    char buf[32];
    if (millis) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d%c%03d", dt.hour, dt.minute, dt.second, msSep, dt.millisecond);
    } else {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", dt.hour, dt.minute, dt.second);
    }
    return buf;
}

// Milliseconds since 1970-01-01 00:00, negative for earlier dates. The day number is already 64
// bits wide, so the products do not overflow for years 1 to 9999.
std::int64_t totalMillis(const DateTime& dt)
{
    return ((daysFromCivil(dt.year, dt.month, dt.day) * 24 + dt.hour) * 60 + dt.minute) * 60000LL
        + dt.second * 1000LL + dt.millisecond;
}

DateTime fromTotalMillis(std::int64_t ms)
{
    std::int64_t days = ms / 86400000LL;
    std::int64_t rest = ms % 86400000LL;
    // C++ division truncates towards zero, so times before 1970 leave a negative remainder. For -1
    // ms the correction gives day -1 and 86399999 ms, which is 1969-12-31 23:59:59.999.
    if (rest < 0) { rest += 86400000LL; --days; }
    DateTime dt;
    civilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = int(rest / 3600000LL);
    dt.minute = int(rest / 60000LL % 60);
    dt.second = int(rest / 1000 % 60);
    dt.millisecond = int(rest % 1000);
    return dt;
}

// Rounds down instead of towards zero, so floorDiv(-1, 7) is -1 and not 0. The week and era
// calculations rely on this for dates before their origin. b must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) { --q; }
    return q;
}

} // namespace

Order orderOfStyle(int style)
{
    switch (style) {
    case 1: case 101: case 10: case 110: case 7: case 107: case 0: case 100: case 9: case 109:
        return Order::MDY;
    case 2: case 102: case 11: case 111: case 12: case 112: case 20: case 120: case 21: case 121:
    case 23: case 126: case 127:
        return Order::YMD;
    // An unlisted style is not an error here and gives day first; format() is the one that rejects
    // unknown styles.
    default:
        return Order::DMY;
    }
}

bool isValid(const DateTime& dt)
{
    // The month test must come before daysInMonth, which would otherwise read outside its table.
    return dt.year >= 1 && dt.year <= 9999 && dt.month >= 1 && dt.month <= 12 && dt.day >= 1
        && dt.day <= daysInMonth(dt.year, dt.month) && dt.hour >= 0 && dt.hour <= 23 && dt.minute >= 0
        && dt.minute <= 59 && dt.second >= 0 && dt.second <= 59 && dt.millisecond >= 0 && dt.millisecond <= 999;
}

// Accepts a time alone, eight digits as yyyymmdd, or three numbers with a separator, the last two
// optionally followed by a time. The result is built in a local value and copied to out only after
// isValid has passed.
bool parse(std::string_view text, Order order, DateTime& out)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) { ++b; }
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) { --e; }
    const std::string_view s = text.substr(b, e - b);
    if (s.empty()) { return false; }

    DateTime dt;
    std::size_t pos = 0;
    int n1 = 0;
    int d1 = 0;
    if (!readNumber(s, pos, n1, d1)) { return false; }

    if (pos < s.size() && s[pos] == ':') {          // a time alone
        // The number just read was the hour, so parseTime starts over from the beginning. The date
        // fields keep the defaults of DateTime.
        pos = 0;
        if (!parseTime(s, pos, dt) || !isValid(dt)) { return false; }
        out = dt;
        return true;
    }
    if (d1 == 8 && (pos == s.size() || s[pos] == ' ' || s[pos] == 'T')) {     // yyyymmdd
        // The number 20240315 splits into 2024, then 202403 % 100 = 3, then 15, whatever the order
        // argument says.
        dt.year = n1 / 10000;
        dt.month = n1 / 100 % 100;
        dt.day = n1 % 100;
        if (pos < s.size()) { ++pos; }
        if (!parseTime(s, pos, dt) || !isValid(dt)) { return false; }
        out = dt;
        return true;
    }
    if (pos >= s.size()) { return false; }
    const char sep = s[pos];
    if (sep != '/' && sep != '-' && sep != '.') { return false; }
    ++pos;
    int n2 = 0;
    int d2 = 0;
    if (!readNumber(s, pos, n2, d2) || d2 > 2) { return false; }
    // Both separators must be the same, so 2024-03/15 is rejected.
    if (pos >= s.size() || s[pos] != sep) { return false; }
    ++pos;
    int n3 = 0;
    int d3 = 0;
    if (!readNumber(s, pos, n3, d3)) { return false; }

    if (d1 == 4) {                                     // yyyy-mm-dd in any session order
        if (d3 > 2) { return false; }
        dt.year = n1; dt.month = n2; dt.day = n3;
    } else {
        if (d1 > 2) { return false; }
        switch (order) {
        case Order::DMY:
            // In last place a year may have one, two or four digits. With order DMY, 5/3/24 is 5
            // March 2024.
            if (d3 == 3 || d3 > 4) { return false; }
            dt.day = n1; dt.month = n2; dt.year = fullYear(n3, d3);
            break;
        case Order::MDY:
            if (d3 == 3 || d3 > 4) { return false; }
            dt.month = n1; dt.day = n2; dt.year = fullYear(n3, d3);
            break;
        case Order::YMD:
            // A first number of four digits was handled above, so here the year has one or two
            // digits and the last number is the day.
            if (d3 > 2) { return false; }
            dt.year = fullYear(n1, d1); dt.month = n2; dt.day = n3;
            break;
        }
    }
    if (pos < s.size()) {
        // The T separator is accepted only after a four-digit leading year; the other forms need a
        // blank, which parseTime skips.
        if (s[pos] == 'T' && d1 == 4) {
            ++pos;
        } else if (s[pos] != ' ') {
            return false;
        }
    }
    if (!parseTime(s, pos, dt) || !isValid(dt)) { return false; }
    out = dt;
    return true;
}

// Writes a fixed 24-hour form and drops the milliseconds.
std::string iso(const DateTime& dt)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour, dt.minute,
                  dt.second);
    return buf;
}

// Styles below 100 mostly print a two-digit year where the same style plus 100 prints four. The
// month must be 1 to 12 even for an unknown style, because the month name is looked up before the
// style is examined.
bool format(const DateTime& dt, int style, std::string& out)
{
    const std::string dd = twoDigits(dt.day);
    const std::string mm = twoDigits(dt.month);
    const std::string yy = twoDigits(dt.year);
    const std::string yyyy = fourDigits(dt.year);
    const std::string mon = kMonths[dt.month - 1];
    char day2[8];
    // The styles that use day2 pad the day with a blank. Style 100 prints 5 March 2024 at 14:30 as
    // "Mar  5 2024  2:30PM", with a second blank from the padded hour.
    std::snprintf(day2, sizeof day2, "%2d", dt.day);
    switch (style) {
    case 0: case 100: out = mon + " " + day2 + " " + yyyy + " " + hour12(dt, false, false); return true;
    case 1: out = mm + "/" + dd + "/" + yy; return true;
    case 101: out = mm + "/" + dd + "/" + yyyy; return true;
    case 2: out = yy + "." + mm + "." + dd; return true;
    case 102: out = yyyy + "." + mm + "." + dd; return true;
    case 3: out = dd + "/" + mm + "/" + yy; return true;
    case 103: out = dd + "/" + mm + "/" + yyyy; return true;
    case 4: out = dd + "." + mm + "." + yy; return true;
    case 104: out = dd + "." + mm + "." + yyyy; return true;
    case 5: out = dd + "-" + mm + "-" + yy; return true;
    case 105: out = dd + "-" + mm + "-" + yyyy; return true;
    case 6: out = dd + " " + mon + " " + yy; return true;
    case 106: out = dd + " " + mon + " " + yyyy; return true;
    case 7: out = mon + " " + dd + ", " + yy; return true;
    case 107: out = mon + " " + dd + ", " + yyyy; return true;
    case 8: case 24: case 108: out = time24(dt, false, '.'); return true;
    case 9: case 109: out = mon + " " + day2 + " " + yyyy + " " + hour12(dt, true, true); return true;
    case 10: out = mm + "-" + dd + "-" + yy; return true;
    case 110: out = mm + "-" + dd + "-" + yyyy; return true;
    case 11: out = yy + "/" + mm + "/" + dd; return true;
    case 111: out = yyyy + "/" + mm + "/" + dd; return true;
    case 12: out = yy + mm + dd; return true;
    case 112: out = yyyy + mm + dd; return true;
    case 13: case 113: out = dd + " " + mon + " " + yyyy + " " + time24(dt, true, ':'); return true;
    case 14: case 114: out = time24(dt, true, ':'); return true;
    case 20: case 120: out = yyyy + "-" + mm + "-" + dd + " " + time24(dt, false, '.'); return true;
    case 21: case 25: case 121: out = yyyy + "-" + mm + "-" + dd + " " + time24(dt, true, '.'); return true;
    case 22: out = mm + "/" + dd + "/" + yy + " " + hour12(dt, true, false); return true;
    case 23: out = yyyy + "-" + mm + "-" + dd; return true;
    case 126: case 127:
        // Milliseconds appear only when they are not zero, so a whole second ends without a
        // fraction.
        out = yyyy + "-" + mm + "-" + dd + "T" + time24(dt, dt.millisecond != 0, '.');
        return true;
    default:
        return false;
    }
}

// Counts days from 1970-01-01, which is day 0. The year is taken to start in March, so a leap day
// falls at its end and does not shift the months after it.
std::int64_t daysFromCivil(int year, int month, int day)
{
    // Howard Hinnant's days-from-civil.
    const std::int64_t y = std::int64_t(year) - (month <= 2 ? 1 : 0);
    // The calendar repeats every 400 years, or 146097 days, so the rest needs only the year within
    // that era, 0 to 399.
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // March becomes 0, January 10 and February 11.
    const std::int64_t mp = (month + 9) % 12;
    // The fraction gives the days before each month without a table: for April, mp is 1 and 155 /
    // 5 is 31, the length of March.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Subtracting 719468 moves day 0 from 1 March of year 0 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil, using the same March-based year and 400-year era.
void civilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On the last day of an era,
    // 146096, they leave 145999 and so year 399; plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so one is added back.
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// days counts from 1900-01-01 and its fraction is the time of day: 1.5 is 1900-01-02 12:00. The
// finite test must precede llround, which has no defined result for NaN or infinity.
bool fromSqlServerDays(double days, DateTime& out)
{
    // -53690 is 1753-01-01; 2958464 is 10000-01-01.
    if (!std::isfinite(days) || days < -53690.0 || days >= 2958464.0) { return false; }
    const std::int64_t base = daysFromCivil(1900, 1, 1) * 86400000LL;
    const DateTime dt = fromTotalMillis(base + std::llround(days * 86400000.0));
    if (dt.year > 9999) { return false; }   // the last milliseconds of 9999 rounded up
    out = dt;
    return true;
}

// Ignores case but needs the whole name. Some short forms are easy to confuse: M is month while MI
// and N are minute, and Y is day of year while YY is year. An unknown name gives Part::Invalid.
Part partFromName(std::string_view name)
{
    struct Entry { const char* name; Part part; };
    static const Entry entries[] = {
        {"YEAR", Part::Year}, {"YY", Part::Year}, {"YYYY", Part::Year},
        {"QUARTER", Part::Quarter}, {"QQ", Part::Quarter}, {"Q", Part::Quarter},
        {"MONTH", Part::Month}, {"MM", Part::Month}, {"M", Part::Month},
        {"DAYOFYEAR", Part::DayOfYear}, {"DY", Part::DayOfYear}, {"Y", Part::DayOfYear},
        {"DAY", Part::Day}, {"DD", Part::Day}, {"D", Part::Day},
        {"WEEK", Part::Week}, {"WK", Part::Week}, {"WW", Part::Week},
        {"WEEKDAY", Part::Weekday}, {"DW", Part::Weekday}, {"W", Part::Weekday},
        {"HOUR", Part::Hour}, {"HH", Part::Hour},
        {"MINUTE", Part::Minute}, {"MI", Part::Minute}, {"N", Part::Minute},
        {"SECOND", Part::Second}, {"SS", Part::Second}, {"S", Part::Second},
        {"MILLISECOND", Part::Millisecond}, {"MS", Part::Millisecond},
    };
    for (const Entry& e : entries) {
        if (equalsNoCase(name, e.name)) { return e.part; }
    }
    return Part::Invalid;
}

// Returns full lower-case names that partFromName reads back to the same part; Invalid gives an
// empty string.
const char* partName(Part part)
{
    switch (part) {
    case Part::Year: return "year";
    case Part::Quarter: return "quarter";
    case Part::Month: return "month";
    case Part::DayOfYear: return "dayofyear";
    case Part::Day: return "day";
    case Part::Week: return "week";
    case Part::Weekday: return "weekday";
    case Part::Hour: return "hour";
    case Part::Minute: return "minute";
    case Part::Second: return "second";
    case Part::Millisecond: return "millisecond";
    case Part::Invalid: break;
    }
    return "";
}

// Month-based parts move through a running month index, since months differ in length; the others
// add a fixed number of milliseconds. Amounts may be negative, and dt changes only when the result
// lies in years 1 to 9999.
bool add(DateTime& dt, Part part, std::int64_t amount)
{
    std::int64_t ms = 0;
    std::int64_t unit = 1;
    switch (part) {
    case Part::Year: case Part::Quarter: case Part::Month: {
        std::int64_t months = 0;
        std::int64_t index = 0;
        // The index counts months from zero: January 2024 is 2024 * 12 + 0 = 24288. One more month
        // gives 24289, which divides back into 2024 with remainder 1, February.
        if (__builtin_mul_overflow(amount, part == Part::Year ? 12 : part == Part::Quarter ? 3 : 1, &months)
            || __builtin_add_overflow(std::int64_t(dt.year) * 12 + (dt.month - 1), months, &index)) {
            return false;
        }
        const std::int64_t year = floorDiv(index, 12);
        if (year < 1 || year > 9999) { return false; }
        dt.year = int(year);
        dt.month = int(index - year * 12) + 1;
        const int last = daysInMonth(dt.year, dt.month);
        // A day the new month lacks moves back to its last one, so 31 January 2024 plus one month
        // is 29 February.
        if (dt.day > last) { dt.day = last; }
        return true;
    }
    // As an amount to add, day of year and weekday mean the same as days.
    case Part::DayOfYear: case Part::Day: case Part::Weekday: unit = 86400000LL; break;
    case Part::Week: unit = 7 * 86400000LL; break;
    case Part::Hour: unit = 3600000LL; break;
    case Part::Minute: unit = 60000LL; break;
    case Part::Second: unit = 1000LL; break;
    case Part::Millisecond: unit = 1; break;
    case Part::Invalid: return false;
    }
    std::int64_t total = 0;
    if (__builtin_mul_overflow(amount, unit, &ms) || __builtin_add_overflow(totalMillis(dt), ms, &total)) { return false; }
    const DateTime result = fromTotalMillis(total);
    // The range is tested after conversion; even the largest 64-bit total yields a year that fits
    // in an int.
    if (result.year < 1 || result.year > 9999) { return false; }
    dt = result;
    return true;
}

// Counts the boundaries crossed from a to b, not full units elapsed: 2023-12-31 23:59 to
// 2024-01-01 00:00 is one minute, but also one day and one year. The result is negative when b is
// earlier.
std::int64_t diff(Part part, const DateTime& a, const DateTime& b)
{
    const std::int64_t da = daysFromCivil(a.year, a.month, a.day);
    const std::int64_t db = daysFromCivil(b.year, b.month, b.day);
    switch (part) {
    case Part::Year: return b.year - a.year;
    case Part::Quarter: return (b.year * 4LL + (b.month - 1) / 3) - (a.year * 4LL + (a.month - 1) / 3);
    case Part::Month: return (b.year * 12LL + b.month) - (a.year * 12LL + a.month);
    case Part::DayOfYear: case Part::Day: case Part::Weekday: return db - da;
    // Day 0 was a Thursday, and adding 4 puts Sundays on multiples of 7: Sunday 1970-01-04 is day
    // 3, giving 7.
    case Part::Week: return floorDiv(db + 4, 7) - floorDiv(da + 4, 7);   // weeks begin on Sunday
    case Part::Hour: return (db * 24 + b.hour) - (da * 24 + a.hour);
    case Part::Minute: return ((db * 24 + b.hour) * 60 + b.minute) - ((da * 24 + a.hour) * 60 + a.minute);
    case Part::Second:
        return (((db * 24 + b.hour) * 60 + b.minute) * 60 + b.second)
            - (((da * 24 + a.hour) * 60 + a.minute) * 60 + a.second);
    case Part::Millisecond: return totalMillis(b) - totalMillis(a);
    case Part::Invalid: break;
    }
    return 0;
}

int part(Part p, const DateTime& dt)
{
    const std::int64_t days = daysFromCivil(dt.year, dt.month, dt.day);
    const int dayOfYear = int(days - daysFromCivil(dt.year, 1, 1)) + 1;
    // Works as a remainder that stays between 0 and 6 for dates before 1970 too. Day 0 gives 4, a
    // Thursday.
    const int weekday = int(floorDiv(days + 4, 1) - floorDiv(days + 4, 7) * 7);   // 0 = Sunday
    switch (p) {
    case Part::Year: return dt.year;
    case Part::Quarter: return (dt.month - 1) / 3 + 1;
    case Part::Month: return dt.month;
    case Part::DayOfYear: return dayOfYear;
    case Part::Day: return dt.day;
    case Part::Week: {
        const std::int64_t jan1 = daysFromCivil(dt.year, 1, 1);
        // Week 1 starts on 1 January and each Sunday starts a new one. 1 January 2022 was a
        // Saturday, so 2 January is already in week 2.
        return int(floorDiv(days + 4, 7) - floorDiv(jan1 + 4, 7)) + 1;
    }
    // The returned weekday runs from 1 for Sunday to 7 for Saturday.
    case Part::Weekday: return weekday + 1;
    case Part::Hour: return dt.hour;
    case Part::Minute: return dt.minute;
    case Part::Second: return dt.second;
    case Part::Millisecond: return dt.millisecond;
    case Part::Invalid: break;
    }
    return 0;
}

} // namespace sqldialect::sqldate
