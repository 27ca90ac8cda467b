// The analysis window's small pieces: page names, the welcome page, the state
// and date functions, and the older report writer with its routines.
#include "analysis/EstadosComprobante.h"
#include "analysis/PaginaAnalisis.h"
#include "analysis/ReporteAnterior.h"

#include "DatosAnalisis.h"
#include "pages/EnlacesPagina.h"
#include "pages/MarcoPagina.h"
#include "support/TestDb.h"

#include <QDir>
#include <QTableWidget>
#include <QUrl>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace analysis;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Empties and recreates a scratch folder, so names taken in an earlier run cannot affect the
// numbering or the checks for existing files. The returned path ends in a slash, and callers
// append file names directly.
QString carpeta(const char* nombre)
{
    const QString c = testdb::scratchDir() + QLatin1Char('/') + QLatin1String(nombre) + QLatin1Char('/');
    QDir(c).removeRecursively();
    QDir().mkpath(c);
    return c;
}

} // namespace

TEST(PaginaAnalisis, NamesAreZeroPaddedAndNeverReplaceAPage)
{
    const QString c = carpeta("nombres");
    // The call creates the file as well as naming it. That reserves the name, so a second call
    // with the same folder and time has to pick another.
    EXPECT_EQ(NuevoArchivoPagina(c, QTime(9, 5, 7)), c + q("RP_lupario_090507.htm"));
    EXPECT_TRUE(QFile::exists(c + q("RP_lupario_090507.htm"))) << "taken at once";
    EXPECT_EQ(NuevoArchivoPagina(c, QTime(0, 0, 5)), c + q("RP_lupario_000005.htm"));
    // Without padding both times would read 12345 and the two pages would share a name.
    EXPECT_NE(NuevoArchivoPagina(c, QTime(1, 23, 45)), NuevoArchivoPagina(c, QTime(12, 3, 45)));
    EXPECT_EQ(NuevoArchivoPagina(c, QTime(14, 30, 0)), c + q("RP_lupario_143000.htm"));
    // The suffix starts at 2 and grows because each earlier call has left its file behind.
    EXPECT_EQ(NuevoArchivoPagina(c, QTime(14, 30, 0)), c + q("RP_lupario_143000_2.htm"));
    EXPECT_EQ(NuevoArchivoPagina(c, QTime(14, 30, 0)), c + q("RP_lupario_143000_3.htm"));
}

TEST(PaginaAnalisis, WelcomePageWithTheLogoWhenItExists)
{
    pages::MarcoPagina marco(pages::HojaEstilo::Analisis);
    marco.setHoy([] { return QDate(2024, 3, 15); });
    const QString programa = carpeta("programa");
    const QString ruta = carpeta("bienvenida") + q("inicio.htm");
    // The program folder is empty at this point, so neither picture can be found.
    writeHTMLInicio(ruta, {}, marco, programa);
    QStringList l = datos::lineas(ruta);
    const QStringList titulos = {
        marco.getCabeceraHTML(q("ANALISIS DE COMPROBANTES"), false),
        q("<p>&nbsp;</p>"),
        q("<table border=\"0\" width=\"100%\" id=\"table1\">"),
        q("<tr>"),
        q("<td>"),
        q("<p align=\"center\"><b><font size=\"5\" color=\"#000000\">BRISCA</font></b></td>"),
        q("</tr>"),
        q("<tr>"),
        q("<td>"),
        q("<p align=\"center\"><strong><em><font color=\"#006600\">Analisis de Comprobantes</font></em></strong></td>"),
        q("</tr>"),
        q("</table>"),
    };
    EXPECT_EQ(l, titulos + QStringList({q("</BODY>"), q("</HTML>")})) << "no picture without its file";

    QDir(programa).mkpath(q("Imagenes"));
    // Empty files are enough, since the page only links to the picture and does not read it. The
    // temporary QFile closes the file when it is destroyed at the end of the statement.
    QFile(programa + q("Imagenes/logo.jpg")).open(QIODevice::WriteOnly);
    QFile(programa + q("Imagenes/V.JPG")).open(QIODevice::WriteOnly);
    writeHTMLInicio(ruta, {}, marco, programa);
    l = datos::lineas(ruta);
    const QString logo = QUrl::fromLocalFile(programa + q("Imagenes/logo.jpg")).toString();
    // The twelve title lines fill indexes 0 to 11, so whatever the picture adds begins at 12.
    EXPECT_EQ(l.mid(12), QStringList({q("<P align=center>&nbsp;</p>"),
                                      q("<P align=center><img border=\"0\" src=\"") + logo + q("\" align=\"center\"></p>"),
                                      q("</BODY>"), q("</HTML>")}));
    // The text "pe" selects V.JPG, aligned right, in place of the centred logo that an empty text
    // gives.
    writeHTMLInicio(ruta, q("pe"), marco, programa);
    l = datos::lineas(ruta);
    EXPECT_EQ(l.at(12), q("<P><img border=\"0\" src=\"") + QUrl::fromLocalFile(programa + q("Imagenes/V.JPG")).toString() +
                            q("\" align=\"right\"></p>"));

    // A file that cannot be written is reported; Retry tries again.
    int preguntas = 0;
    // Only the outer folder exists, so opening the file fails on each attempt. The handler answers
    // retry (4) once and then 3, which ends the loop; two questions therefore mean exactly one
    // retry.
    writeHTMLInicio(carpeta("no") + q("falta/inicio.htm"), {}, marco, programa, [&preguntas](const base::ErrObject&) {
        return ++preguntas < 2 ? 4 : 3;
    });
    EXPECT_EQ(preguntas, 2);
}

