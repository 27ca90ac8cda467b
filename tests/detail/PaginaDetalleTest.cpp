// The frame every detail page shares, checked on the entry, voucher, receipt and
// stock writers: heading table, title, business unit, entry link, history,
// the short page of a voucher that does not exist, and the error path.
#include "DatosDetalle.h"
#include "detail/EscritoresPagina.h"
#include "detail/PaginasPropias.h"

#include <QDir>
#include <QRegularExpression>

using datosdetalle::Fixture;
using datosdetalle::lineas;
using detail::IdentidadComprobante;

namespace {

// The whole second line of a page, compared in one piece, so the company name and the date
// 15/03/2024 in it have to match what the fixture hands to the writers.
const QString kEncabezado = QStringLiteral(
    "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP><TD COLSPAN=40 ROWSPAN=2 NOWRAP>"
    "<FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>ACME SA</I></B></FONT></TD> <TD COLSPAN=15> </TD><TD COLSPAN=10>"
    "<FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD><TD> </TD> <TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times "
    "New Roman'><I>15/03/2024</I></FONT></TD> </TR> <TR VALIGN=TOP> </TR> </TABLE>");

// Builds the title line of a page whose type has no description. The text goes in exactly as
// given, without escaping, and the line ends in </TR></TABLE>, which the title test swaps for the
// spacer rows.
QString tituloSinDescripcion(const QString& texto)
{
    return QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP><TD COLSPAN=77>"
                          "<FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 "
                          "FACE=' Times New Roman '><B><I><U>") +
           texto +
           QStringLiteral("</U></I></B></FONT></TD></TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8><TD ALIGN=CENTER "
                          "COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD></TR></TABLE>");
}

// The end of a title line whose table stays open: one more cell closes the current row, two blank
// rows follow, and there is no </TABLE>, so body rows can be added to the same table.
const QString kEspaciadoresFinales =
    QStringLiteral("<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>"
                   "</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");

const QString kUnidadNegocio =
    QStringLiteral("<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:     1 - Casa Central</b></font>");

} // namespace

// Checks the two lines that come before the title: the HTML head up to <BODY>, then the heading
// table. The entry writer stands in for the others here; the missing voucher test counts the same
// opening lines for all four.
TEST(PaginaDetalle, HeadAndHeadingTableOpenEveryPage)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("a.htm"));
    detail::GenerarPaginaAsiento(f.contexto, ruta, {"NCPE", "0001", "00001234", "A"}, {});
    const QStringList l = lineas(ruta);
    // Fatal on purpose: a shorter page would make the indexing below run past the end of the list.
    ASSERT_GE(l.size(), 3);
    // The expected head comes from the report object itself, so a change in getCabeceraHTML does
    // not break this line; only the check for <BODY> below pins down its text.
    EXPECT_EQ(l[0], f.informe.getCabeceraHTML(QStringLiteral("ControlDiferenciasCBTEctable"), false));
    EXPECT_TRUE(l[0].endsWith(QStringLiteral("<BODY>")));
    EXPECT_EQ(l[1], kEncabezado);
    EXPECT_TRUE(f.errores.isEmpty());
}

// With a description the title reads "description - number letter"; without one it is "code number
// letter", with no dash. Branch and number are joined without a separator, so 0001 and 00001234
// show as 000100001234.
TEST(PaginaDetalle, TitleShowsTheTypeDescriptionOrTheTypeCode)
{
    Fixture f;
    const QString conDescripcion = Fixture::ruta(QStringLiteral("t1.htm"));
    detail::GenerarPaginaAsiento(f.contexto, conDescripcion, {"NCPE", "0001", "00001234", "A"}, {});
    EXPECT_EQ(lineas(conDescripcion)[2],
              QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP><TD COLSPAN=77>"
                             "<FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT "
                             "SIZE=4 FACE=' Times New Roman '><B><I><U>Nota de Crédito Pendiente - 000100001234 A</U></I></B>"
                             "</FONT></TD></TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8><TD ALIGN=CENTER COLSPAN=76>"
                             "<FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>") +
                  kEspaciadoresFinales);

    const QString sinDescripcion = Fixture::ruta(QStringLiteral("t2.htm"));
    // The type XX has no description, so its code takes that place. This title line also closes
    // its own table, unlike the entry page's above.
    detail::GenerarPaginaStock(f.contexto, sinDescripcion, {"XX", "0001", "00001234", "A"}, true);
    EXPECT_EQ(lineas(sinDescripcion)[2], tituloSinDescripcion(QStringLiteral("XX 000100001234 A")));

    // The receipt page leaves the title table open for its head rows.
    const QString recibo = Fixture::ruta(QStringLiteral("t3.htm"));
    detail::GenerarPaginaRecibo(f.contexto, recibo, {"XX", "0001", "00001234", "A"}, true);
    QString abierto = tituloSinDescripcion(QStringLiteral("XX 000100001234 A"));
    // The pair </TR></TABLE> occurs once in the built title, at its very end, since the earlier
    // </TR> tags are followed by another row. The replacement therefore touches only the close of
    // the table and leaves it open.
    abierto.replace(QStringLiteral("</TR></TABLE>"), kEspaciadoresFinales);
    EXPECT_EQ(lineas(recibo)[2], abierto);
}

