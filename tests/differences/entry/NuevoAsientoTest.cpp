/*
 * Checks what the entry form proposes for a new pending difference, the statements it builds and
 * what running them leaves in the database. SetUp gives a fresh form the origin invoice's data,
 * then GenerarNDPRoNCPE fills the boxes from a side flag and two amounts, and the tests read those
 * boxes by name. The last test carries on through leaving a box, saving and running the batch, so
 * its steps depend on the ones before. Saved statements hold placeholders until GrabarNuevoAsiento
 * supplies the real numbers.
 */
#include "PruebaAsiento.h"

#include "differences/AsientoNCPE.h"
#include "differences/FrmAsientoNDPRoNCPE.h"
#include "differences/LoteAsiento.h"
#include "platform/toolbar/Tesela.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

using differences::FrmAsientoNDPRoNCPE;
using differences::ResultadoLote;

class NuevoAsiento : public pruebaasiento::PruebaAsiento {
protected:
    // The form is handed a pointer to the fixture's servicios, so it must go before the base
    // fixture takes its services down.
    std::unique_ptr<FrmAsientoNDPRoNCPE> f;
    void SetUp() override
    {
        PruebaAsiento::SetUp();
        f.reset(nuevoFormulario());
        f->FechaFac = QStringLiteral("20/03/2024");
        f->TasaIVA = QStringLiteral("21");
        f->Tc_O = QStringLiteral("FCC");
        // Branch 0001, number 00000123 and the letter, joined in 4, 8 and 1 characters. The letter
        // is lower case here, but the statements must come out with 'A'.
        f->Cpte_O = QStringLiteral("000100000123a");
        f->UnegFac = QStringLiteral("1");
    }
    void TearDown() override
    {
        f.reset();
        PruebaAsiento::TearDown();
    }
    QLineEdit* caja(const char* campo) const { return f->Caja(QString::fromLatin1(campo)); }
};

TEST_F(NuevoAsiento, ADebitSideEntryCarriesTheVatOfTheDifferenceOnLineOne)
{
    // False picks the debit side. The difference is 1210 - 1000 = 210,00 and its VAT at 21% is
    // 44,10, so line one shows 254,10 while line two keeps the bare 210,00.
    f->GenerarNDPRoNCPE(false, base::Currency::fromUnits(1210), base::Currency::fromUnits(1000), QStringLiteral("2110001"),
                        QStringLiteral("Dif. OC 123"));
    EXPECT_EQ(f->TC, QStringLiteral("NCPE"));
    EXPECT_EQ(f->LadoFijo(), QStringLiteral("D"));
    EXPECT_EQ(f->CabCuenta(), QStringLiteral("2110001"));
    EXPECT_FALSE(f->EsModificacion());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Diferencias Pendientes"));
    EXPECT_EQ(f->CmbTC->currentText(), QStringLiteral("NC Pendiente"));
    EXPECT_FALSE(f->CmbTC->isEnabled());
    EXPECT_EQ(caja("1D")->text(), QStringLiteral("254,10"));
    EXPECT_EQ(caja("2H")->text(), QStringLiteral("210,00"));
    EXPECT_EQ(caja("1")->text(), QStringLiteral("2110001"));
    EXPECT_FALSE(caja("1")->isEnabled());
    EXPECT_EQ(f->Etiqueta(1)->text(), QStringLiteral("ACME S.A."));
    EXPECT_EQ(caja("12")->text(), QStringLiteral("1150"));
    EXPECT_EQ(f->Etiqueta(12)->text(), QStringLiteral("IVA CREDITO FISCAL 21%"));
    EXPECT_EQ(caja("FECHA")->text(), QStringLiteral("20/03/2024"));
    EXPECT_EQ(caja("CONCEPTO")->text(), QStringLiteral("Dif. OC 123"));
    // Branch, number and letter are the test services' proposals; they stay editable because
    // PuedeCambiar is true.
    EXPECT_EQ(caja("SUCURSAL")->text(), QStringLiteral("0001"));
    EXPECT_EQ(caja("NUMERO")->text(), QStringLiteral("00000050"));
    EXPECT_EQ(caja("LETRA")->text(), QStringLiteral("X"));
    for (const char* c : {"SUCURSAL", "NUMERO", "LETRA"}) { EXPECT_TRUE(caja(c)->isEnabled()) << c; }
    // The VAT part waits for line 12.
    EXPECT_EQ(f->lblDif->text(), QStringLiteral("44,10"));
}

TEST_F(NuevoAsiento, ACreditSideEntryBalancesAtOnceAndLeavesLineOneToTheUser)
{
    // True picks the credit side, where no VAT is added: 210,00 goes to 1H and to 2D, so both
    // sides agree from the start.
    f->GenerarNDPRoNCPE(true, base::Currency::fromUnits(1210), base::Currency::fromUnits(1000), QStringLiteral("2110001"),
                        QStringLiteral("Dif"));
    EXPECT_EQ(f->LadoFijo(), QStringLiteral("H"));
    EXPECT_EQ(f->TC, QStringLiteral("NCPE"));
    EXPECT_TRUE(caja("1")->text().isEmpty());
    EXPECT_TRUE(caja("1")->isEnabled());
    EXPECT_TRUE(f->Etiqueta(1)->text().isEmpty());
    EXPECT_EQ(caja("1H")->text(), QStringLiteral("210,00"));
    EXPECT_EQ(caja("2D")->text(), QStringLiteral("210,00"));
    EXPECT_TRUE(caja("1D")->text().isEmpty());
    EXPECT_TRUE(caja("2H")->text().isEmpty());
}

