#pragma once

// Dates and times as SQL Server reads, computes and writes them, for the
// SQLite functions and the translator. Plain C++: this also builds into the
// loadable SQLite extension.

#include <cstdint>
#include <string>
#include <string_view>

namespace sqldialect::sqldate {

struct DateTime {
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Order of day, month and year in a numeric date text.
enum class Order { DMY, MDY, YMD };

// The order a CONVERT style reads (1/101 month first, 3/103 day first, ...);
// no style (-1) reads as the session does: DATEFORMAT dmy.
Order orderOfStyle(int style);

// Reads a date and time text: "dd/mm/yyyy", "dd/mm/yy", with '/', '-' or '.'
// between the parts, optionally followed by "hh:mm[:ss[.fff]]" and AM/PM;
// "yyyy-mm-dd[ hh:mm:ss]" (also with 'T'), "yyyymmdd" and a time alone (on
// 1900-01-01). Two-digit years below 50 are 20xx. False when the text is not a
// valid date.
bool parse(std::string_view text, Order order, DateTime& out);

// True when every field is in range (month 1-12, a day of that month ...).
bool isValid(const DateTime& dt);

// The storage form: 'YYYY-MM-DD HH:MM:SS', always 19 characters.
std::string iso(const DateTime& dt);

// CONVERT(varchar, date, style); false for a style SQL Server does not have.
bool format(const DateTime& dt, int style, std::string& out);

// Days since 1970-01-01 and back (proleptic Gregorian calendar).
std::int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(std::int64_t days, int& year, int& month, int& day);

// SQL Server's day number: days since 1900-01-01 (what a number converts to).
// False outside datetime's range, 1753-01-01 to 9999-12-31, as SQL Server's
// conversion overflows there.
bool fromSqlServerDays(double days, DateTime& out);

enum class Part { Invalid, Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };

// "yy", "yyyy", "year", "mm", "month", "dd", "day", "hh", "mi", "n" ... in any case.
Part partFromName(std::string_view name);
// The canonical name of a part ("day" for dd, d, day ...).
const char* partName(Part part);

// DATEADD: false when the result leaves the years 1 to 9999 (however large the amount).
bool add(DateTime& dt, Part part, std::int64_t amount);
// DATEDIFF: the number of part boundaries crossed from a to b.
std::int64_t diff(Part part, const DateTime& a, const DateTime& b);
// DATEPART, with weeks starting on Sunday (DATEFIRST 7).
int part(Part part, const DateTime& dt);

} // namespace sqldialect::sqldate