// A voucher the head query does not find: the frame without body, history or business unit.
TEST(PaginaDetalle, MissingVoucherGivesTheShortPageOfEachWriter)
{
    Fixture f;
    const IdentidadComprobante nada{"FC", "0009", "00000999", "B"};
    // The link is left without its closing > so that each case can finish it: the voucher case
    // adds _CABCUENTA_C001 first, while the receipt and stock cases close it at once.
    const QString enlace = QStringLiteral("<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_FC_SUCURSAL_0009_NUMERO_00000999_LETRA_B");
    // One writer with the lines it must add after the three shared ones (head, heading table,
    // title). The writers take different arguments, so each is wrapped in a function that needs
    // only the path.
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> escribir;
        QStringList cola;
    };
    // The entry page has no link to an entry, being one itself, so its tail is just the closing
    // line. The other three first close the table left open and then offer the link, even though
    // the voucher was not found.
    const QList<Caso> casos{
        {"entry", [&](const QString& r) { detail::GenerarPaginaAsiento(f.contexto, r, nada, {}); }, {"</body></html>"}},
        {"voucher", [&](const QString& r) { detail::GenerarPaginaComprobante(f.contexto, r, nada, true, QStringLiteral("C001")); },
         {"</TABLE>", enlace + "_CABCUENTA_C001> [VER ASIENTO] <HR NOSHADE>", "</body></html>"}},
        {"receipt", [&](const QString& r) { detail::GenerarPaginaRecibo(f.contexto, r, nada, true); },
         {"</font></TABLE>", enlace + "> [VER ASIENTO] <HR NOSHADE>", "</body></html>"}},
        {"stock", [&](const QString& r) { detail::GenerarPaginaStock(f.contexto, r, nada, true); },
         {"</TABLE>", enlace + "> [VER ASIENTO] <HR NOSHADE>", "</body></html>"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // All four cases use the same file name, so a writer that appended would fail the size
        // check: the voucher page would have 4 + 6 = 10 lines instead of 6.
        const QString ruta = Fixture::ruta(QStringLiteral("n.htm"));
        c.escribir(ruta);
        const QStringList l = lineas(ruta);
        ASSERT_EQ(l.size(), 3 + c.cola.size());
        EXPECT_EQ(l.mid(3), c.cola);
    }
    // A voucher that is not found is an ordinary result with a page of its own, not an error to
    // report.
    EXPECT_TRUE(f.errores.isEmpty());
}

// A purchase voucher looked for without its supplier's account: the account of
// its only supplier, or a page that says several suppliers share the voucher id.
TEST(PaginaDetalle, PurchaseVoucherWithoutAccountTakesItsOnlySupplier)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("c.htm"));
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"FCC", "0002", "00000020", "B"}, false, {});
    const QStringList l = lineas(ruta);
    EXPECT_TRUE(l[3].contains(QStringLiteral(">Proveedor SA</TD>")));
    // The call gave no account, yet the entry link carries 2110: the account found for the only
    // supplier is used for the link as well as for the body. The link is the last line but one,
    // just before the closing tags.
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_FCC_SUCURSAL_0002_NUMERO_00000020_LETRA_"
                                              "B_CABCUENTA_2110> [VER ASIENTO] <HR NOSHADE>"));

    // Adds a second supplier under the same type and id. The id is branch, number and letter run
    // together: 0002, 00000020 and B give 000200000020B. Only the account tells the two rows
    // apart.
    testdb::run(*f.conexion, QStringLiteral("INSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA, NOMBRE) VALUES ('FCC', "
                                            "'000200000020B', '2999', 'Otro proveedor')"));
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"FCC", "0002", "00000020", "B"}, false, {});
    const QStringList ambiguo = lineas(ruta);
    // Six lines are the three shared ones and three more, the first of which is the message
    // checked next.
    ASSERT_EQ(ambiguo.size(), 6);
    EXPECT_EQ(ambiguo[3], QStringLiteral("<BR> No se puede mostrar el comprobante FCC 0002-00000020 B: ese número lo usan varios "
                                         "proveedores y el enlace no dice de cuál es. <BR>"));
    EXPECT_FALSE(ambiguo.join(QString()).contains(QStringLiteral("VER_ASIENTO"))) << "whose entry, it could not say either";
    // An account that is not the voucher's finds nothing either.
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"FCC", "0002", "00000020", "B"}, false, QStringLiteral("C001"));
    EXPECT_EQ(lineas(ruta).size(), 6);
}

