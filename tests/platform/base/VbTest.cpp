/*
 * Checks the conversion, formatting, comparison and date functions against written-out results,
 * and number masks also against the same rounding done in whole numbers. Separators and date order
 * come from base::Regional, which is shared by the whole process. Tests that depend on it
 * therefore set the defaults first, and those that change it put the defaults back at the end.
 * Their checks use EXPECT, so a failed one does not skip that last step.
 */
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <tuple>

namespace {

TEST(Vb, ValReadsTheLeadingNumber)
{
    // Blanks inside the number are skipped, so "1 2 3" is 123, and reading stops at the first
    // character that does not fit: "4,5" gives 4 because only the point is a decimal sign. A text
    // with no leading number gives 0, not an error.
    const std::pair<const char*, double> cases[] = {
        {"  12abc", 12}, {"3.5", 3.5}, {"-7", -7}, {"abc", 0}, {"", 0}, {"1 2 3", 123},
        {"&H1F", 31}, {"2024 ", 2024}, {"1e3", 1000}, {"4,5", 4},
    };
    for (const auto& [text, want] : cases) {
        EXPECT_DOUBLE_EQ(base::Val(QString::fromUtf8(text)), want) << text;
    }
}

// Ties go to the even neighbour here, unlike in Format, where 2.5 with the mask "0" gives 3.
TEST(Vb, IntegerConversionsRoundHalfToEven)
{
    EXPECT_EQ(base::CInt(2.5), 2);
    EXPECT_EQ(base::CInt(3.5), 4);
    EXPECT_EQ(base::CInt(-2.5), -2);
    EXPECT_EQ(base::CLng(1e6 + 0.5), 1000000);
    // 40000 fits a 32-bit int, so the limit is CInt's own narrower range; past it the call throws
    // instead of wrapping.
    EXPECT_THROW(base::CInt(40000), std::overflow_error);
}

TEST(Vb, NumberMasksUseTheRegionalSeparators)
{
    base::Regional::set(base::RegionalSettings{});   // ',' decimal, '.' thousands
    // A 0 forces a digit and a # shows one only if it is there, so zero with "###" is an empty
    // text. Commas only turn grouping on: digits go in threes even where the mask has four after
    // its last comma. A negative section brings its own sign, so -5 with "0;" loses the minus. The
    // percent sign is a plain literal that does not multiply the value.
    const std::tuple<double, const char*, const char*> cases[] = {
        {7, "0000", "0007"},
        {123, "00000000", "00000123"},
        {1234.5, "###,###,###,###0.00", "1.234,50"},
        {-1234.5, "###,###,###,###0.00", "-1.234,50"},
        {0, "###", ""},
        {5, "###", "5"},
        {0.5, "############0.0000", "0,5000"},
        {3, "00", "03"},
        // Half away from zero of the value as its text reads (2.675 is 2.67499999... stored),
        // exact binary halves upwards, carries into a new digit.
        {0.125, "0.00", "0,13"},
        {2.675, "0.00", "2,68"},
        {9.9995, "0.000", "10,000"},
        {999999.995, "###,##0.00", "1.000.000,00"},
        {585112837952.1484375, "0.000000", "585112837952,148400"},   // its shortest text is ...952.1484
        {0.5, "0", "1"},
        {1.5, "#", "2"},
        {-0.004, "0.00", "0,00"},
        {-999999999.99, "############0.00", "-999999999,99"},
        {1e20, "###,##0.00", "100.000.000.000.000.000.000,00"},
        // Literal characters, a point without decimals, the negative section.
        {-1234.5, "$ #,##0.00;($ #,##0.00)", "($ 1.234,50)"},
        {1234.5678, "0.0# %", "1234,57 %"},
        {25, "#.#", "25,"},
        {-5, "0;", "5"},
    };
    for (const auto& [value, mask, want] : cases) {
        EXPECT_EQ(base::Format(value, QString::fromUtf8(mask)), QString::fromUtf8(want)) << mask << " " << value;
    }
}

// A value rounds once, half away from zero, as its shortest decimal text reads; literals
// between digit places stay where the mask puts them; what rounds to zero has no sign.
TEST(Vb, NumberMasksRoundOnceAsTheValueReadsAndKeepTheirLiterals)
{
    base::Regional::set(base::RegionalSettings{});
    // Rounding in two steps would turn 1.498 into 1.5 and then 2; one step gives 1. Whole digits
    // fill the mask from the right and any excess goes before the first place, so 12345678901234
    // with "0000-00000000" becomes 123456-78901234. Decimals fill from the left, giving 12,34-56.
    // A negative value that rounds to zero does not use the negative section either.
    const std::tuple<double, const char*, const char*> cases[] = {
        {1.498, "0", "1"},
        {1127.4959, "#,##0", "1.127"},
        {0.0496, "0.0", "0,0"},
        {37.496, "###", "37"},
        {1.275, "###,##0.00", "1,28"},
        {-1.275, "###,##0.00", "-1,28"},
        {1048662.255, "#,##0.00", "1.048.662,26"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.0005, "0.000", "0,001"},
        {0.00049, "0.000", "0,000"},
        {99.995, "#,##0.00", "100,00"},
        {1234, "0000-00000000", "0000-00001234"},
        {12345678901234.0, "0000-00000000", "123456-78901234"},
        {1234, "00/00", "12/34"},
        {123456, "00/00", "1234/56"},
        {12.3456, "0.00-00", "12,34-56"},
        {1234567, "#,##0 $", "1.234.567 $"},
        {-0.004, "0.00", "0,00"},
        {-0.004, "#,##0.00;-#,##0.00", "0,00"},
        {-0.001, "0.00;(0.00)", "0,00"},
        {-0.3, "0", "0"},
    };
    for (const auto& [value, mask, want] : cases) {
        EXPECT_EQ(base::Format(value, QString::fromUtf8(mask)).toStdString(), want) << mask << " " << value;
    }
}

// Four-decimal amounts, as the books keep them, against their exact decimal rounding: the
// amount n / 10000 rounded half away from zero to the mask's decimals, in whole numbers.
QString roundedExactly(std::int64_t n, int decimals, bool grouping)
{
    // The number of ten-thousandths in one unit of the last decimal kept: 100 for two decimals,
    // 10000 for none. This works for 0 to 4 decimals.
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i) { step *= 10; }
    // Adding half a step to the absolute value sends ties away from zero for both signs. With n =
    // -12350 and two decimals, (12350 + 50) / 100 is 124, which is written -1,24.
    const std::int64_t q = (std::abs(n) + step / 2) / step;
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) { scale *= 10; }
    QString integer = QString::number(q / scale);
    if (grouping) {
        // Goes from right to left so that an insertion does not move the places still to come:
        // 1234567 becomes 1234.567, then 1.234.567. Stopping at 0 keeps a point from leading
        // "123".
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3) { integer.insert(i, QLatin1Char('.')); }
    }
    // The sign is decided after rounding: n = -49 without decimals gives q = 0 and the text "0".
    QString text = (n < 0 && q != 0 ? QStringLiteral("-") : QString()) + integer;
    // The remainder needs its leading zeros back: q = 105 with two decimals leaves 5, which must
    // read "05".
    if (decimals > 0) { text += QLatin1Char(',') + QString::number(q % scale).rightJustified(decimals, QLatin1Char('0')); }
    return text;
}

