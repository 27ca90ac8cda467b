// The voucher page and the request page of the consultation, section by
// section, on the small company of DatosConsulta.h.
#include "DatosConsulta.h"
#include "detail/EnlacesDetalle.h"
#include "platform/base/Regional.h"

using datosconsulta::Fixture;

namespace {

// Index of the first line holding the text, from desde; -1 when none.
qsizetype buscar(const QStringList& l, const QString& texto, qsizetype desde = 0)
{
    // A start at or past the end, or an empty list, runs no iteration and falls through to -1, so
    // enOrden may pass an index one past the last line.
    for (qsizetype i = desde; i < l.size(); ++i) {
        if (l[i].contains(texto)) { return i; }
    }
    return -1;
}

// Index 0 is a valid hit, so the test is for 0 or more; a plain truth test would miss a text on
// the first line and take -1 for a find.
bool contiene(const QStringList& l, const QString& texto) { return buscar(l, texto) >= 0; }

// The texts stand in the page in this order, each on a later line than the one before.
void enOrden(const QStringList& l, const QStringList& textos)
{
    // Start of the next search. It moves past each hit, which is what makes the order count: a
    // text that stands earlier in the page is no longer seen.
    qsizetype desde = 0;
    for (const QString& t : textos) {
        const qsizetype i = buscar(l, t, desde);
        // A fatal assertion leaves this function alone, which is why the function returns void.
        // The calling test carries on with its own checks after the failure is recorded.
        ASSERT_GE(i, 0) << "not found after line " << desde << ": " << t.toStdString();
        desde = i + 1;
    }
}

// Opening tag of a right-aligned detail cell, with the two spaces before NOWRAP that the page
// writes. Row checks append a value and the closing tag to it, so a change in the cell's markup is
// made here once.
const QString kDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");

} // namespace

