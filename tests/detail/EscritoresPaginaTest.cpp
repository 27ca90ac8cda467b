// The bodies of the four detail pages on the small company of DatosDetalle.h.
#include "DatosDetalle.h"
#include "detail/EscritoresPagina.h"

using datosdetalle::Fixture;
using datosdetalle::lineas;

namespace {

// The lines from the first one containing texto, with empty lines after the
// end so that a missing line fails its comparison instead of the test run.
QStringList desde(const QStringList& l, const QString& texto)
{
    // Element 0 of the result is the matching line itself, so callers read the first row below a
    // heading as [1]. The loop has no break: it stops at the first hit because resto is no longer
    // empty, and later lines with the same text are ignored.
    QStringList resto;
    for (qsizetype i = 0; i < l.size() && resto.isEmpty(); ++i) {
        if (l[i].contains(texto)) { resto = l.mid(i); }
    }
    // ADD_FAILURE marks the test as failed but lets it run on. The caller then gets 20 empty
    // lines, so indexes 0 to 19 stay valid and the comparisons that follow fail one by one.
    if (resto.isEmpty()) { ADD_FAILURE() << "no line contains " << texto.toStdString(); }
    // The padding is added after a match too, so the size of the result says nothing about the
    // length of the page. To prove that a list has ended, compare the line after its last expected
    // row with the closing tag.
    resto.resize(resto.size() + 20);
    return resto;
}

// The lines are joined with a newline, so a text without one can match inside a single line but
// not across the end of one line and the start of the next.
bool contiene(const QStringList& l, const QString& texto) { return l.join(QLatin1Char('\n')).contains(texto); }

// The comparisons are case-sensitive and count spaces, so the mixed capitals here and the double
// space before NOWRAP in kDerecha are part of what is expected. Tidying either constant would make
// the row comparisons fail.
const QString kCelda = QStringLiteral("<TD CLASS=TableRowdETALLE>");
const QString kDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");

// Amounts are passed as finished text because a row leaves the unused side empty instead of
// writing 0. A debit of 121 is passed as "121" and "", a credit of 21.5 as "" and "21,5" with a
// decimal comma. The last cell has two spaces before its closing bracket, unlike the debit cell.
QString filaAsiento(const QString& cuenta, const QString& descripcion, const QString& cheque, const QString& vence,
                    const QString& cuotas, const QString& debe, const QString& haber)
{
    return "<TR VALIGN=TOP>" + kCelda + cuenta + "</TD>" + kCelda + descripcion + "</TD>" + kCelda + cheque + "</TD>" + kCelda +
           vence + "</TD>" + kCelda + cuotas + "</TD><TD CLASS=TableRowdETALLE ALIGN=RIGHT>" + debe +
           "</TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  >" + haber + "</TD></TR>";
}

// The caption is padded with exactly 72 non-breaking spaces, built with repeated() so that the
// count can be read. Both totals are ready-made text, as in filaAsiento.
QString totalesAsiento(const QString& debe, const QString& haber)
{
    return "</table></table><br><hr HEIGHT=3 NOSHADE><table width=100% NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr "
           "BGCOLOR=FFFFFF><td class=TableCABpIE ><B> Suma de Debitos y Creditos: " +
           QStringLiteral("&nbsp;").repeated(72) +
           " </B></td><td></td> <td></td> <td></td> <td></td> <td class=TableCABpIE align=right>" + debe +
           "</td><td class=TableCABpIE align=right>" + haber + "</td></TR></TABLE> <hr HEIGHT=3 NOSHADE>";
}

} // namespace

// ---- accounting entry -------------------------------------------------------

