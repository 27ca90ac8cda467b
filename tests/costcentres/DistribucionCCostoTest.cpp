// Loading, checking and writing the distribution of one entry line, without its window.

#include "PruebaCCosto.h"

#include "costcentres/DistribucionCCosto.h"
#include "costcentres/SentenciasCCosto.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <gtest/gtest.h>

using namespace costcentres;

namespace {

// Currency counts in ten-thousandths: fromRaw(10010000) further down is 1001,00, so this value is
// 1000000 in raw units. With a line of 100, a percentage and its amount are the same number, which
// keeps the expected rows easy to read.
const base::Currency c100 = base::Currency::fromUnits(100);

// The rows as the grid shows them: line|code|description|percentage|amount.
QStringList filas(const DistribucionCCosto& d)
{
    // Rows are compared as text, exactly as the cells hold it, so "60,00" and "60" are different
    // results. Several tests rely on that to tell a cell the class formatted from one written by
    // the test.
    QStringList r;
    for (int f = 0; f < d.filas(); ++f) {
        QStringList celdas;
        // The columns are read by position, 0 to 4. A column added or moved in the class changes
        // every expected row in this file.
        for (int c = 0; c < 5; ++c) { celdas << d.texto(f, c); }
        r << celdas.join(QLatin1Char('|'));
    }
    return r;
}

// Reading the messages also empties the service's list, so each call returns only what was shown
// since the previous one. Call it once per step and keep the result if it is needed twice.
QStringList mensajes()
{
    QStringList r;
    for (const dialogs::ShownMessage& m : dialogs::MessageService::instance().shown()) { r << m.title + QStringLiteral(": ") + m.text; }
    dialogs::MessageService::instance().clearShown();
    return r;
}

// Rows typed into an empty distribution: code, percentage, amount.
void escribir(DistribucionCCosto& d, const QList<QStringList>& filasEscritas)
{
    // Inicializar drops the rows but keeps what an earlier load set: the statements test still
    // gets account 5102 after this call, and the confirmation test still gets the account's asking
    // rule. Tests that need an account therefore load it first and write their rows afterwards.
    d.Inicializar();
    for (const QStringList& f : filasEscritas) {
        const int r = d.agregarFila();
        // The line number is written by hand, one more than the row's index. The description is
        // left out on purpose of the text compared: it stays empty until a check reads it, which
        // is how later tests see that a check has run.
        d.setTexto(r, ColLinea, QString::number(r + 1));
        d.setTexto(r, ColCodigo, f.at(0));
        // setTexto stores the text without checking or completing it, so a row can hold "abc" as a
        // percentage, or an amount that does not match its percentage. The refusal cases depend on
        // this.
        d.setTexto(r, ColPorcentaje, f.at(1));
        d.setTexto(r, ColImporte, f.at(2));
    }
}

} // namespace

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own. The
// database rows and the helpers such as ejecutar and distribucion come from the base class.
class Distribucion : public PruebaCCosto {};

// Checks the order of precedence: a table named by the caller, then the account's own table, then
// the rows of the user's business unit, then the account's own rows. For 5102 the own rows are
// 60/40 on AD01 and VE01 while GRAL is 50/50 on AD01 and DE01, so the result shows which source
// was used.
TEST_F(Distribucion, TheDistributionComesFromTheFirstSourceThatApplies)
{
    // dist is the table the caller names, empty for none; unidad is the business unit of the
    // session; tabla is the table expected to be in use afterwards, empty when the rows come from
    // the account and not from a table.
    struct Caso {
        const char* nombre;
        QString cuenta;
        QString dist;
        QString unidad;
        QStringList filas;
        QString tabla;
    } casos[] = {
        {"the account's distribution table", QStringLiteral("5101"), {}, QStringLiteral("   1"),
         {QStringLiteral("1|LO01|Logística|60,00|600,60"), QStringLiteral("2|VE01|Ventas|40,00|400,40")}, QStringLiteral("FLET")},
        {"a table named by the caller wins over the account's own rows", QStringLiteral("5102"), QStringLiteral("GRAL"),
         QStringLiteral("   1"),
         {QStringLiteral("1|AD01|Administración|50,00|500,50"), QStringLiteral("2|DE01|Depósito|50,00|500,50")},
         QStringLiteral("GRAL")},
        {"the account's own rows", QStringLiteral("5102"), {}, QStringLiteral("   1"),
         {QStringLiteral("1|AD01|Administración|60,00|600,60"), QStringLiteral("2|VE01|Ventas|40,00|400,40")}, {}},
        {"the rows of the user's business unit", QStringLiteral("5103"), {}, QStringLiteral("   2"),
         {QStringLiteral("1|AD01|Administración|20,00|200,20"), QStringLiteral("2|VE02|Ventas Norte|80,00|800,80")}, {}},
        {"the rows of a business unit given in one character", QStringLiteral("5103"), {}, QStringLiteral("2"),
         {QStringLiteral("1|AD01|Administración|20,00|200,20"), QStringLiteral("2|VE02|Ventas Norte|80,00|800,80")}, {}},
        {"the account's own rows when its business unit has none", QStringLiteral("5103"), {}, QStringLiteral("   3"),
         {QStringLiteral("1|VE01|Ventas|50,00|500,50"), QStringLiteral("2|VE02|Ventas Norte|50,00|500,50")}, {}},
    };
    for (const Caso& c : casos) {
        // The unit is not an argument of the load, which takes it from the session, so it has to
        // be set before CargarCcostos. Both "   2" and "2" must find the same rows.
        startup::sesion().UnidadNegocioUsuario = c.unidad;
        DistribucionCCosto d;
        // The line is 1001,00, chosen so that the shares have cents: 60 % is 600,60 and 40 % is
        // 400,40, while a half is 500,50.
        EXPECT_TRUE(d.CargarCcostos(c.cuenta, base::Currency::fromRaw(10010000), c.dist)) << c.nombre;
        EXPECT_TRUE(d.gHayCCostos) << c.nombre;
        EXPECT_EQ(filas(d), c.filas) << c.nombre;
        EXPECT_EQ(d.TablaEnUso, c.tabla) << c.nombre;
        EXPECT_EQ(d.EtiquetaImporte, QStringLiteral("1001,00")) << c.nombre;
    }
    // The account's label is its code and its description joined by a space.
    DistribucionCCosto d;
    ASSERT_TRUE(d.CargarCcostos(QStringLiteral("5102"), c100));
    EXPECT_EQ(d.EtiquetaCuenta, QStringLiteral("5102 Gastos bancarios"));
}