TEST_F(NuevoAsiento, EqualAmountsGiveZeroLinesAndAFixedBookletLocksTheNumber)
{
    // Both changes come before GenerarNDPRoNCPE, which takes the numbering answer and the VAT
    // account while it fills the form.
    servicios.PuedeCambiar = false;
    ejecutarNativo(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CUENTADIFMERCADERIAIVA'"));
    f->GenerarNDPRoNCPE(false, base::Currency::fromUnits(500), base::Currency::fromUnits(500), QStringLiteral("2110001"), QString());
    // 500 - 500 gives a written 0,00, not an empty box.
    EXPECT_EQ(caja("1D")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(caja("2H")->text(), QStringLiteral("0,00"));
    for (const char* c : {"SUCURSAL", "NUMERO", "LETRA"}) { EXPECT_FALSE(caja(c)->isEnabled()) << c; }
    // A missing VAT account setting leaves one blank in the box, so testing it for emptiness would
    // not do.
    EXPECT_EQ(caja("12")->text(), QStringLiteral(" "));
}

TEST_F(NuevoAsiento, ItsStatementsWaitForTheRealNumbersAndRunOnlyWithThem)
{
    f->GenerarNDPRoNCPE(false, base::Currency::fromUnits(1210), base::Currency::fromUnits(1000), QStringLiteral("2110001"),
                        QStringLiteral("Dif. OC 123"));
    // Leaving the line balances the VAT on line 12.
    f->txtfields_LostFocus(f->txtfields.indexOf(caja("2H")));
    ASSERT_EQ(caja("12H")->text(), QStringLiteral("44,10"));
    ASSERT_TRUE(f->Tesela1->Bandera(FrmAsientoNDPRoNCPE::BanderaGrabar));
    f->Tesela1_Click(QStringLiteral("GRABAR"));
    ASSERT_FALSE(f->HuboError()) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f->Nro, QStringLiteral("@NNNNNN@"));
    EXPECT_EQ(caja("NUMERO")->text(), QStringLiteral("@NNNNNN@"));
    EXPECT_TRUE(f->SqlTemp.contains(QStringLiteral("'@AAAAAA@'")));
    EXPECT_EQ(f->SqlTemp.count(QStringLiteral("INSERT INTO MV_ASIENTOS")), 3);
    // The new entry marks its origin first, then applies to it.
    const qsizetype origen = f->SqlTemp.indexOf(QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = 1 WHERE TC = 'FCC' AND "
                                                               "Sucursal = '0001' AND Numero = '00000123' AND Letra = 'A' "
                                                               "AND CUENTA = '2110001'"));
    ASSERT_GE(origen, 0);
    EXPECT_LT(origen, f->SqlTemp.indexOf(QStringLiteral("INSERT INTO MV_APLICACION")));
    // Rows of a new entry do not name the Estado column, unlike those of a modified one.
    EXPECT_FALSE(f->SqlTemp.contains(QStringLiteral(",Estado,")));

    const long antes = contar(QStringLiteral("MV_ASIENTOS"));
    // Run with the placeholders still in it, the batch is refused: no row is added, a notice is
    // shown and no transaction stays open.
    EXPECT_EQ(differences::EjecutarLoteAsiento(QStringLiteral("BEGIN TRANSACTION\r\n") + f->SqlTemp), ResultadoLote::Rechazado);
    EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS")), antes);
    EXPECT_EQ(ado().TransactionLevel(), 0);
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("QM - Aviso al Usuario|")));

    // The numbers given here win over the form's proposal of 00000050: the three rows are stored
    // as 00000051 in entry 90.
    EXPECT_EQ(differences::GrabarNuevoAsiento(f->SqlTemp, QStringLiteral("00000051"), 90), ResultadoLote::Confirmado)
        << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(contar(QStringLiteral("MV_ASIENTOS"),
                     QStringLiteral("TC = 'NCPE' AND SUCURSAL = '0001' AND NUMERO = '00000051' AND LETRA = 'X' "
                                    "AND [NUMERO ASIENTO] = 90 AND FECHA = '2024-03-20 00:00:00'")),
              3);
    EXPECT_EQ(contar(QStringLiteral("MV_APLICACION"),
                     QStringLiteral("NUMERO = '00000051' AND IMPORTE = 254.1 AND LETRA_ORIGEN = 'A'")),
              1);
    // The seeded invoice has a NULL state, so a 1 here can only come from this batch.
    EXPECT_EQ(escalar(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC = 'FCC'")).toInt(), 1);
    // The business unit as the other entries keep it.
    EXPECT_EQ(escalar(QStringLiteral("SELECT UNEGOCIO FROM MV_ASIENTOS WHERE NUMERO = '00000051' AND SECUENCIA = 1")),
              QVariant(QStringLiteral("   1")));
}

} // namespace
