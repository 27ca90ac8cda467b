/*
 * Checks how the DIGITOS_ settings become the widths of six account levels. LeerDigitosNiveles
 * stores running lengths, LeerDigitosCuentas the single widths and their sum. Both write into the
 * shared lookups::estado(), so a test stores settings, calls one of them and then reads that
 * state.
 */
#include "lookups/ast.h"

#include "PruebaConsultas.h"
#include "lookups/EstadoConsultas.h"

namespace {

class NivelesCuentas : public PruebaConsultas {
protected:
    // A null entry, or one beyond the end of the list, writes no setting.
    void niveles(const QStringList& valores)
    {
        const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO", "DIGITOS_SUBRUBRO",
                                "DIGITOS_CUENTA", "DIGITOS_SUBCUENTA"};
        for (int i = 0; i < 6; ++i) {
            if (!valores.value(i).isNull()) { ajuste(QString::fromLatin1(claves[i]), valores.value(i)); }
        }
    }
    static std::vector<int> largos()
    {
        const lookups::EstadoConsultas& e = lookups::estado();
        return {e.LargoCapitulo, e.LargoSubCapitulo, e.LargoRubro, e.LargoSubRubro, e.LargoCuenta, e.LargoSubCuenta, e.LargoTotal};
    }
};

TEST_F(NivelesCuentas, RunningLengthsOfTheLevels)
{
    struct Caso {
        QStringList anchos;   // a null entry: no setting
        std::vector<int> largos;
    };
    // Halves round to the even neighbour, so 2.5 and 1.5 both give 2. Text without a leading
    // number counts as 0, and " 3 cifras" as 3. A missing width adds nothing to the running
    // length.
    const Caso casos[] = {
        {{"1", "1", "2", "2", "3", "4"}, {1, 2, 4, 6, 9, 13, 13}},
        {{"1", "1", QString(), "2", "3", "4"}, {1, 2, 2, 4, 7, 11, 11}},
        {{"2.5", "1.5", "0", "abc", " 3 cifras", "1"}, {2, 4, 4, 4, 7, 8, 8}},
        {{"", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        // A setting left from the previous case would otherwise fill in for a null entry.
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        niveles(c.anchos);
        lookups::LeerDigitosNiveles();
        EXPECT_EQ(largos(), c.largos) << c.anchos.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(NivelesCuentas, NothingIsKeptBetweenCalls)
{
    niveles({"1", "1", "1", "2", "2", "3"});
    lookups::LeerDigitosNiveles();
    EXPECT_EQ(lookups::estado().LargoTotal, 10);
    ajuste(QStringLiteral("DIGITOS_SUBCUENTA"), QStringLiteral("5"));
    lookups::LeerDigitosNiveles();
    EXPECT_EQ(lookups::estado().LargoTotal, 12);
}

TEST_F(NivelesCuentas, TheWidthsAndTheirSumWhateverTheCaseOfTheKeys)
{
    niveles({"1", "1", "2", "2", "3", "4.5"});
    lookups::LeerDigitosCuentas();
    const lookups::EstadoConsultas& e = lookups::estado();
    EXPECT_EQ((std::vector<int>{e.DigitosCapitulo, e.DigitosSubCapitulo, e.DigitosRubro, e.DigitosSubRubro, e.DigitosCuenta,
                                e.DigitosSubCuenta, e.DigitosTotal}),
              (std::vector<int>{1, 1, 2, 2, 3, 4, 13}));
}

TEST_F(NivelesCuentas, ASumBeyondSixteenBitsStopsBeforeTheTotal)
{
    lookups::estado().DigitosTotal = 77;
    // Each width fits in 16 bits, but 20000 + 20000 exceeds 32767. The widths are stored before
    // the sum, so the last one is already set when the total fails.
    niveles({"20000", "20000", "1", "1", "1", "1"});
    try {
        lookups::LeerDigitosCuentas();
        FAIL() << "no overflow";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.err().Number, base::ErrNumber::Overflow);
    }
    EXPECT_EQ(lookups::estado().DigitosSubCuenta, 1);
    EXPECT_EQ(lookups::estado().DigitosTotal, 77);
}

TEST_F(NivelesCuentas, ALengthBeyondSixteenBitsKeepsTheLaterLevelsAsTheyWere)
{
    lookups::estado().LargoRubro = 5;
    // 30000 is stored; 30000 + 3000 then overflows at the second level, before the third is
    // written.
    niveles({"30000", "3000", "1", "1", "1", "1"});
    EXPECT_THROW(lookups::LeerDigitosNiveles(), base::RuntimeError);
    EXPECT_EQ(lookups::estado().LargoCapitulo, 30000);
    EXPECT_EQ(lookups::estado().LargoRubro, 5);
}

} // namespace