TEST(PaginaDetalle, HistoryNamesTheActionsAndBusinessUnitFollows)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("h.htm"));
    detail::GenerarPaginaAsiento(f.contexto, ruta, {"NCPE", "0001", "00001234", "A"}, {});
    const QStringList l = lineas(ruta);
    // Searching a string list by regular expression accepts only a match of the whole entry, so
    // the .* at both ends is needed to find a line that merely contains the heading.
    const qsizetype inicio = l.indexOf(QRegularExpression(QStringLiteral(".*HISTORIAL DE ACCIONES.*")));
    ASSERT_GE(inicio, 0);
    // The heading line first closes the body table that is still open and only then starts the
    // history table with its five columns.
    EXPECT_EQ(l[inicio],
              QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=1 FACE=' Times "
                             "New Roman '><B>HISTORIAL DE ACCIONES</B><TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 "
                             "BORDER=0><TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TIPO ACCION</TD><TD "
                             "CLASS=TableCABDetalle>COMENTARIO</TD><TD CLASS=TableCABDetalle>FECHA HORA</TD><TD "
                             "CLASS=TableCABDetalle>USUARIO</TD><TD CLASS=TableCABDetalle>PC</TD></TR>"));
    // The opening and closing of one history cell, kept short because every row below is put
    // together from five such pairs.
    const QString c = QStringLiteral("<TD CLASS=TableRowDetalle>");
    const QString f2 = QStringLiteral("</TD>");
    EXPECT_EQ(l[inicio + 1], "<TR VALIGN=TOP>" + c + "ALTA" + f2 + c + "alta manual" + f2 + c + "15/03/2024 10:30:00" + f2 + c +
                                 "ana" + f2 + c + "PC1" + f2 + "</TR>");
    // An action shown as X, an empty comment and a date without a time. The empty comment still
    // gets its cell, so the later columns stay under their headings, and no 00:00:00 is added to
    // the date.
    EXPECT_EQ(l[inicio + 2], "<TR VALIGN=TOP>" + c + "X" + f2 + c + f2 + c + "02/04/2024" + f2 + c + "ana" + f2 + c + "PC1" + f2 + "</TR>");
    // Action and comment are both empty here. The three rows are dated 15/03, 02/04 and 16/03, so
    // the expected order is not by date.
    EXPECT_EQ(l[inicio + 3], "<TR VALIGN=TOP>" + c + f2 + c + f2 + c + "16/03/2024" + f2 + c + "luis" + f2 + c + "PC2" + f2 + "</TR>");
    EXPECT_EQ(l[inicio + 4], QStringLiteral("</TABLE>"));
    EXPECT_EQ(l[inicio + 5], kUnidadNegocio);
}

// A page without history rows leaves out the heading and its table altogether, but the business
// unit must not disappear with them.
TEST(PaginaDetalle, NoHistoryRowsStillWriteTheBusinessUnit)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("r.htm"));
    detail::GenerarPaginaRecibo(f.contexto, ruta, {"CB", "0001", "00000100", "X"}, true);
    const QStringList l = lineas(ruta);
    EXPECT_FALSE(l.join(QString()).contains(QStringLiteral("HISTORIAL")));
    // Keeps the index size - 4 below from going negative. The business unit sits fourth from the
    // end because three lines still follow it.
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l[l.size() - 4], kUnidadNegocio);
}

