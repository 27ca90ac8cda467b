/*
 * Writes the HTML detail page of a stock voucher. GenerarPaginaStock gives EscribirPagina one run
 * of steps: title, date and warehouse, item lines, application lists, reception reports, history
 * and business unit, then the entry link. Head and items both come from V_MV_STOCK under the same
 * key, first as rows held in memory and then as a forward-only read that is closed before the
 * further lists start. Whether the voucher is a sale changes only the history query.
 */
#include "detail/EscritoresPagina.h"

#include "detail/ListasAplicacion.h"
#include "platform/base/Vb.h"

namespace detail {

namespace {

// The result is already escaped and goes into the markup as it is.
QString h(const ado::Recordset& rs, const char* campo) { return PaginaDetalle::html(rs, QString::fromLatin1(campo)); }

// Trims first and escapes afterwards, so the blanks around a stored code do not reach the page:
// "A12   " shows as "A12". It starts from the raw value through CStr, where h uses the field's
// typed read.
QString recortado(const ado::Recordset& rs, const char* campo)
{
    return PaginaDetalle::html(base::Trim(base::CStr(rs.Value(QString::fromLatin1(campo)))));
}

// An invalid or Null mark counts as not annulled. Otherwise Qt's conversion decides: the number 0
// is false, and 1 or -1 is true.
bool anulado(const QVariant& v) { return v.isValid() && !v.isNull() && v.toBool(); }

} // namespace

// EscribirPagina may run these steps again after a failure, so the lambda keeps its recordsets and
// values to itself and leaves nothing behind for the next run.
void GenerarPaginaStock(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c, bool esVenta)
{
    EscribirPagina(contexto, ruta, [&](PaginaDetalle& p) {
        p.encabezado(QString::fromLatin1(ClavePagina::Comprobante));
        // With the default third argument a title without a description closes its table. The date
        // and warehouse below open a table of their own, so they do not depend on it.
        p.titulo(QStringLiteral("TA_COMPROBANTES"), c);

        const QString tc = PaginaDetalle::rellenar(c.tc, 4);
        // The item lines are read from this same view and key, so a voucher with three items gives
        // at least three rows here; r never moves on, and the first one serves as the head. It is
        // held in memory because its complement and business unit are read after other queries
        // have run.
        ado::Recordset r = p.cabeza(
            QStringLiteral("SELECT TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, UNEGOCIO, "
                           "V_TA_UnidadNegocio.descripcion as unegociodescripcion,V_MV_STOCK.IDDEPOSITO,V_TA_DEPOSITO.DESCRIPCION "
                           "AS DESCDEP FROM V_MV_STOCK  with(nolock) LEFT OUTER JOIN V_TA_DEPOSITO ON V_MV_STOCK.IDDEPOSITO = "
                           "V_TA_DEPOSITO.IDDEPOSITO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_STOCK.UNEGOCIO = "
                           "V_TA_UnidadNegocio.Codigo WHERE TC=? and idcomprobante=?"),
            {tc, c.id()});
        if (!r.Eof()) {
            p.linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                    QStringLiteral("<B>FECHA: </B></TD>") + QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") +
                    h(r, "Fecha") + QStringLiteral("</TD>") + QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                    QStringLiteral("<B>DEPOSITO: </B></TD>") + QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") +
                    h(r, "IdDeposito") + QStringLiteral(" - ") + h(r, "DESCDEP") + QStringLiteral("</TD>"));
            p.linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
            p.linea(QStringLiteral("</TABLE>"));

            ado::Recordset lineas = p.consulta(QStringLiteral("SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, "
                                                              "ANULADO  from V_MV_STOCK  with(nolock) WHERE TC=? and idcomprobante=?"),
                                               {tc, c.id()});
            // Without item lines neither the banner nor the table heading is written.
            if (!lineas.Eof()) {
                // Only the first line decides the banner.
                if (anulado(lineas.Value(QStringLiteral("Anulado")))) {
                    p.linea(QStringLiteral("<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>"));
                }
                p.linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") +
                        QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>") +
                        QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>") +
                        QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                        QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
                        QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
                        QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>"));
                const QString derecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");
                // Testing the first line for the banner did not advance the read, so the loop
                // still starts with that line.
                for (; !lineas.Eof(); lineas.MoveNext()) {
                    p.linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") +
                            recortado(lineas, "IdArticulo") + QStringLiteral("</TD>") +
                            QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + recortado(lineas, "Descripcion") +
                            QStringLiteral(" </TD>") + QStringLiteral("<TD CLASS=TableROWDetalle>") + h(lineas, "IdUnidad") +
                            QStringLiteral("</TD>") + derecha + h(lineas, "Cantidad") + QStringLiteral("</TD>") + derecha +
                            h(lineas, "PRECIOVENTA") + QStringLiteral("</TD>") + QStringLiteral("</TR>"));
                }
                p.linea(QStringLiteral("</TABLE>"));
            }
            // Ends the forward-only read before the next steps run on the same page.
            lineas.Close();

            // Both write to the same page, so the order of these calls is the order of their
            // sections.
            EscribirListasAplicacion(p, c, std::nullopt);
            EscribirInformesRecepcion(p, c);

            // This choice and that of the query text below must follow the same flag: the sales
            // text has three question marks and the other two. Changing the conditions of one
            // means changing its values here.
            const QVariantList valores = esVenta ? QVariantList{tc, c.id(), r.Value(QStringLiteral("IdComplemento"))}
                                                 : QVariantList{tc, c.id()};
            p.historial(esVenta ? QStringLiteral("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES "
                                                 "WHERE TC=? and IDCOMPROBANTE=? AND IDCOMPLEMENTO=?")
                                : QStringLiteral("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  "
                                                 "with(nolock) WHERE TC=? and IDCOMPROBANTE=?"),
                        valores);
            p.unidadNegocio(r.Value(QStringLiteral("UNegocio")), r.Value(QStringLiteral("unegociodescripcion")));
        }
        // Outside the head-row test, so a voucher that is not found still gets its entry link and
        // the closing tags.
        p.linea(QStringLiteral("</TABLE>"));
        p.enlaceAsiento(c);
        p.linea(QStringLiteral("</body></html>"));
    });
}

} // namespace detail
