// lupario-demogen, run as a process: the command line and its help, the refusal to
// overwrite, and the invariants of the demo company it writes at scale 1.

#include "SqliteTestDb.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace {

// Outcome of one generator process. exitCode stays -1 when it crashed or did not finish, which
// matches neither of the codes the tests expect, 0 and 1.
struct GeneratorRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the generator and waits up to three minutes. A process that cannot be started or takes too
// long adds a failure, is killed and waited for, and gives a result with empty output. Otherwise
// both streams are read after the end, QProcess having buffered them meanwhile.
GeneratorRun runGenerator(const QStringList& args, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LUPARIO_DEMOGEN), args);
    GeneratorRun run;
    if (!process.waitForFinished(180000)) {
        ADD_FAILURE() << "lupario-demogen did not finish";
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Empties and remakes a folder with a fixed name, so that a test can compare its exact contents
// through filesIn(). A second call with the same name deletes what was written after the first, so
// each test needs names of its own.
QString freshDir(const QString& name)
{
    const QString dir = testdb::scratchDir() + QLatin1Char('/') + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// Hidden files are listed too, so a leftover whose name begins with a dot also shows.
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

// Fixed, so that the data does not depend on the day of the run.
// CurrentPeriodAndItsNeighboursExist spells out 2024, 2025 and 2026 in its expectations, which
// have to change together with this value.
constexpr int kYear = 2025;

// The demo company at scale 1, written once per test process.
const std::string& demoFile()
{
    // The lambda runs on the first call and its result serves the whole process. It uses EXPECT_EQ
    // because the ASSERT macros return without a value, which a lambda that returns a path does
    // not allow.
    static const std::string path = [] {
        const QString file = freshDir(QStringLiteral("demo")) + QStringLiteral("/demo.db");
        const GeneratorRun run = runGenerator({QStringLiteral("--schema"), testdb::schemaPath(), QStringLiteral("--out"), file,
                                      QStringLiteral("--year"), QString::number(kYear), QStringLiteral("--seed"),
                                      QStringLiteral("7")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return file.toStdString();
    }();
    return path;
}

class DemoCompanyTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, but the file behind it is the same one, so these
    // tests must leave the data unchanged or they would influence each other.
    SqliteTestDb db{demoFile()};
};

// ------------------------------------------------------------------------------------------------
// The pending differences
// ------------------------------------------------------------------------------------------------

TEST_F(DemoCompanyTest, ScaleOneHoldsAThousandDifferencesWithOneFirstLineEach)
{
    // Branch, number and letter joined identify one difference, so this counts vouchers however
    // many lines each has. A null in any of the three makes the joined text null, and
    // count(DISTINCT) would leave that voucher out.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT SUCURSAL || NUMERO || LETRA) FROM MV_ASIENTOS WHERE TC = 'NCPE'"), 1000);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1"), 1000);
    // The first line carries the head of the difference; the other lines do not.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1 AND (CABCUENTA IS NULL OR "
                        "CABNOMBRE IS NULL OR CABIMPORTE IS NULL OR CABIMPORTE <= 0)"),
              0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA > 1 AND CABCUENTA IS NOT NULL"), 0);
    // The head account is the supplier's, on a line of the entry.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS d WHERE TC = 'NCPE' AND SECUENCIA = 1 AND (CUENTA <> CABCUENTA "
                        "OR NOT EXISTS (SELECT 1 FROM VT_PROVEEDORES p WHERE p.CODIGO = d.CABCUENTA "
                        "AND p.RAZON_SOCIAL = d.CABNOMBRE))"),
              0);
}

TEST_F(DemoCompanyTest, EveryEntryBalances)
{
    // Groups the lines by entry and counts the entries whose debit, credit and head amount
    // disagree. Debits of 100 and 21 against a credit of 121 with a CABIMPORTE of 121 pass; a
    // credit of 120.99 is counted, being more than half a cent off. The tolerance absorbs the
    // rounding of floating-point sums. max() ignores nulls, so it finds the head amount even when
    // a single line of the entry carries it.
    const char* unbalanced =
        "SELECT count(*) FROM (SELECT sum(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE 0 END) AS d, "
        "sum(CASE WHEN [DEBE-HABER] = 'H' THEN IMPORTE ELSE 0 END) AS h, max(CABIMPORTE) AS cab FROM MV_ASIENTOS "
        "WHERE TC %s 'NCPE' GROUP BY TC, SUCURSAL, NUMERO, LETRA, PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO] "
        "HAVING abs(d - h) > 0.005 OR abs(cab - d) > 0.005 OR d <= 0)";
    char sql[1024];
    // The same query serves the differences with "=" and the other vouchers with "<>", so each
    // group fails under its own label. The text may hold no other percent sign, since snprintf
    // would read it as a conversion.
    std::snprintf(sql, sizeof sql, unbalanced, "=");
    EXPECT_EQ(db.scalar(sql), 0) << "NCPE entries";
    std::snprintf(sql, sizeof sql, unbalanced, "<>");
    EXPECT_EQ(db.scalar(sql), 0) << "other entries";
    // An entry number belongs to one voucher within its register and month.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT 1 FROM MV_ASIENTOS GROUP BY PERIODO, MES_OPERATIVO, TIPO_REG, "
                        "[NUMERO ASIENTO] HAVING count(DISTINCT TC || SUCURSAL || NUMERO || LETRA || CABCUENTA) > 1)"),
              0);
}