TEST(PaginaAsiento, WholeVoucherShowsEveryEntryWithTheFirstHeader)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("as.htm"));
    // The key is given in four parts, which the page joins as NCPE 000100001234A. The empty last
    // argument means no account, so the lines of both entries of the voucher, 03-00000123 and
    // 04-00000007, are expected.
    detail::GenerarPaginaAsiento(f.contexto, ruta, {"NCPE", "0001", "00001234", "A"}, {});
    const QStringList l = lineas(ruta);
    // The ASSERT stops the test here if the page is too short. l is the plain list without the
    // padding of desde, so reading l[4] from a shorter page would be out of range.
    ASSERT_GE(l.size(), 5);
    // The voucher holds two entries, but the head shows the number, date and concept of the first
    // one. AccountPicksTheEntryOfItsFirstLine checks the head of the other.
    EXPECT_EQ(l[3], QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption ><B>Asiento N°:</B></TD><TD "
                                   "class=TableCabeceraValor>03-00000123</TD></tr><tr><TD class=TableCabeceracaption><B>Fecha:</B>"
                                   "</TD><TD class=TableCabeceraValor>&nbsp;15/03/2024</TD></tr><tr><TD class=TableCabeceraCaption "
                                   "><B> Comprobante: </TD><TD class=TableCabeceraValor>&nbsp;NCPE 000100001234A</TD></tr><tr><TD "
                                   "class=TableCabeceraCaption ><B> Concepto: </TD><TD class=TableCabeceraValor>&nbsp;Dif. OC 123"
                                   "</TD></tr>"));
    EXPECT_EQ(l[4], QStringLiteral("</TABLE>"));
    const QStringList cuerpo = desde(l, QStringLiteral("<B>ASIENTOS </B>"));
    ASSERT_GE(cuerpo.size(), 8);
    EXPECT_EQ(cuerpo[1], filaAsiento("2110", "Proveedores", "", "", "", "121", ""));
    EXPECT_EQ(cuerpo[2], filaAsiento("4110", "Ventas", "", "", "", "", "100"));
    // The 21,5 stands in the last cell, so the lower-case side letter is handled like the capital
    // one.
    EXPECT_EQ(cuerpo[3], filaAsiento("1105", "Caja", "", "", "", "", "21,5"));   // "h" counts as credit
    EXPECT_EQ(cuerpo[4], filaAsiento("1120", "Banco", "12345Galicia", "01/05/2024", "3", "50", ""));
    // Unknown account, side "X": no description, no amount, but it adds to the credit total.
    EXPECT_EQ(cuerpo[5], filaAsiento("9999", "", "", "", "", "", ""));
    EXPECT_EQ(cuerpo[6], QStringLiteral("</TABLE>"));
    // Debits are 121 + 50 = 171. The visible credits are 100 + 21,5 = 121,5, and the remaining 50
    // of the 171,5 comes from the line of account 9999, whose own amount cells are empty. The
    // total therefore can't be rebuilt from the printed rows alone.
    EXPECT_EQ(cuerpo[7], totalesAsiento("171", "171,5"));
    // Unfiltered history: three rows.
    const QStringList historial = desde(l, QStringLiteral("HISTORIAL DE ACCIONES"));
    // Index 0 is the heading and 1 to 3 are the rows, so finding the closing tag at 4 proves that
    // there are three rows and no more.
    EXPECT_EQ(historial[4], QStringLiteral("</TABLE>"));
    EXPECT_EQ(l.last(), QStringLiteral("</body></html>"));
    // The link to the accounting entry belongs to the voucher and receipt pages. This page is the
    // target of that link, so it must not offer it again.
    EXPECT_FALSE(contiene(l, QStringLiteral("[VER ASIENTO]")));
}

TEST(PaginaAsiento, AccountPicksTheEntryOfItsFirstLine)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("as2.htm"));
    // Account 1120 has its line in entry 04-00000007, so the whole page switches to that entry:
    // head, lines, totals and history.
    detail::GenerarPaginaAsiento(f.contexto, ruta, {"NCPE", "0001", "00001234", "A"}, QStringLiteral("1120"));
    const QStringList l = lineas(ruta);
    EXPECT_TRUE(l[3].contains(QStringLiteral(">04-00000007</TD>")));
    EXPECT_TRUE(l[3].contains(QStringLiteral("&nbsp;02/04/2024</TD>")));
    // The concept contains angle brackets, and the page must write them as entities or the browser
    // would read them as a tag.
    EXPECT_TRUE(l[3].contains(QStringLiteral("&nbsp;Otro &lt;asiento&gt;</TD>")));
    const QStringList cuerpo = desde(l, QStringLiteral("<B>ASIENTOS </B>"));
    // Two lines remain, those of accounts 1120 and 9999. The filter picks an entry by the account
    // and then shows all of that entry, not just the line of the account.
    EXPECT_EQ(cuerpo[3], QStringLiteral("</TABLE>"));
    // The 50 of credit comes from the line of account 9999, which shows no amount. With that line
    // left out of the sum, the entry would read 50 against 0.
    EXPECT_EQ(cuerpo[4], totalesAsiento("50", "50"));
    const QStringList historial = desde(l, QStringLiteral("HISTORIAL DE ACCIONES"));
    // The history is narrowed along with the entry: one row is left of the three that the
    // unfiltered page lists.
    EXPECT_TRUE(historial[1].contains(QStringLiteral(">X</TD>")));
    EXPECT_EQ(historial[2], QStringLiteral("</TABLE>"));
}

TEST(PaginaAsiento, AccountOnNoLineShowsTheWholeVoucher)
{
    Fixture f;
    const QString con = Fixture::ruta(QStringLiteral("as3.htm"));
    const QString sin = Fixture::ruta(QStringLiteral("as4.htm"));
    detail::GenerarPaginaAsiento(f.contexto, con, {"NCPE", "0001", "00001234", "A"}, QStringLiteral("7777"));
    detail::GenerarPaginaAsiento(f.contexto, sin, {"NCPE", "0001", "00001234", "A"}, {});
    // The two pages are compared in full, so an account that matches no line must change nothing
    // in the head, the rows, the totals or the history.
    EXPECT_EQ(lineas(con), lineas(sin));
}