TEST(EstadosComprobante, WhereFechaComparesTexts)
{
    // The arguments are the value, the upper bound and the lower bound, in that order. An empty
    // value is never in range, nor is any value when both bounds are empty.
    EXPECT_FALSE(WhereFecha({}, q("b"), q("a")));
    EXPECT_FALSE(WhereFecha(q("x"), {}, {}));
    // With both bounds given, each end is included; with just one, the value must lie strictly
    // beyond it. The lines below check both ends both ways.
    EXPECT_TRUE(WhereFecha(q("10/01/2024"), q("10/01/2024"), q("01/01/2024")));
    EXPECT_FALSE(WhereFecha(q("10/01/2024"), q("10/01/2024"), {})) << "the upper bound alone excludes itself";
    EXPECT_TRUE(WhereFecha(q("01/01/2024"), q("10/01/2024"), q("01/01/2024")));
    EXPECT_FALSE(WhereFecha(q("01/01/2024"), {}, q("01/01/2024")));
    // Compared as text, "02/01/2025" comes before "15/12/2024" because 0 sorts before 1, although
    // the date is later.
    EXPECT_TRUE(WhereFecha(q("02/01/2025"), q("15/12/2024"), {})) << "day-first texts are not dates";
    // Letter case is ignored: by character code an upper-case B would sort before a and fall
    // outside.
    EXPECT_TRUE(WhereFecha(q("B"), q("c"), q("a")));
    EXPECT_EQ(obtenerColor(q("FC"), q("x")), QString());
}

TEST(EstadosComprobante, UltEstadoReadsTheLatestState)
{
    // The three states of the first invoice are inserted out of date order, with the newest in the
    // middle. Neither the first nor the last row inserted gives the right answer, so only sorting
    // by date passes.
    auto cn = testdb::freshDatabase(
        q("INSERT INTO V_TA_STATUS VALUES ('0001', ' Ingresado ', '#FFFFFF'), ('0003', 'Terminado', '#00FF00'), "
          "('0005', 'Rechazado', NULL)\n"
          "INSERT INTO V_MV_STATUS VALUES ('FC', '000100000001A', '0001', '2024-03-01 09:00:00'), "
          "('FC', '000100000001A', '0003', '2024-03-04 15:30:00'), ('FC', '000100000001A', '0001', '2024-03-02 10:00:00'), "
          "('FC', '000100000002A', '0009', '2024-03-01 09:00:00'), ('FC', 'O''BRIEN', '0005', '2024-03-01 09:00:00')\n"));
    // The colour is an output argument. A known text is put in beforehand to tell "left untouched"
    // from "set to empty".
    QString color = q("previo");
    EXPECT_EQ(UltEstado(*cn, q("FC"), q("000100000001A"), color), q("Terminado-04/03/2024 15:30:00"));
    EXPECT_EQ(color, q("#00FF00"));
    color = q("previo");
    EXPECT_EQ(UltEstado(*cn, q("FC"), q("000100000009A"), color), QString()) << "no history";
    EXPECT_EQ(UltEstado(*cn, q("FC"), q("000100000002A"), color), QString()) << "a state not in the catalogue";
    // Both lookups without a result leave the caller's colour as it was.
    EXPECT_EQ(color, q("previo"));
    // The apostrophe in the id must reach the query as data, or the statement would break at it.
    EXPECT_EQ(UltEstado(*cn, q("FC"), q("O'BRIEN"), color), q("Rechazado-01/03/2024 09:00:00"));
    EXPECT_EQ(color, QString()) << "a state without colour has an empty one";
}

