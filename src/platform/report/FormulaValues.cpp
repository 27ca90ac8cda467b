/*
 * Splits "name = value" texts and keeps the pairs in order of first appearance. Additions and
 * merges all go through set, which compares names without regard to letter case and overwrites or
 * appends. A replaced value therefore keeps the place and spelling of its first name.
 */
#include "platform/report/FormulaValues.h"

namespace report {

std::optional<std::pair<QString, QString>> FormulaValues::parse(const QString& text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0) { return std::nullopt; }
    const QString name = text.left(eq).trimmed();
    if (name.isEmpty()) { return std::nullopt; }
    const QString rest = text.mid(eq + 1);
    const QString trimmed = rest.trimmed();
    QString value;
    if (!trimmed.isEmpty() && (trimmed.front() == QLatin1Char('\'') || trimmed.front() == QLatin1Char('"'))) {
        const QChar quote = trimmed.front();
        const qsizetype last = trimmed.lastIndexOf(quote);
        // last is 0 when the opening quote has no partner; the value is then all that follows it.
        value = last > 0 ? trimmed.mid(1, last - 1) : trimmed.mid(1);
        // 'O''Higgins' gives O'Higgins; only the kind of quote that encloses the value is halved.
        value.replace(QString(2, quote), QString(quote));
    } else {
        value = trimmed;
    }
    return std::make_pair(name, value);
}

void FormulaValues::add(const QString& text)
{
    if (const auto item = parse(text)) { set(item->first, item->second); }
}

void FormulaValues::add(const QStringList& texts)
{
    for (const QString& t : texts) { add(t); }
}

void FormulaValues::set(const QString& name, const QString& value)
{
    for (auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    }
    m_items.append({name, value});
}

void FormulaValues::merge(const FormulaValues& later)
{
    for (const auto& item : later.m_items) { set(item.first, item.second); }
}

std::optional<QString> FormulaValues::value(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) { return item.second; }
    }
    return std::nullopt;
}

} // namespace report