// A failure reports once with the page so far closed; Retry writes the whole page again.
TEST(PaginaDetalle, FailureIsReportedOnceAndRetryWritesTheWholePage)
{
    Fixture f;
    // With this table gone the history query fails after the head and body have been written,
    // which leaves a page broken off in the middle.
    testdb::run(*f.conexion, QStringLiteral("DROP TABLE V_MV_CPTEACCIONES"));
    const QString ruta = Fixture::ruta(QStringLiteral("e.htm"));
    detail::GenerarPaginaAsiento(f.contexto, ruta, {"NCPE", "0001", "00001234", "A"}, {});
    ASSERT_EQ(f.errores.size(), 1);
    const QStringList escrito = lineas(ruta);
    EXPECT_FALSE(escrito.isEmpty());
    EXPECT_NE(escrito.last(), QStringLiteral("</body></html>"));   // it stopped at the history

    f.errores.clear();
    // The answers are used in order. The first error gets 4 and the page is started again; the
    // table is still missing, so a second error comes and 3 ends the run. That makes two errors
    // from one call.
    f.respuestas = {4, 3};
    detail::GenerarPaginaAsiento(f.contexto, ruta, {"NCPE", "0001", "00001234", "A"}, {});
    EXPECT_EQ(f.errores.size(), 2);
    EXPECT_EQ(lineas(ruta), escrito);   // written afresh, not appended
}

TEST(PaginaDetalle, UnwritableFileIsReportedOnce)
{
    Fixture f;
    // The parent folder does not exist, so the file cannot be opened. The writer has to report
    // that, not create the folder or carry on without a file.
    const QString ruta = testdb::scratchDir() + QStringLiteral("/no-such-folder/p.htm");
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"FC", "0001", "00000010", "A"}, true, QStringLiteral("C001"));
    EXPECT_EQ(f.errores.size(), 1);
}

// A page counts as the program's own only after a writer has produced it and only while its
// content stays the same, so a file altered later by other hands loses that standing.
TEST(PaginaDetalle, PagesWrittenAreRecordedAsOwnUntilChanged)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("own.htm"));
    EXPECT_FALSE(detail::PaginasPropias::EsPropia(ruta));
    detail::GenerarPaginaStock(f.contexto, ruta, {"IR", "0001", "00000005", "R"}, true);
    EXPECT_TRUE(detail::PaginasPropias::EsPropia(ruta));
    QFile file(ruta);
    // Append mode keeps the page's bytes and adds to them, so the check below fails through the
    // added line alone.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("<script>x</script>\r\n");
    // Closing writes out what is still buffered; before that the file on disk might not yet show
    // the change.
    file.close();
    EXPECT_FALSE(detail::PaginasPropias::EsPropia(ruta));
}

// Values from the database and the link are escaped for the page; link values are percent-encoded.
TEST(PaginaDetalle, TextIsEscapedAndLinkValuesEncoded)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("x.htm"));
    // The account holds a space and a >, either of which would end the unquoted HREF value early.
    // Encoded they become %20 and %3E, so "C 1>" turns into C%201%3E and the > after it is the
    // tag's own.
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"FC", "0001", "00000010", "A"}, true, QStringLiteral("C 1>"));
    const QString todo = lineas(ruta).join(QLatin1Char('\n'));
    EXPECT_FALSE(todo.contains(QStringLiteral("<Hijos>")));
    EXPECT_TRUE(todo.contains(QStringLiteral("_CABCUENTA_C%201%3E> [VER ASIENTO]")));

    const QString entrada = Fixture::ruta(QStringLiteral("y.htm"));
    // The number comes from the link and is shown in the title even when it is no number at all,
    // so <b> has to appear as text and not open a tag.
    detail::GenerarPaginaAsiento(f.contexto, entrada, {"NCPE", "0001", "<b>", "A"}, {});
    EXPECT_TRUE(lineas(entrada)[2].contains(QStringLiteral("<U>Nota de Crédito Pendiente - 0001&lt;b&gt; A</U>")));

    // An apostrophe in a link value reaches the queries as a value, not as SQL.
    const QString comilla = Fixture::ruta(QStringLiteral("z.htm"));
    // Put straight into a quoted SQL text, either apostrophe would end it early and raise an
    // error, so the empty error list is the proof. The title shows the apostrophe as it was typed.
    detail::GenerarPaginaComprobante(f.contexto, comilla, {"F'C", "0001", "00000010", "A"}, true, QStringLiteral("O'Brien"));
    EXPECT_TRUE(f.errores.isEmpty());
    EXPECT_TRUE(lineas(comilla)[2].contains(QStringLiteral("<U>F'C 000100000010 A</U>")));
}