TEST(ReporteAnterior, SmallRoutines)
{
    // Here the lower bound comes before the upper one, the reverse of WhereFecha, and both ends
    // are excluded even when both are given. Swapping the two functions would change results at
    // the limits.
    EXPECT_FALSE(EnRango(q("b"), {}, {}));
    EXPECT_TRUE(EnRango(q("b"), q("a"), q("c")));
    EXPECT_FALSE(EnRango(q("a"), q("a"), q("c")));
    EXPECT_FALSE(EnRango(q("c"), q("a"), q("c")));
    EXPECT_FALSE(EnRango(q("A"), q("a"), {})) << "equal but for letter case is not after";
    // An empty lower bound leaves that side open, and b lies before C because case is ignored.
    EXPECT_TRUE(EnRango(q("b"), {}, q("C")));

    QTableWidget grilla(3, 4);
    // A new table widget has no items, so the routine has to create one for each cell of the row
    // before colouring it; item(1, c) would be null otherwise. Row 0 must stay without items.
    PintarFila(&grilla, 1);
    for (int c = 0; c < 4; ++c) { EXPECT_EQ(grilla.item(1, c)->background().color(), QColor(0, 255, 255)); }
    EXPECT_EQ(grilla.item(0, 0), nullptr);

    // The voucher refers to itself as its own PRCOSTO, so a single row serves both for the date
    // lookup and for the lookup by budget and work order.
    auto cn = testdb::freshDatabase(
        datos::insertar([] {
            datos::Cpte c;
            c.tc = q("PR");
            c.id = q("000100000005X");
            c.fecha = q("2024-02-03 00:00:00");
            return c;
        }()) +
        q("UPDATE V_MV_Cpte SET PRCOSTO = '000100000005X', NROORDENDETRABAJO = '000100000009X'\n"));
    EXPECT_EQ(ObtieneFecha(*cn, q("PR"), q("000100000005X"), q("VT_V_MV_CPTE")), q("03/02/2024"));
    // The view name is accepted in any letter case, and an unknown id gives an empty text and no
    // error.
    EXPECT_EQ(ObtieneFecha(*cn, q("PR"), q("000100000006X"), q("vt_v_mv_cpte")), QString());
    // A table name cannot be bound as a query parameter, so a name that is not accepted has to be
    // refused by an exception.
    EXPECT_THROW(ObtieneFecha(*cn, q("PR"), q("x"), q("ta_usuarios; --")), base::RuntimeError);
    EXPECT_EQ(ObtienePrV(*cn, q("000100000005X"), q("000100000009X")), q("000100000005X 03/02/2024"));
    // The quote and the OR stay part of the searched value, which matches no voucher; read as SQL,
    // the condition would match the row.
    EXPECT_EQ(ObtienePrV(*cn, q("x' or '1'='1"), q("000100000009X")), QString());
}