TEST(PaginaAsiento, KeysMatchInAnyLetterCase)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("as5.htm"));
    detail::GenerarPaginaAsiento(f.contexto, ruta, {"ncpe", "0001", "00001234", "a"}, {});
    // The entry number is not part of the key passed in, so finding it proves that the lower-case
    // type and letter reached the stored voucher.
    EXPECT_TRUE(contiene(lineas(ruta), QStringLiteral("03-00000123")));
}

// ---- sales and purchase voucher --------------------------------------------

TEST(PaginaComprobante, SalesVoucherHeadSellerAndLists)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("v.htm"));
    // The fifth argument selects the sales side, and the last one is the customer account. That
    // account later filters the application lists and ends up in the link to the accounting entry.
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"FC", "0001", "00000010", "A"}, true, QStringLiteral("C001"));
    const QStringList l = lineas(ruta);
    ASSERT_GE(l.size(), 12);
    EXPECT_TRUE(l[2].contains(QStringLiteral("<U>Factura A - 000100000010 A</U>")));
    // The customer name has an ampersand and angle brackets, all expected as entities. The voucher
    // number is written here without a space before the letter, while the title line above has
    // one.
    EXPECT_EQ(l[3], QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5><B>Sr/s.:</B></TD><TD "
                                   "COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>Pérez &amp; &lt;Hijos&gt;</TD>"
                                   "<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>C001</TD><TD> </TD><TD "
                                   "class=TableCabeceraValor COLSPAN=14><B>FC 000100000010A</B></TD>"));
    EXPECT_EQ(l[4], QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>1</TD></TR>"));
    // Lines with many fixed cells are checked at one end or for one fragment, so that the test
    // names the value it cares about: here the date closing the line.
    EXPECT_TRUE(l[5].endsWith(QStringLiteral("<TD class=TableCabeceraValor COLSPAN=5 NOWRAP>15/03/2024</TD></TR>")));
    EXPECT_TRUE(l[6].contains(QStringLiteral("<B>Entrega &quot;urgente&quot;</B>")));
    EXPECT_TRUE(l[6].endsWith(QStringLiteral("COLSPAN=6>555-1234</TD><TD COLSPAN=3> </TD>")));
    EXPECT_EQ(l[7], QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD><TD COLSPAN=2> </TD><TD "
                                   "class=TableCabeceraValor COLSPAN=10 NOWRAP>01/03/2024 10:30:00</FONT></TD></TR>"));
    EXPECT_TRUE(l[8].startsWith(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B>")));
    EXPECT_TRUE(l[8].endsWith(QStringLiteral("<TD class=TableCabeceraValor COLSPAN=9 NOWRAP></TD></TR> ")));
    EXPECT_EQ(l[9], QStringLiteral("</TABLE>"));
    EXPECT_EQ(l[10], QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD><TD "
                                    "COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>V1 Pedro </TD><TD "
                                    "class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD><TD COLSPAN=2> </TD><TD "
                                    "class=TableCabeceraValor COLSPAN=6>CC Contado</TD></TR> </TABLE>"));

    const QStringList insumos = desde(l, QStringLiteral("<B>INSUMOS</B>"));
    EXPECT_TRUE(insumos[0].endsWith(QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD><TD CLASS=TableCABDetalle "
                                                   "ALIGN=RIGHT >TOTAL</TD></TR>")));
    // The row can be checked by hand: 2 units at 50,5 with a discount of 0 give 101. The double
    // space inside the description has to survive, so the page must not collapse blanks.
    EXPECT_EQ(insumos[1], "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   <font color=BLACK>ART1</TD><TD CLASS=TableROWDetalle> "
                          "<font color=BLACK>Tornillo  largo </TD><TD CLASS=TableROWDetalle>UN</TD>" +
                              kDerecha + "2</TD>" + kDerecha + "50,5</TD>" + kDerecha + "0</TD>" + kDerecha + "101</TD></TR>");
    EXPECT_EQ(insumos[2], QStringLiteral("</TABLE>"));

    const QStringList tareas = desde(l, QStringLiteral("<B>TAREAS</B>"));
    // One expected text for each of the four task rows. Hours have two decimals, a comma and a
    // leading zero (0,75), and zero is written as 0,00. The empty string stands for a row whose
    // hours cell has nothing in it, which must stay distinct from zero.
    const QStringList horas{"1,50", "0,75", "0,00", ""};
    for (int i = 0; i < horas.size(); ++i) {
        // Row i is read at i + 1 because element 0 is the line with the heading. Matching the
        // hours cell together with the following cell of 10 ties the text to its column.
        EXPECT_TRUE(tareas[i + 1].contains(kDerecha + horas[i] + "</TD>" + kDerecha + "10</TD>")) << tareas[i + 1].toStdString();
    }
    EXPECT_TRUE(tareas[1].startsWith(QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   T1 </TD><TD "
                                                    "CLASS=TableROWDetalle> Armado </TD>")));
    // The heading and four rows take indexes 0 to 4, so the closing tag at 5 shows that the row
    // without hours was not dropped and that nothing follows it.
    EXPECT_EQ(tareas[5], QStringLiteral("</TABLE>"));

    const QStringList observaciones = desde(l, QStringLiteral("<B>OBSERVACIONES</B>"));
    EXPECT_EQ(observaciones[1], "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>  OB </TD><TD CLASS=TableROWDetalle>Nota  interna</TD>" +
                                    kDerecha + "0</TD></TR>");
    // The sales-side history keeps to the head row's complement.
    const QStringList historial = desde(l, QStringLiteral("HISTORIAL DE ACCIONES"));
    EXPECT_TRUE(historial[1].contains(QStringLiteral(">MODIFICACION</TD>")));
    EXPECT_EQ(historial[2], QStringLiteral("</TABLE>"));
    // The end of the page is counted from the back, because the number of lines before it depends
    // on how many rows the lists have.
    EXPECT_EQ(l[l.size() - 3], QStringLiteral("</TABLE>"));
    // The link carries the type, the three parts of the number and the account as one
    // underscore-separated name. The text is compared whole, including the missing separator
    // between ASIENTO and TC, so a change to its shape fails here.
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A_"
                                              "CABCUENTA_C001> [VER ASIENTO] <HR NOSHADE>"));
    // Errors raised while writing are collected in the fixture and don't fail a test by
    // themselves, so a page that looks right still needs this check.
    EXPECT_TRUE(f.errores.isEmpty());
}