TEST_F(DemoCompanyTest, EveryStateOccursReconciledOrNot)
{
    // ifnull() turns a missing state into the text 'NULL', so it appears in the list as a value of
    // its own, sorted after the digits. The list is compared whole: an unexpected sixth state
    // fails as much as a missing one.
    const auto states = db.column("SELECT DISTINCT ifnull(ESTADO, 'NULL') FROM MV_ASIENTOS WHERE TC = 'NCPE' AND "
                                  "SECUENCIA = 1 AND CONCILIADO = 0 ORDER BY 1");
    EXPECT_EQ(states, (std::vector<std::string>{"0", "1", "2", "3", "4", "NULL"}));
    // The query above looked at unreconciled differences alone, so this one makes sure that
    // reconciled ones exist as well.
    EXPECT_GT(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1 AND CONCILIADO <> 0"), 0);
    // Every line of an entry shares its state, origin and reconciliation.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT 1 FROM MV_ASIENTOS WHERE TC = 'NCPE' GROUP BY SUCURSAL, NUMERO, LETRA "
                        "HAVING count(DISTINCT ifnull(ESTADO, -1)) > 1 OR count(DISTINCT ifnull(CPTE_ORIGEN, '?')) > 1 OR "
                        "count(DISTINCT CONCILIADO) > 1)"),
              0);
    // State 3 carries a reason the differences accept; no other state does.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS d WHERE TC = 'NCPE' AND SECUENCIA = 1 AND ESTADO = 3 AND NOT EXISTS "
                        "(SELECT 1 FROM V_TA_MOTIVOCPRA m WHERE m.IDMOTIVOCPRA = d.IDMOTIVO AND m.HABILITADOPARA <> '' "
                        "AND instr('NCPE', upper(m.HABILITADOPARA)) > 0)"),
              0);
    // A plain ESTADO <> 3 is null for a difference without a state, and its line would escape the
    // check; ifnull() counts it as state 0, which may have no reason either.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND ifnull(ESTADO, 0) <> 3 AND IDMOTIVO IS NOT NULL"), 0);
}

TEST_F(DemoCompanyTest, OriginsNameExistingPurchaseVouchersWithTheirEntry)
{
    // Differences without an origin have to exist too; a null and an empty text count alike.
    EXPECT_GT(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1 AND ifnull(CPTE_ORIGEN, '') = ''"), 0);
    // More than 900 of the 1000 must name an origin. The checks that follow count violations and
    // expect 0, which they would also find if no difference had an origin.
    EXPECT_GT(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1 AND CPTE_ORIGEN <> ''"), 900);
    // The account belongs to the match because two suppliers' invoices may share a type and
    // number, a case that EdgeCasesOfTheDetailPagesExist requires. Type and number alone would
    // accept the other supplier's invoice.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS d WHERE TC = 'NCPE' AND SECUENCIA = 1 AND CPTE_ORIGEN <> '' AND "
                        "NOT EXISTS (SELECT 1 FROM C_MV_Cpte c WHERE c.TC = d.TC_ORIGEN AND c.IDCOMPROBANTE = d.CPTE_ORIGEN "
                        "AND c.CUENTA = d.CABCUENTA)"),
              0);
    // Modifying a difference looks for the origin's own entry by its head account.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS d WHERE TC = 'NCPE' AND SECUENCIA = 1 AND CPTE_ORIGEN <> '' AND "
                        "NOT EXISTS (SELECT 1 FROM MV_ASIENTOS o WHERE o.TC = d.TC_ORIGEN AND o.SUCURSAL = "
                        "substr(d.CPTE_ORIGEN, 1, 4) AND o.NUMERO = substr(d.CPTE_ORIGEN, 5, 8) AND o.LETRA = "
                        "substr(d.CPTE_ORIGEN, 13, 1) AND o.CABCUENTA = d.CABCUENTA AND o.CABIMPORTE > 0)"),
              0);
    // The thirteen characters are four of branch, eight of number and one of letter, the cuts that
    // substr() makes in the query above: 000100000042A is branch 0001, number 00000042, letter A.
    // Another length would shift those parts.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND CPTE_ORIGEN <> '' AND length(CPTE_ORIGEN) <> 13"), 0);
}