// An entry edited a second time brings its pending statements as text. The load must prefer them
// to the account's stored rows, take the cost centre and the percentage from them, and work out
// the amounts again for the present line.
TEST_F(Distribucion, StatementsMadeEarlierAreShownAgainWithTheirAmountsComputedAnew)
{
    // The text is produced by the class itself over a line of 100, so this test also fails if the
    // writer and the reader of the statements stop agreeing on their form.
    DistribucionCCosto antes;
    ASSERT_TRUE(antes.CargarCcostos(QStringLiteral("5102"), c100));
    // Blank lines and an UPDATE surround the two INSERT statements, because the text handed over
    // may hold statements of other kinds that must not turn into rows.
    const QString sentencias = QStringLiteral("\r\n") +
                               antes.SCriptCCosto(QStringLiteral("2024"), QStringLiteral("7"), QStringLiteral("D"),
                                                  QStringLiteral("VTAS"), QStringLiteral("   1"), QDate(2024, 3, 15),
                                                  QStringLiteral("1")) +
                               QStringLiteral("\n\r\nUPDATE MV_ASIENTOS SET CUENTA = '5102'\r\n");
    DistribucionCCosto d;
    // The line is now 50, so the 40 and 60 written in the statements must come back as 20,00 and
    // 30,00. VE01 comes first because SCriptCCosto writes the last row first; the account's stored
    // rows would have put AD01 first.
    ASSERT_TRUE(d.CargarCcostos(QStringLiteral("5102"), base::Currency::fromUnits(50), {}, sentencias));
    EXPECT_TRUE(d.gHayCCostos);
    // The line numbers count the text's lines; its empty lines and other statements give no row.
    EXPECT_EQ(filas(d), (QStringList{QStringLiteral("1|VE01|Ventas|40,00|20,00"),
                                     QStringLiteral("2|AD01|Administración|60,00|30,00")}));
    EXPECT_EQ(d.EtiquetaImporte, QStringLiteral("50,00"));
}

// Two outcomes must be kept apart. Account 5104 loads and gets its label but has no rows, so the
// call returns true with gHayCCostos false; for 5105 and for a blank account the call itself
// returns false.
TEST_F(Distribucion, AccountsWithoutADistributionToShow)
{
    DistribucionCCosto d;
    EXPECT_TRUE(d.CargarCcostos(QStringLiteral("5104"), c100));
    EXPECT_FALSE(d.gHayCCostos);
    EXPECT_EQ(d.filas(), 0);
    EXPECT_EQ(d.EtiquetaCuenta, QStringLiteral("5104 Alquileres"));

    DistribucionCCosto sinCentros;
    EXPECT_FALSE(sinCentros.CargarCcostos(QStringLiteral("5105"), c100));
    EXPECT_FALSE(sinCentros.CargarCcostos(QStringLiteral("   "), c100));
    // The same object was used for 5105 just before, so this also checks that a failed load
    // replaces the account. The blank code is kept as it was passed, spaces included, and the
    // label is empty.
    EXPECT_EQ(sinCentros.CuentaCC, QStringLiteral("   "));
    EXPECT_EQ(sinCentros.EtiquetaCuenta, QString());
}

