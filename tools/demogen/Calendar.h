#pragma once

// Dates as day numbers (days since 1970-01-01, proleptic Gregorian calendar) and their text
// forms: the ISO form the schema stores and the dd/mm/yyyy form of settings.

#include <cstdio>
#include <string>

namespace demogen {

struct CivilDate {
    int year;
    int month;
    int day;
};

constexpr int daysFromCivil(int y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr CivilDate civilFromDays(int z)
{
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// 'YYYY-MM-DD HH:MM:SS'; secondsOfDay 0 gives midnight.
inline std::string isoDateTime(int days, int secondsOfDay = 0)
{
    const CivilDate c = civilFromDays(days);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, secondsOfDay / 3600,
                  secondsOfDay / 60 % 60, secondsOfDay % 60);
    return buf;
}

inline std::string dayMonthYear(int days)
{
    const CivilDate c = civilFromDays(days);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
    return buf;
}

} // namespace demogen