TEST(PaginaComprobante, TotalsBlockShowsEverySlotOfTheHeadRow)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("tot.htm"));
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"FC", "0001", "00000010", "A"}, true, QStringLiteral("C001"));
    // The block spreads four slots over three lines of the page: the first line holds the headings
    // and slots 1 and 2, the next two hold slots 3 and 4.
    const QStringList t = desde(lineas(ruta), QStringLiteral("SUBTOTAL:"));
    ASSERT_GE(t.size(), 3);
    // The first slot shows a discount of 10 % as 100 on a subtotal of 1000, and 21 % VAT as 210.
    // The subtotal, tax, surcharge and total cells are filled in this row alone; later rows repeat
    // them empty. The line ends with an opened row tag that the next line continues.
    EXPECT_EQ(t[0], QStringLiteral(
                        "</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0>"
                        "<tr BGCOLOR=C0C0C0><td class=TableCABpIE > <B> SUBTOTAL:   </B></td><td class=TableCABpIE> <B> "
                        "DESCUENTOS:   </B></td><td class=TableCABpIE> <B> IMPUESTOS:   </B></td><td class=TableCABpIE> <B> IVA:   "
                        "</B></td><td class=TableCABpIE> <B> IVA RECARGO:   </B></td><td class=TableCABpIE ALIGN=right> <B> TOTAL "
                        "$:   </B></td></tr><TR><td class=TableCABpIE ALIGN=CENTER >1000</td><td class=TableCABpIE >1 (10) % 100 "
                        "$</td><td class=TableCABpIE ALIGN=CENTER >0</td><td class=TableCABpIE ALIGN=CENTER>21% 210</td><td "
                        "class=TableCABpIE ALIGN=CENTER>(0) % 0 $</td><td class=TableCABpIE ALIGN=right><B>1210</B></td></tr><TR>"
                        "<td class=TableCABpIE ></td><td class=TableCABpIE >2 (0) % 0 $</td><td class=TableCABpIE ></td><td "
                        "class=TableCABpIE ALIGN=CENTER>10,5% 0</td><td class=TableCABpIE></td><td class=TableCABpIE></td></tr>"
                        "<TR>"));
    // The third VAT slot is Null: its rate and amount write nothing around "% ".
    EXPECT_EQ(t[1], QStringLiteral("<td class=TableCABpIE ></td><td class=TableCABpIE >3 (0) % 0 $</td><td class=TableCABpIE ></td>"
                                   "<td class=TableCABpIE ALIGN=CENTER>% </td><td class=TableCABpIE></td><td class=TableCABpIE>"
                                   "</td></tr><TR>"));
    // The last slot closes the table instead of opening another row. Its discount of 5 with an
    // amount of 2,5 shows that amounts keep their decimal comma here too.
    EXPECT_EQ(t[2], QStringLiteral("<td class=TableCABpIE ></td><td class=TableCABpIE >4 (5) % 2,5 $</td><td class=TableCABpIE ></td>"
                                   "<td class=TableCABpIE ALIGN=CENTER>27% 0</td><td class=TableCABpIE></td><td class=TableCABpIE>"
                                   "</td></tr></table> <hr HEIGHT=3 NOSHADE>"));
}