// Three thirds of 100 round to 33,33 each and add up to 99,99. The missing cent goes to the last
// row, which shows 33,34, but only when the percentages make a whole.
TEST_F(Distribucion, RoundedSharesAddUpToTheLineAmount)
{
    DistribucionCCosto d;
    ASSERT_TRUE(d.CargarCcostos(QStringLiteral("5106"), c100));
    EXPECT_EQ(filas(d), (QStringList{QStringLiteral("1|AD01|Administración|33,33|33,33"),
                                     QStringLiteral("2|DE01|Depósito|33,33|33,33"), QStringLiteral("3|VE01|Ventas|33,33|33,34")}));
    // The reload by table shows the percentages as stored.
    d.CargarTabla(QStringLiteral("TERC"));
    EXPECT_EQ(filas(d), (QStringList{QStringLiteral("1|AD01|Administración|33,3333|33,33"),
                                     QStringLiteral("2|DE01|Depósito|33,3334|33,33"), QStringLiteral("3|VE01|Ventas|33,3333|33,34")}));
    // Percentages that do not make a whole keep each share as it rounds.
    d.CargarTabla(QString());
    // An empty table name leaves no rows, so the ones compared next cannot be left over from the
    // load of TERC.
    EXPECT_EQ(d.filas(), 0);
    // Changed only now because the checks above need the stored thirds. Three rows at 33 % make 99
    // %, which is not a whole distribution.
    ejecutar(QStringLiteral("UPDATE MA_CUENTASCCOSTO SET PORCENTAJE = 33 WHERE CODIGO = '5106'"));
    // The line is 100,50 and 33 % of it is 33,165, a tie that goes down to 33,16. The three shares
    // make 99,48 and the last row is not topped up.
    ASSERT_TRUE(d.CargarCcostos(QStringLiteral("5106"), base::Currency::fromRaw(1005000)));
    EXPECT_EQ(filas(d), (QStringList{QStringLiteral("1|AD01|Administración|33,00|33,16"),
                                     QStringLiteral("2|DE01|Depósito|33,00|33,16"), QStringLiteral("3|VE01|Ventas|33,00|33,16")}));
}

// Here the caller supplies an open recordset instead of an account, so the only source of the line
// amount is setImporteLinea. It must be called before the rows are handed over, since the shares
// are computed as they are loaded: 60 % of 200 is 120,00.
TEST_F(Distribucion, RowsHandedOverByAHostAreDistributedOverTheLineAmount)
{
    DistribucionCCosto d;
    d.setImporteLinea(base::Currency::fromUnits(200));
    // The condition 1 = 0 gives a recordset with the right columns and no record, to check that an
    // empty one leaves the grid as it was.
    ado::Recordset vacio = ado().OpenRecordset(QStringLiteral("SELECT CCOSTO, PORCENTAJE FROM MA_CUENTASCCOSTO WHERE 1 = 0"),
                                               ado::adOpenStatic);
    // A row is needed beforehand, otherwise one cannot tell rows that were kept from rows that
    // were never there.
    escribir(d, {{QStringLiteral("AD01"), QStringLiteral("1"), QStringLiteral("2")}});
    d.CargarCcostosEdit(vacio);
    EXPECT_EQ(d.filas(), 1);
    ado::Recordset rs = ado().OpenRecordset(
        QStringLiteral("SELECT CCOSTO, PORCENTAJE FROM MA_CUENTASCCOSTO WHERE CODIGO = '5102'"), ado::adOpenStatic);
    // With records to show, the typed row is replaced and not added to: two rows remain, not
    // three.
    d.CargarCcostosEdit(rs);
    EXPECT_EQ(filas(d), (QStringList{QStringLiteral("1|AD01|Administración|60,00|120,00"),
                                     QStringLiteral("2|VE01|Ventas|40,00|80,00")}));
    // Handing over rows does not count as finding a distribution for an account, so the flag stays
    // as it was in a new object.
    EXPECT_FALSE(d.gHayCCostos);
}

