/*
 * Checks that base::Currency keeps money as a whole number of ten-thousandths and rounds as the
 * decimal text reads, not as binary fractions fall. Most results are compared through raw(), where
 * 1 stands for 0.0001, so a failure shows the exact integer. Amounts come in from text, doubles,
 * whole units and variants, then go through arithmetic, rounding and output. The last test takes
 * parse() as the reference for fromDouble(), so its result means little while the parsing tests
 * fail.
 */
#include "platform/base/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

// The -1 marker is also the raw value of -0.0001, so no row can expect that amount. A null
// thousands sign means that none is accepted, which is why "1,2" is rejected when the point is the
// decimal sign.
struct ParseCase {
    const char* text;
    QChar dec;
    QChar thousands;
    std::int64_t raw;   // -1 for "not a number"
};

TEST(Currency, ParsesAmountsWithEitherSeparator)
{
    // INT64_MAX is 9223372036854775807, so the last amount is 922337203685477.5807. The text
    // ending in .58075 is a tie that goes to the even .5808 and so leaves the range.
    // 2000000000000000 times 10000 would wrap in 64 bits to a positive number, which could pass
    // for an amount.
    const ParseCase cases[] = {
        {"1234.5", '.', QChar(), 12345000},
        {"1.234,56", ',', '.', 12345600},
        {"-0,25", ',', '.', -2500},
        {"  7 ", '.', QChar(), 70000},
        {"0.00005", '.', QChar(), 0},        // half to even: 0.0000|5 -> 0.0000
        {"0.00015", '.', QChar(), 2},        // 0.0001|5 -> 0.0002
        {"0.000151", '.', QChar(), 2},
        {"(12.5)", '.', QChar(), -125000},
        {"12-", '.', QChar(), -120000},
        {"", '.', QChar(), -1},
        {"1,2", '.', QChar(), -1},
        {"abc", '.', QChar(), -1},
        {".", '.', QChar(), -1},
        // The range of the books: beyond it there is no amount, never a wrapped one.
        {"922337203685477.5807", '.', QChar(), INT64_MAX},
        {"-922337203685477.5807", '.', QChar(), -INT64_MAX},
        {"922337203685477.5808", '.', QChar(), -1},
        {"922337203685477.58075", '.', QChar(), -1},
        {"2000000000000000", '.', QChar(), -1},
        {"99999999999999999999", '.', QChar(), -1},
    };
    for (const ParseCase& c : cases) {
        const auto got = base::Currency::parse(QString::fromUtf8(c.text), c.dec, c.thousands);
        if (c.raw == -1) {
            EXPECT_FALSE(got.has_value()) << c.text;
        } else {
            // Stops the test here, because reading raw() through an empty optional is undefined.
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(got->raw(), c.raw) << c.text;
        }
    }
}

TEST(Currency, ArithmeticIsExactToTheTenThousandth)
{
    // 0.1 + 0.2 is exactly 0.3, unlike doubles.
    EXPECT_EQ(base::Currency::fromDouble(0.1) + base::Currency::fromDouble(0.2), base::Currency::fromRaw(3000));
    // 2.00015 as a double is 2.000149999...; it still rounds as written.
    EXPECT_EQ(base::Currency::fromDouble(2.00015).raw(), 20002);
    EXPECT_EQ((base::Currency::fromRaw(15000) * base::Currency::fromRaw(15000)).raw(), 22500);   // 1.5 * 1.5
    EXPECT_EQ((base::Currency::fromUnits(10) / base::Currency::fromUnits(3)).raw(), 33333);
    // The quotient -3.33333... goes to the nearest ten-thousandth; rounding down would give
    // -33334.
    EXPECT_EQ((base::Currency::fromUnits(-10) / base::Currency::fromUnits(3)).raw(), -33333);
    EXPECT_THROW(base::Currency::fromUnits(1) / base::Currency{}, std::domain_error);
}

TEST(Currency, RoundsHalfToEvenAndFormats)
{
    EXPECT_EQ(base::Currency::fromRaw(12250).rounded(2).raw(), 12200);    // 1.225 -> 1.22
    EXPECT_EQ(base::Currency::fromRaw(12350).rounded(2).raw(), 12400);    // 1.235 -> 1.24
    EXPECT_EQ(base::Currency::fromRaw(-12350).rounded(2).raw(), -12400);
    EXPECT_EQ(base::Currency::fromRaw(12345000).toFixed(2), QStringLiteral("1234.50"));
    // -0.0005 rounds to zero at two decimals, and a zero is written without its sign.
    EXPECT_EQ(base::Currency::fromRaw(-5).toFixed(2), QStringLiteral("0.00"));
    EXPECT_EQ(base::Currency::fromRaw(12345000).toSqlText(), QStringLiteral("1234.5"));
    EXPECT_EQ(base::Currency::fromUnits(-3).toSqlText(), QStringLiteral("-3"));
    EXPECT_EQ(base::Currency::fromRaw(1).toSqlText(), QStringLiteral("0.0001"));
}

