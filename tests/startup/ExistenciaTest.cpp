/*
 * Tests whether a row or an account exists, asked by column and value, by a free condition, or by
 * account code. ExisteRegistro answers True or False and can hand its open recordset back to the
 * caller. ExisteCuenta builds on the difference between main and optional codes and rewrites the
 * code and the flag it receives. A query that fails is shown through the message service, so a
 * test expecting a failure queues the answer first.
 */
#include "startup/Existencia.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class Existencia : public PruebaBaseDatos {
protected:
    void SetUp() override
    {
        PruebaBaseDatos::SetUp();
        // Account 5 has as its optional code the main code of account 1110. This clash decides
        // which of the two searches goes first.
        ejecutar(q("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL) VALUES "
                   "('2110101', 'Proveedores', 'PROV'), ('1110', 'Caja', NULL), ('5', 'Cinco', '1110')"));
        // A table of its own, with a number column and a text column, so that values of each kind
        // can be compared; one text is padded to test the trimming.
        ado().ExecuteNative(q("CREATE TABLE NUMEROS (N INTEGER, T VARCHAR(10))"));
        ado().ExecuteNative(q("INSERT INTO NUMEROS VALUES (12, '  padded  '), (0, 'cero')"));
    }
};

} // namespace

TEST_F(Existencia, ByColumnAndValueKind)
{
    struct Caso {
        const char* valor;
        const char* campo;
        // The kind decides how the value is written into the query: 8 as quoted text, 3, 4 and 5
        // as a number, and 7 or none as a literal the caller has already prepared.
        std::optional<int> tipo;
        bool existe;
    };
    const Caso casos[] = {
        {"padded", "T", 8, true},           // the column is trimmed before comparing
        {"O'Neil", "T", 8, false},          // quoted, apostrophes doubled
        {"12abc", "N", 3, true},            // the number at the start of the value
        {"", "N", 5, true},                 // no number: 0
        {"12.0", "N", 4, true},
        {"12", "N", std::nullopt, true},    // a ready literal
        {"'cero'", "T", 7, true},
        {"13", "N", 3, false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ExisteRegistro(q("NUMEROS"), q(c.valor), q(c.campo), nullptr, c.tipo), c.existe) << c.valor;
    }
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(Existencia, ByCondition)
{
    EXPECT_TRUE(ExisteRegistro(q("NUMEROS"), QString(), QString(), nullptr, std::nullopt, q("N = 12")));
    EXPECT_TRUE(ExisteRegistro(q("NUMEROS"), QString(), QString(), nullptr, std::nullopt, q(" wHeRe N = 0")))
        << "a condition holding WHERE between blanks gets no second one";
    EXPECT_FALSE(ExisteRegistro(q("NUMEROS"), QString(), QString(), nullptr, std::nullopt, q("N = 99")));
    // "WHERE" at the very start has no blank before it: WHERE is put in front anyway, and the query fails.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    // The failed query is answered with the queued Abort and counts as not found, so False alone
    // does not tell a missing row from an error.
    EXPECT_FALSE(ExisteRegistro(q("NUMEROS"), QString(), QString(), nullptr, std::nullopt, q("WHERE N = 12")));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_EQ(dialogs::MessageService::instance().shown().first().title, q("Aviso al Operador"));
    EXPECT_EQ(dialogs::MessageService::instance().shown().first().style, dialogs::vbAbortRetryIgnore | dialogs::vbCritical);
}

TEST_F(Existencia, AGivenRecordsetIsReopenedAndLeftOnItsRow)
{
    // Opened on another table first: after the call the same object must hold the row found in
    // NUMEROS, not the accounts.
    ado::Recordset rs = ado().OpenRecordset(q("SELECT * FROM MA_CUENTAS"));
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_TRUE(ExisteRegistro(q("NUMEROS"), q("cero"), q("T"), &rs, 8));
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.Fields(q("N")).toInt(), 0);
    EXPECT_FALSE(ExisteRegistro(q("NUMEROS"), q("nada"), q("T"), &rs, 8));
    EXPECT_TRUE(rs.IsOpen());
    // When nothing is found the recordset is open but has no current row, so a caller must look at
    // the result before reading fields.
    EXPECT_TRUE(rs.Bof());
}

TEST_F(Existencia, AccountsByMainOrOptionalCode)
{
    ado::Recordset rs;
    struct Caso {
        const char* cuenta;
        bool porOpcional;
        bool existe;
        const char* cuentaDespues;
        bool porOpcionalDespues;
    };
    // Each row gives the code and flag passed in, the result, and both values afterwards. The flag
    // says which code is tried first and the other serves as fallback: PROV with False is not a
    // main code, is found as optional, and comes back as 2110101 with True. The code 1110 gives
    // itself with False but account 5 with True.
    const Caso casos[] = {
        {"PROV", false, true, "2110101", true},     // an optional code becomes the main code
        {"2110101", false, true, "2110101", false},
        {"PROV", true, true, "2110101", true},
        {"2110101", true, true, "2110101", true},   // asked by optional code, found by main code: unchanged
        {"1110", false, true, "1110", false},       // a main code wins over another account's optional code
        {"1110", true, true, "5", true},
        {"9999", false, false, "9999", false},
        {"9999", true, false, "9999", true},
    };
    for (const Caso& c : casos) {
        // Fresh copies for each case, because the call changes both the code and the flag.
        QString cuenta = q(c.cuenta);
        bool porOpcional = c.porOpcional;
        EXPECT_EQ(ExisteCuenta(cuenta, rs, true, porOpcional), c.existe) << c.cuenta << " " << c.porOpcional;
        EXPECT_EQ(cuenta, q(c.cuentaDespues)) << c.cuenta;
        EXPECT_EQ(porOpcional, c.porOpcionalDespues) << c.cuenta;
    }
    QString cuenta = q("PROV");
    bool opcional = false;
    // With False as the third argument the found row stays available, so its description can be
    // read straight away.
    ASSERT_TRUE(ExisteCuenta(cuenta, rs, false, opcional));
    EXPECT_EQ(rs.Fields(q("DESCRIPCION")).toString(), q("Proveedores")) << "the recordset is handed back open";
}