// Asking can be skipped only when the account or its table allows it and the rows also pass: known
// codes, a rounded running total of 100, and percentages that really make the line. One failing
// condition is enough to ask.
TEST_F(Distribucion, WhetherTheUserIsAsked)
{
    // The expected answers follow the whole-number running total first. 60,6 gives 61 and adding
    // 39,3 gives 100, yet the true sum is 99,9, so the user is asked; with 39,4 both sums make
    // 100. 60,4 gives 60 and then 99, so that one asks too.
    struct Caso {
        const char* nombre;
        QString cuenta;
        QList<QStringList> filasEscritas;   // replace the loaded rows when given
        bool pregunta;
    } casos[] = {
        {"a table whose rows are applied without asking", QStringLiteral("5101"), {}, false},
        {"a table that says nothing", QStringLiteral("5108"), {}, true},
        {"an account whose rows are confirmed", QStringLiteral("5102"), {}, true},
        {"an account applied without asking whose rows add up", QStringLiteral("5103"), {}, false},
        {"percentages whose rounded running total is not 100", QStringLiteral("5106"), {}, true},
        {"60.6 and 39.3 round to a running total of 100, but the percentages written make 99.9", QStringLiteral("5103"),
         {{QStringLiteral("VE01"), QStringLiteral("60,6"), QStringLiteral("60,6")},
          {QStringLiteral("VE02"), QStringLiteral("39,3"), QStringLiteral("39,4")}},
         true},
        {"60.6 and 39.4 make the whole line", QStringLiteral("5103"),
         {{QStringLiteral("VE01"), QStringLiteral("60,6"), QStringLiteral("60,6")},
          {QStringLiteral("VE02"), QStringLiteral("39,4"), QStringLiteral("39,4")}},
         false},
        {"a table applied without asking whose rows make 90 % of the line", QStringLiteral("5109"), {}, true},
        {"60.4 and 39.4 round to 99", QStringLiteral("5103"),
         {{QStringLiteral("VE01"), QStringLiteral("60,4"), QStringLiteral("60,4")},
          {QStringLiteral("VE02"), QStringLiteral("39,4"), QStringLiteral("39,6")}},
         true},
        {"a code that does not exist", QStringLiteral("5103"),
         {{QStringLiteral("ZZ99"), QStringLiteral("100"), QStringLiteral("100")}}, true},
    };
    // A distribution table is a group of records with the same CODIGO, one for each cost centre,
    // and an account points to it through CC_DIST. NOVE holds 60 and 30, so it reaches only 90 %.
    // The accounts must exist before the loop loads them.
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CC_DIST) VALUES ('5108', 'Generales', 'GRAL')\n"
                            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CC_DIST) VALUES ('5109', 'Incompleta', 'NOVE')\n"
                            "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE, PIDECONFIRMACION) "
                            "VALUES ('NOVE', 'Noventa', 'Mal cargada', 'LO01', 60, 1)\n"
                            "INSERT INTO MA_CUENTAS_CCDIST (CODIGO, NOMBRE, CONCEPTO, CCOSTO, PORCENTAJE, PIDECONFIRMACION) "
                            "VALUES ('NOVE', 'Noventa', 'Mal cargada', 'VE01', 30, 1)"));
    for (const Caso& c : casos) {
        DistribucionCCosto d;
        // The account is loaded even when its rows are replaced afterwards, because the load is
        // what sets whether asking may be skipped.
        ASSERT_TRUE(d.CargarCcostos(c.cuenta, c100)) << c.nombre;
        if (!c.filasEscritas.isEmpty()) { escribir(d, c.filasEscritas); }
        // In the case of ZZ99 the row has 100 % and the full amount, so the totals alone would let
        // it through and only the unknown code makes it ask.
        EXPECT_EQ(d.Pideconfirmacion(), c.pregunta) << c.nombre;
        // Whatever the check showed is dropped, so that no message is left for the next case.
        dialogs::MessageService::instance().clearShown();
    }
}

