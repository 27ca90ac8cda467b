/*
 * Runs the report writer against a small test database and checks the HTML file it leaves, line by
 * line. Each fixture test first loads its rows with abrir, then calls escribir, which writes the
 * page, reads it back into lineas and collects status texts and error descriptions in the fixture.
 * The checks then compare exact lines, including the carriage return that ends some of them, so a
 * change in spacing or tag order shows up as a failure. The cases cover grouping and totals, the
 * layout for SUM_ columns, the origin of invoices, and the answers to a reported error.
 */
#include "analysis/ReporteAnalisis.h"

#include "DatosAnalisis.h"
#include "pages/MarcoPagina.h"
#include "support/TestDb.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace analysis;

namespace {

// Decodes as UTF-8 because an expected error text contains accents and angle quotes.
QString q(const char* s) { return QString::fromUtf8(s); }

// Shares one connection, page frame and output path between the steps of a test. abrir must run
// before escribir, since escribir dereferences conexion and writes to ruta, and both are unset
// until then.
class Reporte : public ::testing::Test {
protected:
    void abrir(const QString& datos)
    {
        conexion = testdb::freshDatabase(datos);
        // A fixed day keeps whatever the page frame derives from today the same on every run.
        marco.setHoy([] { return QDate(2024, 3, 15); });
        ruta = testdb::scratchDir() + q("/reporte-analisis.htm");
        // A page left by an earlier test would otherwise be read back as if this test had written
        // it.
        QFile::remove(ruta);
    }

    // Writes one report and loads the resulting page. The estado hook is always replaced by the
    // fixture's own, so a test cannot supply one through o; an informarError given by the test is
    // kept.
    ResultadoReporte escribir(const QString& sql, OpcionesReporte o = {})
    {
        o.estado = [this](const QString& t, bool negrita) {
            estado = t;
            negritas += negrita ? 1 : 0;
        };
        if (!o.informarError) {
            // The default handler records the description and answers 3, the abort answer, so a
            // failing report asks once and stops.
            o.informarError = [this](const base::ErrObject& e) {
                errores << e.Description;
                return 3;
            };
        }
        const ResultadoReporte r = writeHTML(*conexion, marco, ruta, q("titulo"), sql, q("where"), o);
        lineas = datos::lineas(ruta);
        return r;
    }

    // The lines from the first data row on.
    QStringList cuerpo() const { return lineas.mid(lineas.indexOf(q("</TR>\r")) + 1); }

    std::unique_ptr<ado::Connection> conexion;
    pages::MarcoPagina marco{pages::HojaEstilo::Analisis};
    QString ruta;
    QStringList lineas;
    QString estado;
    // Neither this count nor errores is reset by escribir, so both add up over several reports in
    // one test.
    int negritas = 0;
    QStringList errores;
};

// Builds a voucher from the fields the reports group and sum by; everything else keeps the
// defaults of datos::Cpte. Amounts are passed as text with a decimal point, while the page shows
// them with a comma.
datos::Cpte cpte(const char* cuenta, const char* nombre, const char* id, const char* insumos, const char* servicios = "0")
{
    datos::Cpte c;
    c.cuenta = q(cuenta);
    c.nombre = q(nombre);
    c.id = q(id);
    c.insumos = q(insumos);
    c.servicios = q(servicios);
    return c;
}

} // namespace

TEST(Alinear, NumbersRightEverythingElseLeft)
{
    // The streamed type code tells which entry of the list failed, as the loop would otherwise
    // report the same line for all of them.
    for (int t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131}) { EXPECT_EQ(Alinear(t), q(" ALIGN=Right ")) << t; }
    for (int t : {0, 7, 8, 11, 129, 130, 135, 200, 201, 202, 203}) { EXPECT_EQ(Alinear(t), q(" ALIGN=left ")) << t; }
}