// Checks the page in two passes: first the captions in their order, then single lines in full. The
// head is reached by fixed index, because its lines come before any list of varying length; later
// rows are found by their text.
TEST(PaginaConsulta, SalesVoucherShowsEverySectionInOrder)
{
    Fixture f;
    const QStringList l = f.pagina("FC", "0001", "00000010", "A", true);
    // Each entry sits on a later line than its neighbour, as enOrden demands. The title joins
    // branch and number without a separator, 0001 and 00000010 giving 000100000010, and sets the
    // letter apart with a space.
    enOrden(l, {"<TITLE> BSC001CBTEdetalle</TITLE>", "<I>ACME SA</I>", "<U>Factura - 000100000010 A</U>", "<B>Sr/s.:</B>",
                "<B>Domicilio:</B>", "<B>Observaciones:</B>", "<B><I>Inicio</I>", "<B>Matrícula:</B>", "<B>Vendedor:</B>",
                "<B>INSUMOS</B>", "<B>TAREAS</B>", "<B>OBSERVACIONES</B>", "<B> SUBTOTAL:   </B>", "<B>COMPROBANTES APLICADOS POR FC 000100000010 A</B>",
                "<B>COMPROBANTES QUE APLICAN A FC 000100000010 A</B>", "<B>HISTORIAL DE ACCIONES</B>", "Unidad de negocio:", "[VER ASIENTO]"});
    // Sections that belong to other vouchers: payment media to receipts, reception reports to
    // orders and delivery notes, and the annulment notice to an annulled voucher.
    for (const char* ausente : {"MEDIOS DE PAGOS", "INFORMES DE RECEPCION", "Comprobante ANULADO"}) {
        EXPECT_FALSE(contiene(l, QString::fromUtf8(ausente))) << ausente;
    }
    // Head: the complement, both remark texts side by side, the due date.
    EXPECT_EQ(l[4], QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>1</TD></TR>"));
    // Quotes in the stored remark come out as &quot;, and both remark cells must touch, so the
    // whole stretch is compared as one text.
    EXPECT_TRUE(l[6].contains(QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>Entrega &quot;urgente&quot;</B></TD>"
                                             "<TD class=TableCabeceraValor COLSPAN=1><B>Segunda</B></TD></TR>")));
    // The blank after the closing row tag is part of what the page writes, and the comparison
    // needs it.
    EXPECT_TRUE(l[8].endsWith(QStringLiteral("<TD class=TableCabeceraValor COLSPAN=9 NOWRAP>01/04/2024</TD></TR> ")));
    // Items of the head row's complement only, with rate and net (12,5 x 3); a Null unit net or total leaves its cell empty.
    EXPECT_EQ(l[buscar(l, QStringLiteral(">ART1<"))],
              QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   <font color=BLACK>ART1</TD><TD CLASS=TableROWDetalle> <font "
                             "color=BLACK>Tornillo  largo </TD><TD CLASS=TableROWDetalle>21</TD><TD CLASS=TableROWDetalle>37,5</TD>"
                             "<TD CLASS=TableROWDetalle>UN</TD>") +
                  kDerecha + QStringLiteral("3</TD>") + kDerecha + QStringLiteral("50,5</TD>") + kDerecha + QStringLiteral("0</TD>") +
                  kDerecha + QStringLiteral("101</TD></TR>"));
    // The rate is still shown when the net cannot be worked out: 10,5 is followed by an empty
    // cell, not by a zero.
    EXPECT_TRUE(l[buscar(l, QStringLiteral(">ART2<"))].contains(QStringLiteral("<TD CLASS=TableROWDetalle>10,5</TD><TD CLASS=TableROWDetalle></TD>")));
    EXPECT_TRUE(l[buscar(l, QStringLiteral(">ART2<"))].endsWith(kDerecha + QStringLiteral("</TD></TR>")));
    EXPECT_FALSE(contiene(l, QStringLiteral("Otro complemento")));
    // Task hours from minutes; a Null shows nothing.
    EXPECT_TRUE(l[buscar(l, QStringLiteral(" T1 "))].contains(kDerecha + QStringLiteral("1,50</TD>")));
    // Zero minutes are a value and print as 0,00 with both decimals, which keeps them apart from
    // the Null of T4.
    EXPECT_TRUE(l[buscar(l, QStringLiteral(" T3 "))].contains(kDerecha + QStringLiteral("0,00</TD>")));
    // The closing tag directly after the opening one proves the cell is empty; a 0,00 in between
    // would break the match.
    EXPECT_TRUE(l[buscar(l, QStringLiteral(" T4 "))].contains(kDerecha + QStringLiteral("</TD>")));
    // Totals: the currency's name, taxes 10 + 5 + 0 + 0, the third VAT line.
    const qsizetype totales = buscar(l, QStringLiteral("SUBTOTAL:"));
    // The captions end on the same line on which the figures start. The first VAT cell agrees with
    // the subtotal: 21% of 1000 is 210.
    EXPECT_TRUE(l[totales].contains(QStringLiteral("<td class=TableCABpIE ALIGN=right> <B> TOTAL Dólares </B></td></tr><TR>"
                                                   "<td class=TableCABpIE ALIGN=CENTER >1000</td><td class=TableCABpIE >1 (10) % 100 $</td>"
                                                   "<td class=TableCABpIE ALIGN=CENTER >15</td><td class=TableCABpIE ALIGN=CENTER>21% 210</td>")));
    // The totals take three lines counted from the one holding SUBTOTAL, so the following checks
    // use offsets 1 and 2 from it.
    EXPECT_TRUE(l[totales + 1].contains(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>2,5% 1</td>")));
    EXPECT_TRUE(l[totales + 2].endsWith(QStringLiteral("</tr></table> <hr HEIGHT=3 NOSHADE>")));
    // Applied vouchers: a delivery note in any letter case has no amount, a Null amount is empty, the receipt column.
    const QString rm = QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=_TC_rm_SUCURSAL_0001_NUMERO_00000040_LETRA_R>");
    // The row is compared whole: type, number and receipt each open with the same link, and the
    // lower-case rm is kept in both the address and the text. With no receipt the third cell holds
    // a single blank.
    EXPECT_EQ(l[buscar(l, rm)], QStringLiteral("<TR VALIGN=TOP>") + rm + QStringLiteral("rm</TD>") + rm + QStringLiteral("000100000040R</TD>") +
                                    rm + QStringLiteral(" </TD>") + kDerecha + QStringLiteral(" -- </TD></TR>"));
    // This row and the next name the same receipt; here the amount is Null, so the last cell is
    // empty, while the next shows 1210.
    EXPECT_TRUE(l[buscar(l, QStringLiteral("_TC_NP_"))].endsWith(QStringLiteral(">CB 000100000100X</TD>") + kDerecha +
                                                               QStringLiteral("</TD></TR>")));
    EXPECT_TRUE(l[buscar(l, QStringLiteral("_TC_CB_"))].endsWith(QStringLiteral(">CB 000100000100X</TD>") + kDerecha +
                                                               QStringLiteral("1210</TD></TR>")));
    // History of the head row's complement only.
    EXPECT_TRUE(contiene(l, QStringLiteral("<TD CLASS=TableRowDetalle>MODIFICACION</TD><TD CLASS=TableRowDetalle>cambio</TD>")));
    EXPECT_FALSE(contiene(l, QStringLiteral("otra parte")));
    // Counted from the end, because the number of rows above depends on the voucher's lists. The
    // business unit, the closing table tag, the entry link and the end of the document are the
    // fixed tail.
    EXPECT_EQ(l.mid(l.size() - 4),
              (QStringList{"<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:     1 - Casa Central</b></font>",
                           "</TABLE>", "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A> [VER ASIENTO] <HR NOSHADE>",
                           "</body></html>"}));
    // Failures while the page is written are collected in this list, so an empty one shows that
    // the page ended normally and not by way of the error line.
    EXPECT_TRUE(f.errores.isEmpty());
}

// A sales voucher's taxes figure adds four fields; with any of them missing
// there is no figure to show, rather than a sum that looks complete.
TEST(PaginaConsulta, TaxesCellIsEmptyWhenAnyOfItsFieldsIsNull)
{
    // One field at a time is set to Null while the others keep their values, so each of the four
    // is shown to empty the cell by itself.
    for (const char* campo : {"IMPORTEIMPUESTOSINTERNOS", "RETIVA_IMPORTE", "RETIBR_IMPORTE", "RETGAN_IMPORTE"}) {
        SCOPED_TRACE(campo);
        // Built anew in each round; with a shared fixture the fields set to Null in earlier rounds
        // would still be Null, and the later ones would prove nothing.
        Fixture f;
        // The change has to come before the page is generated, since the page reads the voucher
        // from this view.
        testdb::run(*f.conexion, QStringLiteral("UPDATE V_MV_Cpte SET %1 = NULL WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000010A'\n")
                                     .arg(QLatin1String(campo)));
        const QStringList l = f.pagina("FC", "0001", "00000010", "A", true);
        const qsizetype totales = buscar(l, QStringLiteral("SUBTOTAL:"));
        // Guards the index below: without the caption the position would be -1.
        ASSERT_GE(totales, 0);
        // The neighbouring cells are part of the expected text. They fix which cell is the empty
        // one and show that the discount and VAT figures do not suffer from the Null.
        EXPECT_TRUE(l[totales].contains(QStringLiteral("<td class=TableCABpIE >1 (10) % 100 $</td>"
                                                       "<td class=TableCABpIE ALIGN=CENTER ></td>"
                                                       "<td class=TableCABpIE ALIGN=CENTER>21% 210</td>")))
            << l[totales].toStdString();
        EXPECT_TRUE(f.errores.isEmpty());
    }
}

TEST(PaginaConsulta, NetAndHoursFollowTheRegionalDecimalSeparator)
{
    base::RegionalSettings punto;
    punto.decimalSeparator = QLatin1Char('.');
    punto.thousandsSeparator = QLatin1Char(',');
    // The settings are reached through a static call and not handed to the fixture, so they must
    // be in place before the page is written.
    base::Regional::set(punto);
    Fixture f;
    const QStringList l = f.pagina("FC", "0001", "00000010", "A", true);
    // The defaults go back as soon as the page has been read into l. The checks need nothing more
    // from the settings, and the tests that expect a comma must not inherit the point.
    base::Regional::set(base::RegionalSettings{});
    // The same 12.5 x 3 as in the sales voucher test, now printed as 37.5.
    EXPECT_TRUE(l[buscar(l, QStringLiteral(">ART1<"))].contains(QStringLiteral("<TD CLASS=TableROWDetalle>37.5</TD>")));
    EXPECT_TRUE(l[buscar(l, QStringLiteral(" T1 "))].contains(kDerecha + QStringLiteral("1.50</TD>")));
}

TEST(PaginaConsulta, PurchaseVoucherShowsTheAnnulmentAndItsOwnHead)
{
    Fixture f;
    // The last argument chooses the purchase side. With true this same voucher is not found, as
    // MissingVoucherGivesTheShortPage shows.
    const QStringList l = f.pagina("FCC", "0002", "00000020", "B", false);
    EXPECT_EQ(l[4], QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
    // The notice takes a line of its own, so the lines after it move down by one: the remarks are
    // at index 7 here and at 6 in the sales voucher.
    EXPECT_EQ(l[5], QStringLiteral("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>"));
    EXPECT_TRUE(l[7].contains(QStringLiteral("<B>Compra</B></TD><TD class=TableCabeceraValor COLSPAN=1><B>Segunda compra</B></TD>")));
    EXPECT_EQ(l[8], QStringLiteral("</TR>"));
    EXPECT_EQ(l[9], QStringLiteral("</TABLE>"));
    // The angle brackets around DTO tie the search to a complete cell, so that the letters inside
    // another word do not count.
    for (const char* ausente : {"Matrícula:", "Vendedor:", "ALICUOTA", "NETO", ">DTO<", "MEDIOS DE PAGOS"}) {
        EXPECT_FALSE(contiene(l, QString::fromUtf8(ausente))) << ausente;
    }
    // The search text ends in a blank because this row writes one after the code, unlike the sales
    // row. Rate and net have no cells here, so the unit follows the description directly, and the
    // amounts agree: 4 x 25 = 100.
    EXPECT_EQ(l[buscar(l, QStringLiteral(">ART9 "))],
              QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle>  <font color=BLACK>ART9 </TD><TD CLASS=TableROWDetalle> <font "
                             "color=BLACK>Pintura </TD><TD CLASS=TableROWDetalle>LT</TD>") +
                  kDerecha + QStringLiteral("4</TD>") + kDerecha + QStringLiteral("25</TD>") + kDerecha + QStringLiteral("100</TD></TR>"));
    // Purchase lines are read by the voucher alone, whatever their account.
    EXPECT_TRUE(contiene(l, QStringLiteral(" Flete ")));
    // "$" after TOTAL, internal taxes alone, no third and fourth VAT lines.
    const qsizetype totales = buscar(l, QStringLiteral("SUBTOTAL:"));
    EXPECT_TRUE(l[totales].contains(QStringLiteral(" <B> TOTAL $ </B></td>")));
    // The figure is one field and not the sum of four that a sales voucher shows.
    EXPECT_TRUE(l[totales].contains(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >7</td>")));
    // The cells of the third and fourth VAT lines are still written, only empty, so the totals
    // keep their three lines.
    EXPECT_TRUE(l[totales + 1].contains(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>")));
    EXPECT_TRUE(l[totales + 2].contains(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>")));
    // The history is not narrowed by a complement.
    EXPECT_TRUE(contiene(l, QStringLiteral("<TD CLASS=TableRowDetalle>ALTA</TD><TD CLASS=TableRowDetalle>compra</TD>")));
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(PaginaConsulta, MissingVoucherGivesTheShortPage)
{
    // Each case gives the identity, the sales flag, the expected title and the expected link. In
    // order: an unknown number, a purchase voucher asked for as a sale, a sale asked for as a
    // purchase, an unknown type, a number with an apostrophe and an identity of empty texts. A
    // known type shows its name and a dash, an unknown one its code alone. The apostrophe stays as
    // it is in the title but becomes %27 in the link.
    const QList<std::tuple<detail::IdentidadComprobante, bool, QString, QString>> casos{
        {{"FC", "0001", "99999999", "A"}, true, "<U>Factura - 000199999999 A</U>", "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_99999999_LETRA_A>"},
        {{"FCC", "0002", "00000020", "B"}, true, "<U>Factura de Compra - 000200000020 B</U>",
         "_VER_ASIENTOTC_FCC_SUCURSAL_0002_NUMERO_00000020_LETRA_B>"},
        {{"FC", "0001", "00000010", "A"}, false, "<U>Factura - 000100000010 A</U>", "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A>"},
        {{"ZZ", "0001", "00000010", "A"}, true, "<U>ZZ 000100000010 A</U></I></B></FONT></TD></TR><TR VALIGN=TOP></TR>",
         "_VER_ASIENTOTC_ZZ_SUCURSAL_0001_NUMERO_00000010_LETRA_A>"},
        {{"FC", "0001", "0000'010", "A"}, true, "<U>Factura - 00010000'010 A</U>",
         "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_0000%27010_LETRA_A>"},
        {{"", "", "", ""}, true, "<U>  </U>", "_VER_ASIENTOTC__SUCURSAL__NUMERO__LETRA_>"},
    };
    // One fixture serves all the cases, because they only read.
    Fixture f;
    for (const auto& [c, esVenta, titulo, enlace] : casos) {
        SCOPED_TRACE(c.tc.toStdString() + " " + c.id().toStdString());
        const QStringList l = f.pagina(c.tc, c.sucursal, c.numero, c.letra, esVenta);
        // Fixes the whole shape of the short page and must hold before the lines are indexed: any
        // head, totals or history section would add lines.
        ASSERT_EQ(l.size(), 6);
        EXPECT_TRUE(l[2].contains(titulo));
        EXPECT_EQ(l[3], QStringLiteral("</TABLE>"));
        // The expected link text brings its own closing bracket, so the letter is checked up to
        // the very end of the address.
        EXPECT_EQ(l[4], QStringLiteral("<br> <HR NOSHADE> <A HREF=") + enlace + QStringLiteral(" [VER ASIENTO] <HR NOSHADE>"));
        EXPECT_EQ(l[5], QStringLiteral("</body></html>"));
    }
    // A type unknown to TA_COMPROBANTES closes its title table.
    EXPECT_TRUE(f.pagina("ZZ", "0001", "00000010", "A", true)[2].endsWith(QStringLiteral("(Detallado)</FONT></TD></TR></TABLE>")));
    // Not finding a voucher is no error, and neither is the apostrophe in the number: both lead to
    // the short page without a report.
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(PaginaConsulta, VoucherWithoutLinesHasOnlyItsHeadTotalsAndUnit)
{
    Fixture f;
    const QStringList l = f.pagina("OT", "0001", "00000030", "X", true);
    // COMPROBANTES covers two captions at once, the applied vouchers and the applying ones.
    for (const char* ausente : {"INSUMOS", "TAREAS", "<B>OBSERVACIONES</B>", "MEDIOS DE PAGOS", "COMPROBANTES", "INFORMES", "HISTORIAL"}) {
        EXPECT_FALSE(contiene(l, QString::fromUtf8(ausente))) << ausente;
    }
    const qsizetype totales = buscar(l, QStringLiteral("SUBTOTAL:"));
    ASSERT_EQ(totales, 11);   // right after the seller's line
    // Three lines of totals and then the unit at once, so no empty section slips in between.
    EXPECT_TRUE(l[totales + 3].contains(QStringLiteral("Unidad de negocio:     1 - Casa Central")));
    // Three lines of totals and four of closing make 7: with the totals at 11 the page has 18
    // lines.
    EXPECT_EQ(l.size(), totales + 7);
}

TEST(PaginaConsulta, ReceiptPaymentMedia)
{
    Fixture f;
    // Caption, table and column headings are written as a single line, so one text stands for the
    // whole opening of the section.
    const QString apertura =
        QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br><FONT SIZE=1 FACE=' Times New Roman '><B>MEDIOS DE "
                       "PAGOS</B><TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP BGCOLOR=aeaaea>"
                       "<TD CLASS=TableCABDetalle>TIPO</TD><TD CLASS=TableCABDetalle>DETALLE</TD><TD CLASS=TableCABDetalle ALIGN =RIGHT "
                       ">IMPORTE</TD></TR>");
    // Builds the expected row from type, detail and amount. The amount is given as displayed, sign
    // included, so the sign rule is stated by the calls and not worked out here.
    auto fila = [](const char* tipo, const char* detalle, const char* importe) {
        return QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle>  ") + QString::fromUtf8(tipo) +
               QStringLiteral(" </TD><TD CLASS=TableROWDetalle>") + QString::fromUtf8(detalle) + QStringLiteral("</TD>") + kDerecha +
               QString::fromUtf8(importe) + QStringLiteral("</TD></TR>");
    };
    // After the entry's first line: card instalments, a bank number, a credit stored
    // negative (shown with its sign turned) and a credit; a line on an account
    // missing from the chart is not shown.
    for (const char* tc : {"CB", "cb"}) {
        // Both spellings must give the same section, as the type is compared without regard to
        // letter case.
        const QStringList l = f.pagina(tc, "0001", "00000100", "X", true);
        const qsizetype i = buscar(l, QStringLiteral("MEDIOS DE PAGOS"));
        ASSERT_GE(i, 0) << tc;
        // Five lines compared as a block: the opening, three rows and the closing tag. That also
        // proves the absences, since a row for the entry's first line or for the account outside
        // the chart would push the closing tag down.
        EXPECT_EQ(l.mid(i, 5), (QStringList{apertura, fila("Banco", "Cuotas: 2", "210"), fila("Caja", "TR-9", "500"),
                                            fila("Banco", "", "-500"), "</TABLE>"}))
            << tc;
        EXPECT_TRUE(l[i + 5].startsWith(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE>")));
    }
    // A receipt whose entry has its first line alone: the caption and header only.
    const QStringList soloPrimera = f.pagina("Cbct", "0001", "00000101", "X", true);
    const qsizetype i = buscar(soloPrimera, QStringLiteral("MEDIOS DE PAGOS"));
    ASSERT_GE(i, 0);
    // The closing tag directly under the headings shows that the entry's first line is not listed.
    EXPECT_EQ(soloPrimera[i + 1], QStringLiteral("</TABLE>"));
    // CBFP begins with CB too, yet its page has no payment section.
    EXPECT_FALSE(contiene(f.pagina("CBFP", "0001", "00000102", "X", true), QStringLiteral("MEDIOS DE PAGOS")));
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(PaginaConsulta, BudgetShowsItsWorkOrderAfterTheApplyingVouchers)
{
    Fixture f;
    // Opening of a linked cell, shared by the type, number and receipt cells of the work order's
    // row.
    const QString ot = QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=_TC_OT_SUCURSAL_0001_NUMERO_00000030_LETRA_X>");
    for (const char* tc : {"PR", "pr"}) {
        const QStringList l = f.pagina(tc, "0001", "00000020", "X", true);
        // The type appears in the caption as it was asked for, so the expected text follows the
        // loop's spelling.
        const QString titulo = QStringLiteral("<B>COMPROBANTES QUE APLICAN A ") + QString::fromLatin1(tc) + QStringLiteral(" 000100000020 X</B>");
        const qsizetype primera = buscar(l, titulo);
        ASSERT_GE(primera, 0) << tc;
        EXPECT_TRUE(l[primera + 1].contains(QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_00000050_LETRA_A>")));
        EXPECT_EQ(l[primera + 2], QStringLiteral("</TABLE>"));
        // Both tables carry the same caption, so the search has to start after the first; from the
        // top it would find that one again.
        const qsizetype orden = buscar(l, titulo, primera + 1);
        // Caption, one row and closing tag make three lines, which puts the second caption right
        // behind the first table.
        ASSERT_EQ(orden, primera + 3) << tc;
        EXPECT_TRUE(l[orden].endsWith(QStringLiteral("<TD CLASS=TableCABDetalle>RECIBO</TD><TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>")));
        // The work order stands as its own receipt: the third cell repeats its type and number.
        EXPECT_EQ(l[orden + 1], QStringLiteral("<TR VALIGN=TOP>") + ot + QStringLiteral("OT</TD>") + ot + QStringLiteral("000100000030X</TD>") + ot +
                                    QStringLiteral("OT 000100000030X</TD>") + kDerecha + QStringLiteral("500</TD></TR>"));
        // The work-order table is left open: the business unit follows at once.
        EXPECT_TRUE(l[orden + 2].contains(QStringLiteral("Unidad de negocio:")));
    }
    // A budget without a work order has none.
    EXPECT_FALSE(contiene(f.pagina("PR", "0001", "00000021", "X", true), QStringLiteral("_TC_OT_")));
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(PaginaConsulta, OrdersAndDeliveryNotesListTheirReceptionReports)
{
    Fixture f;
    const QString cabecera =
        QStringLiteral("<B>INFORMES DE RECEPCION</B><TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP "
                       "BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>FECHA</TD><TD CLASS=TableCABDetalle>COMPROBANTE</TD><TD "
                       "CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>");
    for (const char* tc : {"RM", "rm"}) {
        const QStringList l = f.pagina(tc, "0001", "00000040", "R", true);
        const qsizetype i = buscar(l, QStringLiteral("INFORMES DE RECEPCION"));
        ASSERT_GE(i, 0) << tc;
        // Just the end of the line is compared, because other markup comes before the caption.
        EXPECT_TRUE(l[i].endsWith(cabecera));
        // One row per stock voucher (its first line), the time after the date.
        EXPECT_EQ(l[i + 1], QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>05/03/2024 14:30:00</TD><TD CLASS=TableRowdETALLE><A "
                                           "HREF=_TC_IR_SUCURSAL_0001_NUMERO_00000008_LETRA_R>IR 000100000008R</TD></TR>"));
        // The closing tag two lines below the caption leaves room for a single row, so further
        // stock lines of the same voucher are not repeated.
        EXPECT_EQ(l[i + 2], QStringLiteral("</TABLE>"));
    }
    // An order is read from the purchase side, hence the false, and lists its reports in the same
    // way.
    EXPECT_TRUE(contiene(f.pagina("OC", "0001", "00000007", "X", false), QStringLiteral(">IR 000100000005R</TD>")));
    EXPECT_FALSE(contiene(f.pagina("FC", "0001", "00000010", "A", true), QStringLiteral("INFORMES DE RECEPCION")));
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(PaginaConsulta, HostileTextIsShownAsTextAndItsLinksGoNowhere)
{
    Fixture f;
    // The generator is called directly, since the test needs the path again at the end to read the
    // file's raw bytes.
    const QString ruta = f.ruta(QStringLiteral("hostil.htm"));
    detail::GenerarPaginaConsulta(f.contexto, ruta, {"FC", "0009", "00000001", "A"}, true);
    const QStringList l = datosdetalle::lineas(ruta);
    const QString todo = l.join(QLatin1Char('\n'));
    // These marks are stored texts that would act as markup if they passed through unescaped.
    // Where the page uses the same tag itself, the mark includes some of the stored text, as in
    // the bold one, because the comparison ignores letter case.
    for (const char* marca : {"<script", "<img", "<iframe", "<b>negrita", "<a href=x>", "<t>", "<o>", "<pc>", "<v>", "<c>", "<p> <q>",
                              ">&amp;<"}) {
        EXPECT_FALSE(todo.contains(QString::fromLatin1(marca), Qt::CaseInsensitive)) << marca;
    }
    // A stored &amp; has to be seen as those five characters, so its ampersand is escaped once
    // more; the loop above rejects the form that was not.
    EXPECT_TRUE(todo.contains(QStringLiteral(">&amp;amp;<")));
    EXPECT_TRUE(todo.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_TRUE(todo.contains(QStringLiteral("a&quot;b&amp;c")));
    // The check mark is U+2713, which is 10003 in decimal. The euro sign exists in Windows-1252
    // and stays a character.
    EXPECT_TRUE(todo.contains(QStringLiteral("<B>€ &#10003;</B>")));   // outside Windows-1252 as a reference
    EXPECT_TRUE(todo.contains(QStringLiteral("Unidad de negocio:  &lt;1 - &lt;script&gt;u&lt;/script&gt;")));
    // The applied voucher's values travel encoded and are refused by the router.
    const QString enlace = QStringLiteral("_TC_F%20C_SUCURSAL_0%3E01_NUMERO_%C1%9FLETRA%C1%9F_LETRA_%20%22");
    // The text of the link shows a plain blank where the address carries %20.
    EXPECT_TRUE(todo.contains(QStringLiteral("<A HREF=") + enlace + QStringLiteral(">F C</TD>")));
    // The address goes to the router just as it stands in the page, as if it had been followed
    // from the consultation window. The navigation must be cancelled, nothing opened and a reason
    // given.
    const detail::DecisionEnlace d = detail::DecidirEnlace(detail::VentanaDetalle::Consulta, enlace);
    EXPECT_TRUE(d.cancelar);
    EXPECT_FALSE(d.apertura);
    EXPECT_FALSE(d.rechazo.isEmpty());
    // The file itself is Windows-1252: "€" is one byte.
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // Read as bytes, since decoded lines would hide the encoding. The euro is 0x80 in Windows-1252
    // but three bytes in UTF-8. The blank after \x80 also ends the escape, which would otherwise
    // take in any hex digits that follow.
    EXPECT_TRUE(archivo.readAll().contains("<B>\x80 &#10003;</B>"));
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(PaginaConsulta, AFailureIsReportedOnceAndThePageShowsIt)
{
    Fixture f;
    // The history is written after the applied and applying vouchers, so without its table the
    // page fails midway, with several sections already in the file.
    testdb::run(*f.conexion, QStringLiteral("DROP TABLE V_MV_CPTEACCIONES"));
    const QStringList l = f.pagina("FC", "0001", "00000010", "A", true);
    ASSERT_EQ(f.errores.size(), 1);
    // What was written before the failure stays, and the last line says why the page ends there.
    EXPECT_TRUE(contiene(l, QStringLiteral("COMPROBANTES QUE APLICAN A")));
    // The entry link comes after the history, so it is never reached.
    EXPECT_FALSE(contiene(l, QStringLiteral("[VER ASIENTO]")));
    EXPECT_TRUE(l.last().contains(QStringLiteral("<FONT COLOR=red><B>La página está incompleta: error ")));
    EXPECT_TRUE(l.last().contains(QStringLiteral("V_MV_CPTEACCIONES")));
    // The document is closed even after a failure, on the same line as the message.
    EXPECT_TRUE(l.last().endsWith(QStringLiteral("</body></html>")));

    // Retry writes the whole page again, once more reported.
    f.respuestas = {4};
    // Clears the report of the first run; otherwise the count below would be 3 and not 2.
    f.errores.clear();
    f.pagina("FC", "0001", "00000010", "A", true);
    // The table is still gone, so the first attempt and its retry both fail, with one report each.
    // The answer list holds a single retry, which ends the repetition.
    EXPECT_EQ(f.errores.size(), 2);
}

TEST(PaginaSolicitud, RequestHeadAndItsLines)
{
    Fixture f;
    const QString ruta = f.ruta(QStringLiteral("solicitud.htm"));
    detail::GenerarPaginaSolicitud(f.contexto, ruta, {"SP", "0001", "00000060", "X"});
    const QStringList l = datosdetalle::lineas(ruta);
    // The exact count comes first because the checks below go by index; an extra or lost line
    // would shift them all.
    ASSERT_EQ(l.size(), 14);
    EXPECT_TRUE(l[2].contains(QStringLiteral("<U>Solicitud de Pañol - 000100000060 X</U>")));
    EXPECT_EQ(l[3], QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5><B>Sr/s.:</B></TD><TD COLSPAN=2> </TD>"
                                   "<TD class=TableCabeceraValor COLSPAN=27 NOWRAP></TD><TD> </TD><TD class=TableCabeceraValor COLSPAN=10 "
                                   "NOWRAP>Proveedor SA</TD><TD> </TD><TD class=TableCabeceraValor COLSPAN=14><B>SP 000100000060X</B></TD>"));
    EXPECT_EQ(l[4], QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
    // The finished notice has a line of its own, in the place where a voucher shows its annulment.
    EXPECT_EQ(l[5], QStringLiteral("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante FINALIZADO</TD></TR>"));
    EXPECT_TRUE(l[6].endsWith(QStringLiteral("<TD class=TableCabeceraValor COLSPAN=5 NOWRAP>10/03/2024</TD></TR>")));
    // The stored angle brackets come out escaped. The second remark and the telephone are empty,
    // but their cells remain, so the columns stay in line.
    EXPECT_EQ(l[7], QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15><B>Observaciones:</B></TD><TD "
                                   "class=TableCabeceraValor COLSPAN=1><B>Urgente &lt;ya&gt;</B></TD><TD class=TableCabeceraValor "
                                   "COLSPAN=1><B></B></TD></TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4><B>Usuario:</B></TD>"
                                   "<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=19>ana</TD><TD COLSPAN=8> </TD><TD "
                                   "class=TableCabeceraCaption COLSPAN=4><B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor "
                                   "COLSPAN=6></TD><TD COLSPAN=3> </TD>"));
    EXPECT_EQ(l[8], QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Comprometido</I></B></TD><TD COLSPAN=2> </TD><TD "
                                   "class=TableCabeceraValor COLSPAN=10 NOWRAP>20/03/2024</FONT></TD></TR>"));
    EXPECT_EQ(l[9], QStringLiteral("</TABLE>"));
    EXPECT_TRUE(l[10].endsWith(QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD><TD CLASS=TableCABDetalle ALIGN=RIGHT "
                                              ">IMPORTE</TD></TR>")));
    // Code and description trimmed, the unit as stored, the price under IMPORTE.
    EXPECT_EQ(l[11], QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   <font color=BLACK>ART1</TD><TD CLASS=TableROWDetalle> <font "
                                    "color=BLACK>Tornillo </TD><TD CLASS=TableROWDetalle>UN  </TD>") +
                         kDerecha + QStringLiteral("10</TD>") + kDerecha + QStringLiteral("2,5</TD></TR>"));
    // Nothing follows the items: a request has no totals, business unit or entry link.
    EXPECT_EQ(l.mid(12), (QStringList{"</TABLE>", "</body></html>"}));
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(PaginaSolicitud, UnfinishedRequestWithoutLinesAndMissingRequest)
{
    Fixture f;
    const QString ruta = f.ruta(QStringLiteral("solicitud.htm"));
    // The number is branch, number and letter as given, without zeros: "12X".
    detail::GenerarPaginaSolicitud(f.contexto, ruta, {"ZZ", "1", "2", "X"});
    QStringList l = datosdetalle::lineas(ruta);
    // Four lines fewer than the full request: the finished notice, the item headings, one item row
    // and the closing tag of that table, so 14 - 4 = 10.
    ASSERT_EQ(l.size(), 10);
    EXPECT_TRUE(l[2].contains(QStringLiteral("<U>ZZ 12 X</U>")));
    EXPECT_FALSE(contiene(l, QStringLiteral("FINALIZADO")));
    EXPECT_FALSE(contiene(l, QStringLiteral("INSUMOS")));
    EXPECT_EQ(l.mid(8), (QStringList{"</TABLE>", "</body></html>"}));

    // Written to the same path on purpose: the count of 4 below also shows that the file is
    // replaced and not added to.
    detail::GenerarPaginaSolicitud(f.contexto, ruta, {"SP", "0001", "00000099", "X"});
    l = datosdetalle::lineas(ruta);
    ASSERT_EQ(l.size(), 4);
    // A request that is not found ends right after its title, without the entry link that a
    // voucher's short page has.
    EXPECT_EQ(l[3], QStringLiteral("</body></html>"));
    EXPECT_TRUE(f.errores.isEmpty());
}
