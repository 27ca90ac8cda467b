#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace base {

// The regional settings of the user: decimal and thousands separators and the
// short date. Everything that turns amounts or dates into text or back goes
// through here, so a test can fix them.
struct RegionalSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandsSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    // Order of the short date: "dmy", "mdy" or "ymd"; four-digit year.
    QString dateOrder = QStringLiteral("dmy");
    int currencyDigits = 2;   // the locale's currency decimals
};

namespace Regional {

const RegionalSettings& current();
// Replaces the settings for the whole program; tests use it.
void set(const RegionalSettings& settings);
// Reads the settings of the system locale (LC_NUMERIC/LC_TIME through QLocale).
RegionalSettings fromSystem();

// Short date text, "15/03/2024" with the default settings.
QString shortDate(const QDate& date);
QString shortDateTime(const QDateTime& dt);   // "15/03/2024 09:05:00"
// The same from the parts of a valid date and time, in place of the text of
// into (its memory is kept): pages write one per row.
void shortDateInto(QString& into, int year, int month, int day);
void shortDateTimeInto(QString& into, int year, int month, int day, int hour, int minute, int second);
// Reads a date typed by a user in the short-date order: "15/3/24", "15-03-2024",
// "15/03/2024 10:30". Two-digit years take 1930..2029. nullopt when it is not a date.
std::optional<QDateTime> parseDateTime(const QString& text);
std::optional<QDate> parseDate(const QString& text);
bool isDate(const QString& text);

// Amount text with the regional decimal separator, no thousands separator.
QString numberText(double value, int decimals);

} // namespace Regional

} // namespace base