TEST(ReporteAnterior, FlatPageWithLinksAndBudgetDates)
{
    datos::Cpte pr;
    pr.tc = q("PR");
    pr.id = q("000100000005X");
    pr.fecha = q("2024-02-03 00:00:00");
    pr.nombre = q("Ana <b>");
    datos::Cpte ot;
    ot.tc = q("OT");
    ot.id = q("000100000009X");
    ot.fecha = q("2024-02-10 00:00:00");
    // Three different dates make the source of each date cell visible: 3 February for the budget,
    // 10 February for the work order and 5 February for the budget's entry in V_MV_CPTEACCIONES.
    // The budget names itself in PRCOSTO, so 3 February is expected twice.
    auto cn = testdb::freshDatabase(datos::insertar(pr) + datos::insertar(ot) +
                                    q("UPDATE V_MV_Cpte SET NROORDENDETRABAJO = '000100000009X', PRCOSTO = '000100000005X' "
                                      "WHERE TC = 'PR'\n"
                                      "INSERT INTO V_MV_CPTEACCIONES (TC, IDCOMPROBANTE, FECHA) VALUES ('PR', '000100000005X', "
                                      "'2024-02-05 00:00:00')\n"));
    pages::MarcoPagina marco(pages::HojaEstilo::Analisis);
    const QString ruta = carpeta("anterior") + q("anterior.htm");
    OpcionesReporteAnterior o;
    o.detalle = true;
    // Lower case on purpose, while the stored voucher type is PR.
    o.TCBusqueda = q("pr");
    sqlite3* db = cn->sqliteHandle();
    const int cambios = sqlite3_total_changes(db);
    // The aliases matter to the writer: ot_origen and pr_costo supply the ids whose dates are
    // looked up, and the InsumosPanol column is shown as FechaFactura with a date in place of the
    // id it selects.
    writeHTMLOLD(*cn, marco, ruta, q("Analisis de PR"),
                 q("select TC, IDCOMPROBANTE, NOMBRE, NROORDENDETRABAJO as ot_origen, PRCOSTO as pr_costo, "
                   "IDCOMPROBANTE as InsumosPanol from V_MV_CPTE where TC = 'PR'"),
                 {}, o);
    EXPECT_EQ(sqlite3_total_changes(db), cambios) << "the report writes nothing back";
    const QStringList l = datos::lineas(ruta);
    const QString enlace = pages::EnlaceDetalleAnalisis({{q("TC"), q("PR")}, {q("IDCOMPROBANTE"), q("000100000005X")}});
    // The link is the marker character 254 followed by names and values, each closed by character
    // 255, including the last one.
    EXPECT_EQ(enlace, QString(QChar(254)) + q("TC") + QChar(255) + q("PR") + QChar(255) + q("IDCOMPROBANTE") + QChar(255) +
                          q("000100000005X") + QChar(255));
    // Six selected columns become nine, the last three being added dates. Only the first cell
    // carries the link. The added date cells have no blank before the closing tag, unlike the
    // others, and the comparison is exact.
    const QStringList esperado = {
        q("<TABLE CLASS=TableDetalles WIDTH=100%>"),
        q("<TR> "),
        q("<TD CLASS=TableCaption> TC </TD>"),
        q("<TD CLASS=TableCaption> IDCOMPROBANTE </TD>"),
        q("<TD CLASS=TableCaption> NOMBRE </TD>"),
        q("<TD CLASS=TableCaption> ot_origen </TD>"),
        q("<TD CLASS=TableCaption> pr_costo </TD>"),
        q("<TD CLASS=TableCaption> FechaFactura </TD>"),
        q("<TD CLASS=TableCaption> Fecha de OT </TD>"),
        q("<TD CLASS=TableCaption> Fecha PRC </TD>"),
        q("<TD CLASS=TableCaption> Aprobacion PRC </TD>"),
        q("</TR>\r"),
        q("<TR>"),
        q("<TD CLASS=TableRowImpar><A HREF=") + enlace + q(">PR </TD>"),
        q("<TD CLASS=TableRowImpar>000100000005X </TD>"),
        q("<TD CLASS=TableRowImpar>Ana &lt;b&gt; </TD>"),
        q("<TD CLASS=TableRowImpar>000100000009X </TD>"),
        q("<TD CLASS=TableRowImpar>000100000005X </TD>"),
        q("<TD CLASS=TableRowImpar>03/02/2024 </TD>"),
        q("<TD CLASS=TableRowImpar>10/02/2024</TD>"),
        q("<TD CLASS=TableRowImpar>03/02/2024</TD>"),
        q("<TD CLASS=TableRowImpar>05/02/2024</TD>"),
        q("</TR>\r"),
        q("</TABLE>\r"),
        q("</body></html>\r"),
    };
    EXPECT_EQ(l.mid(2), esperado);
    // This writer shows the title it is given.
    EXPECT_EQ(l.at(1), q("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >"
                         "Analisis de PR</td><TD ALIGN=center ></td></TR></TABLE>&nbsp"));
}
