/*
 * Checks how a voucher number is proposed from a type's booklet row in V_TA_CPTE and moved on when
 * stored vouchers already use it, and how the accounting entry of a voucher is found. The
 * numbering tests seed the tables with talonario, asiento and control, then call proponer, which
 * hands empty fields to lookups::Obtener_Nro_Comprobante and returns what it filled in. The
 * seeding must come before the call, because the result depends on the rows found then. The last
 * tests put ExisteAsientoComprobante over the same fixture.
 */
#include "lookups/Numeracion.h"

#include "PruebaConsultas.h"
#include "lookups/EstadoConsultas.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

namespace {

// Fixture on the fresh database of PruebaConsultas. Numbers are seeded as the text the lookups
// compare: four digits of branch, eight of number and the letter, so branch 1, number 41, letter X
// is 000100000041X.
class Numeracion : public PruebaConsultas {
protected:
    // A booklet of one letter, branch 1, numbers 1 to 99999999, last issued `ultimo`.
    void talonario(const QString& tc, const QString& letra, qint64 ultimo, int sucursal = 1)
    {
        // The letter is part of the column names, which cannot be bound as parameters, so it is
        // spliced into the statement: X gives X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA and
        // X_ULTIMO_NRO. It must be a letter that has such columns in V_TA_CPTE.
        const QString l = letra;
        ado().ExecuteBound(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, EXTERNO, LETRAS, MODIFICANUMERACION, ")
                               + l + QStringLiteral("_SUC_DEFAULT, ") + l + QStringLiteral("_NRO_DESDE, ") + l
                               + QStringLiteral("_NRO_HASTA, ") + l + QStringLiteral("_ULTIMO_NRO) VALUES (?, 1, 'NO', ?, 'SI', ?, 1, 99999999, ?)"),
                           {tc, l, sucursal, ultimo});
    }
    // The period is fixed at 2024 and the sequence at 1. The defaults give month 3, entry 125 and
    // an account that the account filter in AsientoComprobante relies on.
    void asiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra, int mes = 3,
                 int nroAsiento = 125, const QString& cuenta = QStringLiteral("1110100001"))
    {
        ado().ExecuteBound(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, MES_OPERATIVO, "
                                          "[NUMERO ASIENTO], PERIODO, CUENTA) VALUES (?, ?, ?, ?, 1, ?, ?, 2024, ?)"),
                           {tc, sucursal, numero, letra, mes, nroAsiento, cuenta});
    }
    // A control row matches a proposal only when type, branch, number and letter agree, so the
    // number is given with its leading zeros.
    void control(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra)
    {
        ado().ExecuteBound(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (?, ?, ?, ?)"),
                           {tc, sucursal, numero, letra});
    }
    long controles() { return long(escalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toLongLong()); }

    struct Propuesta {
        QString tc, sucursal, numero, letra;
        bool modifica = false;
    };
    // Branch, number and letter go in empty and modifica goes in false, so whatever a test reads
    // back was set by the call. The type is passed by reference as well, which lets a test check
    // that it comes back unchanged. noMapear skips the numbering alias.
    Propuesta proponer(const QString& tc, bool verificar = true, bool noMapear = false)
    {
        Propuesta p{tc, {}, {}, {}, false};
        lookups::Obtener_Nro_Comprobante(p.tc, p.sucursal, p.numero, p.letra, p.modifica, verificar, QString(), QString(),
                                         noMapear);
        return p;
    }
};

TEST_F(Numeracion, AnEmptyTypeDoesNothing)
{
    suite::Conexion().Desconectar();   // any query would now fail with a dialog
    QString tc;
    // Marker values: an output that was cleared or filled would no longer read "snl", and modifica
    // starts true so that a reset to false would show too.
    QString sucursal = QStringLiteral("s");
    QString numero = QStringLiteral("n");
    QString letra = QStringLiteral("l");
    bool modifica = true;
    lookups::Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modifica, true, QString(), QString(), false);
    EXPECT_EQ(sucursal + numero + letra, QStringLiteral("snl"));
    EXPECT_TRUE(modifica);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