TEST_F(Reporte, AnEmptyResultHasTheHeaderOnly)
{
    abrir({});
    // The false condition yields no rows but still a column list, so the captions have to come
    // from the result's fields and not from a first row.
    const ResultadoReporte r = escribir(q("Select TC, IDCOMPROBANTE, IMPORTE from V_MV_CPTE where 1 = 0"));
    EXPECT_TRUE(r.completo);
    EXPECT_EQ(r.filas, 0);
    EXPECT_EQ(r.campos, QStringList({q("TC"), q("IDCOMPROBANTE"), q("IMPORTE")}));
    // Nine lines are the page head, the title table, the table opening, the row opening, three
    // captions, the row end and the page end. No table end is written when there are no rows. The
    // assertion stops the test before the indexes below could run past a shorter list.
    ASSERT_EQ(lineas.size(), 9);
    EXPECT_EQ(lineas[0], marco.getCabeceraHTML(q("ViviDiri"), false));
    // The title handed over by escribir, "titulo", does not appear here; the line carries its own
    // heading.
    EXPECT_EQ(lineas[1], q("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >"
                          "Analisis de Comprobantes </td><TD ALIGN=center ></td></TR></TABLE>&nbsp"));
    EXPECT_EQ(lineas.mid(2), QStringList({q("<TABLE CLASS=TableDetalles WIDTH=100%>"), q("<TR> "), q("<TD CLASS=TableCaption> TC </TD>"),
                                          q("<TD CLASS=TableCaption> IDCOMPROBANTE </TD>"),
                                          q("<TD CLASS=TableCaption> IMPORTE </TD>"), q("</TR>\r")}) +
                                 QStringList{q("</body></html>\r")});
    EXPECT_EQ(estado, q("Registros 0"));
    EXPECT_TRUE(errores.isEmpty());
}

TEST_F(Reporte, GroupsWithTitlesAndTotals)
{
    // The second account differs from the first in case and a trailing blank, yet must join it:
    // 10.5 + 0.25 gives 10,75 for the first group, and the third row alone gives 100 for the
    // second.
    abrir(datos::insertar(cpte("C001", "ACME", "000100000001X", "10.5", "2")) +
          datos::insertar(cpte("c001 ", "ACME", "000100000002X", "0.25")) +
          datos::insertar(cpte("C002", "<Beta & Co>", "000100000003X", "100")));
    // The options are filled by position: first the group column, second the sub-group column,
    // third the column to total. The query has to sort by the group column, because a new group
    // starts whenever its value changes from one row to the next.
    const ResultadoReporte r =
        escribir(q("Select CUENTA, NOMBRE, IDCOMPROBANTE, IMPORTEINSUMOS, IMPORTESERVICIOS from V_MV_CPTE order by CUENTA, IDCOMPROBANTE"),
                 OpcionesReporte{q("CUENTA"), {}, q("IMPORTEINSUMOS"), {}, {}, {}, {}});
    EXPECT_EQ(r.filas, 3);
    // The group heading keeps the spelling of its first row. The totals label takes the first
    // display column, and columns that are not totalled get a blank cell, so IMPORTESERVICIOS
    // stays empty even though it is numeric. A blank row follows each totals row. Header and data
    // rows end in a carriage return while heading and totals rows do not, which is what lets
    // cuerpo find the end of the header.
    const QStringList esperado = {
        q("<TR>"), q("<TD CLASS=TableCaption><B> C001</B> </TD>"), q("</TR>"),
        q("<TR>"), q("<TD CLASS=TableRowImpar ALIGN=left >ACME </TD>"), q("<TD CLASS=TableRowImpar ALIGN=left >000100000001X </TD>"),
        q("<TD CLASS=TableRowImpar ALIGN=Right >10,5 </TD>"), q("<TD CLASS=TableRowImpar ALIGN=Right >2 </TD>"), q("</TR>\r"),
        // Letter case and trailing blanks keep a group together.
        q("<TR>"), q("<TD CLASS=TableRowPar ALIGN=left >ACME </TD>"), q("<TD CLASS=TableRowPar ALIGN=left >000100000002X </TD>"),
        q("<TD CLASS=TableRowPar ALIGN=Right >0,25 </TD>"), q("<TD CLASS=TableRowPar ALIGN=Right >0 </TD>"), q("</TR>\r"),
        q("<TR>"), q("<TD CLASS=TableSubcaption>TOTALES </TD>"), q("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"),
        q("<TD CLASS=TableSubcaption ALIGN=right>10,75 </TD>"), q("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"), q("</TR>"),
        q("<TR>"), q("<TD CLASS=TableSubcaption> </TD>"), q("<TD CLASS=TableSubcaption> </TD>"), q("<TD CLASS=TableSubcaption> </TD>"),
        q("<TD CLASS=TableSubcaption> </TD>"), q("</TR>"),
        q("<TR>"), q("<TD CLASS=TableCaption><B> C002</B> </TD>"), q("</TR>"),
        q("<TR>"), q("<TD CLASS=TableRowImpar ALIGN=left >&lt;Beta &amp; Co&gt; </TD>"),
        q("<TD CLASS=TableRowImpar ALIGN=left >000100000003X </TD>"), q("<TD CLASS=TableRowImpar ALIGN=Right >100 </TD>"),
        q("<TD CLASS=TableRowImpar ALIGN=Right >0 </TD>"), q("</TR>\r"),
        q("<TR>"), q("<TD CLASS=TableSubcaption>TOTALES </TD>"), q("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"),
        q("<TD CLASS=TableSubcaption ALIGN=right>100 </TD>"), q("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"), q("</TR>"),
        q("<TR>"), q("<TD CLASS=TableSubcaption> </TD>"), q("<TD CLASS=TableSubcaption> </TD>"), q("<TD CLASS=TableSubcaption> </TD>"),
        q("<TD CLASS=TableSubcaption> </TD>"), q("</TR>"),
        q("</TABLE>\r"), q("</body></html>\r"),
    };
    EXPECT_EQ(cuerpo(), esperado);
    EXPECT_EQ(lineas.mid(2, 7), QStringList({q("<TABLE CLASS=TableDetalles WIDTH=100%>"), q("<TR> "),
                                              q("<TD CLASS=TableCaption> NOMBRE </TD>"), q("<TD CLASS=TableCaption> IDCOMPROBANTE </TD>"),
                                              q("<TD CLASS=TableCaption> IMPORTEINSUMOS </TD>"),
                                              q("<TD CLASS=TableCaption> IMPORTESERVICIOS </TD>"), q("</TR>\r")}))
        << "the group column is no display column";
    EXPECT_EQ(estado, q("Registros 3"));
}

