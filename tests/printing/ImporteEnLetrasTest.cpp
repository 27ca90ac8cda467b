/*
 * Checks how amounts written in digits become Spanish words for printed documents. Two tables of
 * input and expected text drive the parameterised suites, one for bare numbers and one for the
 * full line with currency and cents; separate tests cover the width, the decimal point and the
 * capitalising of words. Parsing depends on the process-wide regional settings, so the test that
 * changes them puts the defaults back before it ends.
 */
#include "printing/ImporteEnLetras.h"

#include "platform/base/Regional.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

struct Caso {
    const char* entrada;
    const char* esperado;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its input instead
// of dumping the struct's bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.entrada; }

QString u(const char* s) { return QString::fromUtf8(s); }

class NumeroEnLetrasTest : public ::testing::TestWithParam<Caso> {};

TEST_P(NumeroEnLetrasTest, Words) { EXPECT_EQ(NumeroEnLetras(u(GetParam().entrada)), u(GetParam().esperado)); }

// Decimals are dropped before the sign is judged, so "-0,5" is plain "cero". 1000 alone is "mil",
// yet after millions it is "un mil". The largest number put in words is 999999999999; one more
// comes back as its digits.
INSTANTIATE_TEST_SUITE_P(
    NumeroEnLetras, NumeroEnLetrasTest,
    ::testing::Values(Caso{"0", "cero"}, Caso{"1", "un"}, Caso{"16", "dieciseis"}, Caso{"21", "veintiun"},
                      Caso{"31", "treinta y un"}, Caso{"100", "cien"}, Caso{"101", "ciento un"}, Caso{"115", "ciento quince"},
                      Caso{"1000", "mil"}, Caso{"1001", "mil un"}, Caso{"2001", "dos mil un"}, Caso{"21000", "veintiun mil"},
                      Caso{"100000", "cien mil"}, Caso{"101000", "ciento un mil"}, Caso{"1000000", "un millón"},
                      Caso{"1999999", "un millón novecientos noventa y nueve mil novecientos noventa y nueve"},
                      Caso{"1500000", "un millón quinientos mil"}, Caso{"2000000", "dos millones"},
                      Caso{"2001000", "dos millones un mil"}, Caso{"21000000", "veintiun millones"},
                      Caso{"1000000000", "mil millones"}, Caso{"1001000000", "mil un millones"},
                      Caso{"999999999999", "novecientos noventa y nueve mil novecientos noventa y nueve millones "
                                           "novecientos noventa y nueve mil novecientos noventa y nueve"},
                      Caso{"1234", "mil doscientos treinta y cuatro"}, Caso{"-5", "menos cinco"}, Caso{"-0,5", "cero"},
                      Caso{"", "cero"}, Caso{"abc", "cero"}, Caso{"1000000000000", "1000000000000"}));

class ImporteEnLetrasTest : public ::testing::TestWithParam<Caso> {};

// With the currency word "Pesos" and a decimal comma.
TEST_P(ImporteEnLetrasTest, Line)
{
    // "Centavos" appears in none of the expected lines: cents are written as a fraction of 100.
    EXPECT_EQ(ImporteEnLetras(u(GetParam().entrada), std::nullopt, QStringLiteral("Pesos"), QStringLiteral("Centavos")),
              u(GetParam().esperado));
}

// Cents are cut, not rounded: 1500,567 gives 56/100. Explicit zero decimals drop the cents part,
// while a whole number without decimals gets "con 00/100".
INSTANTIATE_TEST_SUITE_P(
    ImporteEnLetras, ImporteEnLetrasTest,
    ::testing::Values(Caso{"1500", "mil quinientos Pesos con 00/100"}, Caso{"1500,5", "mil quinientos Pesos con 50/100"},
                      Caso{"1500,567", "mil quinientos Pesos con 56/100"}, Caso{"1500,00", "mil quinientos Pesos"},
                      Caso{"0,5", "cero Pesos con 50/100"}, Caso{"", "cero Pesos con 00/100"},
                      Caso{"1234,5", "mil doscientos treinta y cuatro Pesos con 50/100"},
                      Caso{"1 234,05", "mil doscientos treinta y cuatro Pesos con 05/100"}));

TEST(ImporteEnLetras, WithoutCurrencyWordWithAWidthAndWithADecimalPoint)
{
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1500,5")), QStringLiteral("mil quinientos con 50/100"));
    // The width covers the words and currency only: "mil quinientos Pesos" has 20 characters, so
    // two blanks are added before " con 00/100".
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1500"), 22, QStringLiteral("Pesos")),
              QStringLiteral("mil quinientos Pesos   con 00/100"));
    // A text longer than the width is cut to it, and the cents are then left out.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1500,5"), 10, QStringLiteral("Pesos")), QStringLiteral("mil quinie"));
    // The receipt formulas pass the currency with blanks around it.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("100"), std::nullopt, QStringLiteral(" Pesos ")),
              QStringLiteral("cien Pesos con 00/100"));

    base::RegionalSettings punto;
    punto.decimalSeparator = QLatin1Char('.');
    punto.thousandsSeparator = QLatin1Char(',');
    base::Regional::set(punto);
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1234.5"), std::nullopt, QStringLiteral("Pesos")),
              QStringLiteral("mil doscientos treinta y cuatro Pesos con 50/100"));
    // Reached even when the check above fails, since EXPECT_EQ does not leave the test; otherwise
    // later tests would parse with a decimal point.
    base::Regional::set(base::RegionalSettings{});
}

TEST(NombrePropio, EveryWordCapitalised)
{
    // Small words such as "con" are capitalised too, the rest of each word is lowered, and
    // repeated blanks stay.
    EXPECT_EQ(NombrePropio(QStringLiteral("mil doscientos Pesos con 50/100")), QStringLiteral("Mil Doscientos Pesos Con 50/100"));
    EXPECT_EQ(NombrePropio(QString::fromUtf8("un MILLÓN  cero")), QString::fromUtf8("Un Millón  Cero"));
}

} // namespace