// Number 41 already has both an entry and a control row, yet with verification off it is neither
// moved nor is its control row deleted. The proposal is the booklet's last number itself, 41, not
// the one after it.
TEST_F(Numeracion, WithoutVerificationTheBookletsProposalStands)
{
    talonario(QStringLiteral("NCPE"), QStringLiteral("X"), 41);
    asiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000041"), QStringLiteral("X"));
    control(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000041"), QStringLiteral("X"));
    const Propuesta p = proponer(QStringLiteral("NCPE"), false);
    EXPECT_EQ(p.sucursal + p.numero + p.letra, QStringLiteral("000100000041X"));
    EXPECT_TRUE(p.modifica);
    EXPECT_EQ(controles(), 1);
}

// The next number is counted within one branch and letter: trip 90 belongs to branch 0002, so the
// highest for 0001 and X is 42 and the proposal becomes 43.
TEST_F(Numeracion, TripsAndStockVouchersMovePastTheLastWhenTheProposalExists)
{
    ejecutar(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000040X');\n"
                            "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000042X');\n"
                            "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000200000090X');\n"
                            "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA) VALUES ('IR', '000100000007R', 1);\n"
                            "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, SECUENCIA) VALUES ('IR', '000100000007R', 2);"));
    talonario(QStringLiteral("VJ"), QStringLiteral("X"), 42);
    EXPECT_EQ(proponer(QStringLiteral("VJ")).numero, QStringLiteral("00000043"));
    // Trip 40 is stored, so the proposal moves. It goes past the highest, 42, and not to the free
    // number 41 in between.
    ado().Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 40 WHERE CODIGO = 'VJ'"));
    EXPECT_EQ(proponer(QStringLiteral("VJ")).numero, QStringLiteral("00000043"));
    ado().Execute(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 41 WHERE CODIGO = 'VJ'"));
    EXPECT_EQ(proponer(QStringLiteral("VJ")).numero, QStringLiteral("00000041"));   // not stored: stays

    // Two lines of the same stock voucher share number 7; the answer is still 7 + 1 = 8.
    talonario(QStringLiteral("IR"), QStringLiteral("R"), 7);
    EXPECT_EQ(proponer(QStringLiteral("IR")).numero, QStringLiteral("00000008"));
}

// Number 41 has an entry, so the proposal jumps past the highest entry of the same branch and
// letter, 57 + 1 = 58. Entry 99 is in branch 0002 and does not count.
TEST_F(Numeracion, AVoucherWithAnEntryTakesTheNextEntryNumber)
{
    talonario(QStringLiteral("NCPE"), QStringLiteral("X"), 41);
    asiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000041"), QStringLiteral("X"));
    asiento(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000057"), QStringLiteral("X"));
    asiento(QStringLiteral("NCPE"), QStringLiteral("0002"), QStringLiteral("00000099"), QStringLiteral("X"));
    const Propuesta p = proponer(QStringLiteral("NCPE"));
    EXPECT_EQ(p.sucursal + p.numero + p.letra, QStringLiteral("000100000058X"));
}

// Two steps are at work. The entry with number 10 first moves the proposal to 11; then the sales
// vouchers are compared, and 11 against a highest of 11 is not below it, so it stays. Once voucher
// 15 is stored, 11 is below it and the result is 15 + 1 = 16.
TEST_F(Numeracion, CBFPMovesPastTheSalesVouchersOnlyWhenBelowThem)
{
    talonario(QStringLiteral("CBFP"), QStringLiteral("X"), 10);
    asiento(QStringLiteral("CBFP"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("X"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE) VALUES ('CBFP', '000100000011X');"));
    EXPECT_EQ(proponer(QStringLiteral("CBFP")).numero, QStringLiteral("00000011"));   // equal: stays
    ejecutar(QStringLiteral("INSERT INTO V_MV_Cpte (TC, IDCOMPROBANTE) VALUES ('CBFP', '000100000015X');"));
    EXPECT_EQ(proponer(QStringLiteral("CBFP")).numero, QStringLiteral("00000016"));
}

// Voucher 5 exists, so the proposal moves past it to 6. If 99999999 counted as the highest, the
// next number would be 100000000, which no longer fits in eight digits.
TEST_F(Numeracion, PurchaseOrdersIgnoreNumbersFromNinesUp)
{
    talonario(QStringLiteral("OC"), QStringLiteral("X"), 5);
    ejecutar(QStringLiteral("INSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA) VALUES ('OC', '000100000005X', '2110100001');\n"
                            "INSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA) VALUES ('OC', '000199999999X', '2110100001');"));
    EXPECT_EQ(proponer(QStringLiteral("OC")).numero, QStringLiteral("00000006"));
    EXPECT_FALSE(escalar(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toLongLong());
}

// With no entry for the voucher the number stays, and for NCPE the control row that holds exactly
// the proposed number is deleted. NCPE 13 survives because it is another number, and the FC row
// survives although FC 30 was proposed.
TEST_F(Numeracion, WithoutAnEntryOtherTypesLoseTheirControlRow)
{
    talonario(QStringLiteral("NCPE"), QStringLiteral("X"), 12);
    talonario(QStringLiteral("FC"), QStringLiteral("A"), 30);
    control(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000012"), QStringLiteral("X"));
    control(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000013"), QStringLiteral("X"));
    control(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000030"), QStringLiteral("A"));
    EXPECT_EQ(proponer(QStringLiteral("NCPE")).numero, QStringLiteral("00000012"));
    EXPECT_EQ(proponer(QStringLiteral("FC")).numero, QStringLiteral("00000030"));
    // The inner ORDER BY sorts the joined texts, so FC comes before NCPE in the string compared.
    EXPECT_EQ(escalar(QStringLiteral("SELECT GROUP_CONCAT(X) FROM (SELECT TC || NUMERO AS X FROM V_MV_CTROL_CPTE ORDER BY X)"))
                  .toString(),
              QStringLiteral("FC00000030,NCPE00000013"));
    // No control row to delete: nothing goes wrong.
    EXPECT_EQ(proponer(QStringLiteral("NCPE")).numero, QStringLiteral("00000012"));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

// The setting's value has blanks around it, which are trimmed before it is used as a type. Number
// 70 comes from the NCP2 booklet, but the control row deleted is that of NCPE; the NCP2 row left
// over shows that verification kept the type asked for.
TEST_F(Numeracion, TheNumberingAliasChoosesTheBookletsButNotTheVerification)
{
    ajuste(QStringLiteral("NUM_NCPE"), QStringLiteral(" NCP2 "));
    talonario(QStringLiteral("NCP2"), QStringLiteral("X"), 70);
    control(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00000070"), QStringLiteral("X"));
    control(QStringLiteral("NCP2"), QStringLiteral("0001"), QStringLiteral("00000070"), QStringLiteral("X"));
    const Propuesta p = proponer(QStringLiteral("NCPE"));
    EXPECT_EQ(p.tc, QStringLiteral("NCPE"));
    EXPECT_EQ(p.numero, QStringLiteral("00000070"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT GROUP_CONCAT(TC) FROM V_MV_CTROL_CPTE")).toString(), QStringLiteral("NCP2"));
    EXPECT_EQ(lookups::TipoNumeracion(QStringLiteral("NCPE")), QStringLiteral("NCP2"));
    // A type without an alias comes back exactly as given, trailing blank included.
    EXPECT_EQ(lookups::TipoNumeracion(QStringLiteral("FC ")), QStringLiteral("FC "));
    // Without the alias the type's own booklets: none.
    EXPECT_EQ(proponer(QStringLiteral("NCPE"), false, true).numero, QStringLiteral("1"));
}

// The booklet is read before the entries, so number 41 is already set when the read of the dropped
// table fails. Abort leaves the routine with that number and the type as they were. The answer is
// queued before the call, since the message box asks for it during the call.
TEST_F(Numeracion, AFailingReadAsksAndAbortLeavesTheProposal)
{
    talonario(QStringLiteral("NCPE"), QStringLiteral("X"), 41);
    ejecutar(QStringLiteral("DROP TABLE MV_ASIENTOS"));
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    const Propuesta p = proponer(QStringLiteral("NCPE"));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().first().text.contains(QLatin1String("Obtener_Nro_Comprobante")));
    EXPECT_EQ(p.numero, QStringLiteral("00000041"));
    EXPECT_EQ(p.tc, QStringLiteral("NCPE"));
}

// Adds nothing to Numeracion; it gives the entry lookup tests their own suite name while they keep
// the asiento helper.
class AsientoComprobante : public Numeracion {};

// The text is the month in two digits and the entry number in six, so month 3 and entry 125 give
// "03 - 000125". The type is matched without regard to case, an empty account matches whatever
// account the entry has, and a quote in the number is plain data. When nothing is found the output
// keeps its earlier text, "previo". The rows with sinBloqueo true and false expect the same
// answer.
TEST_F(AsientoComprobante, TheMonthAndNumberOfTheEntry)
{
    asiento(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00001234"), QStringLiteral("A"), 3, 125);
    asiento(QStringLiteral("NC"), QStringLiteral("0001"), QStringLiteral("O'1"), QStringLiteral("A"), 11, 7);
    struct Caso {
        const char* tc;
        const char* numero;
        const char* cuenta;
        bool sinBloqueo;
        bool existe;
        const char* asiento;
    };
    const Caso casos[] = {
        {"FC", "00001234", "", true, true, "03 - 000125"},
        {"fc", "00001234", "", false, true, "03 - 000125"},
        {"FC", "00001234", "1110100001", true, true, "03 - 000125"},
        {"FC", "00001234", "2110100001", true, false, "previo"},
        {"FC", "00001235", "", true, false, "previo"},
        {"NC", "O'1", "", true, true, "11 - 000007"},
        {"OC", "00001234", "", true, false, "previo"},
    };
    for (const Caso& c : casos) {
        QString a = QStringLiteral("previo");
        EXPECT_EQ(lookups::ExisteAsientoComprobante(QString::fromLatin1(c.tc), QStringLiteral("0001"),
                                                    QString::fromLatin1(c.numero), QStringLiteral("A"), a,
                                                    QString::fromLatin1(c.cuenta), c.sinBloqueo),
                  c.existe)
            << c.tc << c.numero << c.cuenta;
        EXPECT_EQ(a, QString::fromLatin1(c.asiento)) << c.tc << c.numero << c.cuenta;
    }
}

// The connection is closed first, so type OC has to answer false without a database to ask.
TEST_F(AsientoComprobante, PurchaseOrdersReadNothing)
{
    suite::Conexion().Desconectar();
    QString a = QStringLiteral("previo");
    EXPECT_FALSE(lookups::ExisteAsientoComprobante(QStringLiteral("OC"), QStringLiteral("0001"), QStringLiteral("1"),
                                                   QStringLiteral("X"), a, QString(), true));
}

} // namespace