TEST_F(Reporte, WithoutGroupsOneTotalAtTheEndAndNoEmptyBlocks)
{
    QString filas = q("BEGIN TRANSACTION\n");
    for (int i = 1; i <= 250; ++i) {
        // Padding the number to eight digits makes text order equal to numeric order, so row 120
        // has id 000100000120X and the account changes exactly once, at row 121. The pointer from
        // qPrintable lives until the end of this statement, long enough for cpte to copy the text.
        filas += datos::insertar(cpte(i <= 120 ? "C001" : "C002", "X", qPrintable(QStringLiteral("0001%1X").arg(i, 8, 10, QLatin1Char('0'))),
                                      "0.01"));
    }
    abrir(filas + q("COMMIT TRANSACTION\n"));
    // The total column is named in lower case with blanks around it and must still match
    // IMPORTEINSUMOS.
    ResultadoReporte r = escribir(q("Select IDCOMPROBANTE, IMPORTEINSUMOS from V_MV_CPTE order by IDCOMPROBANTE"),
                                  OpcionesReporte{{}, {}, q(" importeinsumos "), {}, {}, {}, {}});
    EXPECT_EQ(r.filas, 250);
    EXPECT_EQ(lineas.count(q("<TD CLASS=TableSubcaption>TOTALES </TD>")), 1);
    // 250 rows of 0.01 add up to 2.5, shown without trailing zeros.
    EXPECT_TRUE(lineas.contains(q("<TD CLASS=TableSubcaption ALIGN=right>2,5 </TD>")));
    EXPECT_EQ(lineas.count(q("<TD CLASS=TableCaption><B>")), 0);

    // Groups and sub-groups: a change of group closes the last sub-group once.
    r = escribir(q("Select CUENTA, IDCOMPROBANTE, IMPORTEINSUMOS from V_MV_CPTE order by IDCOMPROBANTE"),
                 OpcionesReporte{q("CUENTA"), q("IDCOMPROBANTE"), q("IMPORTEINSUMOS"), {}, {}, {}, {}});
    // Every id is different, so each row is its own sub-group. At row 121 the group and the
    // sub-group change together; closing both separately would give 251 blocks.
    EXPECT_EQ(lineas.count(q("<TD CLASS=TableSubcaption>TOTALES </TD>")), 250) << "one block per sub-group, none empty";
    // Each row carries 0.01, so a total of 0 could only come from a block without rows.
    EXPECT_FALSE(lineas.contains(q("<TD CLASS=TableSubcaption ALIGN=right>0 </TD>")));
    EXPECT_EQ(estado, q("Registros 250"));
    EXPECT_GE(negritas, 1) << "the label shows the reading while rows are written";
}

