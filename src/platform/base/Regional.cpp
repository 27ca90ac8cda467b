#include "platform/base/Regional.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

RegionalSettings& storage()
{
    static RegionalSettings settings = Regional::fromSystem();
    return settings;
}

} // namespace

namespace Regional {

const RegionalSettings& current() { return storage(); }

void set(const RegionalSettings& settings) { storage() = settings; }

RegionalSettings fromSystem()
{
    RegionalSettings s;
    const QLocale loc = QLocale::system();
    if (loc.language() == QLocale::C) {
        return s;   // no locale configured: keep the program's Spanish defaults
    }
    s.decimalSeparator = loc.decimalPoint().isEmpty() ? QLatin1Char(',') : loc.decimalPoint().at(0);
    s.thousandsSeparator = loc.groupSeparator().isEmpty() ? QLatin1Char('.') : loc.groupSeparator().at(0);
    const QString fmt = loc.dateFormat(QLocale::ShortFormat).toLower();
    const qsizetype d = fmt.indexOf(QLatin1Char('d'));
    const qsizetype m = fmt.indexOf(QLatin1Char('m'));
    const qsizetype y = fmt.indexOf(QLatin1Char('y'));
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

QString shortDate(const QDate& date)
{
    if (!date.isValid()) { return {}; }
    const RegionalSettings& s = current();
    const QString dd = QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
    const QString mm = QString::number(date.month()).rightJustified(2, QLatin1Char('0'));
    const QString yy = QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
    const QChar sep = s.dateSeparator;
    if (s.dateOrder == QLatin1String("mdy")) { return mm + sep + dd + sep + yy; }
    if (s.dateOrder == QLatin1String("ymd")) { return yy + sep + mm + sep + dd; }
    return dd + sep + mm + sep + yy;
}

QString shortDateTime(const QDateTime& dt)
{
    if (!dt.isValid()) { return {}; }
    const QChar t = current().timeSeparator;
    const QTime time = dt.time();
    return shortDate(dt.date()) + QLatin1Char(' ')
        + QString::asprintf("%02d", time.hour()) + t + QString::asprintf("%02d", time.minute()) + t
        + QString::asprintf("%02d", time.second());
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,4})[/.\-](\d{1,2})[/.\-](\d{1,4})(?:[ T]+(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) { return std::nullopt; }
    int a = m.captured(1).toInt();
    int b = m.captured(2).toInt();
    int c = m.captured(3).toInt();
    int day = 0, month = 0, year = 0;
    int yearDigits = 0;
    if (m.captured(1).size() == 4) {   // ISO order whatever the region says
        year = a; month = b; day = c; yearDigits = 4;
    } else {
        const QString order = current().dateOrder;
        if (order == QLatin1String("mdy")) { month = a; day = b; year = c; }
        else if (order == QLatin1String("ymd")) { year = a; month = b; day = c; }
        else { day = a; month = b; year = c; }
        yearDigits = (order == QLatin1String("ymd") ? m.captured(1) : m.captured(3)).size();
    }
    if (yearDigits <= 2) { year += (year < 30) ? 2000 : 1900; }
    const QDate date(year, month, day);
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
    if (auto dt = parseDateTime(text)) { return dt->date(); }
    return std::nullopt;
}

bool isDate(const QString& text) { return parseDateTime(text).has_value(); }

QString numberText(double value, int decimals)
{
    QString s = QString::number(value, 'f', decimals);
    if (current().decimalSeparator != QLatin1Char('.')) { s.replace(QLatin1Char('.'), current().decimalSeparator); }
    return s;
}

} // namespace Regional