TEST(Currency, FromVariantReadsDatabaseAndFormValues)
{
    // A null variant counts as zero, whereas parse() gives no amount for an empty text.
    EXPECT_EQ(base::Currency::fromVariant(QVariant()).raw(), 0);
    EXPECT_EQ(base::Currency::fromVariant(QVariant(qlonglong(12))).raw(), 120000);
    EXPECT_EQ(base::Currency::fromVariant(QVariant(12.3456)).raw(), 123456);
    EXPECT_EQ(base::Currency::fromVariant(QVariant(QStringLiteral("254,1"))).raw(), 2541000);
    EXPECT_EQ(base::Currency::fromVariant(QVariant(QStringLiteral("1.234,5"))).raw(), 12345000);
    EXPECT_EQ(base::Currency::fromVariant(QVariant(QStringLiteral("1,234.5"))).raw(), 12345000);
}

// A text in either decimal notation: the later sign is the decimal one; a sign alone is the
// decimal one once and groups thousands when repeated; the decimals it was written with.
TEST(Currency, ParseAnyNotationReadsEitherDecimalSign)
{
    struct Caso {
        const char* texto;
        std::optional<std::int64_t> raw;
        int decimales;
    };
    // "1.234" has a single sign, so it is 1.234 with three decimals, not one thousand and so on;
    // "1.234.567" repeats it, so the points group and there are no decimals. "1.2,3.4" has a point
    // on both sides of the comma and fits neither notation.
    for (const Caso& c : {Caso{"350295.00", 3502950000, 2}, Caso{"350295,00", 3502950000, 2}, Caso{" 1.234,5 ", 12345000, 1},
                          Caso{"1,234.567", 12345670, 3}, Caso{"1.234", 12340, 3}, Caso{"1,5", 15000, 1},
                          Caso{"1.234.567", 12345670000, 0}, Caso{"1,234,567.89", 12345678900, 2}, Caso{"-12.5", -125000, 1},
                          Caso{"(7,25)", -72500, 2}, Caso{"42", 420000, 0}, Caso{"", std::nullopt, 0}, Caso{"12 pesos", std::nullopt, 0},
                          Caso{"1.2,3.4", std::nullopt, 0}, Caso{"99999999999999999999", std::nullopt, 0}}) {
        SCOPED_TRACE(c.texto);
        // Starts at a count no text can have, so a successful read that leaves it unset fails
        // below.
        int decimales = -1;
        const std::optional<base::Currency> leido = base::Currency::parseAnyNotation(QString::fromUtf8(c.texto), &decimales);
        ASSERT_EQ(leido.has_value(), c.raw.has_value());
        if (!leido) { continue; }
        EXPECT_EQ(leido->raw(), *c.raw);
        EXPECT_EQ(decimales, c.decimales);
    }
}


// A double becomes the amount its text with eight decimals reads as, ties at
// the fifth decimal to even: the same as reading QString::number(v, 'f', 8),
// over a wide sample of magnitudes, halves and values past the range.
TEST(Currency, FromDoubleIsTheAmountOfItsTextWithEightDecimals)
{
    std::mt19937_64 azar(29);
    // The two values near 9.22e14 stand on either side of the largest amount,
    // 922337203685477.5807.
    std::vector<double> muestra = {0.0, -0.0, 0.5, 2.00015, -2.00015, 0.00005, 0.00015, -0.00005, 1e-9, 4.6e18, 4.7e18, -4.6e18,
                                   9.2233720368547e14, 9.2233720368548e14, 1e20, -1e300, 1e-300, 123456789.12345678};
    for (int i = 0; i < 200000; ++i) {
        // The exponent runs from -8 to 15 and the number it scales from -100000 to 100000, so
        // magnitudes reach 1e20, well past the range.
        const int escala = int(azar() % 24) - 8;
        const double v = (double(std::int64_t(azar() % 2000000001) - 1000000000) / 1e4) * std::pow(10.0, escala);
        muestra.push_back(v);
        muestra.push_back(std::nextafter(v, 1e308));
        muestra.push_back(double(std::int64_t(azar() % 200000) - 100000) / 20000.0 + 0.000025);   // near ties
    }
    for (const double v : muestra) {
        // A text past the range has no amount and becomes zero here, so fromDouble() must also
        // give zero for such a double.
        const base::Currency leido = base::Currency::parse(QString::number(v, 'f', 8)).value_or(base::Currency{});
        ASSERT_EQ(base::Currency::fromDouble(v).raw(), leido.raw()) << QString::number(v, 'g', 17).toStdString();
    }
}

} // namespace