TEST_F(Reporte, SumLayoutAddsUpAndCarriesTheDrillDownMarker)
{
    abrir(datos::insertar(cpte("C001", "ACME", "000100000001X", "10")) + datos::insertar(cpte("C002", "BETA", "000100000002X", "5.5")));
    // The alias with the SUM_ prefix stands third of four columns, and that place selects the
    // other layout. The last column, NOMBRE, is then written first.
    const ResultadoReporte r = escribir(
        q("Select TC, IDCOMPROBANTE, IMPORTEINSUMOS as SUM_INSUMOS, NOMBRE from V_MV_CPTE order by IDCOMPROBANTE"),
        OpcionesReporte{{}, {}, q("SUM_INSUMOS"), {}, {}, {}, {}});
    EXPECT_EQ(r.filas, 2);
    // Captions other than NOMBRE lose their first four characters: SUM_INSUMOS becomes INSUMOS,
    // IDCOMPROBANTE becomes MPROBANTE, and TC, being shorter than four, becomes empty.
    EXPECT_EQ(lineas.mid(4, 4), QStringList({q("<TD CLASS=TableSubcaption> NOMBRE </TD>"), q("<TD CLASS=TableSubcaption>  </TD>"),
                                              q("<TD CLASS=TableSubcaption> MPROBANTE </TD>"),
                                              q("<TD CLASS=TableSubcaption> INSUMOS </TD>")}));
    const QString marca = QString(QChar(254));
    EXPECT_TRUE(lineas.contains(q("<TD CLASS=TableRowImpar ALIGN=left ><A HREF=") + marca + q("> ACME </TD>")));
    EXPECT_TRUE(lineas.contains(q("<TD CLASS=TableRowImpar ALIGN=right> 10 </TD>")));
    const qsizetype totales = lineas.indexOf(q("<TD CLASS=TableSubcaption>TOTALES </TD>"));
    ASSERT_GT(totales, 0);
    // The label sits under NOMBRE, the next two cells belong to TC and IDCOMPROBANTE, and 10 + 5.5
    // = 15.5 lands under INSUMOS.
    EXPECT_EQ(lineas.mid(totales + 1, 4), QStringList({q("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"),
                                                       q("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"),
                                                       q("<TD CLASS=TableSubcaption ALIGN=right>15,5 </TD>"), q("</TR>")}))
        << "each total under its own column";
    // The marker is the single byte 254 in the file.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are compared because a decoded text would look the same if the character had
    // been stored as two UTF-8 bytes.
    EXPECT_TRUE(f.readAll().contains("<A HREF=\xFE> ACME"));

    // A SUM_ column in the first two or the last place is no layout of sums.
    escribir(q("Select IMPORTEINSUMOS as SUM_A, TC, NOMBRE, IMPORTEINSUMOS as SUM_B from V_MV_CPTE"));
    // The full name with its prefix, in the plain caption class, proves that the ordinary layout
    // was used.
    EXPECT_TRUE(lineas.contains(q("<TD CLASS=TableCaption> SUM_A </TD>")));
}