TEST_F(DemoCompanyTest, ApplicationsPointAtExistingVouchersOfTheirAccount)
{
    // Gathers sales, purchase and stock vouchers and the differences in one list with their
    // accounts, then counts the applications that break a rule: an amount that is not positive, a
    // voucher of its own that is not in the list, or a named origin that is not. Both vouchers
    // must belong to the application's account. An empty TCO_ORIGEN means there is no origin to
    // look for, so that part is skipped.
    const char* sql =
        "WITH vouchers(TC, ID, CUENTA) AS ("
        " SELECT TC, IDCOMPROBANTE, CUENTA FROM V_MV_Cpte"
        " UNION ALL SELECT TC, IDCOMPROBANTE, CUENTA FROM C_MV_Cpte"
        " UNION ALL SELECT TC, IDCOMPROBANTE, CUENTAPROVEEDOR FROM V_MV_STOCK"
        " UNION ALL SELECT TC, SUCURSAL || NUMERO || LETRA, CABCUENTA FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1)"
        " SELECT count(*) FROM MV_APLICACION a WHERE a.IMPORTE <= 0"
        " OR NOT EXISTS (SELECT 1 FROM vouchers v WHERE v.TC = a.TC AND v.ID = a.IDCOMPROBANTE AND v.CUENTA = a.CUENTA)"
        " OR (a.TCO_ORIGEN <> '' AND NOT EXISTS (SELECT 1 FROM vouchers v WHERE v.TC = a.TCO_ORIGEN"
        "     AND v.ID = a.IDCOMPROBANTE_ORIGEN AND v.CUENTA = a.CUENTA))";
    EXPECT_EQ(db.scalar(sql), 0);
    // Each kind of application the detail pages list exists.
    const auto kinds = db.column("SELECT DISTINCT TC || '>' || TCO_ORIGEN FROM MV_APLICACION ORDER BY 1");
    const std::set<std::string> got(kinds.begin(), kinds.end());
    // These kinds are required, while further ones do not fail the test. "NCPE>" is a difference
    // applied without an origin; it appears if TCO_ORIGEN holds an empty text, since joining a
    // null would make the whole kind null.
    for (const char* kind : {"CB>FC", "CBFP>FP", "NC>FC", "NCFP>FP", "OPG>FCC", "PGFP>FPC", "NCPE>FCC", "NCPE>", "FCC>OC",
                             "IR>OC", "NCC>FCC"}) {
        EXPECT_TRUE(got.count(kind)) << kind;
    }
    // Applications of the differences follow the entry form: debit side only, none in states 3 and 4.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_APLICACION a JOIN MV_ASIENTOS d ON d.TC = a.TC AND d.SUCURSAL = a.SUCURSAL "
                        "AND d.NUMERO = a.NUMERO AND d.LETRA = a.LETRA AND d.SECUENCIA = 1 WHERE a.TC = 'NCPE' AND "
                        "(ifnull(d.ESTADO, 0) IN (3, 4) OR d.[DEBE-HABER] <> 'D' OR abs(d.IMPORTE - a.IMPORTE) > 0.005)"),
              0);
}

TEST_F(DemoCompanyTest, VoucherFamiliesOfTheDetailWindowsHaveExamples)
{
    // A table and the voucher types it must hold at least one example of. PG, OPG and PGFP are
    // asked of both the sales and the purchase table, so an example on one side does not stand in
    // for the other.
    struct Family {
        const char* table;
        std::vector<const char*> types;
    };
    const Family families[] = {
        {"V_MV_Cpte", {"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP", "CBFP", "CB", "CBCT", "PG", "OPG", "PGFP"}},
        {"C_MV_Cpte", {"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC", "PG", "OPG", "PGFP"}},
        {"V_MV_STOCK", {"IR", "AJP", "AJN", "VS"}},
        {"MV_VIAJES", {"VJ"}},
    };
    for (const Family& f : families) {
        for (const char* tc : f.types) {
            EXPECT_GT(db.scalar(std::string("SELECT count(*) FROM ") + f.table + " WHERE TC = '" + tc + "'"), 0)
                << tc << " in " << f.table;
        }
    }
    // Both sides have article, task and remark lines, and a sales voucher without any.
    for (const char* lines : {"V_MV_CPTEInsumos", "V_MV_CPTETareas", "V_MV_CPTE_Observ", "C_mv_CPTEInsumos",
                              "C_mv_CPTETareas", "C_mv_CPTE_Observ"}) {
        EXPECT_GT(db.scalar(std::string("SELECT count(*) FROM ") + lines), 0) << lines;
    }
    // The voucher must have nothing in any of the three line tables. Each of them is matched by
    // type and number together, the pair that names a voucher here.
    EXPECT_GT(db.scalar("SELECT count(*) FROM V_MV_Cpte v WHERE TC = 'DBC' AND NOT EXISTS (SELECT 1 FROM V_MV_CPTEInsumos i "
                        "WHERE i.TC = v.TC AND i.IDCOMPROBANTE = v.IDCOMPROBANTE) AND NOT EXISTS (SELECT 1 FROM "
                        "V_MV_CPTETareas t WHERE t.TC = v.TC AND t.IDCOMPROBANTE = v.IDCOMPROBANTE) AND NOT EXISTS "
                        "(SELECT 1 FROM V_MV_CPTE_Observ o WHERE o.TC = v.TC AND o.IDCOMPROBANTE = v.IDCOMPROBANTE)"),
              0);
    // Vouchers with an accounting entry (the entry link of every page) have one; annulled ones have none,
    // and neither have the voucher analysis's examples (sales vouchers of branch 0007, every type in every state).
    for (const char* tc : {"FC", "NC", "ND", "DBC", "FP", "NCFP", "TK", "TKFC", "CB", "CBCT", "CBFP", "PG", "OPG", "PGFP",
                           "FCC", "FPC", "NCC", "NDC", "NCCP"}) {
        // The type is filtered outside the union, so a type kept in both tables, such as OPG, is
        // checked on both sides at once. Branch 0007 is left out of the sales half alone. The
        // entry is found by joining its branch, number and letter, which must give the voucher's
        // IDCOMPROBANTE character by character.
        EXPECT_EQ(db.scalar(std::string("SELECT count(*) FROM (SELECT TC, IDCOMPROBANTE FROM V_MV_Cpte WHERE ANULADA = 0 AND "
                                        "substr(IDCOMPROBANTE, 1, 4) <> '0007' "
                                        "UNION SELECT TC, IDCOMPROBANTE FROM C_MV_Cpte WHERE ANULADA = 0) v WHERE v.TC = '") + tc +
                            "' AND NOT EXISTS (SELECT 1 FROM MV_ASIENTOS a WHERE a.TC = v.TC AND a.SUCURSAL || a.NUMERO "
                            "|| a.LETRA = v.IDCOMPROBANTE)"),
                  0)
            << tc;
    }
    // Every type the pages name has a description.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT TC FROM V_MV_Cpte UNION SELECT TC FROM C_MV_Cpte UNION SELECT TC FROM "
                        "V_MV_STOCK UNION SELECT TC FROM MV_ASIENTOS) t WHERE NOT EXISTS (SELECT 1 FROM TA_COMPROBANTES c "
                        "WHERE c.CODIGO = t.TC)"),
              0);
    // CBCT and PGFP are exempt among the sales and PGFP among the purchases: no row in V_TA_CPTE
    // is asked for them there, although the check above still wants their description. Every other
    // type in use needs one.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT TC FROM V_MV_Cpte WHERE TC NOT IN ('CBCT', 'PGFP') UNION SELECT TC FROM "
                        "C_MV_Cpte WHERE TC NOT IN ('PGFP')) t WHERE NOT EXISTS (SELECT 1 FROM V_TA_CPTE c WHERE c.CODIGO = t.TC)"),
              0);
}

