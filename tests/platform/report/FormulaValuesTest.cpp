/*
 * Checks how formula texts of the form "name = value" are split and how the resulting values are
 * stored. A table of cases feeds one parameterised test, which compares the parsed pair or expects
 * no result. A second test builds a collection from a list and then changes it by adding a text
 * and by merging another collection. It shows that names are looked up without regard to letter
 * case and that the last value given for a name wins.
 */
#include "platform/report/FormulaValues.h"

#include "PdfText.h"

#include <gtest/gtest.h>

namespace {

using report::FormulaValues;

// A null name marks a text that must be refused; value is then never read. The texts are UTF-8 and
// are converted in the test.
struct ParseCase {
    const char* text;
    const char* name;    // nullptr: does not parse
    const char* value;
};

// GoogleTest finds this overload through the argument's namespace and names a failing case by its
// text instead of dumping the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.text; }

class FormulaTexts : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FormulaTexts, NameAndValue)
{
    const ParseCase& c = GetParam();
    const auto parsed = FormulaValues::parse(QString::fromUtf8(c.text));
    if (!c.name) {
        EXPECT_FALSE(parsed.has_value());
        return;
    }
    // An assertion that ends the test, because the lines below dereference the optional.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->first, QString::fromUtf8(c.name));
    EXPECT_EQ(parsed->second, QString::fromUtf8(c.value));
}

// The spacings the print routines write.
INSTANTIATE_TEST_SUITE_P(
    FormulaValues, FormulaTexts,
    ::testing::Values(ParseCase{"EMPRESA = 'Acme SA'", "EMPRESA", "Acme SA"},
                      ParseCase{"ENQUEMONEDA = '1'", "ENQUEMONEDA", "1"},
                      ParseCase{"Localidad= 'Córdoba'", "Localidad", "Córdoba"},
                      ParseCase{"Condicion IVA= 'IVA:Responsable Inscripto'", "Condicion IVA", "IVA:Responsable Inscripto"},
                      ParseCase{"NombreEmpresa='Acme'", "NombreEmpresa", "Acme"},
                      // A quote inside the value stays: the value runs to the last quote.
                      ParseCase{"EMPRESA = 'O'Brien y Cía'", "EMPRESA", "O'Brien y Cía"},
                      // A doubled quote is the formula language's escaped quote.
                      ParseCase{"Prm_Concepto = 'Cobro a D''Angelo'", "Prm_Concepto", "Cobro a D'Angelo"},
                      ParseCase{"Titulo = \"Dijo \"\"sí\"\"\"", "Titulo", "Dijo \"sí\""},
                      ParseCase{"Telefono= 'Telefono:4555-1234'", "Telefono", "Telefono:4555-1234"},
                      ParseCase{"EMPRESA = ' '", "EMPRESA", " "},
                      ParseCase{"EMPRESA = ''", "EMPRESA", ""},
                      ParseCase{"Titulo = \"con comillas dobles\"", "Titulo", "con comillas dobles"},
                      ParseCase{"Total = 12,50", "Total", "12,50"},
                      ParseCase{"Encabezado = 'a = b'", "Encabezado", "a = b"},
                      ParseCase{"", nullptr, nullptr}, ParseCase{"   ", nullptr, nullptr},
                      ParseCase{"sin igual", nullptr, nullptr}, ParseCase{" = 'x'", nullptr, nullptr}));

TEST(FormulaValues, LaterValuesReplaceEarlierOnesWhateverTheLetterCase)
{
    // The empty third text adds nothing, so the size is 2, not 3.
    FormulaValues f(QStringList{QStringLiteral("EMPRESA = 'Primera'"), QStringLiteral("ENQUEMONEDA = '1'"), QString()});
    EXPECT_EQ(f.size(), 2);
    f.add(QStringLiteral("empresa='Segunda'"));
    EXPECT_EQ(f.value(QStringLiteral("Empresa")), QStringLiteral("Segunda"));
    FormulaValues later;
    // The merged collection wins: '1' from the constructor becomes '2', and the size stays 2
    // because the name is already there.
    later.set(QStringLiteral("ENQUEMONEDA"), QStringLiteral("2"));
    f.merge(later);
    EXPECT_EQ(f.value(QStringLiteral("enquemoneda")), QStringLiteral("2"));
    EXPECT_EQ(f.size(), 2);
    // An unknown name gives no value, which differs from a name stored with an empty one.
    EXPECT_FALSE(f.value(QStringLiteral("NOEXISTE")).has_value());
}

} // namespace
