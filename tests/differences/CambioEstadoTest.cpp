/*
 * Runs GrabarCambioEstado against a newly created database and compares snapshots of the rows it
 * may touch with expected ones. The input comes from cambio, whose key fields match the rows that
 * datosCambioEstado inserts, and foto reads the result back through the same program connection.
 * One test makes the database refuse an update halfway to check that nothing stays written. The
 * last test needs no database: it looks only at the SQL text from SentenciasCambioEstado.
 */
#include "differences/CambioEstado.h"

#include "DatosPrueba.h"

#include <gtest/gtest.h>

using namespace differences;

namespace {

// The identifying values must stay equal to those in datosCambioEstado; otherwise the updates
// would match no row and the expected snapshots would fail.
DatosCambioEstado cambio(int estado, const QString& motivo = {})
{
    DatosCambioEstado d;
    d.TC = QStringLiteral("NCPE");
    d.Suc = QStringLiteral("0001");
    d.Numero = QStringLiteral("00000042");
    d.letra = QStringLiteral("X");
    d.Tc_Origen = QStringLiteral("FCC");
    // Branch, number and letter in one text: 0001 + 00000123 + A, the key of the FCC entry in the
    // test data.
    d.Cpte_Origen = QStringLiteral("000100000123A");
    d.CabCuenta = QStringLiteral("2110101");
    d.NuevoEstado = estado;
    d.Motivo = motivo;
    return d;
}

// The states of the difference's lines, of the origin's lines and the application rows left.
struct Foto {
    QString estadosDiferencia;
    QString motivos;
    QString estadosOrigen;
    int aplicaciones;
};

// Lines are joined in SECUENCIA order, with NULL spelled "null" so that it differs from an empty
// text: "0,0,null" means two origin lines at 0 and a third never set.
Foto foto(pruebas::BaseConectada& db)
{
    auto lista = [&](const QString& sql) {
        QStringList l;
        ado::Recordset rs = db.ado().OpenRecordset(sql);
        while (!rs.Eof()) {
            l << (rs.Fields(0).IsNull() ? QStringLiteral("null") : rs.Fields(0).toString());
            rs.MoveNext();
        }
        return l.join(QLatin1Char(','));
    };
    return Foto{lista(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='NCPE' ORDER BY SECUENCIA")),
                lista(QStringLiteral("SELECT IDMOTIVO FROM MV_ASIENTOS WHERE TC='NCPE' ORDER BY SECUENCIA")),
                lista(QStringLiteral("SELECT ESTADO FROM MV_ASIENTOS WHERE TC='FCC' ORDER BY SECUENCIA")),
                db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION")).toInt()};
}

} // namespace

TEST(CambioEstado, EachStateWritesTheEntryTheOriginAndForThreeTheApplications)
{
    struct Caso {
        const char* nombre;
        DatosCambioEstado d;
        Foto esperada;
    };
    // The origin's third line stays null because its header account is 9999, not 2110101. State 3
    // takes the applications from 3 to 1: the two rows of 2110101 go and the one of account 3
    // remains. The reason keeps its trailing blanks.
    const Caso casos[] = {
        {"state 3 with a reason", cambio(3, QStringLiteral("12  ")), {"3,3", "12  ,12  ", "0,0,null", 1}},
        {"state 3 without a reason keeps the stored one", cambio(3), {"3,3", "null,null", "0,0,null", 1}},
        {"state 0 sets the origin to 1", cambio(0), {"0,0", "null,null", "1,1,null", 3}},
        {"state 1", cambio(1), {"1,1", "null,null", "0,0,null", 3}},
        {"state 2", cambio(2), {"2,2", "null,null", "0,0,null", 3}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Built anew for each case, since the previous one has already changed states and deleted
        // applications.
        pruebas::BaseConectada db(pruebas::datosCambioEstado());
        EXPECT_EQ(GrabarCambioEstado(suite::Conexion(), c.d), std::nullopt);
        const Foto f = foto(db);
        EXPECT_EQ(f.estadosDiferencia, c.esperada.estadosDiferencia);
        EXPECT_EQ(f.motivos, c.esperada.motivos);
        EXPECT_EQ(f.estadosOrigen, c.esperada.estadosOrigen);
        EXPECT_EQ(f.aplicaciones, c.esperada.aplicaciones);
        EXPECT_EQ(db.ado().TransactionLevel(), 0);
    }
}

TEST(CambioEstado, AnEmptyHeaderAccountSelectsNullOriginRowsAndEmptyApplicationAccounts)
{
    pruebas::BaseConectada db(pruebas::datosCambioEstado() +
                              QStringLiteral("UPDATE MV_ASIENTOS SET CABCUENTA = NULL WHERE TC = 'FCC' AND SECUENCIA = 1\n"
                                             "UPDATE MV_APLICACION SET CUENTA = '' WHERE CUENTA = '3'\n"));
    DatosCambioEstado d = cambio(3);
    d.CabCuenta.clear();
    EXPECT_EQ(GrabarCambioEstado(suite::Conexion(), d), std::nullopt);
    const Foto f = foto(db);
    EXPECT_EQ(f.estadosOrigen, QStringLiteral("0,null,null"));
    EXPECT_EQ(f.aplicaciones, 2);
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE CUENTA = ''")).toInt(), 0);
}

TEST(CambioEstado, AFailingStatementLeavesEverythingAsItWas)
{
    pruebas::BaseConectada db(pruebas::datosCambioEstado());
    // Only updates of FCC lines abort; those of the NCPE lines pass. SQLite's ABORT undoes just
    // the failing statement, so earlier ones disappear only if the transaction is rolled back.
    db.ado().ExecuteNative(QStringLiteral(
        "CREATE TRIGGER origen_bloqueado BEFORE UPDATE ON MV_ASIENTOS WHEN OLD.TC = 'FCC' "
        "BEGIN SELECT RAISE(ABORT, 'origen bloqueado'); END;"));
    const Foto antes = foto(db);
    const auto error = GrabarCambioEstado(suite::Conexion(), cambio(3, QStringLiteral("12  ")));
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("origen bloqueado")));
    const Foto despues = foto(db);
    EXPECT_EQ(despues.estadosDiferencia, antes.estadosDiferencia);
    EXPECT_EQ(despues.motivos, antes.motivos);
    EXPECT_EQ(despues.estadosOrigen, antes.estadosOrigen);
    EXPECT_EQ(despues.aplicaciones, antes.aplicaciones);
    EXPECT_EQ(db.ado().TransactionLevel(), 0);
}

TEST(CambioEstado, ValuesFromTheLinkAreQuoted)
{
    DatosCambioEstado d = cambio(2);
    d.CabCuenta = QStringLiteral("21' OR '1'='1");
    const QStringList s = SentenciasCambioEstado(d);
    // State 2 gives two statements, first the difference and then its origin, with none for the
    // applications.
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(s[1].endsWith(QStringLiteral("AND cabcuenta = '21'' OR ''1''=''1'")));
    EXPECT_EQ(s[0], QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = 2 WHERE tc = 'NCPE' AND sucursal = '0001' AND "
                                   "numero = '00000042' AND letra = 'X'"));
}
