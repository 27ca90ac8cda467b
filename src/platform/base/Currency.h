#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>

namespace base {

// Fixed-point amount with four decimals, the range and rounding of the
// accounting books: every amount in the program is one of these, never a double.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(units * Scale); }
    // Rounds half to even at the fourth decimal, as a conversion to Currency does.
    static Currency fromDouble(double value);
    // "1234.5", "-0,25", "1.234,56" with the given separators; nullopt when it is not a number.
    static std::optional<Currency> parse(const QString& text, QChar decimalSeparator = QLatin1Char('.'),
                                         QChar thousandsSeparator = QChar());
    // An amount written in either decimal notation: "1234.5", "1234,5", "1.234,50", "1,234.50".
    // With both signs the later one is the decimal sign; a sign alone is the decimal sign when
    // it appears once ("1.234" is one and a fraction) and groups thousands when it repeats.
    // decimals, when given, receives how many decimals the text was written with.
    static std::optional<Currency> parseAnyNotation(const QString& text, int* decimals = nullptr);
    // Only an amount as it is written for people, in either notation: an optional minus, the
    // whole part without leading zeros, and either nothing more ("42") or, the whole part
    // grouped by threes or not at all, the decimal sign and one to four decimals ("350295.00",
    // "350295,00", "-1.234,5", "1,234.50"). Leading zeros ("0001"), dates ("15.03.2024"),
    // parentheses, other groups and longer decimals are no amount: such a text stands as it is.
    static std::optional<Currency> parseWrittenAmount(const QString& text, int* decimals = nullptr);
    // A database or form value: numbers, numeric text (either separator), null/empty = 0.
    static Currency fromVariant(const QVariant& value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    Currency abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }

    // Rounds half to even to the given number of decimals (0..4).
    Currency rounded(int decimals) const;
    // Plain text with '.' and no thousands separator, trailing zeros dropped ("12.5", "-3", "0.0001");
    // the form an SQL literal or a report formula takes.
    QString toSqlText() const;
    // Fixed number of decimals, '.' separator: toFixed(2) of 1234.5 is "1234.50".
    QString toFixed(int decimals) const;

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    // Products and quotients round half to even at the fourth decimal.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;   // throws std::domain_error on a zero divisor
    Currency operator*(std::int64_t n) const { return fromRaw(m_raw * n); }

private:
    std::int64_t m_raw = 0;
};

} // namespace base

Q_DECLARE_METATYPE(base::Currency)
