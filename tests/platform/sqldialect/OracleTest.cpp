// What the translator writes for Oracle (text only: no Oracle server runs here).

#include "SqlTestDb.h"

#include "platform/base/VbError.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace sqldialect;

namespace {

// Kinds of a few columns, without a database.
class FixedSchema : public SchemaInfo {
public:
    // Both names are compared without regard to case, and anything outside these five columns is
    // Unknown. The cases lean on the answers: TC + NUMERO is text with text and becomes ||,
    // SECUENCIA + 1 keeps its plus, and a + b keeps it too because neither kind is known. FECHA
    // being DateTime is what turns '01/03/2026' into a TO_DATE call.
    ColumnKind columnKind(const QString& table, const QString& column) const override
    {
        if (table.compare(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive) != 0) { return ColumnKind::Unknown; }
        const QString c = column.toUpper();
        if (c == QLatin1String("FECHA")) { return ColumnKind::DateTime; }
        if (c == QLatin1String("TC") || c == QLatin1String("NUMERO") || c == QLatin1String("CUENTA")) { return ColumnKind::Text; }
        if (c == QLatin1String("SECUENCIA")) { return ColumnKind::Integer; }
        return ColumnKind::Unknown;
    }
    // The list is empty even for MV_ASIENTOS, which hasTable() accepts, so no expected text may
    // depend on expanding a table's columns.
    QStringList columns(const QString&) const override { return {}; }
    bool hasTable(const QString& table) const override { return table.compare(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive) == 0; }
};

// The input text also names the test, through CaseName at the end of the list.
struct OracleCase {
    const char* in;
    const char* out;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OracleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OracleCase& c, std::ostream* os)
{
    *os << c.in;
}

class OracleText : public ::testing::TestWithParam<OracleCase> {};

TEST_P(OracleText, IsWritten)
{
    // The translator gets only the address of the schema, so the schema is declared first and
    // destroyed last.
    FixedSchema schema;
    TranslateOptions options;
    // This is the owner written for the @ADMIN_ prefix: @ADMIN_MV_ASIENTOS becomes
    // ADM.MV_ASIENTOS.
    options.adminSchema = QStringLiteral("ADM");
    Translator t(Target::Oracle, &schema, options);
    EXPECT_EQ(t.translate(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

// Texts are compared exactly, so blanks left by a dropped word belong to the expectation:
// 'MV_ASIENTOS AS a' gives two blanks before the a. TOP becomes a ROWNUM test. In a plain query it
// joins the WHERE, and a condition holding OR is bracketed because AND binds tighter. With ORDER
// BY or GROUP BY the query moves inside an outer SELECT, since Oracle numbers rows before it sorts
// or groups them. Quoted names are case sensitive in Oracle, so [numero asiento] and [NUMERO
// ASIENTO] must give the same upper-case name.
INSTANTIATE_TEST_SUITE_P(Texts, OracleText, ::testing::Values(
    OracleCase{"SELECT * FROM TA_CUENTASIVA with(nolock)  ", "SELECT * FROM TA_CUENTASIVA"},
    OracleCase{"select idestado as estado from v_mv_status (nolock) where tc = 'FC'",
               "select idestado as estado from v_mv_status  where tc = 'FC'"},
    OracleCase{"select  top 1 * from AUX_ERR  with(nolock) ", "select   * from AUX_ERR WHERE ROWNUM <= 1"},
    OracleCase{"SELECT TOP 1000 RAZON_SOCIAL FROM VT_CLIENTES with(nolock) WHERE Dada_De_Baja = 0 OR CODIGO = '1'",
               "SELECT  RAZON_SOCIAL FROM VT_CLIENTES  WHERE (Dada_De_Baja = 0 OR CODIGO = '1') AND ROWNUM <= 1000"},
    OracleCase{"SELECT TOP 1 * FROM Control_Acceso ORDER BY ID DESC",
               "SELECT * FROM (SELECT  * FROM Control_Acceso ORDER BY ID DESC) WHERE ROWNUM <= 1"},
    OracleCase{"SELECT TOP 5 TC, COUNT(*) FROM MV_ASIENTOS GROUP BY TC",
               "SELECT * FROM (SELECT  TC, COUNT(*) FROM MV_ASIENTOS GROUP BY TC) WHERE ROWNUM <= 5"},
    OracleCase{"SELECT LEN(CUENTA), ISNULL(Estado,0)AS ESTADO FROM MV_ASIENTOS",
               "SELECT LENGTH(CUENTA), NVL(Estado,0)AS ESTADO FROM MV_ASIENTOS"},
    OracleCase{"select  getDate() as fecha", "select  SYSDATE as fecha FROM dual"},
    OracleCase{"SELECT * FROM V_TA_MOTIVOCPRA WHERE  CHARINDEX(HABILITADOPARA,'NCPE',1)>0",
               "SELECT * FROM V_TA_MOTIVOCPRA WHERE  INSTR('NCPE', HABILITADOPARA, 1)>0"},
    OracleCase{"SELECT CHARINDEX('-', CUENTA) FROM MV_ASIENTOS", "SELECT INSTR(CUENTA, '-') FROM MV_ASIENTOS"},
    OracleCase{"SELECT Nombre + ' (' + Codigo + ')' FROM MA_CUENTAS",
               "SELECT Nombre || ' (' || Codigo || ')' FROM MA_CUENTAS"},
    OracleCase{"SELECT TC + NUMERO, SECUENCIA + 1, a + b FROM MV_ASIENTOS",
               "SELECT TC || NUMERO, SECUENCIA + 1, a + b FROM MV_ASIENTOS"},
    OracleCase{"SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WITH(NOLOCK) WHERE [numero asiento] > 0",
               "SELECT MAX(\"NUMERO ASIENTO\") AS \"NRO_ASIENTO\" FROM ADM.MV_ASIENTOS  WHERE \"NUMERO ASIENTO\" > 0"},
    OracleCase{"DELETE V_MV_CTROL_CPTE WHERE TC = 'NCPE'", "DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'NCPE'"},
    OracleCase{"SELECT 1 AS UNO", "SELECT 1 AS UNO FROM dual"},
    OracleCase{"SELECT a.TC FROM MV_ASIENTOS AS a JOIN MA_CUENTAS AS b ON a.CUENTA = b.CODIGO",
               "SELECT a.TC FROM MV_ASIENTOS  a JOIN MA_CUENTAS  b ON a.CUENTA = b.CODIGO"},
    OracleCase{"SELECT total = SECUENCIA * 2 FROM MV_ASIENTOS", "SELECT  SECUENCIA * 2 AS total FROM MV_ASIENTOS"},
    OracleCase{"SELECT * FROM MV_ASIENTOS WHERE FECHA >= '01/03/2026'",
               "SELECT * FROM MV_ASIENTOS WHERE FECHA >= TO_DATE('2026-03-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS')"},
    OracleCase{"SELECT CONVERT(int, NUMERO), CONVERT(varchar(10), FECHA, 103), SUBSTRING(NUMERO,1,4) FROM MV_ASIENTOS",
               "SELECT CAST(NUMERO AS INTEGER), SUBSTR(TO_CHAR(FECHA, 'DD/MM/YYYY'), 1, 10), SUBSTR(NUMERO,1,4) FROM MV_ASIENTOS"},
    OracleCase{"SELECT DATEADD(day, 1, FECHA), DATEADD(mm, 2, FECHA) FROM MV_ASIENTOS",
               "SELECT (FECHA + 1), ADD_MONTHS(FECHA, 2) FROM MV_ASIENTOS"},
    OracleCase{"IF NOT EXISTS (SELECT * FROM U WHERE S = 'a') INSERT INTO U (S) VALUES ('a')",
               "INSERT INTO U (S) SELECT  'a' FROM dual WHERE NOT EXISTS (SELECT * FROM U WHERE S = 'a')"},
    OracleCase{"SELECT Codigo FROM (SELECT TOP 10 *  FROM MA_CUENTAS ORDER BY codigo) AS Paginacion",
               "SELECT Codigo FROM (SELECT * FROM (SELECT  *  FROM MA_CUENTAS ORDER BY codigo) WHERE ROWNUM <= 10)  Paginacion"},
    OracleCase{"COMMIT TRANSACTION", "COMMIT"},
    OracleCase{"BEGIN TRANSACTION\r\nDELETE V_MV_CTROL_CPTE", "DELETE FROM V_MV_CTROL_CPTE"},
    OracleCase{"BEGIN TRANSACTION", ""}), CaseName<&OracleCase::in>());

} // namespace

namespace {

// A WHERE with nothing after it is a syntax error, not a condition to put ROWNUM beside.
TEST(OracleErrors, TopBeforeAnEmptyWhereIsASyntaxError)
{
    FixedSchema schema;
    Translator t(Target::Oracle, &schema);
    // The condition is missing in two ways: the text ends after WHERE, or another clause follows
    // at once.
    for (const char* text : {"SELECT TOP 1 * FROM MV_ASIENTOS WHERE", "SELECT TOP 1 * FROM MV_ASIENTOS WHERE GROUP BY TC"}) {
        // ADD_FAILURE is reached only when translate() returns normally, and it lets the loop go
        // on to the second text. An exception of another type is not caught here and ends the test
        // as a failure.
        try {
            t.translate(QString::fromUtf8(text));
            ADD_FAILURE() << "no error for " << text;
        } catch (const base::RuntimeError& e) {
            // Number and description are both checked, so an error raised for some other reason
            // does not pass for this one.
            EXPECT_EQ(e.err().Number, 102) << text;
            EXPECT_TRUE(e.err().Description.contains(QLatin1String("WHERE"))) << e.err().Description.toStdString();
        }
    }
}

} // namespace