TEST(Vb, NumberMasksRoundFourDecimalAmountsAsTheirDecimalsSay)
{
    base::Regional::set(base::RegionalSettings{});
    // The decimals and the grouping flag must describe the mask beside them, because the expected
    // text is built from them alone.
    const std::tuple<const char*, int, bool> masks[] = {
        {"0", 0, false}, {"#,##0", 0, true}, {"0.0", 1, false}, {"###,##0.00", 2, true}, {"0.000", 3, false},
    };
    // A fixed seed gives the same amounts on each run, so a reported difference can be reproduced.
    std::mt19937_64 random(49);
    int differ = 0;
    // A power of two from 2^4 to 2^49. Choosing the exponent first makes small amounts as frequent
    // as large ones.
    for (int i = 0; i < 200000; ++i) {
        // Up to 15 significant digits (a double keeps them all), of every size.
        const std::int64_t limit = std::int64_t(1) << (4 + random() % 46);
        std::int64_t n = std::int64_t(random() % std::uint64_t(limit));
        // Halves at the second decimal, at the first, of a unit.
        if (i % 3 == 0) { n = n / 100 * 100 + 50; }
        if (i % 7 == 1) { n = n / 1000 * 1000 + 500; }
        if (i % 11 == 2) { n = n / 10000 * 10000 + 5000; }
        if (i % 5 == 0) { n = -n; }
        const double value = double(n) / 10000.0;
        for (const auto& [mask, decimals, grouping] : masks) {
            const QString want = roundedExactly(n, decimals, grouping);
            const QString got = base::Format(value, QString::fromLatin1(mask));
            // Each difference is counted, but only the first ten are printed; the total is checked
            // after the loop.
            if (got != want && ++differ <= 10) {
                ADD_FAILURE() << std::int64_t(n) << " / 10000 with \"" << mask << "\": " << got.toStdString() << ", not " << want.toStdString();
            }
        }
    }
    EXPECT_EQ(differ, 0);
}

// Amounts as CStr writes them: 15 significant digits as QString::number gives them, the
// regional decimal separator; the exact binary halves, the tiny and the huge included.
TEST(Vb, CStrOfANumberIsFifteenSignificantDigits)
{
    base::Regional::set(base::RegionalSettings{});
    // 70367496618.65625 and -24273699574.90625 are held exactly in binary and have sixteen
    // significant digits, so the fifteenth is a true tie.
    const double cases[] = {25817.41, -8047.77, 0.1, 1.0 / 3, 100,      70367496618.65625, -24273699574.90625,
                            1e-7,     123456789012345.6, 1e20, 0.001,  99999999999999.99, 2.5e-4, 0};
    for (const double v : cases) {
        const QString want = QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_EQ(base::CStr(QVariant(v)), want) << v;
    }
    // Written out by hand, so that this one does not rest on QString::number as the loop does.
    EXPECT_EQ(base::CStr(QVariant(25817.41)), QStringLiteral("25817,41"));
}