// Cases that may recur are checked with "more than 0", and those of which one example is wanted
// with exactly 1, so a second such voucher fails the test just as a missing one does. SQLite gives
// a comparison the value 0 or 1, so sum(HORAS = 90) > 0 asks whether some task of the voucher has
// 90.
TEST_F(DemoCompanyTest, EdgeCasesOfTheDetailPagesExist)
{
    // A VAT line of a difference marked in lower case.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND NROCAI = 'esiva' COLLATE BINARY"), 1);
    // A voucher with two entries in two registers.
    EXPECT_GT(db.scalar("SELECT count(*) FROM (SELECT 1 FROM MV_ASIENTOS WHERE TC = 'TK' GROUP BY SUCURSAL, NUMERO, LETRA "
                        "HAVING count(DISTINCT TIPO_REG) = 2)"),
              0);
    // A receipt that pays with a cheque and one that keeps a Null discount.
    EXPECT_GT(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC IN ('CB', 'CBCT', 'CBFP') AND IDBANCO IS NOT NULL AND "
                        "NROCOMPROBANTEBANCARIO IS NOT NULL AND VENCIMIENTO IS NOT NULL"),
              0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_MV_Cpte WHERE TC IN ('CB', 'CBCT', 'CBFP') AND IMPDESCUENTO2 IS NULL"), 1);
    // Tasks of 90, 45 and 0 minutes on one voucher; one voucher with two complements.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT 1 FROM V_MV_CPTETareas GROUP BY TC, IDCOMPROBANTE HAVING "
                        "sum(HORAS = 90) > 0 AND sum(HORAS = 45) > 0 AND sum(HORAS = 0) > 0)"),
              1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_MV_Cpte WHERE IDCOMPLEMENTO = 2"), 1);
    // A history with every kind of action.
    EXPECT_EQ(db.column("SELECT DISTINCT ifnull(TIPO_ACCION, 'NULL') FROM V_MV_CPTEACCIONES WHERE TC = 'FC' AND "
                        "IDCOMPROBANTE = (SELECT IDCOMPROBANTE FROM V_MV_CPTEACCIONES WHERE TIPO_ACCION = 'B' LIMIT 1) ORDER BY 1"),
              (std::vector<std::string>{"A", "B", "M", "NULL", "X"}));
    // Stock vouchers whose first line is annulled, and whose later line only is.
    EXPECT_GT(db.scalar("SELECT count(*) FROM V_MV_STOCK a JOIN V_MV_STOCK b ON b.TC = a.TC AND b.IDCOMPROBANTE = "
                        "a.IDCOMPROBANTE AND b.SECUENCIA = 2 WHERE a.SECUENCIA = 1 AND a.ANULADO = 1 AND b.ANULADO = 0"),
              0);
    EXPECT_GT(db.scalar("SELECT count(*) FROM V_MV_STOCK a JOIN V_MV_STOCK b ON b.TC = a.TC AND b.IDCOMPROBANTE = "
                        "a.IDCOMPROBANTE AND b.SECUENCIA = 2 WHERE a.SECUENCIA = 1 AND a.ANULADO = 0 AND b.ANULADO = 1"),
              0);
    // A purchase order with a reception report, found as the voucher page finds it.
    EXPECT_GT(db.scalar("SELECT count(*) FROM C_MV_Cpte o WHERE o.TC = 'OC' AND EXISTS (SELECT 1 FROM V_MV_STOCK s WHERE "
                        "s.TC_ORIGEN = 'OC  ' AND s.IDCOMPROBANTE_ORIGEN = o.IDCOMPROBANTE || '   ' AND s.SECUENCIA = 1)"),
              0);
    // Two suppliers whose invoices share one number, each the origin of a difference.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT 1 FROM C_MV_Cpte WHERE TC = 'FCC' GROUP BY IDCOMPROBANTE HAVING "
                        "count(*) > 1 AND count(*) = (SELECT count(*) FROM MV_ASIENTOS d WHERE d.TC = 'NCPE' AND "
                        "d.SECUENCIA = 1 AND d.CPTE_ORIGEN = C_MV_Cpte.IDCOMPROBANTE))"),
              1);
    // A name with an apostrophe; an article code stored with blanks around it.
    EXPECT_GT(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND CABNOMBRE LIKE '%''%'"), 0);
    // trim() takes blanks from either end, so a code with blanks on one side would be counted as
    // well. The line must be unique.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_MV_CPTEInsumos WHERE IDARTICULO <> trim(IDARTICULO)"), 1);
    // Reasons: enabled for the differences, enabled through a part of the text, and not enabled.
    EXPECT_EQ(db.column("SELECT ifnull(HABILITADOPARA, 'NULL') FROM V_TA_MOTIVOCPRA WHERE IDMOTIVOCPRA IN ('3', '5', '6', '7') "
                        "ORDER BY IDMOTIVOCPRA"),
              (std::vector<std::string>{"NC", "FCC", "", "NULL"}));
}