TEST_F(Reporte, InvoicedWorkOrdersShowWhereEachInvoiceComesFrom)
{
    // Builds the insert for one voucher. The adicional field of an invoice or delivery note holds
    // the id of the work order it belongs to; empty means no direct link.
    auto con = [](const char* tc, const char* id, const char* adicional, const char* fecha = "2024-03-05 00:00:00") {
        datos::Cpte c;
        c.tc = q(tc);
        c.id = q(id);
        c.adicional = q(adicional);
        c.fecha = q(fecha);
        return datos::insertar(c);
    };
    // Invoice 000700000002A names no work order itself. The link table leads from it to delivery
    // note 000700000009X, whose adicional field leads on to work order 000700000002X.
    abrir(con("OT", "000700000001X", "", "2024-02-01 00:00:00") + con("OT", "000700000002X", "", "2024-02-10 00:00:00") +
          con("FC", "000700000001A", "000700000001X") +                // billed directly
          con("FC", "000700000002A", "") + con("RM", "000700000009X", "000700000002X") +   // through a delivery note
          q("INSERT INTO V_REMITOSFACTURADOS VALUES ('FC', '000700000002A', 'RM', '000700000009X')\n") +
          con("FC", "000700000003A", "") +                             // from no work order: left out
          con("FC", "000700000004A", "000700000001X"));
    OpcionesReporte o;
    // This callback turns on the three extra columns for delivery note, work order and work order
    // date.
    o.otFacturadas = [] { return true; };
    // The third invoice is left out; the one after it is missing from the vouchers and written plain.
    const ResultadoReporte r = escribir(
        q("Select TC, IDCOMPROBANTE from V_MV_CPTE where TC = 'FC' union all select 'FC', '000799999999A' order by 2"), o);
    // The query yields five rows, four vouchers and the added literal one; 000700000003A is
    // dropped and not counted.
    EXPECT_EQ(r.filas, 4);
    EXPECT_TRUE(lineas.contains(q("<TD CLASS=TableCaption> RM ORIGEN </TD>")));
    // Returns the three cells after the first line holding the id, or an empty list if there is
    // none. Invoice ids end in A and origin ids in X, so a search for an invoice cannot stop at an
    // origin cell.
    auto fila = [this](const char* id) {
        for (qsizetype k = 0; k < lineas.size(); ++k) {
            if (lineas[k].contains(q(id))) { return lineas.mid(k + 1, 3); }
        }
        return QStringList();
    };
    // A direct link leaves the delivery note cell blank, and the date is that of the work order,
    // not the invoice.
    EXPECT_EQ(fila("000700000001A"), QStringList({q("<TD CLASS=TableRowImpar ALIGN=right>  </TD>"),
                                                   q("<TD CLASS=TableRowImpar ALIGN=right> 000700000001X </TD>"),
                                                   q("<TD CLASS=TableRowImpar ALIGN=right> 01/02/2024 </TD>")}));
    EXPECT_EQ(fila("000700000002A"), QStringList({q("<TD CLASS=TableRowPar ALIGN=right> 000700000009X </TD>"),
                                                   q("<TD CLASS=TableRowPar ALIGN=right> 000700000002X </TD>"),
                                                   q("<TD CLASS=TableRowPar ALIGN=right> 10/02/2024 </TD>")}));
    EXPECT_TRUE(fila("000700000003A").isEmpty()) << "an invoice of no work order is left out";
    // The even row class shows that a left-out row does not advance the striping: this is the
    // fourth row written, though the fifth one read.
    EXPECT_EQ(fila("000799999999A"), QStringList(3, q("<TD CLASS=TableRowPar ALIGN=right>  </TD>")))
        << "a missing invoice is written whatever the row before it was";
    EXPECT_EQ(estado, q("Registros 4"));
}

TEST_F(Reporte, ReadsOnlyAndReportsAFailureOnce)
{
    abrir(datos::insertar(cpte("C001", "ACME", "000100000001X", "10")));
    sqlite3* db = conexion->sqliteHandle();
    // The counter covers all rows changed since the connection was opened, so it is taken after
    // the test data has been inserted.
    const int antes = sqlite3_total_changes(db);
    escribir(q("Select CUENTA, IMPORTEINSUMOS from V_MV_CPTE"), OpcionesReporte{q("CUENTA"), {}, q("IMPORTEINSUMOS"), {}, {}, {}, {}});
    EXPECT_EQ(sqlite3_total_changes(db), antes);

    // A statement the database refuses: one question; "Abort" writes no page.
    ResultadoReporte r = escribir(q("Select NOEXISTE from V_MV_CPTE"));
    EXPECT_EQ(errores.size(), 1);
    EXPECT_FALSE(r.archivo);
    EXPECT_FALSE(r.completo);

    // A group column the result lacks: retry asks again, ignore goes on without it.
    errores.clear();
    int respuestas = 0;
    // NOMBRE exists in the view but is not selected below, so the check must look at the columns
    // of the result.
    OpcionesReporte o{q("NOMBRE"), {}, {}, {}, {}, {}, {}};
    o.informarError = [&](const base::ErrObject& e) {
        errores << e.Description;
        // Answers retry (4) the first time and ignore (5) afterwards. Retrying cannot help as the
        // query stays the same, hence two identical messages.
        return ++respuestas == 1 ? 4 : 5;
    };
    r = escribir(q("Select CUENTA, IMPORTEINSUMOS from V_MV_CPTE"), o);
    EXPECT_EQ(errores, QStringList(2, q("La columna «NOMBRE» no está en el resultado del reporte.")));
    EXPECT_TRUE(r.archivo);
    // After ignore the single row is still written, only without grouping.
    EXPECT_EQ(r.filas, 1);
}