TEST(PaginaComprobante, ApplicationListsKeepToTheAccountAndCarryIt)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("ap.htm"));
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"FC", "0001", "00000010", "A"}, true, QStringLiteral("C001"));
    const QStringList l = lineas(ruta);
    // A list without rows is left out together with its heading, so the heading text is enough to
    // test for it.
    EXPECT_FALSE(contiene(l, QStringLiteral("COMPROBANTES APLICADOS POR")));
    const QStringList lista = desde(l, QStringLiteral("COMPROBANTES QUE APLICAN A"));
    EXPECT_EQ(lista[0], QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br><FONT SIZE=1 FACE=' Times "
                                       "New Roman '><B>COMPROBANTES QUE APLICAN A FC 000100000010 A</B><TABLE ALIGN=BLEEDLEFT "
                                       "WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0><TR VALIGN=TOP BGCOLOR=E0EFE0><TD "
                                       "CLASS=TableCABDetalle>TC</TD><TD CLASS=TableCABDetalle>COMPROBANTE</TD><TD "
                                       "CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"));
    // Only the row of account C001; the NC of account C999 is left out.
    EXPECT_EQ(lista[1], QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowdETALLE><A HREF=_TC_CB_SUCURSAL_0001_NUMERO_00000100_LETRA_"
                                       "X_CUENTA_C001>CB</TD><TD CLASS=TableRowdETALLE><A HREF=_TC_CB_SUCURSAL_0001_NUMERO_00000100_"
                                       "LETRA_X_CUENTA_C001>000100000100X</TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>1210"
                                       "</TD></TR>"));
    // The closing tag straight after the first row is what proves that the voucher of account C999
    // was filtered out.
    EXPECT_EQ(lista[2], QStringLiteral("</TABLE>"));

    // Without an account neither list is written.
    const QString sinCuenta = Fixture::ruta(QStringLiteral("ap2.htm"));
    // Both list headings begin with this word, so one search covers the two of them.
    detail::GenerarPaginaComprobante(f.contexto, sinCuenta, {"FC", "0001", "00000010", "A"}, true, {});
    EXPECT_FALSE(contiene(lineas(sinCuenta), QStringLiteral("COMPROBANTES")));
}