TEST_F(DemoCompanyTest, SettingsTheProgramReadsExist)
{
    // The names are looked up as they are spelled here. DIGITOS_SUBCUENTA and Digitos_SubCuenta
    // are separate items of the list, and each of the two lookups has to find exactly one row.
    const char* const keys[] = {
        "NOMBRE", "PERIODO", "CantidadDecimales", "CantidadDecimalesVentas", "MostrarStockenConsultas", "TituloClientes",
        "TituloProveedores", "EXIGECLAVECONSULTALIKEARTICULOS", "UsaConsultaLike", "SS_CONFIDENCIALIDAD",
        "UsaMultilesMonedas", "UsaFacturaProforma", "USACCOSTO", "USA_STK_STOCK_UDKG", "UNIDADDEMEDIDA_M3",
        "UNIDADDEMEDIDA_BL", "UNIDADDEMEDIDA_KG", "RazonSocialPorUneg", "VALIDACODIGOBARRA", "CFondo", "CLetra",
        "ModuloOrdenDeTrabajo", "V_ModificaCPrecio", "C_ModificaCPrecio", "MADERERA", "MAD_TIRAS", "MAD_P2", "MAD_ML",
        "MAD_M2", "MAD_HOJAS", "MAD_ML_P2", "MAD_M2_P2", "MAD_ML_M2", "CuentaCtroDist", "MaxDto", "MaxDtoProforma",
        "PideClave_StockNeg", "PideClave_MarkUpBase", "PideClave_LimiteCredito", "SS_BloqueoActivo", "UTILIZARFECHADIA",
        "AsignacionAutomaticaDeLoteING", "AsignacionAutomaticaDeLoteINGOP", "CONDIVAEMPRESA", "CONDIVA", "Top_Default",
        "THEME", "FECHAOPERHASTA", "TopConsArt", "ConsultaArticuloConImagen", "DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO",
        "DIGITOS_RUBRO", "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA", "DIGITOS_SUBCUENTA", "Digitos_SubCuenta",
        "CuentaImpuestoInterno", "CuentaDesCuentosRecibidos", "CuentaDesCuentosObtenidos", "CuentaDifMercaderia",
        "CuentaDifMercaderiaIVA", "NUM_NCPE", "NCPE_2", "NCPE_3", "NCPE_12", "NCPE_H1", "NCPE_H2", "NCPE_H12", "TimeOut",
    };
    // Exactly one row for each key: a setting that is missing and one that is stored twice both
    // fail, and the key is printed to tell which it was.
    for (const char* key : keys) {
        EXPECT_EQ(db.scalar(std::string("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE = '") + key + "'"), 1) << key;
    }
    // The rows come in the order of the keys, CantidadDecimales before PERIODO, so the 2 is the
    // number of decimals and the year follows it.
    EXPECT_EQ(db.column("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE IN ('PERIODO', 'CantidadDecimales') ORDER BY CLAVE"),
              (std::vector<std::string>{"2", std::to_string(kYear)}));
    // The accounts the settings name exist and can be posted to.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM TA_CONFIGURACION s WHERE (CLAVE LIKE 'CUENTA%' OR CLAVE LIKE 'NCPE^_%' ESCAPE '^') "
                        "AND VALOR <> '' AND NOT EXISTS (SELECT 1 FROM MA_CUENTAS c WHERE c.CODIGO = s.VALOR AND c.TITULO = 0)"),
              0);
    // The account-plan widths match the codes: ten-character postable accounts.
    EXPECT_EQ(db.scalar("SELECT sum(VALOR) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'DIGITOS^_%' ESCAPE '^'"), 10);
    // Both comparisons give 0 or 1, so the inequality catches either mismatch: an account with
    // TITULO = 0 whose code is not ten characters long, and a title whose code is.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MA_CUENTAS WHERE (TITULO = 0) <> (length(CODIGO) = 10)"), 0);
}