// The check accepts a difference that the last row can absorb, up to one cent for each row, and
// refuses the rest. Over three rows 99,97 passes and 99,96 does not; over two rows 99,99 passes
// and 100,03 does not. Percentages have a tolerance of their own: 99,99 in three rows passes, 99,9
// in two does not.
TEST_F(Distribucion, TheTotalsCheck)
{
    // The expected totals are in SQL form, with a decimal point and no trailing zeros, while the
    // cells are typed with a comma. They are given for refused rows too: a percentage of "abc"
    // adds nothing, so that case ends at 60 % with an amount of 100.
    struct Caso {
        const char* nombre;
        QList<QStringList> filasEscritas;
        bool aceptado;
        QString porcentaje;
        QString importe;
    } casos[] = {
        {"a whole distribution", {{QStringLiteral("AD01"), QStringLiteral("60"), QStringLiteral("60")},
                                  {QStringLiteral("VE01"), QStringLiteral("40"), QStringLiteral("40")}},
         true, QStringLiteral("100"), QStringLiteral("100")},
        {"100 % whose shares lost a cent in rounding", {{QStringLiteral("AD01"), QStringLiteral("50"), QStringLiteral("49,99")},
                                                       {QStringLiteral("VE01"), QStringLiteral("50"), QStringLiteral("50")}},
         true, QStringLiteral("100"), QStringLiteral("99.99")},
        {"100 % half a unit short", {{QStringLiteral("AD01"), QStringLiteral("60"), QStringLiteral("59,5")},
                                     {QStringLiteral("VE01"), QStringLiteral("40"), QStringLiteral("40")}},
         false, QStringLiteral("100"), QStringLiteral("99.5")},
        // The rows written must make the line in percentages as well as in amounts.
        {"90 % whose amounts make the line", {{QStringLiteral("AD01"), QStringLiteral("50"), QStringLiteral("60")},
                                             {QStringLiteral("VE01"), QStringLiteral("40"), QStringLiteral("40")}},
         false, QStringLiteral("90"), QStringLiteral("100")},
        // Within the rounding of the percentages shown; the last row's cell takes the cent.
        {"three thirds typed as 33.33 % each", {{QStringLiteral("AD01"), QStringLiteral("33,33"), QStringLiteral("33,33")},
                                               {QStringLiteral("VE01"), QStringLiteral("33,33"), QStringLiteral("33,33")},
                                               {QStringLiteral("DE01"), QStringLiteral("33,33"), QStringLiteral("33,33")}},
         true, QStringLiteral("99.99"), QStringLiteral("99.99")},
        // The last row may take the rounding of the rows, a cent each, and no more.
        {"three rows three cents short", {{QStringLiteral("AD01"), QStringLiteral("33,33"), QStringLiteral("33,33")},
                                          {QStringLiteral("VE01"), QStringLiteral("33,33"), QStringLiteral("33,33")},
                                          {QStringLiteral("DE01"), QStringLiteral("33,34"), QStringLiteral("33,31")}},
         true, QStringLiteral("100"), QStringLiteral("99.97")},
        {"three rows four cents short", {{QStringLiteral("AD01"), QStringLiteral("33,33"), QStringLiteral("33,33")},
                                         {QStringLiteral("VE01"), QStringLiteral("33,33"), QStringLiteral("33,33")},
                                         {QStringLiteral("DE01"), QStringLiteral("33,34"), QStringLiteral("33,30")}},
         false, QStringLiteral("100"), QStringLiteral("99.96")},
        {"two rows three cents over", {{QStringLiteral("AD01"), QStringLiteral("50"), QStringLiteral("50,03")},
                                       {QStringLiteral("VE01"), QStringLiteral("50"), QStringLiteral("50")}},
         false, QStringLiteral("100"), QStringLiteral("100.03")},
        {"99.9 % typed", {{QStringLiteral("AD01"), QStringLiteral("59,9"), QStringLiteral("59,9")},
                          {QStringLiteral("VE01"), QStringLiteral("40"), QStringLiteral("40,1")}},
         false, QStringLiteral("99.9"), QStringLiteral("100")},
        // A row that holds a share the statements would not write.
        {"a cost centre whose percentage is no number", {{QStringLiteral("AD01"), QStringLiteral("60"), QStringLiteral("60")},
                                                        {QStringLiteral("VE01"), QStringLiteral("abc"), QStringLiteral("40")}},
         false, QStringLiteral("60"), QStringLiteral("100")},
        {"an amount without a percentage", {{QStringLiteral("AD01"), QStringLiteral("60"), QStringLiteral("60")},
                                           {QStringLiteral("VE01"), QString(), QStringLiteral("40")}},
         false, QStringLiteral("60"), QStringLiteral("100")},
        {"a share without a cost centre", {{QStringLiteral("AD01"), QStringLiteral("60"), QStringLiteral("60")},
                                          {QString(), QStringLiteral("40"), QStringLiteral("40")}},
         false, QStringLiteral("100"), QStringLiteral("100")},
        {"an empty row beside a whole distribution", {{QStringLiteral("AD01"), QStringLiteral("60"), QStringLiteral("60")},
                                                     {QStringLiteral("VE01"), QStringLiteral("40"), QStringLiteral("40")},
                                                     {QString(), QString(), QString()}},
         true, QStringLiteral("100"), QStringLiteral("100")},
    };
    for (const Caso& c : casos) {
        DistribucionCCosto d;
        // No account is loaded: the totals check needs only the rows and the line amount.
        d.setImporteLinea(c100);
        escribir(d, c.filasEscritas);
        base::Currency porc;
        base::Currency importe;
        // This call fills both totals, whether it accepts or refuses, so it has to come before the
        // two comparisons that read them.
        EXPECT_EQ(d.Validato(porc, importe), c.aceptado) << c.nombre;
        EXPECT_EQ(porc.toSqlText(), c.porcentaje) << c.nombre;
        EXPECT_EQ(importe.toSqlText(), c.importe) << c.nombre;
    }
    // The message takes the resulting totals as arguments and the expected amount from the object,
    // which is why a distribution without rows is enough here. The raw value 995000 is 99,50.
    DistribucionCCosto d;
    d.setImporteLinea(c100);
    EXPECT_EQ(d.MensajeLimites(base::Currency::fromUnits(100), base::Currency::fromRaw(995000)),
              QStringLiteral("LOS DATOS ESTÁN FUERA DE LOS LÍMITES ESPERADOS!!!\r\n\r\nValores esperados:\r\n"
                             "    Porcentaje = 100.000\r\n    Importe = 100,00\r\nValores resultantes:\r\n"
                             "    Porcentaje = 100,00\r\n    Importe = 99,50\r\n\r\n"
                             "Por favor corrija los datos y vuelva a intentarlo."));
}

