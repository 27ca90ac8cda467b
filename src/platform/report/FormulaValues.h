#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace report {

// The formula values a caller hands to a report: texts of the form
// "Name = 'value'" ("EMPRESA = 'Acme SA'", "Condicion IVA= 'IVA:RI'"). Names
// match in any letter case; a later value of a name replaces an earlier one.
class FormulaValues {
public:
    FormulaValues() = default;
    explicit FormulaValues(const QStringList& texts) { add(texts); }

    // The name is the text before the first "=", trimmed (it may hold blanks).
    // The value is what stands between the first quote after the "=" and the
    // last quote of the same kind (' or "), so a quote inside stays, and a doubled
    // quote inside reads as one, as in the formula language's texts; without
    // quotes it is the rest, trimmed. nullopt for an empty text or one without "=".
    static std::optional<std::pair<QString, QString>> parse(const QString& text);

    // Texts that do not parse (the empty entry that ends a list) are skipped.
    void add(const QString& text);
    void add(const QStringList& texts);
    void set(const QString& name, const QString& value);
    void merge(const FormulaValues& later);

    std::optional<QString> value(const QString& name) const;
    bool isEmpty() const { return m_items.isEmpty(); }
    int size() const { return int(m_items.size()); }

private:
    QList<std::pair<QString, QString>> m_items;
};

} // namespace report
