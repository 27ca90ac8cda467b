/*
 * Checks the query that ConsultaDiferencias builds, first as text and then by its results. The
 * text tests compare the fixed conditions, the state list and the quoting of values without
 * opening a database. The last test fills a database through datos, runs the query for a table of
 * filters and compares the listed numbers in order. Its expected lists depend on the exact dates,
 * accounts and names in datos, so a change there has to be carried into the table.
 */
#include "differences/ConsultaDiferencias.h"

#include "DatosPrueba.h"
#include "platform/base/VbError.h"

#include <gtest/gtest.h>

using namespace differences;

TEST(ConsultaDiferencias, TextHasTheListsSelectConditionsAndOrder)
{
    // With no filter set, just the fixed conditions remain: type NCPE, first line and not
    // reconciled. The comparison is exact, down to the double blanks.
    const QString sql = ConsultaDiferencias({});
    EXPECT_EQ(sql, QStringLiteral("Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,"
                                  "letra, ISNULL(Estado,0)AS ESTADO from mv_Asientos  with(nolock)  where "
                                  "mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0) order by "
                                  "FECHA desc"));
}

TEST(ConsultaDiferencias, StatesCompareTheStoredStateWithNullAsZero)
{
    FiltrosDiferencias f;
    // The blanks around 3 are dropped. The alternatives share one pair of parentheses, because AND
    // binds tighter than OR and the second state would otherwise escape the other conditions.
    f.Estados = {QStringLiteral("0"), QStringLiteral(" 3 ")};
    EXPECT_TRUE(ConsultaDiferencias(f).endsWith(
        QStringLiteral(" AND ( ISNULL(mv_asientos.estado,0)=0 OR  ISNULL(mv_asientos.estado,0)=3) order by FECHA desc")));
    f.Estados = {QStringLiteral("0); DELETE FROM MV_ASIENTOS --")};
    try {
        ConsultaDiferencias(f);
        // Reached only if no exception was thrown; without it, a query that accepted the code
        // would pass unnoticed.
        FAIL() << "a state code that is no number was accepted";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.err().Number, base::ErrNumber::TypeMismatch);
    }
}

TEST(ConsultaDiferencias, ValuesAreQuotedLiterals)
{
    FiltrosDiferencias f;
    f.NombreLike = QStringLiteral("O'B");
    f.Tc_Origen = QStringLiteral("F'C");
    const QString sql = ConsultaDiferencias(f);
    // A name without a wildcard is compared with =, not LIKE.
    EXPECT_TRUE(sql.contains(QStringLiteral("mv_asientos.cabnombre = 'O''B'")));
    EXPECT_TRUE(sql.contains(QStringLiteral("mv_asientos.tc_origen = 'F''C'")));
}

namespace {

// Four listed differences (newest first: 4, 2, 1, 3) and lines that are never listed.
QString datos()
{
    using pruebas::Linea;
    QString sql;
    // Relies on Linea's defaults: account 2110101, name ACME, origin FCC 000100000123A and state
    // 0.
    Linea n1;
    n1.numero = QStringLiteral("'00000001'");
    n1.fecha = QStringLiteral("'2024-03-05 00:00:00'");
    sql += pruebas::insertar(n1);
    Linea n1b = n1;   // its second line
    n1b.secuencia = 2;
    // Higher than 5110002, so the case "account from above every code" would list difference 1 if
    // second lines were searched too.
    n1b.cuenta = QStringLiteral("'9999999'");
    sql += pruebas::insertar(n1b);

    Linea n2;
    n2.numero = QStringLiteral("'00000002'");
    n2.fecha = QStringLiteral("'2024-03-10 00:00:00'");
    // NULL counts as state 0, which is why the filter for state 0 lists 2 along with 1.
    n2.estado = QStringLiteral("NULL");
    n2.cabCuenta = n2.cuenta = QStringLiteral("'2110200'");
    n2.cabNombre = QStringLiteral("'ACME SUR'");
    n2.tcOrigen = QStringLiteral("'FC'");
    n2.cpteOrigen = QStringLiteral("'000200000055B'");
    sql += pruebas::insertar(n2);

    Linea n3;
    n3.numero = QStringLiteral("'00000003'");
    n3.fecha = QStringLiteral("'2024-02-01 00:00:00'");
    n3.estado = QStringLiteral("3");
    n3.cabCuenta = QStringLiteral("'2120001'");
    // Just below 5110002, the lower bound of the case that must list nothing.
    n3.cuenta = QStringLiteral("'5110001'");
    n3.cabNombre = QStringLiteral("'O''Brien'");
    n3.cpteOrigen = QStringLiteral("'000100000777A'");
    sql += pruebas::insertar(n3);

    Linea n4;
    n4.numero = QStringLiteral("'00000004'");
    n4.fecha = QStringLiteral("'2024-04-01 00:00:00'");
    n4.estado = QStringLiteral("2");
    // With no header account, the range 2110101 to 2110150 can find this difference only through
    // its line account, which sits exactly on the upper bound.
    n4.cabCuenta = QStringLiteral("NULL");
    n4.cuenta = QStringLiteral("'2110150'");
    n4.cabNombre = QStringLiteral("'Núñez'");
    n4.tcOrigen = QStringLiteral("NULL");
    n4.cpteOrigen = QStringLiteral("NULL");
    sql += pruebas::insertar(n4);

    // Has no line with SECUENCIA 1, so it stays out although its type and reconciliation flag
    // would fit.
    Linea soloSegunda;
    soloSegunda.numero = QStringLiteral("'00000005'");
    soloSegunda.fecha = QStringLiteral("'2024-03-06 00:00:00'");
    soloSegunda.secuencia = 2;
    sql += pruebas::insertar(soloSegunda);
    Linea conciliada;
    conciliada.numero = QStringLiteral("'00000006'");
    conciliada.fecha = QStringLiteral("'2024-03-07 00:00:00'");
    conciliada.conciliado = 1;
    sql += pruebas::insertar(conciliada);
    Linea otroTipo;
    otroTipo.tc = QStringLiteral("'NC'");
    otroTipo.numero = QStringLiteral("'00000007'");
    otroTipo.fecha = QStringLiteral("'2024-03-08 00:00:00'");
    sql += pruebas::insertar(otroTipo);
    return sql;
}

QStringList numerosListados(ado::Connection& conn, const FiltrosDiferencias& f)
{
    QStringList numeros;
    ado::Recordset rs = conn.OpenRecordset(ConsultaDiferencias(f));
    while (!rs.Eof()) {
        // The numbers differ only in their last digit, so '00000004' becomes "4" and the expected
        // lists stay short.
        numeros << rs.Fields(QStringLiteral("numero")).toString().right(1);
        rs.MoveNext();
    }
    return numeros;
}

} // namespace