TEST_F(DemoCompanyTest, CurrentPeriodAndItsNeighboursExist)
{
    // The bounds are compared as text down to the second. A period ends at midnight at the start
    // of its last day, so an entry dated 2025-12-31 10:00:00 would lie outside the BETWEEN further
    // down; entries of that day need the time 00:00:00.
    EXPECT_EQ(db.column("SELECT PERIODO || ' ' || [FECHA DESDE] || ' ' || [FECHA HASTA] FROM MV_EJERCICIOS ORDER BY PERIODO"),
              (std::vector<std::string>{"2024 2024-01-01 00:00:00 2024-12-31 00:00:00",
                                        "2025 2025-01-01 00:00:00 2025-12-31 00:00:00",
                                        "2026 2026-01-01 00:00:00 2026-12-31 00:00:00"}));
    // The main window's period query, with the setting's value as text.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_EJERCICIOS WHERE periodo = (SELECT VALOR FROM TA_CONFIGURACION WHERE "
                        "CLAVE = 'PERIODO')"),
              1);
    // Every entry lies in a period; most differences fall in the current one.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS a WHERE NOT EXISTS (SELECT 1 FROM MV_EJERCICIOS e WHERE "
                        "e.PERIODO = a.PERIODO AND a.FECHA BETWEEN e.[FECHA DESDE] AND e.[FECHA HASTA])"),
              0);
    // The threshold is more than 400 of the 1000. By the check above the others lie in an existing
    // period too, and the literal 2025 has to follow kYear.
    EXPECT_GT(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1 AND PERIODO = 2025"), 400);
}

TEST_F(DemoCompanyTest, DemoUserAndItsTask)
{
    // The business unit keeps its three leading blanks, as a code four characters wide.
    // BookletsCoverTheNumbersIssued looks for the unit in the same form.
    EXPECT_EQ(db.column("SELECT UNEGOCIO || '|' || SUCOT || '|' || LETOT || '|' || GRUPO FROM ta_usuarios WHERE NOMBRE = 'DEMO'"),
              (std::vector<std::string>{"   1|0001|A|CONTABLE"}));
    // The list is compared whole, so the demo user must have exactly one task whose process
    // mentions lupario, under this very name.
    EXPECT_EQ(db.column("SELECT TA_MENU.Nombre FROM TA_TAREAS JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave WHERE "
                        "TA_TAREAS.USUARIO = 'demo' AND TA_MENU.Proceso LIKE '%lupario%'"),
              (std::vector<std::string>{"Control de Diferencias de Proveedores"}));
    // The unit stored with the user must lead to exactly one row of the unit table. The codes are
    // compared with their blanks, so one padded differently on either side would find none.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_TA_UnidadNegocio WHERE CODIGO = (SELECT UNEGOCIO FROM ta_usuarios WHERE "
                        "NOMBRE = 'demo')"),
              1);
}

// The first check compares a booklet's counter with the numbers in the entries, which are kept in
// different forms: the branch is 1 on one side and '0001' on the other, and CAST turns a number
// such as '00000100' into 100 so that both maxima are integers.
TEST_F(DemoCompanyTest, BookletsCoverTheNumbersIssued)
{
    // The last number of every booklet of our own numbering is the highest number in use.
    EXPECT_EQ(db.scalar("SELECT max(X_ULTIMO_NRO) FROM V_TA_CPTE WHERE CODIGO = 'NCPE' AND X_SUC_DEFAULT = 1"),
              db.scalar("SELECT max(CAST(NUMERO AS INTEGER)) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SUCURSAL = '0001'"));
    // The first NCPE booklet of the main business unit is used up, the second one goes on.
    EXPECT_EQ(db.column("SELECT TALONARIO || ':' || X_NRO_DESDE || '-' || X_NRO_HASTA || ':' || X_ULTIMO_NRO FROM V_TA_CPTE "
                        "WHERE CODIGO = 'NCPE' AND UNEGOCIO = '   1' AND TALONARIO = 1"),
              (std::vector<std::string>{"1:1-100:100"}));
    // Only the first character of LETRAS is looked at. An empty text is not in the list either, so
    // a booklet without letters would be counted.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM V_TA_CPTE WHERE CODIGO IN ('FC', 'CB', 'OPG', 'OC', 'IR') AND "
                        "substr(LETRAS, 1, 1) NOT IN ('A', 'B', 'C', 'R', 'X')"),
              0);
}

TEST_F(DemoCompanyTest, DatesAreIsoTextOfNineteenCharacters)
{
    // The tables and their date columns are read from the database itself, so a DATETIME column
    // added to the schema is checked without a change here. SQLite's internal tables are left out.
    const auto tables = db.column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    int dateColumns = 0;
    for (const std::string& table : tables) {
        // Unlike table_info, table_xinfo also lists generated and hidden columns, so those
        // declared DATETIME are checked as well.
        const auto columns = db.column("SELECT name FROM pragma_table_xinfo('" + table + "') WHERE type = 'DATETIME'");
        for (const std::string& column : columns) {
            ++dateColumns;
            // The pattern tests the shape and not the calendar: 2025-1-05 00:00:00 is refused for
            // its short month, while a day 39 would match. typeof() adds that the value is stored
            // as text. Nulls are allowed.
            EXPECT_EQ(db.scalar("SELECT count(*) FROM " + table + " WHERE [" + column + "] IS NOT NULL AND ([" + column +
                                "] NOT GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]' "
                                "OR typeof([" + column + "]) <> 'text')"),
                      0)
                << table << "." << column;
        }
    }
    // Should the declared type be spelled otherwise, the loops would find no column and pass
    // without checking anything; this minimum makes that fail.
    EXPECT_GT(dateColumns, 20);
}