// CampoValida checks the text of one cell before it is stored. It does not write that cell: it
// returns the formatted text through the editor argument and fills the cell that depends on it,
// the amount for a percentage, the percentage for an amount, the description for a code.
TEST_F(Distribucion, TheCheckOfATypedValue)
{
    // Row 2 of three (VE01 and LO01 around it) over a line of 1000; the row after the check as
    // line|code|description|percentage|amount.
    const QString aviso = QStringLiteral("Aviso al operador...: ");
    // The two usual states of row 2 when nothing was written to it: without a code, and with VE02
    // but no description, since the rows are written without one.
    const QString vacia = QStringLiteral("2||||");
    const QString conCodigo = QStringLiteral("2|VE02|||");
    // An empty value passes only if the row has nothing that needs it: no percentage is required
    // without a code, and no code is required unless the row holds something, such as the amount
    // 5. For a code the description is written before the later checks, so a title or a repeated
    // code is refused with its description already in the row.
    struct Caso {
        const char* campo;
        QString valor;
        QString codigo;       // of row 2
        QString importe;      // of row 2
        QString mensaje;      // empty: passes
        QString editor;       // the editor's text after a pass
        QString despues;
    } casos[] = {
        {"Porcentaje", QStringLiteral("25"), QStringLiteral("VE02"), {}, {}, QStringLiteral("25,00"), QStringLiteral("2|VE02|||250,00")},
        {"Porcentaje", QStringLiteral("100"), QStringLiteral("VE02"), {}, {}, QStringLiteral("100,00"), QStringLiteral("2|VE02|||1000,00")},
        {"Porcentaje", QStringLiteral("0"), QStringLiteral("VE02"), {}, {}, QStringLiteral("0,00"), QStringLiteral("2|VE02|||0,00")},
        {"Porcentaje", QString(), QStringLiteral("VE02"), {}, QStringLiteral("Debe ingresar un porcentaje!!!"), {}, conCodigo},
        {"Porcentaje", QString(), {}, {}, {}, QString(), vacia},
        {"Porcentaje", QStringLiteral("abc"), QStringLiteral("VE02"), {}, QStringLiteral("Debe ingresar un valor numérico!!!"), {}, conCodigo},
        {"Porcentaje", QStringLiteral("100,01"), QStringLiteral("VE02"), {}, QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!"), {}, conCodigo},
        {"Porcentaje", QStringLiteral("-1"), QStringLiteral("VE02"), {}, QStringLiteral("El porcentaje debe ser un valor entre 0 y 100!!!"), {}, conCodigo},
        {"Importe", QStringLiteral("1000"), QStringLiteral("VE02"), {}, {}, QStringLiteral("1000,00"), QStringLiteral("2|VE02||100,00|")},
        {"Importe", QStringLiteral("250,5"), QStringLiteral("VE02"), {}, {}, QStringLiteral("250,50"), QStringLiteral("2|VE02||25,05|")},
        {"Importe", QStringLiteral("0"), QStringLiteral("VE02"), {}, {}, QStringLiteral("0,00"), QStringLiteral("2|VE02||0,00|")},
        {"Importe", QStringLiteral("1000,01"), QStringLiteral("VE02"), {}, QStringLiteral("El importe no puede ser mayor al importe total!!!"), {}, conCodigo},
        {"Importe", QStringLiteral("-5"), QStringLiteral("VE02"), {}, QStringLiteral("Debe ingresar un valor positivo!!!"), {}, conCodigo},
        {"Importe", QStringLiteral("x1"), QStringLiteral("VE02"), {}, QStringLiteral("Debe ingresar un valor numérico!!!"), {}, conCodigo},
        {"Importe", QString(), QStringLiteral("VE02"), {}, QStringLiteral("Debe ingresar un importe!!!"), {}, conCodigo},
        {"CCosto", QString(), {}, QStringLiteral("5"), QStringLiteral("Debe ingresar un Centro de Costo."), {}, QStringLiteral("2||||5")},
        {"CCosto", QString(), {}, {}, {}, QString(), vacia},
        {"CCosto", QStringLiteral("ZZ99"), {}, {}, QStringLiteral("El Centro de Costo ingresado es inexistente."), {}, vacia},
        {"CCosto", QStringLiteral("ADMI"), {}, {}, QStringLiteral("El centro de Costos es Titulo, seleccione otro!"), {}, QStringLiteral("2||ADMINISTRACION||")},
        {"CCosto", QStringLiteral("lo01"), {}, {}, QStringLiteral("El Centro de Costo se repite en la línea 3"), {}, QStringLiteral("2||Logística||")},
        {"CCosto", QStringLiteral("DE01"), {}, {}, {}, QStringLiteral("DE01"), QStringLiteral("2||Depósito||")},
        {"Linea", QStringLiteral("x"), {}, {}, {}, QStringLiteral("x"), vacia},
    };
    for (const Caso& c : casos) {
        DistribucionCCosto d;
        d.setImporteLinea(base::Currency::fromUnits(1000));
        // The neighbours give the repeated-code case something to find: "lo01" must match LO01 in
        // row 3 in spite of its lower case.
        escribir(d, {{QStringLiteral("VE01"), QStringLiteral("10"), QStringLiteral("100")}, {c.codigo, QString(), c.importe},
                     {QStringLiteral("LO01"), QStringLiteral("10"), QStringLiteral("100")}});
        QString editor = c.valor;
        // Rows are counted from 0, so 1 is the second row. With a line of 1000, 25 % fills in
        // 250,00 and an amount of 250,5 fills in 25,05 %.
        const bool paso = d.CampoValida(1, QLatin1String(c.campo), c.valor, editor);
        const std::string quien = (QLatin1String(c.campo) + QLatin1Char(' ') + c.valor).toStdString();
        EXPECT_EQ(paso, c.mensaje.isEmpty()) << quien;
        // The messages are compared as a whole list, so a value that passes must show none and a
        // refused one exactly one. Reading them also clears them for the next case.
        EXPECT_EQ(mensajes(), c.mensaje.isEmpty() ? QStringList() : QStringList{aviso + c.mensaje}) << quien;
        // After a refusal the editor's text is left out of the comparison; only an accepted value
        // promises a formatted text.
        if (paso) { EXPECT_EQ(editor, c.editor) << quien; }
        QStringList fila;
        for (int col = 0; col < 5; ++col) { fila << d.texto(1, col); }
        EXPECT_EQ(fila.join(QLatin1Char('|')), c.despues) << quien;
    }
    // A line of zero: an amount of zero is no share of it, and no division by zero.
    DistribucionCCosto cero;
    // setImporteLinea is not called, so the line amount is still zero.
    escribir(cero, {{QStringLiteral("VE01"), QString(), QString()}});
    QString editor;
    EXPECT_TRUE(cero.CampoValida(0, QStringLiteral("Importe"), QStringLiteral("0"), editor));
    EXPECT_EQ(cero.texto(0, ColPorcentaje), QStringLiteral("0,00"));
    EXPECT_TRUE(cero.CampoValida(0, QStringLiteral("Porcentaje"), QStringLiteral("50"), editor));
    EXPECT_EQ(cero.texto(0, ColImporte), QStringLiteral("0,00"));
}

// ValidarFilas returns the index of the first row refused, counted from 0, or -1 when all of them
// pass. The dialog uses that index to place the cursor.
TEST_F(Distribucion, TheCheckOfEveryRow)
{
    DistribucionCCosto d;
    d.setImporteLinea(c100);
    // Empty rows are not repeated codes.
    escribir(d, {{QString(), {}, {}}, {QString(), {}, {}}});
    EXPECT_EQ(d.ValidarFilas(), -1);
    escribir(d, {{QStringLiteral("AD01"), {}, {}}, {QStringLiteral("VE01"), {}, {}}, {QStringLiteral("AD01"), {}, {}}});
    d.setTexto(0, ColLinea, QStringLiteral("7"));
    EXPECT_EQ(d.ValidarFilas(), 0);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador...: El Centro de Costo se repite en la línea 3")});
    // The description of every row checked is read again.
    EXPECT_EQ(d.texto(0, ColDescripcion), QStringLiteral("Administración"));
    // Removing the repetition lets the check run to the end. The description of the third row
    // appears only now, since the first run stopped at row 0.
    d.setTexto(0, ColCodigo, QStringLiteral("DE01"));
    EXPECT_EQ(d.ValidarFilas(), -1);
    EXPECT_EQ(d.texto(2, ColDescripcion), QStringLiteral("Administración"));
}

// Covers the exact text of the statements, the rows that are passed over, and the rule that one
// row that cannot be written stops the whole set.
TEST_F(Distribucion, TheStatementsOfTheRows)
{
    DistribucionCCosto d;
    ASSERT_TRUE(d.CargarCcostos(QStringLiteral("5102"), c100));
    // Rows that hold nothing (a centre at 0 %, an empty row) are passed over.
    escribir(d, {{QStringLiteral("AD01"), QStringLiteral("50"), QStringLiteral("50")},
                 {QString(), QString(), QString()},
                 {QStringLiteral("VE01"), QStringLiteral("50"), QStringLiteral("50")},
                 {QStringLiteral("DE01"), QStringLiteral("0"), QStringLiteral("0")}});
    // The session counts the statements made. Starting at 5, two rows take it to 7; the empty row
    // and the one at 0 % do not count.
    startup::sesion().SecuenciaCCosto = 5;
    // Expected statement with the cost centre left open. Amounts have a decimal point and two
    // decimals, the date is day first, and the mark for the entry number goes without quotes.
    // SECUENCIA is the last argument, 3, and not the session's counter.
    const QString fila = QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,[NUMERO ASIENTO],[DEBE-HABER],Tipo_Reg,Moneda,"
                                        "Fecha,MES_OPERATIVO,CUENTA,SECUENCIA,CCosto,Porcentaje,Importe) VALUES "
                                        "('2024',@@@@9999,'H','VTAS','   1','05/11/2024',11,'5102',3,'%1',50.00,50.00)\r\n");
    // The rows are written from the last to the first, so VE01 comes before AD01.
    EXPECT_EQ(d.SCriptCCosto(QStringLiteral("2024"), MarcaAsiento, QStringLiteral("H"), QStringLiteral("VTAS"),
                             QStringLiteral("   1"), QDate(2024, 11, 5), QStringLiteral("3")),
              fila.arg(QStringLiteral("VE01")) + fila.arg(QStringLiteral("AD01")));
    EXPECT_EQ(startup::sesion().SecuenciaCCosto, 7);

    // A row holding a share it cannot write is never dropped unsaid: no statement comes back.
    const QList<QStringList> sinGrabar[] = {
        {{QString(), QStringLiteral("10"), QStringLiteral("10")}},
        {{QStringLiteral("VE01"), QStringLiteral("abc"), QStringLiteral("7")}},
        {{QStringLiteral("VE01"), QString(), QStringLiteral("7")}},
        {{QStringLiteral("VE01"), QStringLiteral("-5"), QStringLiteral("0")}},
    };
    for (const QList<QStringList>& fila2 : sinGrabar) {
        escribir(d, QList<QStringList>{{QStringLiteral("AD01"), QStringLiteral("30"), QStringLiteral("30")}} + fila2);
        try {
            d.SCriptCCosto(QStringLiteral("2024"), MarcaAsiento, QStringLiteral("H"), QStringLiteral("VTAS"), QStringLiteral("   1"),
                           QDate(2024, 11, 5), QStringLiteral("3"));
            // Reached only if no error was raised, which would otherwise let the case pass without
            // checking anything.
            ADD_FAILURE() << "statements built with " << fila2.first().join(u'|').toStdString();
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.err().Description, QStringLiteral("La línea 2 de la distribución no se puede grabar: necesita un centro "
                                                          "de costo y un porcentaje mayor que 0."));
        }
        // Still 7 after each refusal: the counter must not advance for statements that were not
        // handed over.
        EXPECT_EQ(startup::sesion().SecuenciaCCosto, 7);
    }
    // With no rows the result is an empty text, not an error, although the line amount is 100. The
    // odd start value of -1 shows that the counter is not even reset.
    startup::sesion().SecuenciaCCosto = -1;
    d.Inicializar();
    EXPECT_EQ(d.SCriptCCosto(QStringLiteral("2024"), MarcaAsiento, QStringLiteral("H"), QStringLiteral("VTAS"),
                             QStringLiteral("   1"), QDate(2024, 11, 5), QStringLiteral("3")),
              QString());
    EXPECT_EQ(startup::sesion().SecuenciaCCosto, -1);
}

