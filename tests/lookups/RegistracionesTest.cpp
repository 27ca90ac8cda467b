/*
 * Checks three accounting lookups: the period that contains a date, the register type assigned to
 * a voucher type, and the next entry number for a month, period and register type. Tests seed the
 * tables through SQL or the two row helpers, call the routine and compare its result. For failing
 * reads they queue the answer to the message box first, then look at the boxes shown through
 * cajas().
 */
#include "lookups/Registraciones.h"

#include "PruebaConsultas.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

namespace {

class Registraciones : public PruebaConsultas {
protected:
    // The type is a QVariant bound as it is, so a test can tell an empty text from one of blanks.
    void asiento(int mes, int periodo, const QVariant& tipo, int numero)
    {
        ado().ExecuteBound(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SECUENCIA, MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) "
                                          "VALUES ('NCPE', 1, ?, ?, ?, ?)"),
                           {mes, periodo, tipo, numero});
    }
    void lineaCentro(int mes, int periodo, const QVariant& tipo, int numero)
    {
        ado().ExecuteBound(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) "
                                          "VALUES (?, ?, ?, ?)"),
                           {mes, periodo, tipo, numero});
    }
    // Returns the service's own list, not a copy, so each call sees the boxes shown so far.
    static const QList<dialogs::ShownMessage>& cajas() { return dialogs::MessageService::instance().shown(); }
};

// Both ends of a period belong to it: 31/12/2023 is still 2023 and 01/01/2024 is already 2024. A
// year of two digits is accepted, and an empty date or one outside the stored periods gives 0.
// Text that is no date raises an error instead of giving 0.
TEST_F(Registraciones, ThePeriodThatContainsADate)
{
    ejecutar(QStringLiteral(
        "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES (2023, 'E23', '2023-01-01 00:00:00', '2023-12-31 00:00:00');\n"
        "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES (2024, 'E24', '2024-01-01 00:00:00', '2024-12-31 00:00:00');"));
    const std::pair<const char*, int> casos[] = {
        {"15/03/2024", 2024}, {"31/12/2023", 2023}, {"01/01/2024", 2024}, {"1/1/24", 2024},
        {"31/12/2024", 2024}, {"15/03/2030", 0},    {"", 0},
    };
    for (const auto& [fecha, periodo] : casos) {
        EXPECT_EQ(lookups::ObtenerPeriodo(QString::fromLatin1(fecha)), periodo) << fecha;
    }
    EXPECT_THROW(lookups::ObtenerPeriodo(QStringLiteral("15/03/2024' OR '1'='1")), base::RuntimeError);
}

// A type counts only if its subdiary also exists in MA_SUBDIARIOS: NCPE points to CPRA, which is
// not there, so it gives four blanks just like an unknown type. " fc " finds FC because blanks and
// case are ignored.
TEST_F(Registraciones, TheRegisterTypeOfAVoucherType)
{
    ejecutar(QStringLiteral("INSERT INTO MA_SUBDIARIOS (CODIGO) VALUES ('VTAS');\n"
                            "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('FC', 'VTAS');\n"
                            "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('NCPE', 'CPRA');"));
    const std::pair<const char*, const char*> casos[] = {
        {"FC", "VTAS"}, {" fc ", "VTAS"}, {"NCPE", "    "}, {"XX", "    "}, {"", "    "}, {"F'C", "    "},
    };
    for (const auto& [tc, tipo] : casos) {
        EXPECT_EQ(lookups::ObtieneTipoRegCont(QString::fromLatin1(tc)), QString::fromLatin1(tipo)) << tc;
    }
    EXPECT_TRUE(cajas().isEmpty());
}

TEST_F(Registraciones, ANullSubdiaryAsksAndLeavingReturnsTheEmptyText)
{
    ejecutar(QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('ND', NULL);"));
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    EXPECT_EQ(lookups::ObtieneTipoRegCont(QStringLiteral("ND")), QString());
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas().first().text.contains(QLatin1String("ObtieneTipoRegCont$")));
    // Ignore carries on after the error and ends with the usual four blanks, where abort gave an
    // empty text.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    EXPECT_EQ(lookups::ObtieneTipoRegCont(QStringLiteral("ND")), QStringLiteral("    "));
}