// ------------------------------------------------------------------------------------------------
// The command line and the output file
// ------------------------------------------------------------------------------------------------

TEST(DemogenCommandTest, SameSeedGivesTheSameFileAndAnotherSeedAnother)
{
    const QString dir = freshDir(QStringLiteral("seeds"));
    // Writes one company and returns the bytes of its file, to be compared whole. The year is
    // given as "--year=2024" here and as two arguments in demoFile(), so both ways of passing a
    // value are exercised.
    auto generate = [&](const QString& name, const QString& seed) {
        const GeneratorRun run = runGenerator({QStringLiteral("--schema"), testdb::schemaPath(), QStringLiteral("--out"),
                                      dir + QLatin1Char('/') + name, QStringLiteral("--year=2024"), QStringLiteral("--seed"), seed});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        QFile file(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray a = generate(QStringLiteral("a.db"), QStringLiteral("11"));
    const QByteArray b = generate(QStringLiteral("b.db"), QStringLiteral("11"));
    const QByteArray c = generate(QStringLiteral("c.db"), QStringLiteral("12"));
    // An ASSERT, because bytes 18 and 19 are read below and at() must not be called past the end.
    ASSERT_GT(a.size(), 20);
    // The comparison is made outside the macro, so a failure prints "false" and not the contents
    // of two databases.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    // In WAL mode, so that the copies of the program sharing it do not block each other.
    EXPECT_EQ(int(a.at(18)), 2);
    EXPECT_EQ(int(a.at(19)), 2);
    // The list is exact, so a -wal, -shm or temporary file left next to the results fails the
    // test.
    EXPECT_EQ(filesIn(dir), (QStringList{QStringLiteral("a.db"), QStringLiteral("b.db"), QStringLiteral("c.db")}));
}

TEST(DemogenCommandTest, RefusesToOverwriteUnlessForced)
{
    const QString dir = freshDir(QStringLiteral("overwrite"));
    const QString out = dir + QStringLiteral("/company.db");
    {
        // The block closes the file, and so writes its text out, before the generator starts. The
        // text is not a database, so what is refused is any existing file and not just an earlier
        // company.
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QStringList args{QStringLiteral("--schema"), testdb::schemaPath(), QStringLiteral("--out"), out};
    const GeneratorRun refused = runGenerator(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(out.toStdString() + " ya existe (--force lo reemplaza)\n"), std::string::npos) << refused.err;
    {
        // The exit code and the message do not show whether the file was opened for writing on the
        // way, so its content is compared as well.
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("keep me"));
    }
    // Neither scale, year nor seed is given, so the 1000 differences counted below also check what
    // the defaults produce.
    const GeneratorRun forced = runGenerator(args + QStringList{QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    // The replaced file must be the one thing in the folder, with no temporary or saved copy
    // beside it.
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("company.db")});
    SqliteTestDb db(out.toStdString());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1"), 1000);
}

// --help says what the manual page says, in Spanish: every option of the page once, in
// lines a terminal of 80 columns shows whole.
TEST(DemogenCommandTest, HelpTellsTheManualPagesOptionsInSpanishWithinEightyColumns)
{
    const GeneratorRun run = runGenerator({QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QString ayuda = QString::fromStdString(run.out);
    EXPECT_TRUE(ayuda.startsWith(QStringLiteral("uso: lupario-demogen --out archivo [--schema esquema.sql]"))) << run.out;
    EXPECT_TRUE(ayuda.contains(QStringLiteral("\nEscribe en archivo la base de SQLite de la empresa de demostración.\n"))) << run.out;
    const QStringList lineas = ayuda.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& linea : lineas) {
        // size() counts UTF-16 units and not the bytes of UTF-8, so a letter such as "ó" counts as
        // one column.
        EXPECT_LE(linea.size(), 80) << linea.toStdString();
        EXPECT_EQ(lineas.count(linea), 1) << linea.toStdString();
    }
    // A few English words that would betray an untranslated line. The \b at both ends keeps "the"
    // from matching inside a longer word.
    const QRegularExpression ingles(QStringLiteral("\\b(usage|default|the|replace|when)\\b"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(ayuda.contains(ingles)) << ayuda.toStdString();

    // The options the help explains, one line each, and the manual page's.
    auto opciones = [](const QString& texto, const QRegularExpression& opcion) {
        // A set, so that neither the order of the options nor a repeated mention matters when the
        // help and the page are compared.
        std::set<QString> nombres;
        for (auto it = opcion.globalMatch(texto); it.hasNext();) { nombres.insert(it.next().captured(1)); }
        return nombres;
    };
    QFile manual(QStringLiteral(LUPARIO_MANUAL_DEMOGEN));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(manual.readAll());
    // The text from the heading of the options onward. The next statement cuts it before the
    // following .SH; if there is none, indexOf() gives -1 and left(-1) keeps the whole rest.
    const QString seccion = pagina.mid(pagina.indexOf(QStringLiteral(".SH OPCIONES")));
    // The page's source writes a hyphen as \-, so \-\-out yields "out" and \-h yields "h".
    const std::set<QString> delManual =
        opciones(seccion.left(seccion.indexOf(QStringLiteral("\n.SH"), 1)), QRegularExpression(QStringLiteral("(?:\\\\-)+([a-z]+)")));
    // In the help an option stands two blanks into a line or after a comma: "  -h, --help" yields
    // "h" and "help". MultilineOption lets ^ match at the start of every line and not just of the
    // text.
    EXPECT_EQ(opciones(ayuda, QRegularExpression(QStringLiteral("(?:^  |, )--?([a-z]+)"), QRegularExpression::MultilineOption)),
              delManual);
    // Help and page would also agree if both had lost the same option or if neither pattern
    // matched anything; the written-out list rules that out. A new option has to be added here
    // too.
    EXPECT_EQ(delManual, (std::set<QString>{QStringLiteral("out"), QStringLiteral("schema"), QStringLiteral("scale"), QStringLiteral("year"),
                                            QStringLiteral("seed"), QStringLiteral("force"), QStringLiteral("help"), QStringLiteral("h")}));
}

TEST(DemogenCommandTest, BadArgumentsAndFailuresExitWithOneAndLeaveNothing)
{
    const QString dir = freshDir(QStringLiteral("bad"));
    const QString out = dir + QStringLiteral("/out.db");
    // Kept in a folder of its own, because dir has to be empty after every case.
    const QString broken = freshDir(QStringLiteral("schema")) + QStringLiteral("/broken.sql");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("CREATE TABLE T (A INTEGER);\nCREATE TABLE T (A INTEGER);\n");
    }
    const QString schema = testdb::schemaPath();
    // message is a part of the expected error text. Some of them stop where a path or the reason
    // of the failure would follow.
    struct Case {
        QStringList args;
        const char* message;
    };
    // First come values that are out of range or not wholly numeric ("2x" must not pass as 2),
    // then unknown or missing arguments, and last files that cannot be read, run or created. The
    // top of the seed's range is 2^64 - 1, the largest unsigned 64-bit number. The last case names
    // an existing folder as the output.
    const Case cases[] = {
        {{QStringLiteral("--schema"), schema, QStringLiteral("--out"), out, QStringLiteral("--scale"), QStringLiteral("0")}, "--scale debe ser un número entero de 1 a 1000, no '0'"},
        {{QStringLiteral("--schema"), schema, QStringLiteral("--out"), out, QStringLiteral("--scale"), QStringLiteral("2x")}, "--scale debe ser un número entero de 1 a 1000, no '2x'"},
        {{QStringLiteral("--schema"), schema, QStringLiteral("--out"), out, QStringLiteral("--year"), QStringLiteral("20x5")}, "--year debe ser un año de 1901 a 9998, no '20x5'"},
        {{QStringLiteral("--schema"), schema, QStringLiteral("--out"), out, QStringLiteral("--seed"), QStringLiteral("-1")}, "--seed debe ser un número entero de 0 a 18446744073709551615, no '-1'"},
        {{QStringLiteral("--schema"), schema, QStringLiteral("--out"), out, QStringLiteral("--bogus")}, "argumento desconocido '--bogus'"},
        {{QStringLiteral("--schema"), schema, QStringLiteral("--out")}, "--out necesita un valor"},
        {{QStringLiteral("--schema"), schema}, "falta --out archivo"},
        {{QStringLiteral("--out"), out}, "falta --schema esquema.sql"},
        {{QStringLiteral("--schema"), dir + QStringLiteral("/none.sql"), QStringLiteral("--out"), out}, "no se puede leer el esquema "},
        {{QStringLiteral("--schema"), broken, QStringLiteral("--out"), out}, "esquema, sentencia de la línea 2: "},
        {{QStringLiteral("--schema"), schema, QStringLiteral("--out"), dir + QStringLiteral("/missing/out.db")},
         "no se puede crear un archivo en "},
        {{QStringLiteral("--schema"), schema, QStringLiteral("--out"), dir}, "es una carpeta"},
    };
    for (const Case& c : cases) {
        const GeneratorRun run = runGenerator(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(run.err.find("lupario-demogen: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Checked after every case because they share dir: an out.db left by one would make a
        // later one fail for the wrong reason, as a file that already exists.
        EXPECT_TRUE(filesIn(dir).isEmpty()) << filesIn(dir).join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace

namespace {

// As a user of Argentina's Spanish runs it (scripts/setup makes the locale): the
// system's reason reads as every other program there says it.
TEST(DemogenCommandTest, TheSystemsReasonIsInTheUsersLanguage)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL and the LC_ variable of a category outrank LANG, and LANGUAGE outranks them for
    // translated messages. With any of them inherited from the machine, the LANG set below might
    // not decide the language.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANGUAGE"}) { environment.remove(QString::fromLatin1(variable)); }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("es_AR.UTF-8"));
    const QString dir = freshDir(QStringLiteral("language"));
    const GeneratorRun run = runGenerator({QStringLiteral("--schema"), testdb::schemaPath(), QStringLiteral("--out"),
                                           dir + QStringLiteral("/missing/out.db")},
                                          environment);
    EXPECT_EQ(run.exitCode, 1);
    // The message names the folder that is missing and not the file asked for. The reason after
    // the colon is the C library's own translation, so the es_AR.UTF-8 locale must be installed;
    // without it the text stays in English and the test fails.
    EXPECT_NE(run.err.find("no se puede crear un archivo en " + (dir + QStringLiteral("/missing")).toStdString()
                           + ": No existe el fichero o el directorio\n"),
              std::string::npos)
        << run.err;
}

} // namespace