// The database must receive amounts that make the line exactly. 49,99 and 50,00 leave one cent
// over, so the last row is written as 50,01, in the statement and in its cell.
TEST_F(Distribucion, TheStatementsGiveARoundingLeftOverToTheLastRow)
{
    DistribucionCCosto d;
    d.setImporteLinea(c100);
    escribir(d, {{QStringLiteral("AD01"), QStringLiteral("50"), QStringLiteral("49,99")},
                 {QStringLiteral("VE01"), QStringLiteral("50"), QStringLiteral("50")}});
    const QString texto = d.SCriptCCosto(QStringLiteral("2024"), QStringLiteral("9"), QStringLiteral("D"), QStringLiteral("VTAS"),
                                         QStringLiteral("   1"), QDate(2024, 3, 15), QStringLiteral("1"));
    // The text is run against the database instead of being compared, which also proves that it is
    // valid SQL when it holds several statements.
    suite::Conexion().Ejecutar(texto);
    // An assertion that stops the test, because the rows read next mean nothing if a statement
    // failed.
    ASSERT_EQ(ado().errors().Count(), 0);
    EXPECT_EQ(distribucion(QStringLiteral("CCOSTO,PORCENTAJE,IMPORTE")),
              (QStringList{QStringLiteral("AD01|50|49.99"), QStringLiteral("VE01|50|50.01")}));
    // The statements wrote the cells: the cent is in the last row's cell.
    EXPECT_EQ(filas(d), (QStringList{QStringLiteral("1|AD01||50|49,99"), QStringLiteral("2|VE01||50|50,01")}));

    // Rows the totals check refuses (the last row cannot take the two cents over and keep the
    // line's sign) are never written, whoever asks for their statements.
    ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO"));
    // The statements above moved the counter, so it is set back to 0 to make the check after the
    // refusal exact.
    startup::sesion().SecuenciaCCosto = 0;
    // The amounts make 100,02. Two cents would be within one cent for each of four rows, but the
    // last row holds 0,01 and taking them off would leave -0,01.
    escribir(d, {{QStringLiteral("AD01"), QStringLiteral("50,01"), QStringLiteral("50,01")},
                 {QStringLiteral("VE01"), QStringLiteral("49,99"), QStringLiteral("49,99")},
                 {QStringLiteral("DE01"), QStringLiteral("0,01"), QStringLiteral("0,01")},
                 {QStringLiteral("LO01"), QStringLiteral("0,01"), QStringLiteral("0,01")}});
    base::Currency porc;
    base::Currency importe;
    EXPECT_FALSE(d.Validato(porc, importe));
    try {
        d.SCriptCCosto(QStringLiteral("2024"), QStringLiteral("9"), QStringLiteral("D"), QStringLiteral("VTAS"), QStringLiteral("   1"),
                       QDate(2024, 3, 15), QStringLiteral("1"));
        ADD_FAILURE() << "statements built for rows that do not make the line";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.err().Description,
                  QStringLiteral("La distribución no se puede grabar: sus importes suman 100,02 y el importe de la línea es 100,00."));
    }
    // The refusal leaves no trace: neither the counter nor the last row's cell, compared next, has
    // been touched.
    EXPECT_EQ(startup::sesion().SecuenciaCCosto, 0);
    EXPECT_EQ(filas(d).last(), QStringLiteral("4|LO01||0,01|0,01"));
}