// With no entries the first number is 1. Afterwards it is the highest plus one, 41 + 1 = 42,
// whatever the order of insertion. The three entries numbered 90 differ in month, period or type
// and do not count.
TEST_F(Registraciones, TheNextEntryNumber)
{
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QStringLiteral("CPRA")), 1);
    for (int n : {12, 41, 7}) { asiento(3, 2024, QStringLiteral("CPRA"), n); }
    asiento(4, 2024, QStringLiteral("CPRA"), 90);
    asiento(3, 2023, QStringLiteral("CPRA"), 90);
    asiento(3, 2024, QStringLiteral("VTAS"), 90);
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QStringLiteral("CPRA")), 42);
    // The text form reads " 02024 " as 2024 and ignores the blanks and case of the type.
    EXPECT_EQ(lookups::ValidaTCRegistraciones(QStringLiteral("3"), QStringLiteral(" 02024 "), QStringLiteral(" cpra ")), 42);
}

TEST_F(Registraciones, CostCentreLinesThatUseTheNumberMoveItOnce)
{
    for (int n : {40, 41}) { asiento(3, 2024, QStringLiteral("CPRA"), n); }
    for (int n : {44, 45}) { lineaCentro(3, 2024, QStringLiteral("CPRA"), n); }
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QStringLiteral("CPRA")), 42);
    lineaCentro(3, 2024, QStringLiteral("CPRA"), 42);
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QStringLiteral("CPRA")), 46);
    // The number from the cost-centre lines is not tested again against the entries.
    asiento(3, 2024, QStringLiteral("CPRA"), 46);
    // The entries now reach 46 and propose 47, which this line already uses, so the answer is 47 +
    // 1 = 48.
    lineaCentro(3, 2024, QStringLiteral("CPRA"), 47);
    ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO WHERE [NUMERO ASIENTO] IN (44, 45)"));
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QStringLiteral("CPRA")), 48);
}

// Empty text and blanks are the same type here: the highest such entry is 9, which gives 10, and
// entry 100 of CPRA stays out of it.
TEST_F(Registraciones, ABlankRegisterTypeCountsTheEntriesWithoutOne)
{
    asiento(3, 2024, QStringLiteral("CPRA"), 100);
    asiento(3, 2024, QString(QChar(0xFF)) + QStringLiteral("RS"), 7);
    asiento(3, 2024, QStringLiteral(""), 9);
    asiento(3, 2024, QStringLiteral("    "), 8);
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QString()), 10);
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QStringLiteral("   ")), 10);
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QStringLiteral("CPRA")), 101);
}

// Entry 5 exists for month 3, so a month read as 3 would give 6; the 0 shows that the whole text
// was refused.
TEST_F(Registraciones, AMonthThatIsNoNumberNeverReachesTheStatement)
{
    asiento(3, 2024, QStringLiteral("CPRA"), 5);
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    EXPECT_EQ(lookups::ValidaTCRegistraciones(QStringLiteral("3 OR 1=1"), 2024, QStringLiteral("CPRA")), 0);
    ASSERT_EQ(cajas().size(), 1);
    EXPECT_TRUE(cajas().first().text.contains(QLatin1String("ValidaTCRegistraciones")));
}

// There are no entries, so a working read would give 1. The result 0 therefore marks a failure and
// is not a number to use.
TEST_F(Registraciones, AFailedReadReturnsZeroWhenLeft)
{
    ejecutar(QStringLiteral("DROP TABLE MV_ASIENTOSCCOSTO"));
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    EXPECT_EQ(lookups::ValidaTCRegistraciones(3, 2024, QStringLiteral("CPRA")), 0);
    EXPECT_EQ(cajas().size(), 1);
}

} // namespace