TEST(ConsultaDiferencias, FiltersSelectTheRightDifferencesNewestFirst)
{
    // One database serves the whole table because the cases only read.
    auto conn = testdb::freshDatabase(datos());
    struct Caso {
        const char* nombre;
        FiltrosDiferencias f;
        QStringList esperado;
    };
    // Starts from an empty filter and lets the given function set some fields, so a table row
    // names only what it filters by.
    auto filtro = [](auto fija) {
        FiltrosDiferencias f;
        fija(f);
        return f;
    };
    // Dates are day/month/year and both bounds include their day: 05/03/2024 is 5 March, the date
    // of difference 1, which appears under "date from" and "date to" alike. An upper account alone
    // is ignored, while a lower one alone does filter, as the empty result for 5110002 shows.
    const Caso casos[] = {
        {"no filter", {}, {"4", "2", "1", "3"}},
        {"date from", filtro([](auto& f) { f.Fecha_Desde = "05/03/2024"; }), {"4", "2", "1"}},
        {"date to", filtro([](auto& f) { f.Fecha_Hasta = "05/03/2024"; }), {"1", "3"}},
        {"account from only", filtro([](auto& f) { f.Cuenta_Desde = "2110101"; }), {"4", "2", "1", "3"}},
        {"account from above every code", filtro([](auto& f) { f.Cuenta_Desde = "5110002"; }), {}},
        {"account range matches header or line account",
         filtro([](auto& f) { f.Cuenta_Desde = "2110101"; f.Cuenta_Hasta = "2110150"; }), {"4", "1"}},
        {"account to alone filters nothing", filtro([](auto& f) { f.Cuenta_Hasta = "2110101"; }),
         {"4", "2", "1", "3"}},
        {"name equal", filtro([](auto& f) { f.NombreLike = "ACME"; }), {"1"}},
        {"name with asterisk", filtro([](auto& f) { f.NombreLike = "ACME*"; }), {"2", "1"}},
        {"name with percent, any case", filtro([](auto& f) { f.NombreLike = "acme%"; }), {"2", "1"}},
        {"name with a quote", filtro([](auto& f) { f.NombreLike = "O'Brien"; }), {"3"}},
        {"name with accents", filtro([](auto& f) { f.NombreLike = "NÚÑEZ"; }), {"4"}},
        {"origin type", filtro([](auto& f) { f.Tc_Origen = "FC"; }), {"2"}},
        {"origin branch", filtro([](auto& f) { f.Suc_Origen = "0001"; }), {"1", "3"}},
        {"origin number", filtro([](auto& f) { f.Numero_Origen = "00000123"; }), {"1"}},
        {"origin letter", filtro([](auto& f) { f.Letra_Origen = "B"; }), {"2"}},
        {"state 0 lists NULL states too", filtro([](auto& f) { f.Estados = {"0"}; }), {"2", "1"}},
        {"state 3", filtro([](auto& f) { f.Estados = {"3"}; }), {"3"}},
        {"states 0 and 2", filtro([](auto& f) { f.Estados = {"0", "2"}; }), {"4", "2", "1"}},
        {"all five states", filtro([](auto& f) { f.Estados = {"0", "1", "2", "3", "4"}; }), {"4", "2", "1", "3"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(numerosListados(*conn, c.f), c.esperado);
    }
}