TEST(PaginaComprobante, PurchaseOrderListsItsReceptionReports)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("oc.htm"));
    // The type is given in lower case and still has to be recognised as a purchase order, since
    // the list of reception reports depends on it.
    detail::GenerarPaginaComprobante(f.contexto, ruta, {"oc", "0001", "00000007", "X"}, false, QStringLiteral("2110"));
    const QStringList l = lineas(ruta);
    // Purchase side: no Inicio cell, no Matrícula row, no seller line, two VAT slots.
    EXPECT_EQ(l[4], QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
    // The sales page has its Inicio cells on this line. The purchase page still closes the row
    // here, so the line numbers before it stay the same on both sides.
    EXPECT_EQ(l[7], QStringLiteral("</TR>"));
    EXPECT_EQ(l[8], QStringLiteral("</TABLE>"));
    EXPECT_FALSE(contiene(l, QStringLiteral("Vendedor:")));
    // Index 1 is the row of the third slot. Purchases have no such VAT slot and the cell is fully
    // empty, whereas a sales slot that exists but is Null still writes its percent sign.
    EXPECT_TRUE(desde(l, QStringLiteral("SUBTOTAL:"))[1].contains(QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>")));
    const QStringList recepcion = desde(l, QStringLiteral("INFORMES DE RECEPCION"));
    EXPECT_TRUE(recepcion[0].endsWith(QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>")));
    // The link to a reception report has no account part, unlike the links in the application
    // lists.
    EXPECT_EQ(recepcion[1], QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>12/01/2024</TD><TD CLASS=TableRowdETALLE><A "
                                           "HREF=_TC_IR_SUCURSAL_0001_NUMERO_00000005_LETRA_R>IR 000100000005R</TD></TR>"));
    EXPECT_EQ(recepcion[2], QStringLiteral("</TABLE>"));

    const QString factura = Fixture::ruta(QStringLiteral("fcc.htm"));
    detail::GenerarPaginaComprobante(f.contexto, factura, {"FCC", "0002", "00000020", "B"}, false, QStringLiteral("2110"));
    const QStringList lf = lineas(factura);
    // FCC is also read from the purchase side, so the missing list shows that the reception
    // reports depend on the voucher type and not on the side.
    EXPECT_FALSE(contiene(lf, QStringLiteral("INFORMES DE RECEPCION")));
    // Purchase articles have three right-aligned cells where sales have four, since there is no
    // discount cell: 4 units at 25 give 100.
    EXPECT_EQ(desde(lf, QStringLiteral("<B>INSUMOS</B>"))[1],
              "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>  <font color=BLACK>ART9 </TD><TD CLASS=TableROWDetalle> <font "
              "color=BLACK>Pintura </TD><TD CLASS=TableROWDetalle>LT</TD>" +
                  kDerecha + "4</TD>" + kDerecha + "25</TD>" + kDerecha + "100</TD></TR>");
    EXPECT_FALSE(contiene(lf, QStringLiteral("<B>TAREAS</B>")));
    EXPECT_TRUE(f.errores.isEmpty());
}

// ---- receipt and payment ----------------------------------------------------

TEST(PaginaRecibo, ReceiptShowsPaymentMediaSettledVouchersAndTotals)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("cb.htm"));
    detail::GenerarPaginaRecibo(f.contexto, ruta, {"CB", "0001", "00000100", "X"}, true);
    const QStringList l = lineas(ruta);
    EXPECT_EQ(l[3], QStringLiteral("<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=5><B>Sr/s.:</B></TD><TD "
                                   "COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>Pérez</TD><TD> </TD><TD "
                                   "class=TableCabeceraValor COLSPAN=10 NOWRAP>C001</TD><TD> </TD><TD class=TableCabeceraValor "
                                   "COLSPAN=14><B>CB 000100000100X</B></TD>"));
    EXPECT_EQ(l[7], QStringLiteral("</TABLE>"));
    // The customer's own line is not a payment medium.
    const QStringList pago = desde(l, QStringLiteral("DETALLES DEL PAGO"));
    // Cash leaves the cheque cells empty. The third cell still holds one blank, the separator
    // between bank code and bank name, which the next row shows filled as "007 Galicia".
    EXPECT_EQ(pago[1], "<TR VALIGN=TOP>" + kCelda + "1105 - Caja</TD>" + kCelda + "</TD>" + kCelda + " </TD>" + kCelda + "</TD>" +
                           kCelda + "</TD>" + kCelda + "D</TD>" + kDerecha + "1000,5</TD></TR>");
    EXPECT_EQ(pago[2], "<TR VALIGN=TOP>" + kCelda + "1120 - Banco</TD>" + kCelda + "555</TD>" + kCelda + "007 Galicia</TD>" + kCelda +
                           "</TD>" + kCelda + "2</TD>" + kCelda + "D</TD>" + kDerecha + "210</TD></TR>");
    // Two media and then the closing tag: a row for the customer's line would push this tag down.
    EXPECT_EQ(pago[3], QStringLiteral("</TABLE>"));

    const QStringList afectados = desde(l, QStringLiteral("COMPROBANTES AFECTADOS"));
    // This link has no account part, while the same list on a payment page adds the supplier's
    // account to it.
    EXPECT_EQ(afectados[1], "<TR VALIGN=TOP>" + kCelda + "15/03/2024</TD>" + kCelda +
                                "<A HREF=_TC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A>FC 000100000010A</TD>" + kDerecha + "1210</TD>" +
                                kDerecha + "1210</TD></TR>");
    // The total agrees with the media above, 1000,5 + 210 = 1210,5. The words carry the cents as a
    // two-digit fraction, 50/100, and the figure in brackets keeps the short form with one
    // decimal.
    EXPECT_EQ(afectados[3], QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table  NOSHADE BORDER=0  CELLSPACING=0 "
                                           "CELLPADDING=0><tr BGCOLOR=FFFFFF><td class=TableCABpIE ><B> TOTAL:   </B></td><td "
                                           "class=TableCABpIE>&nbsp;&nbsp;MIL DOSCIENTOS DIEZ CON 50/100 (1210,5)</td> </TR></TABLE>"));
    EXPECT_EQ(afectados[4], QStringLiteral("<table NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF><td "
                                           "class=TableCABpIE ><B> EN CONCEPTO DE:   </B></td><td class=TableCABpIE>&nbsp;&nbsp;Pago "
                                           "factura</td> </TR></TABLE>"));
    EXPECT_EQ(afectados[5], QStringLiteral("<BR><table  NOSHADE BORDER=1 CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF><td "
                                           "class=TableCABpIE > <B> DESCUENTOS OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp10"
                                           "</td></TR><TR><td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td><td "
                                           "class=TableCABpIE>&nbsp0</td></TR><TR><td class=TableCABpIE> <B> RETENCION I. BRUTOS  "
                                           "</B></td><td class=TableCABpIE>&nbsp0</td></TR><TR><td class=TableCABpIE> <B> RETENCION "
                                           "IVA   </B></td><td class=TableCABpIE>&nbsp0</td></TR></table> <hr HEIGHT=3 NOSHADE>"));
    EXPECT_EQ(l[l.size() - 3], QStringLiteral("</font></TABLE>"));
    // The link of a receipt ends at the letter, without the account that a sales voucher adds to
    // it.
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000100_LETRA_X> "
                                              "[VER ASIENTO] <HR NOSHADE>"));
}

