/*
 * Writes the HTML detail page of a receipt or payment voucher. GenerarPaginaRecibo hands
 * EscribirPagina a run of steps that write the page from top to bottom: title, party, means of
 * payment, vouchers settled, totals and history. One head row, read first, steers what follows:
 * its CUENTA keeps the party's own account out of the payment list and picks the supplier's
 * vouchers, and on the sales side its IDCOMPLEMENTO narrows the history. The flag esVenta chooses
 * the head query, while the type code alone can still send the settled vouchers to the purchase
 * view.
 */
#include "detail/EscritoresPagina.h"

#include "platform/base/Vb.h"
#include "suite/Instancias.h"

namespace detail {

namespace {

// Head row of a sales voucher; type code and id are bound in that order. The outer joins keep the
// voucher when its account has no additional data or its business unit is unknown, and the joined
// fields are then Null. isnull turns a missing total or withholding into 0, but DESCUENTOS is a
// plain sum: 10 + 5 + 0 + 0 gives 15, and one Null among the four makes the sum Null, which the
// page shows without a figure.
const QString kSelectCabezaVenta = QStringLiteral(
    "SELECT NOMBRE,COMENTARIOS, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
    "v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, "
    "ma_cuentasadic.contacto,unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, isnull(importe,0) as importe, "
    "isnull(RETGAN_Importe,0) as RETGAN_Importe ,isnull(RETIBR_Importe,0) as RETIBR_Importe,isnull(RETIVA_Importe,0) as "
    "RETIVA_Importe,  (V_MV_Cpte.impdescuento1 + V_MV_Cpte.impdescuento2 + V_MV_Cpte.impdescuento3 + V_MV_Cpte.impdescuento4) "
    "AS DESCUENTOS ,   V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,"
    "V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4 FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON V_MV_Cpte.CUENTA = "
    "MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo "
    "WHERE V_MV_Cpte.TC=? and V_MV_Cpte.idcomprobante=?");

// The purchase side also selects the discounts and withholdings that the
// discounts line reads, as the sales side does.
const QString kSelectCabezaCompra = QStringLiteral(
    "SELECT NOMBRE,COMENTARIOS, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
    "c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto,unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, "
    "isnull(importe,0) as importe, c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , "
    "c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, "
    "c_mv_Cpte.porcdescuento4, c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos,   c_mv_Cpte.ImporteIva,"
    "c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2, isnull(RETGAN_Importe,0) as RETGAN_Importe ,"
    "isnull(RETIBR_Importe,0) as RETIBR_Importe,isnull(RETIVA_Importe,0) as RETIVA_Importe,  (c_mv_Cpte.impdescuento1 + "
    "c_mv_Cpte.impdescuento2 + c_mv_Cpte.impdescuento3 + c_mv_Cpte.impdescuento4) AS DESCUENTOS FROM C_MV_Cpte  with(nolock) "
    "LEFT OUTER JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
    "C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  C_MV_Cpte.TC=? and C_MV_Cpte.idcomprobante=?");

// Returns the field's text already escaped, so callers join it straight into the markup and must
// not escape it again.
QString h(const ado::Recordset& rs, const char* campo) { return PaginaDetalle::html(rs, QString::fromLatin1(campo)); }

// Matches the payment codes in upper or lower case, so "opg" counts as "OPG". Length matters: "PG"
// filled to four characters would not match, so callers must pass the code as received and not the
// one filled for the queries.
bool esPago(const QString& tc)
{
    for (const char* pago : {"PG", "OPG", "PGFP"}) {
        if (tc.compare(QLatin1String(pago), Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

// Adds the party's rows to the table that the title step left open and then closes it, so it has
// to run right after that step. r must stand on a row, and esVenta must agree with the query r
// came from.
void lineasCabeza(PaginaDetalle& p, const ado::Recordset& r, const IdentidadComprobante& c, bool esVenta)
{
    // This row stays open: its last cell and closing tag come with the next write, so the two
    // belong together. The voucher's identity is taken from c and not from the head row.
    p.linea(QStringLiteral("<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=5>") + QStringLiteral("<B>Sr/s.:</B></TD>") +
            QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") + h(r, "NOMBRE") +
            QStringLiteral("</TD>") + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") + h(r, "CUENTA") +
            QStringLiteral("</TD>") + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") +
            PaginaDetalle::html(c.tc) + QStringLiteral(" ") + PaginaDetalle::html(c.sucursal) + PaginaDetalle::html(c.numero) +
            PaginaDetalle::html(c.letra) + QStringLiteral("</B></TD>"));
    // Only the sales head query selects IDCOMPLEMENTO, so it may not be read for a purchase. The
    // cell is then written empty rather than left out, which keeps the same columns on both kinds
    // of page.
    p.linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>") +
            (esVenta ? h(r, "IDCOMPLEMENTO") : QString()) + QStringLiteral("</TD></TR>"));
    p.linea(QStringLiteral("<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>") + QStringLiteral("<B>Domicilio:</B></TD>") +
            QStringLiteral("<TD class=TableCabeceravalor COLSPAN=15 NOWRAP>") + h(r, "DOMICILIO") + QStringLiteral("</TD>") +
            QStringLiteral("</TR><TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>") +
            QStringLiteral("<B>Localidad:</B></TD>") + QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") +
            h(r, "LOCALIDAD") + QStringLiteral("</TD>") + QStringLiteral("<TD cOLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") +
            QStringLiteral("<B>Cp.</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") + h(r, "CODIGOPOSTAL") +
            QStringLiteral("</TD>") + QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") +
            QStringLiteral("<B>Fecha:</B></TD>") + QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") +
            h(r, "FECHA") + QStringLiteral("</TD></TR>"));
    p.linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") + QStringLiteral("<B>Observaciones:</B></TD>") +
            QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + h(r, "COMENTARIOS") + QStringLiteral("</B></TD>") +
            QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
            QStringLiteral("<B>Contacto:</B></TD><TD COLSPAN=3> </TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") +
            h(r, "contacto") + QStringLiteral("</TD>") + QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
            QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") + h(r, "TELEFONO") +
            QStringLiteral("</TD><TD COLSPAN=3> </TD></TR>"));
    p.linea(QStringLiteral("</TABLE>"));
}

// Finds how the voucher was paid from its accounting entry: the lines of MV_ASIENTOS with the
// voucher's key, less those on the party's own account, which is the CUENTA of the head row. For
// an entry of 100 on the party's account against 60 in cash and 40 by cheque, the page lists the
// 60 and the 40.
void lineasPago(PaginaDetalle& p, const IdentidadComprobante& c, const QVariant& cuentaCabeza)
{
    const QString celda = QStringLiteral("<TD CLASS=TableRowdETALLE>");
    const QString fin = QStringLiteral("</TD>");
    // The values are bound by position, so their order has to follow the question marks: type,
    // branch, number, letter, account. The key parts are filled to 4, 4, 8 and 4 characters, the
    // widths of the stored codes. In SQL a line with a Null account fails the unequal test too and
    // stays off the list, while the outer joins keep lines whose account or bank has no
    // description.
    p.lista(QStringLiteral("SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO,V_TA_BANCOS.IDBANCO,tj_cuotas, "
                           "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO, VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  "
                           "with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta left join V_TA_BANCOS on "
                           "V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC=? and SUCURSAL=? and NUMERO=? and LETRA=? and "
                           "cuenta <> ?"),
            {PaginaDetalle::rellenar(c.tc, 4), PaginaDetalle::rellenar(c.sucursal, 4), PaginaDetalle::rellenar(c.numero, 8),
             PaginaDetalle::rellenar(c.letra, 4), base::CStr(cuentaCabeza)},
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>DETALLES DEL PAGO </B>"),
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>MEDIO DE PAGO</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>NUMERO</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle >BANCO</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle >VENCIMIENTO</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle >CUOTAS</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT ></TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD>") + QStringLiteral("</TR>"),
            [&](const ado::Recordset& rs) {
                // Seven cells in the order of the seven headings above, with DEBE-HABER under the
                // blank one. A new column needs a selected field, a heading and a cell together.
                return celda + h(rs, "CUENTA") + QStringLiteral(" - ") + h(rs, "DESCRIPCION") + fin + celda +
                       h(rs, "NROCOMPROBANTEBANCARIO") + fin + celda + h(rs, "IDBANCO") + QStringLiteral(" ") +
                       h(rs, "DESCRIPCIONBANCO") + fin + celda + h(rs, "VENCIMIENTO") + fin + celda + h(rs, "tj_cuotas") + fin +
                       celda + h(rs, "DEBE-HABER") + fin + QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>") +
                       h(rs, "IMPORTE") + fin;
            });
}

// Lists the vouchers that this one was applied to, with their original amount and the part
// applied. In MV_APLICACION the plain key columns name this voucher and the _ORIGEN columns name
// the settled one. The join is an inner one, so an application whose settled voucher is not in the
// chosen view gives no row.
void comprobantesAfectados(PaginaDetalle& p, const IdentidadComprobante& c, bool esVenta, const QVariant& cuentaCabeza)
{
    // Payments settle purchase vouchers, receipts sales vouchers; the purchase side reads purchases only.
    const bool compras = !esVenta || esPago(c.tc);
    // Either condition is enough for the purchase view: an OPG opened with esVenta true still
    // reads C_MV_CPTE. V_MV_CPTE is read only for a sales voucher whose code is none of the
    // payment codes.
    const QString vista = compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE");
    // Four values for the four fixed question marks. A fifth is added only along with the supplier
    // clause, which stands last in the query so that its mark is the fifth as well.
    QVariantList valores{PaginaDetalle::rellenar(c.tc, 4), PaginaDetalle::rellenar(c.sucursal, 4), PaginaDetalle::rellenar(c.numero, 8),
                         PaginaDetalle::rellenar(c.letra, 4)};
    // Two suppliers may use one purchase voucher number: the payment settled its own
    // supplier's. Of a payment without an account only the application row can tell.
    QString delProveedor;
    // An account that is empty or holds only blanks counts as none. Trimming serves this test
    // alone; the value bound below keeps its blanks.
    const QString proveedor = base::CStr(cuentaCabeza);
    if (compras && !proveedor.trimmed().isEmpty()) {
        // Say suppliers 2001 and 2002 both have a voucher of the same type and number. The join on
        // type and id alone would turn one application row into two lines and show the applied
        // amount twice; with 2001 bound, only that supplier's voucher remains.
        delProveedor = QStringLiteral(" AND C_MV_CPTE.CUENTA=?");
        valores << proveedor;
    } else if (compras) {
        // Here the application row's own account does the matching, and a row that names no
        // account is accepted with the voucher of whichever supplier. The brackets hold the three
        // alternatives together; without them OR would let rows past the key conditions. No value
        // is bound, so valores stays at four.
        delProveedor = QStringLiteral(" AND (MV_APLICACION.CUENTA=C_MV_CPTE.CUENTA OR MV_APLICACION.CUENTA IS NULL OR "
                                      "MV_APLICACION.CUENTA='')");
    }
    // arg fills both markers in one pass: %1 becomes the view's name wherever it stands, and %2
    // the supplier clause, or nothing for sales. A marker inside the clause itself would not be
    // filled, which is why the clauses name C_MV_CPTE outright. APLICADO gives the applied amount
    // its own name, as both sources have an IMPORTE.
    const QString sql = QStringLiteral("SELECT %1.FECHA,%1.IMPORTE,%1.CUENTA, MV_APLICACION.TCO_ORIGEN,MV_APLICACION.SUCURSAL_ORIGEN,"
                                       "MV_APLICACION.NUMERO_ORIGEN,MV_APLICACION.LETRA_ORIGEN,MV_APLICACION.IDCOMPROBANTE_ORIGEN, "
                                       "MV_APLICACION.IMPORTE AS APLICADO from MV_APLICACION, %1 WHERE "
                                       "MV_APLICACION.TCO_ORIGEN=%1.TC AND MV_APLICACION.IDCOMPROBANTE_ORIGEN=%1.IDCOMPROBANTE AND "
                                       "MV_APLICACION.TC=? and MV_APLICACION.SUCURSAL=? and MV_APLICACION.NUMERO=? and "
                                       "MV_APLICACION.LETRA=?%2")
                              .arg(vista, delProveedor);
    const QString celda = QStringLiteral("<TD CLASS=TableRowdETALLE>");
    const QString derecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");
    const QString fin = QStringLiteral("</TD>");
    p.lista(sql, valores, QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>COMPROBANTES AFECTADOS</B>"),
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>FECHA</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE ORIGINAL</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >APLICADO</TD></TR>"),
            [&](const ado::Recordset& rs) {
                // The link takes the settled voucher's CUENTA, which enlaceComprobante uses for
                // purchase vouchers. HREF is written without quotes, so a blank would cut the
                // address short; the percent-encoding of the link values prevents that.
                return celda + h(rs, "FECHA") + fin + QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=") +
                       PaginaDetalle::enlaceComprobante(rs.Value(QStringLiteral("TCO_ORIGEN")), rs.Value(QStringLiteral("SUCURSAL_ORIGEN")),
                                                        rs.Value(QStringLiteral("NUMERO_ORIGEN")), rs.Value(QStringLiteral("LETRA_ORIGEN")),
                                                        rs.Value(QStringLiteral("CUENTA"))) +
                       QStringLiteral(">") + h(rs, "TCO_ORIGEN") + QStringLiteral(" ") + h(rs, "IDCOMPROBANTE_ORIGEN") + fin + derecha +
                       h(rs, "IMPORTE") + fin + derecha + h(rs, "APLICADO") + fin;
            });
}

} // namespace

// Writes the whole page at ruta. The steps run again from the top when the user answers Retry, so
// what they build, from the queries to the value lists, is created inside the lambda and starts
// fresh on each run. State kept outside it would carry over from the failed attempt.
void GenerarPaginaRecibo(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c, bool esVenta)
{
    EscribirPagina(contexto, ruta, [&](PaginaDetalle& p) {
        p.encabezado(QString::fromLatin1(ClavePagina::Recibo));
        // The true keeps the title's table open even when the type has no description, because
        // lineasCabeza goes on writing rows into it.
        p.titulo(QStringLiteral("TA_COMPROBANTES"), c, true);

        const QString tc = PaginaDetalle::rellenar(c.tc, 4);
        // Held in memory because r is read again after other queries have run, down to the
        // business-unit line. The type is filled to 4 characters, while the id joins branch,
        // number and letter as received.
        ado::Recordset r = p.cabeza(esVenta ? kSelectCabezaVenta : kSelectCabezaCompra, {tc, c.id()});
        // Without a head row the parts that draw on it are left out, and the page goes from the
        // title straight to its closing lines.
        if (!r.Eof()) {
            lineasCabeza(p, r, c, esVenta);
            lineasPago(p, c, r.Value(QStringLiteral("CUENTA")));
            comprobantesAfectados(p, c, esVenta, r.Value(QStringLiteral("CUENTA")));

            // The total is shown twice from this one text: first as ConvertirTexto returns it,
            // then as it stands, in brackets. The head query has already made a missing total 0.
            const QString importe = base::CStr(r.Value(QStringLiteral("importe")));
            p.linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table  NOSHADE BORDER=0  CELLSPACING=0 "
                                   "CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                    QStringLiteral("<td class=TableCABpIE ><B> TOTAL:   </B></td>") + QStringLiteral("<td class=TableCABpIE>") +
                    QStringLiteral("&nbsp;&nbsp;") + PaginaDetalle::html(suite::Utilidades().ConvertirTexto(importe)) +
                    QStringLiteral(" (") + PaginaDetalle::html(importe) + QStringLiteral(")") +
                    QStringLiteral("</td> </TR></TABLE>"));
            // The concept is the same COMENTARIOS text that the head rows show under
            // Observaciones.
            p.linea(QStringLiteral("<table NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                    QStringLiteral("<td class=TableCABpIE ><B> EN CONCEPTO DE:   </B></td>") + QStringLiteral("<td class=TableCABpIE>") +
                    QStringLiteral("&nbsp;&nbsp;") + h(r, "COMENTARIOS") + QStringLiteral("</td> </TR></TABLE>"));
            // Both head queries define these four names, so the block needs no esVenta. Renaming
            // or dropping one of them in a single query would break this line for that side only.
            p.linea(QStringLiteral("<BR><table  NOSHADE BORDER=1 CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                    QStringLiteral("<td class=TableCABpIE > <B> DESCUENTOS OTORGADOS &nbsp;</B></td>") +
                    QStringLiteral("<td class=TableCABpIE>&nbsp") + h(r, "DESCUENTOS") + QStringLiteral("</td></TR><TR>") +
                    QStringLiteral("<td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td>") +
                    QStringLiteral("<td class=TableCABpIE>&nbsp") + h(r, "RETGAN_Importe") + QStringLiteral("</td></TR><TR>") +
                    QStringLiteral("<td class=TableCABpIE> <B> RETENCION I. BRUTOS  </B></td>") +
                    QStringLiteral("<td class=TableCABpIE>&nbsp") + h(r, "RETIBR_Importe") + QStringLiteral("</td></TR><TR>") +
                    QStringLiteral("<td class=TableCABpIE> <B> RETENCION IVA   </B></td>") +
                    QStringLiteral("<td class=TableCABpIE>&nbsp") + h(r, "RETIVA_Importe") + QStringLiteral("</td></TR>") +
                    QStringLiteral("</table> <hr HEIGHT=3 NOSHADE>"));

            QString sqlHistorial = QStringLiteral("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER from V_MV_CPTEACCIONES  "
                                                  "with(nolock) WHERE TC=? and IDCOMPROBANTE=?");
            QVariantList valores{tc, c.id()};
            if (esVenta) {
                // The condition and its value are added together, which keeps question marks and
                // values equal: three for a sale, two for a purchase.
                sqlHistorial += QStringLiteral(" AND IDCOMPLEMENTO=?");
                valores << r.Value(QStringLiteral("IDCOMPLEMENTO"));
            }
            p.historial(sqlHistorial, valores);
            p.unidadNegocio(r.Value(QStringLiteral("unegocio")), r.Value(QStringLiteral("unegociodescripcion")));
        }
        // Written with or without a head row. When there was none, this also closes the title's
        // table, as lineasCabeza did not run.
        p.linea(QStringLiteral("</font></TABLE>"));
        p.enlaceAsiento(c);
        p.linea(QStringLiteral("</body></html>"));
    });
}

} // namespace detail
