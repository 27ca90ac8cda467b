/*
 * Checks how accounts are resolved and validated against the database: VAT and withholding
 * accounts that fall back from one table to another and then to settings, payment accounts
 * accepted by their medium, and accounts restricted to user groups. The fixtures insert rows whose
 * values reveal which column or row answered. Their helpers collect the output arguments of the
 * functions into one result, filled beforehand with marker values, so an output left unwritten
 * shows up in the comparison. Two tests close the connection to prove that an answer needs no
 * query.
 */
#include "lookups/CuentasContables.h"

#include "PruebaConsultas.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace {

// There is no SetUp here: a test calls cuentasIva, motivos, both or neither, and so chooses which
// levels of the fallback exist.
class CuentasContables : public PruebaConsultas {
protected:
    void cuentasIva()
    {
        // The values differ from column to column, so an answer tells where it came from. CBIVA
        // carries blanks to show trimming, two CB_ columns are NULL to force a fallback, and the
        // PG_ columns are not filled until a test updates them.
        ejecutar(QStringLiteral(
            "INSERT INTO TA_CUENTASIVA (CFI_IVARI, CFI_IVARI1, CFI_IVARI2, CFI_IVARI3, C_CFI_PERCIVA, C_CFI_PERCIB, C_CFI_PERCGAN, "
            "C_CFI_IMPINT, C_CFI_DESCUENTO, CB_RETIVA, CB_RETGAN, CB_RETIB, CB_DESCUENTO, CFI_RETPERC, CFI_RETIGAN, CFI_RETIBTOS) "
            "VALUES ('IVA21', 'IVA105', 'IVA2', 'IVA3', 'PIVA', 'PIB', 'PGAN', 'IMPINT', 'DESC', ' CBIVA ', 'CBGAN', NULL, NULL, "
            "'RP', 'RG', 'RB');"));
    }
    void motivos()
    {
        // Reason 1 has a row for condition 2 and another for condition 3, with different gaps. The
        // gaps are what the general table has to fill.
        ejecutar(QStringLiteral(
            "INSERT INTO V_TA_INPUT_COMPRAS (IDMOTIVOCPRA, CONDIVA, CFI_IVARI, CFI_IVARNI, C_CFI_PERCIVA, C_CFI_PERCIB, C_CFI_PERCGAN, "
            "C_CFI_IMPINT, C_CFI_IMPITC, C_CFI_DESCUENTO) VALUES ('1', '2', 'R_IVA', 'R_RNI', 'R_PIVA', NULL, 'R_PGAN', NULL, NULL, 'R_DESC');\n"
            "INSERT INTO V_TA_INPUT_COMPRAS (IDMOTIVOCPRA, CONDIVA, CFI_IVARI, CFI_IVARNI, C_CFI_IMPINT, C_CFI_IMPITC) "
            "VALUES ('1', '3', NULL, 'R_RNI3', 'R_IMPINT', 'R_ITC');"));
    }
    // IVA, RNI, internal taxes, discounts, perception IVA, IB, income tax, ITC.
    static QStringList compra(int condicion, const QString& motivo)
    {
        // Had the function skipped an output, "sucio" would remain and the comparison would fail.
        QStringList r(8, QStringLiteral("sucio"));
        // The reason is passed before the last output, so r[7], the ITC account, comes after it.
        lookups::CuentaIVACF(std::int16_t(condicion), r[0], r[1], r[2], r[3], r[4], r[5], r[6], motivo, r[7]);
        return r;
    }
    static QStringList retenciones(bool cobranza)
    {
        // The order is VAT, IB, income tax and discounts, with the same marker for outputs left
        // unwritten.
        QStringList r(4, QStringLiteral("sucio"));
        lookups::CuentaIVADF(r[0], r[1], r[2], r[3], cobranza);
        return r;
    }
    static QStringList l(std::initializer_list<const char*> v)
    {
        QStringList r;
        for (const char* s : v) { r << QString::fromLatin1(s); }
        return r;
    }
};