// Payments settle purchase vouchers; the purchase side reads its discounts and withholdings too.
TEST(PaginaRecibo, PaymentReadsPurchaseVouchersOnBothSides)
{
    // The same payment is read from both sides. The settled voucher and the total must agree, and
    // the two branches below hold what may differ.
    for (const bool esVenta : {true, false}) {
        SCOPED_TRACE(esVenta ? "sales side" : "purchase side");
        // A fresh fixture in each pass keeps errors collected on one side from being counted
        // against the other.
        Fixture f;
        const QString ruta = Fixture::ruta(QStringLiteral("pg.htm"));
        detail::GenerarPaginaRecibo(f.contexto, ruta, {"pg", "0003", "00000030", "X"}, esVenta);
        const QStringList l = lineas(ruta);
        EXPECT_TRUE(f.errores.isEmpty());
        // The two amounts differ on purpose: the invoice is of 121 and 100 of it is settled, which
        // is also the total of this payment. Swapped columns would therefore be noticed.
        EXPECT_EQ(desde(l, QStringLiteral("COMPROBANTES AFECTADOS"))[1],
                  "<TR VALIGN=TOP>" + kCelda + "01/02/2024</TD>" + kCelda +
                      "<A HREF=_TC_FCC_SUCURSAL_0002_NUMERO_00000020_LETRA_B_CUENTA_2110>FCC 000200000020B</TD>" + kDerecha + "121</TD>" +
                      kDerecha + "100</TD></TR>");
        EXPECT_TRUE(contiene(l, QStringLiteral("CIEN CON 00/100 (100)")));
        if (esVenta) {
            // Null discount amounts leave the discounts cell empty; missing withholdings read 0.
            EXPECT_TRUE(contiene(l, QStringLiteral("DESCUENTOS OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp</td></TR><TR>"
                                                   "<td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td><td "
                                                   "class=TableCABpIE>&nbsp0")));
            EXPECT_EQ(l[4], QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>1</TD></TR>"));
        } else {
            // The same cells that are empty or 0 on the sales side have figures here: a discount
            // of 0 and a withholding of 5.
            EXPECT_TRUE(contiene(l, QStringLiteral("DESCUENTOS OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp0</td></TR><TR>"
                                                   "<td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td><td "
                                                   "class=TableCABpIE>&nbsp5")));
            EXPECT_EQ(l[4], QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
        }
    }
}

// Another supplier's invoice with the number this payment settled is not among
// what it settled, whatever account the application row names (its supplier's,
// none or an empty one), on either side the page is read from.
TEST(PaginaRecibo, APaymentListsOnlyItsSuppliersVoucherOfASharedNumber)
{
    // The values are SQL literals with their own quotes, because they are pasted into the UPDATE
    // as they stand. That is how NULL and the empty string can be told apart.
    for (const char* cuenta : {"'2110'", "NULL", "''"}) {
        for (const bool esVenta : {true, false}) {
            SCOPED_TRACE(std::string(cuenta) + (esVenta ? ", sales side" : ", purchase side"));
            // The extra statements run after the standard data, so the UPDATE finds the
            // application row of the payment. The added invoice shares type and number with the
            // existing one and differs in its account, 2999. The call to arg binds to the appended
            // text alone, so percent signs in the standard script are left untouched.
            Fixture f(datosdetalle::lote() +
                      QStringLiteral("\nINSERT INTO C_MV_Cpte (TC, IDCOMPROBANTE, CUENTA, FECHA, NOMBRE, UNEGOCIO, IMPORTE) VALUES "
                                     "('FCC', '000200000020B', '2999', '2024-02-05 00:00:00', 'Otro Proveedor SA', '   1', 999)"
                                     "\nUPDATE MV_APLICACION SET CUENTA = %1 WHERE TC = 'PG'")
                          .arg(QLatin1String(cuenta)));
            const QString ruta = Fixture::ruta(QStringLiteral("pg.htm"));
            detail::GenerarPaginaRecibo(f.contexto, ruta, {"pg", "0003", "00000030", "X"}, esVenta);
            const QStringList l = lineas(ruta);
            EXPECT_TRUE(f.errores.isEmpty());
            const QStringList afectados = desde(l, QStringLiteral("COMPROBANTES AFECTADOS"));
            ASSERT_GE(afectados.size(), 3);
            // Type and number are the same on both invoices, so the account inside the link is
            // what tells which supplier's voucher was listed.
            EXPECT_TRUE(afectados[1].contains(QStringLiteral("_CUENTA_2110>FCC 000200000020B"))) << afectados[1].toStdString();
            // The right row in first place is not enough, as the other invoice could follow it.
            // The padding of desde keeps index 2 valid even at the end of the page.
            EXPECT_FALSE(afectados[2].contains(QStringLiteral("FCC 000200000020B"))) << afectados[2].toStdString();
            EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("_CUENTA_2999"))) << l.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// ---- stock voucher ----------------------------------------------------------

TEST(PaginaStock, FirstLineAnnulledWritesTheBannerBeforeTheArticles)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("ir.htm"));
    detail::GenerarPaginaStock(f.contexto, ruta, {"IR", "0001", "00000005", "R"}, true);
    const QStringList l = lineas(ruta);
    // The warehouse is shown as code and name joined by a dash.
    // LaterAnnulledLineAloneGivesNoBanner covers a code for which there is no name.
    EXPECT_EQ(l[3], QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5><B>FECHA: </B></TD><TD COLSPAN=2> "
                                   "</TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>12/01/2024</TD><TR VALIGN=TOP><TD "
                                   "class=TableCabeceraCaption COLSPAN=5><B>DEPOSITO: </B></TD><TD COLSPAN=2> </TD><TD "
                                   "class=TableCabeceraValor COLSPAN=27 NOWRAP>D1 - Central</TD>"));
    EXPECT_EQ(l[4], QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
    EXPECT_EQ(l[5], QStringLiteral("</TABLE>"));
    // The banner takes a line of its own between the head and the articles, so the article lines
    // start at 7 here.
    EXPECT_EQ(l[6], QStringLiteral("<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>"));
    EXPECT_TRUE(l[7].contains(QStringLiteral("<B>INSUMOS</B>")));
    EXPECT_EQ(l[8], "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   <font color=BLACK>ART1</TD><TD CLASS=TableROWDetalle> <font "
                    "color=BLACK>Tornillo </TD><TD CLASS=TableROWDetalle>UN</TD>" +
                        kDerecha + "10</TD>" + kDerecha + "5,5</TD></TR>");
    // The applied voucher is listed without any account being passed in, and its link carries the
    // account 2110, so here the account comes from the data.
    EXPECT_EQ(desde(l, QStringLiteral("COMPROBANTES APLICADOS POR IR 000100000005 R"))[1],
              QStringLiteral("<TR VALIGN=TOP><TD CLASS=TableRowdETALLE><A HREF=_TC_OC_SUCURSAL_0001_NUMERO_00000007_LETRA_X_CUENTA_2110>"
                             "OC</TD><TD CLASS=TableRowdETALLE><A HREF=_TC_OC_SUCURSAL_0001_NUMERO_00000007_LETRA_X_CUENTA_2110>"
                             "000100000007X</TD><TD "
                             "CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>500</TD></TR>"));
    EXPECT_FALSE(contiene(l, QStringLiteral("COMPROBANTES QUE APLICAN A")));
    EXPECT_FALSE(contiene(l, QStringLiteral("INFORMES DE RECEPCION")));
    // Sales side: the history keeps to the head row's complement.
    const QStringList historial = desde(l, QStringLiteral("HISTORIAL DE ACCIONES"));
    // One row is left here, while PurchaseSideHistoryIsNotNarrowedByComplement finds two for the
    // same voucher.
    EXPECT_EQ(historial[2], QStringLiteral("</TABLE>"));
}

TEST(PaginaStock, LaterAnnulledLineAloneGivesNoBanner)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("ir2.htm"));
    detail::GenerarPaginaStock(f.contexto, ruta, {"IR", "0001", "00000006", "R"}, false);
    const QStringList l = lineas(ruta);
    EXPECT_FALSE(contiene(l, QStringLiteral("ANULADO")));
    EXPECT_TRUE(l[3].endsWith(QStringLiteral("NOWRAP>D9 - </TD>")));   // a warehouse without a row
    // No action is stored for this voucher, and then the heading is left out as well.
    // NullComplementWritesNoHistoryAndNoError adds one to the same voucher.
    EXPECT_FALSE(contiene(l, QStringLiteral("HISTORIAL")));
}