TEST(Vb, DateMasks)
{
    base::Regional::set(base::RegionalSettings{});
    const QDateTime dt(QDate(2024, 3, 5), QTime(9, 7, 4));
    // The same "mm" is the month beside the day and the minutes after the hours.
    EXPECT_EQ(base::FormatDate(dt, QStringLiteral("dd/mm/yy hh:mm")), QStringLiteral("05/03/24 09:07"));
    EXPECT_EQ(base::FormatDate(dt, QStringLiteral("DD/MM/YYYY")), QStringLiteral("05/03/2024"));
    EXPECT_EQ(base::FormatDate(dt, QStringLiteral("mm-dd-yyyy")), QStringLiteral("03-05-2024"));
    EXPECT_EQ(base::FormatDate(dt, QStringLiteral("hhmmss")), QStringLiteral("090704"));
    base::RegionalSettings dots;
    // The slash in a mask stands for the regional date separator, while a hyphen, as in
    // "mm-dd-yyyy" above, is kept as written.
    dots.dateSeparator = QLatin1Char('.');
    base::Regional::set(dots);
    EXPECT_EQ(base::FormatDate(dt, QStringLiteral("dd/mm/yy")), QStringLiteral("05.03.24"));
    base::Regional::set(base::RegionalSettings{});
}

TEST(Vb, EqualsIgnoringCaseSaysWhatTheCaseInsensitiveCompareSays)
{
    // "@" and "`" differ by the same bit as a capital and its small letter but are not letters, so
    // flipping that bit is not enough. U+212A is the Kelvin sign, a non-ASCII character that folds
    // to "k". The rows hold no expected answer: Qt's own comparison supplies it.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Columna1", u"COLUMNA1"}, {u"Columna1", u"Columna2"}, {u"Columna1", u"Columna10"}, {u"", u""},
        {u"IdArticulo", u"idarticulo"}, {u"a[b]", u"A[B]"}, {u"@", u"`"}, {u"Descripción", u"DESCRIPCIÓN"},
        {u"año", u"AÑO"}, {u"ano", u"AÑO"}, {u"k", u"\u212A"}, {u"ß", u"SS"},
    };
    for (const auto& [a, b] : cases) {
        const QString x = QString::fromUtf16(a), y = QString::fromUtf16(b);
        EXPECT_EQ(base::EqualsIgnoringCase(x, y), x.compare(y, Qt::CaseInsensitive) == 0) << x.toStdString() << " " << y.toStdString();
    }
    EXPECT_TRUE(base::EqualsIgnoringCase(u"Columna1", u"COLUMNA1"));
    EXPECT_FALSE(base::EqualsIgnoringCase(u"Columna1", u"Columna2"));
}

TEST(Vb, StringHelpersAreOneBased)
{
    // Position 5 is the fifth character, so the four before it, "0001", are left out.
    EXPECT_EQ(base::Mid(QStringLiteral("00010000123A"), 5, 8), QStringLiteral("0000123A"));
    // The search starts at the fourth character, but the result counts from the start of the whole
    // text; 0 means not found.
    EXPECT_EQ(base::InStr(QStringLiteral("abcabc"), QStringLiteral("c"), 4), 6);
    EXPECT_EQ(base::InStr(QStringLiteral("abc"), QStringLiteral("z")), 0);
    EXPECT_EQ(base::Trim(QStringLiteral("\t a \t")), QStringLiteral("\t a \t"));   // only blanks are trimmed
    EXPECT_EQ(base::Trim(QStringLiteral("  a  ")), QStringLiteral("a"));
}

TEST(Regional, ParsesShortDatesInTheRegionalOrder)
{
    base::Regional::set(base::RegionalSettings{});
    EXPECT_EQ(base::Regional::parseDate(QStringLiteral("15/03/2024")), QDate(2024, 3, 15));
    // A hyphen serves as well as the slash, the day still comes first, and the two-digit year 24
    // is 2024.
    EXPECT_EQ(base::Regional::parseDate(QStringLiteral("1-2-24")), QDate(2024, 2, 1));
    // A date that starts with a four-digit year is read as year, month, day whatever the regional
    // order.
    EXPECT_EQ(base::Regional::parseDate(QStringLiteral("2024-03-15")), QDate(2024, 3, 15));
    // A day the month does not have is refused, not carried over into March.
    EXPECT_FALSE(base::Regional::parseDate(QStringLiteral("31/02/2024")).has_value());
    EXPECT_FALSE(base::Regional::parseDate(QStringLiteral("hoy")).has_value());
    EXPECT_EQ(base::Regional::shortDate(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    base::RegionalSettings us;
    us.dateOrder = QStringLiteral("mdy");
    base::Regional::set(us);
    // Read day first, this text would have a month 15, so it passes only if the new order is in
    // use.
    EXPECT_EQ(base::Regional::parseDate(QStringLiteral("03/15/2024")), QDate(2024, 3, 15));
    base::Regional::set(base::RegionalSettings{});
}

} // namespace