TEST_F(CuentasContables, PurchaseVatAccountsByConditionAndReason)
{
    cuentasIva();
    motivos();
    struct Caso {
        int condicion;
        const char* motivo;
        QStringList cuentas;
    };
    // The condition selects the VAT column: 3 and 6 take CFI_IVARI2, 5 takes CFI_IVARI3, and the
    // others tried, including 0 and 8, take CFI_IVARI. Only condition 2 fills the second account,
    // so R_RNI3 in the row for condition 3 is not used. Without an ITC account the last output
    // repeats the internal tax one. Reasons are trimmed, and one with no row, such as 9, leaves
    // the general table to answer.
    const Caso casos[] = {
        {1, "", l({"IVA21", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {2, "", l({"IVA21", "IVA105", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {3, "", l({"IVA2", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {4, "", l({"IVA21", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {5, "", l({"IVA3", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {6, "", l({"IVA2", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {7, "", l({"IVA21", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {0, "", l({"IVA21", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {8, "", l({"IVA21", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        // The reason's row first; what it leaves empty comes from the general table.
        {2, "1", l({"R_IVA", "R_RNI", "IMPINT", "R_DESC", "R_PIVA", "PIB", "R_PGAN", "IMPINT"})},
        {2, " 1 ", l({"R_IVA", "R_RNI", "IMPINT", "R_DESC", "R_PIVA", "PIB", "R_PGAN", "IMPINT"})},
        {3, "1", l({"IVA2", "", "R_IMPINT", "DESC", "PIVA", "PIB", "PGAN", "R_ITC"})},
        {1, "9", l({"IVA21", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
        {1, "1'", l({"IVA21", "", "IMPINT", "DESC", "PIVA", "PIB", "PGAN", "IMPINT"})},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(compra(c.condicion, QString::fromLatin1(c.motivo)), c.cuentas) << c.condicion << " " << c.motivo;
    }
    // The reason with an apostrophe must not break the query; an error would have shown a box.
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(CuentasContables, WithoutTheGeneralTableOnlyTheReasonAnswers)
{
    motivos();
    EXPECT_EQ(compra(2, QStringLiteral("1")), l({"R_IVA", "R_RNI", "", "R_DESC", "R_PIVA", "", "R_PGAN", ""}));
    ajuste(QStringLiteral("CuentaImpuestoInterno"), QStringLiteral("CFG_IMPINT"));
    // With no row in the general table the internal tax setting is not consulted, even though it
    // now has a value. The outputs still come back empty rather than "sucio", so they are cleared
    // regardless.
    EXPECT_EQ(compra(1, QString()), l({"", "", "", "", "", "", "", ""}));
}

TEST_F(CuentasContables, TheSettingsAreTheLastResort)
{
    // One column filled and the rest NULL, which sends the internal tax and discount accounts on
    // to the settings. The perception accounts have no such step and stay empty.
    ejecutar(QStringLiteral("INSERT INTO TA_CUENTASIVA (CFI_IVARI) VALUES ('IVA21');"));
    // Missing settings come back as the settings table gives them: a single blank.
    EXPECT_EQ(compra(1, QString()), l({"IVA21", "", " ", " ", "", "", "", " "}));
    ajuste(QStringLiteral("CuentaImpuestoInterno"), QStringLiteral("CFG_IMPINT"));
    ajuste(QStringLiteral("CuentaDesCuentosRecibidos"), QStringLiteral("CFG_DESC"));
    EXPECT_EQ(compra(1, QString()), l({"IVA21", "", "CFG_IMPINT", "CFG_DESC", "", "", "", "CFG_IMPINT"}));
}

TEST_F(CuentasContables, WithholdingAccountsOfReceiptsAndPayments)
{
    cuentasIva();
    ajuste(QStringLiteral("CuentaDesCuentosObtenidos"), QStringLiteral("DO"));
    // Receipts read the CB_ columns first. CB_RETIB is NULL, so RB comes from the general
    // CFI_RETIBTOS, and the discount, also NULL, comes from the setting.
    EXPECT_EQ(retenciones(true), l({"CBIVA", "RB", "CBGAN", "DO"}));
    // The PG_ columns are still NULL, so payments fall back to the general withholding accounts.
    EXPECT_EQ(retenciones(false), l({"RP", "RB", "RG", "DO"}));
    ejecutar(QStringLiteral("UPDATE TA_CUENTASIVA SET PG_RETIVA = 'PGIVA', PG_RETIB = 'PGIB', PG_RETGAN = 'PGGAN', "
                            "PG_DESCUENTO = 'PGDESC'"));
    // Once filled, the PG_ columns win over both the general columns and the discount setting.
    EXPECT_EQ(retenciones(false), l({"PGIVA", "PGIB", "PGGAN", "PGDESC"}));
}

TEST_F(CuentasContables, WithoutTheTableOnlyTheDiscountSettingAnswers)
{
    // Unlike the purchase accounts, the discount here goes to its setting even when the table has
    // no row. The single blank is what a missing setting returns.
    EXPECT_EQ(retenciones(true), l({"", "", "", " "}));
    ajuste(QStringLiteral("CuentaDesCuentosObtenidos"), QStringLiteral("DO"));
    EXPECT_EQ(retenciones(false), l({"", "", "", "DO"}));
}

class MediosDePago : public PruebaConsultas {
protected:
    void SetUp() override
    {
        PruebaConsultas::SetUp();
        // The stored values are uneven on purpose: ' CAJA ' has blanks, 'ro' and 'tj' are in lower
        // case and 'DB ' has a trailing blank. Account 1120100002 has the BC view type but a card
        // medium, so the view type alone cannot make it a valid bank account.
        ejecutar(QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES ('1110100001', ' CAJA ', 'CJ', 'EF', NULL);\n"
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES ('1110100002', 'RET IVA', NULL, 'ro', NULL);\n"
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES ('1120100001', 'BANCO NACION', 'BN', 'CH', 'BC');\n"
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES ('1120100002', 'TARJETA BANCO', 'TB', 'TJ', 'BC');\n"
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES ('1120100003', 'VALORES', 'VD', 'CH', NULL);\n"
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES ('1120100004', 'DEBITOS', 'DA', 'DB ', NULL);\n"
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES ('1120100005', 'TARJETAS', 'TJ1', 'tj', NULL);"));
    }
    enum class Funcion { Efectivo, Banco, Debito, Cheque, Tarjeta };
    struct Resultado {
        bool valida;
        QString descripcion;
        QString codigo;
        QString salida;   // the bank and debit checks' third argument
    };
    static Resultado validar(Funcion f, const QString& opcional, const QString& codigo)
    {
        // The starting description and output are markers. A check that finds no account leaves
        // "previa" in place, except for the cash check, which empties it.
        Resultado r{false, QStringLiteral("previa"), codigo, QStringLiteral("salida")};
        QString& salida = r.salida;
        switch (f) {
        // The cash, cheque and card checks receive the code as a const input, so r.codigo stays as
        // it was passed, blanks included.
        case Funcion::Efectivo: r.valida = lookups::ValidaCuentaEfectivo(opcional, r.descripcion, codigo); break;
        case Funcion::Cheque: r.valida = lookups::ValidaCuentaCheque(opcional, r.descripcion, codigo); break;
        case Funcion::Tarjeta: r.valida = lookups::ValidaCuentaTarjeta(opcional, r.descripcion, codigo); break;
        case Funcion::Banco:
            // The bank and debit checks are given r.codigo itself and replace it with the code of
            // the account they find. For bank, " 1120100002 " comes back trimmed even though the
            // account is refused.
            r.valida = lookups::ValidaCuentaBanco(opcional, r.codigo, salida, r.descripcion);
            break;
        case Funcion::Debito:
            r.valida = lookups::ValidaCuentaDebito(opcional, r.codigo, salida, r.descripcion);
            break;
        }
        return r;
    }
};

TEST_F(MediosDePago, EachCheckByItsMediumAndItsLookupOrder)
{
    struct Caso {
        Funcion f;
        const char* opcional;
        const char* codigo;
        bool valida;
        const char* descripcion;
        const char* codigoFinal;
    };
    // When both codes are given, the bank check goes by the optional one and the cheque check by
    // the account code. BN with 1110100001 therefore finds BANCO NACION, while VD with the same
    // code finds CAJA and is refused. A refused account still returns its description, so the text
    // does not tell whether the check passed.
    const Caso casos[] = {
        {Funcion::Banco, "", "1120100001", true, "BANCO NACION", "1120100001"},
        {Funcion::Banco, "", " 1120100002 ", false, "TARJETA BANCO", "1120100002"},
        {Funcion::Banco, "BN", "1110100001", true, "BANCO NACION", "1120100001"},   // the optional code alone
        {Funcion::Banco, "", "9999", false, "previa", "9999"},
        {Funcion::Cheque, "BN", "1120100003", true, "VALORES", "1120100003"},       // the code alone
        {Funcion::Cheque, "VD", "1110100001", false, "CAJA", "1110100001"},
        {Funcion::Cheque, " VD ", "", true, "VALORES", ""},
        {Funcion::Cheque, "VD", "   ", false, "previa", "   "},                       // blanks count as a code
        {Funcion::Efectivo, "", "1110100002", true, "RET IVA", "1110100002"},        // "ro" in any case
        {Funcion::Efectivo, "CJ", "", true, "CAJA", ""},
        {Funcion::Efectivo, "", "1120100001", false, "BANCO NACION", "1120100001"},
        {Funcion::Efectivo, "", "9999", false, "", "9999"},                          // emptied on entry
        {Funcion::Debito, "", "1120100004", true, "DEBITOS", "1120100004"},           // "DB " trimmed
        {Funcion::Debito, "DA", "", false, "DEBITOS", "1120100004"},                  // compared as stored
        {Funcion::Tarjeta, "", "1120100005", true, "TARJETAS", "1120100005"},
        {Funcion::Tarjeta, "TJ1", "", true, "TARJETAS", ""},
        {Funcion::Tarjeta, "", "1120100001", false, "BANCO NACION", "1120100001"},
    };
    for (const Caso& c : casos) {
        const Resultado r = validar(c.f, QString::fromLatin1(c.opcional), QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.valida, c.valida) << int(c.f) << " " << c.opcional << "/" << c.codigo;
        EXPECT_EQ(r.descripcion, QString::fromLatin1(c.descripcion)) << int(c.f) << " " << c.opcional << "/" << c.codigo;
        EXPECT_EQ(r.codigo, QString::fromLatin1(c.codigoFinal)) << int(c.f) << " " << c.opcional << "/" << c.codigo;
        if (c.f == Funcion::Banco || c.f == Funcion::Debito) {
            // An expected description of "previa" means no account was found, and then the third
            // argument must keep its marker. If one was found, it receives the account code even
            // when the medium is refused.
            const bool hallada = QLatin1String(c.descripcion) != QLatin1String("previa");
            EXPECT_EQ(r.salida, hallada ? QString::fromLatin1(c.codigoFinal) : QStringLiteral("salida")) << c.codigo;
        }
    }
}

TEST_F(MediosDePago, TwoEmptyCodesAnswerWithoutTheDatabase)
{
    // With the connection closed a query could not answer, so the false result has to come from
    // the test for empty codes.
    suite::Conexion().Desconectar();
    for (Funcion f : {Funcion::Efectivo, Funcion::Banco, Funcion::Debito, Funcion::Cheque, Funcion::Tarjeta}) {
        EXPECT_FALSE(validar(f, QString(), QString()).valida) << int(f);
    }
}

class CuentasPorGrupo : public PruebaConsultas {
protected:
    void SetUp() override
    {
        PruebaConsultas::SetUp();
        // Account 5120100003 is open to groups A and B, and O'NEIL to A. Ana belongs to C, while
        // eva and luz have a NULL and a blank group, the two forms of having none.
        ejecutar(QStringLiteral("INSERT INTO ta_usuarios (NOMBRE, GRUPO) VALUES ('ana', 'C');\n"
                                "INSERT INTO ta_usuarios (NOMBRE, GRUPO) VALUES ('bob', 'B');\n"
                                "INSERT INTO ta_usuarios (NOMBRE, GRUPO) VALUES ('eva', NULL);\n"
                                "INSERT INTO ta_usuarios (NOMBRE, GRUPO) VALUES ('luz', '  ');\n"
                                "INSERT INTO ta_usuarios (NOMBRE, GRUPO) VALUES ('teo', 'A');\n"
                                "INSERT INTO MA_CUENTAS_USUARIOS (CUENTA, GRUPOUSER) VALUES ('5120100003', 'A');\n"
                                "INSERT INTO MA_CUENTAS_USUARIOS (CUENTA, GRUPOUSER) VALUES ('5120100003', 'B');\n"
                                "INSERT INTO MA_CUENTAS_USUARIOS (CUENTA, GRUPOUSER) VALUES ('O''NEIL', 'A');"));
        // The group rules apply only while this session flag is on, so without it the refusals
        // expected below would not occur.
        startup::sesion().BloqueoActivo = true;
    }
};

TEST_F(CuentasPorGrupo, WhoMayPostToAnAccount)
{
    struct Caso {
        const char* usuario;
        const char* cuenta;
        bool habilitada;
    };
    // An account with rows is limited to the groups listed, and one without rows is open to
    // everybody. A user who is unknown or has no group is not restricted either. Ana is refused
    // O'NEIL, which shows that its row was found despite the apostrophe. The last code is taken
    // whole as an account name, and as it has no rows it is allowed.
    const Caso casos[] = {
        {"ana", "5120100003", false}, {"bob", "5120100003", true},  {"BOB", "5120100003", true},
        {"eva", "5120100003", true},  {"luz", "5120100003", true},  {"nadie", "5120100003", true},
        {"ana", "1110100001", true},  {"ana", "O'NEIL", false},     {"teo", "O'NEIL", true},
        {"ana", "O'NEIL' OR '1'='1", true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(lookups::CuentaHabilitadaUsuario(QString::fromLatin1(c.usuario), QString::fromLatin1(c.cuenta)), c.habilitada)
            << c.usuario << " " << c.cuenta;
    }
}

TEST_F(CuentasPorGrupo, WithTheLockOffEveryoneMayWithoutAQuery)
{
    // The flag has to be tested before anything is read: ana would be refused this account with
    // the lock on, and the connection is already closed.
    startup::sesion().BloqueoActivo = false;
    suite::Conexion().Desconectar();
    EXPECT_TRUE(lookups::CuentaHabilitadaUsuario(QStringLiteral("ana"), QStringLiteral("5120100003")));
}

} // namespace