// A head row without a complement id: the sales-side history finds nothing, and no error.
TEST(PaginaStock, NullComplementWritesNoHistoryAndNoError)
{
    Fixture f;
    // The action is inserted without a complement, so that column has no value on either row. In
    // SQL a comparison with Null is not true, so the two don't match each other.
    testdb::run(*f.conexion, QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IDCOMPROBANTE, TIPO_ACCION) VALUES ('IR', "
                                            "'000100000006R', 'A')"));
    const QString ruta = Fixture::ruta(QStringLiteral("ir4.htm"));
    detail::GenerarPaginaStock(f.contexto, ruta, {"IR", "0001", "00000006", "R"}, true);
    const QStringList l = lineas(ruta);
    EXPECT_FALSE(contiene(l, QStringLiteral("HISTORIAL")));
    // This text shows that the page was still written although its history found nothing.
    EXPECT_TRUE(contiene(l, QStringLiteral("Unidad de negocio:")));
    EXPECT_TRUE(f.errores.isEmpty());
    // The same voucher read from the purchase side does show the history. That proves the inserted
    // action is there and that the complement condition is what hid it above.
    detail::GenerarPaginaStock(f.contexto, ruta, {"IR", "0001", "00000006", "R"}, false);
    EXPECT_TRUE(contiene(lineas(ruta), QStringLiteral("HISTORIAL")));
}

TEST(PaginaStock, PurchaseSideHistoryIsNotNarrowedByComplement)
{
    Fixture f;
    const QString ruta = Fixture::ruta(QStringLiteral("ir3.htm"));
    detail::GenerarPaginaStock(f.contexto, ruta, {"IR", "0001", "00000005", "R"}, false);
    const QStringList historial = desde(lineas(ruta), QStringLiteral("HISTORIAL DE ACCIONES"));
    // The second row belongs to another complement, which the sales side filters out.
    EXPECT_TRUE(historial[2].contains(QStringLiteral("otro complemento")));
    EXPECT_EQ(historial[3], QStringLiteral("</TABLE>"));
}
