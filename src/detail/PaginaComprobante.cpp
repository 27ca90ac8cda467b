#include "detail/EscritoresPagina.h"

#include "detail/ListasAplicacion.h"
#include "platform/base/Vb.h"

namespace detail {

namespace {

const QString kSelectCabezaVenta = QStringLiteral(
    "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
    "v_mv_cpte.observaciones,v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, "
    "ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion,ANULADA,v_mv_cpte.IdVendedor, "
    "v_mv_cpte.IDCOND_CPRA_VTA, importe,v_mv_cpte.cotizacion, V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, "
    "V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, V_MV_Cpte.impdescuento2 , V_MV_Cpte.porcdescuento3, "
    "V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     "
    "V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
    "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4,v_mv_cpte.MONEDA,RETIVA_IMPORTE,"
    "RETGAN_IMPORTE,RETIBR_IMPORTE FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON V_MV_Cpte.CUENTA = "
    "MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo "
    "WHERE V_MV_Cpte.TC=? and V_MV_Cpte.idcomprobante=?");

const QString kSelectCabezaCompra = QStringLiteral(
    "SELECT NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
    "c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, "
    "importe, c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, "
    "c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
    "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   "
    "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  with(nolock) "
    "LEFT OUTER JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
    "C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  C_MV_Cpte.TC=? and C_MV_Cpte.idcomprobante=? AND Cuenta = ?");

const QString kTituloInsumos = QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>");
const QString kTituloTareas = QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>TAREAS</B>");
const QString kTituloObservaciones = QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>OBSERVACIONES</B>");
const QString kCeldaDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");

// A head-row value for the page.
QString h(const ado::Recordset& rs, const char* campo) { return PaginaDetalle::html(rs, QString::fromLatin1(campo)); }

// The text of a value without its leading and trailing blanks, for the page.
QString recortado(const ado::Recordset& rs, const char* campo)
{
    return PaginaDetalle::html(vb::Trim(vb::CStr(rs.Value(QString::fromLatin1(campo)))));
}

// Task hours are kept in minutes; a Null shows an empty cell.
QString horas(const QVariant& minutos)
{
    if (!minutos.isValid() || minutos.isNull()) { return {}; }
    return vb::Format(vb::Val(vb::CStr(minutos)) / 60.0, QStringLiteral("0.00"));
}

// The value of a one-column lookup by code, as text (empty when there is no row).
QString buscarValor(PaginaDetalle& p, const QString& sql, const QVariant& clave)
{
    ado::Recordset rs = p.consulta(sql, {clave});
    return rs.Eof() ? QString() : vb::CStr(rs.Fields(0).Value());
}

void lineasCabeza(PaginaDetalle& p, const ado::Recordset& r, const IdentidadComprobante& c, bool esVenta)
{
    p.linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") + QStringLiteral("<B>Sr/s.:</B></TD>") +
            QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") + h(r, "Nombre") +
            QStringLiteral("</TD>") + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") + h(r, "Cuenta") +
            QStringLiteral("</TD>") + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") +
            PaginaDetalle::html(c.tc) + QStringLiteral(" ") + PaginaDetalle::html(c.sucursal) + PaginaDetalle::html(c.numero) +
            PaginaDetalle::html(c.letra) + QStringLiteral("</B></TD>"));
    p.linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>") +
            (esVenta ? h(r, "IdComplemento") : QString()) + QStringLiteral("</TD></TR>"));
    p.linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") + QStringLiteral("<B>Domicilio:</B></TD>") +
            QStringLiteral("<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>") + h(r, "Domicilio") + QStringLiteral("</TD>") +
            QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") + QStringLiteral("<B>Localidad:</B></TD>") +
            QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") + h(r, "Localidad") + QStringLiteral("</TD>") +
            QStringLiteral("<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") + QStringLiteral("<B>Cp.</B></TD>") +
            QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") + h(r, "CODIGOPOSTAL") + QStringLiteral("</TD>") +
            QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") + QStringLiteral("<B>Fecha:</B></TD>") +
            QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") + h(r, "Fecha") +
            QStringLiteral("</TD></TR>"));
    p.linea(QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") + QStringLiteral("<B>Observaciones:</B></TD>") +
            QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + h(r, "comentarios") + QStringLiteral("</B></TD>") +
            QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") +
            QStringLiteral("<B>Contacto:</B></TD><TD COLSPAN=3> </TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") +
            h(r, "Contacto") + QStringLiteral("</TD>") + QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
            QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") + h(r, "TELEFONO") +
            QStringLiteral("</TD><TD COLSPAN=3> </TD>"));
    if (esVenta) {
        p.linea(QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") + h(r, "FechaEstInicio") +
                QStringLiteral("</FONT></TD></TR>"));
        p.linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") + h(r, "Matricula") +
                QStringLiteral(" </TD>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Modelo:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") + h(r, "Modelo") + QStringLiteral("</TD>") +
                QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=4><B>Serie:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10>") + h(r, "Serie") + QStringLiteral("</TD>") +
                QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vence:</B></TD>") +
                QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=9 NOWRAP>") + h(r, "FechaEstFin") +
                QStringLiteral("</TD></TR> "));
    } else {
        p.linea(QStringLiteral("</TR>"));
    }
    p.linea(QStringLiteral("</TABLE>"));
}

void lineaVendedor(PaginaDetalle& p, const ado::Recordset& r)
{
    const QVariant vendedor = r.Value(QStringLiteral("IdVendedor"));
    const QVariant condicion = r.Value(QStringLiteral("IDCOND_CPRA_VTA"));
    const QString nombre =
        buscarValor(p, QStringLiteral("SELECT Nombre FROM v_ta_vendedores WHERE IdVendedor = ?"), vb::CStr(vendedor));
    const QString descripcion =
        buscarValor(p, QStringLiteral("SELECT Descripcion FROM v_ta_cpra_vta WHERE IdCond_Cpra_Vta = ?"), vb::CStr(condicion));
    p.linea(QStringLiteral("<TABLE><TR VALIGN=TOP>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>") +
            QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") + PaginaDetalle::html(vendedor) +
            QStringLiteral(" ") + PaginaDetalle::html(nombre) + QStringLiteral(" </TD>") +
            QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>") +
            QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") + PaginaDetalle::html(condicion) +
            QStringLiteral(" ") + PaginaDetalle::html(descripcion) + QStringLiteral("</TD>") + QStringLiteral("</TR> </TABLE>"));
}

void listas(PaginaDetalle& p, const IdentidadComprobante& c, bool esVenta, const QString& cuenta, const QVariant& complemento)
{
    const QString tc = PaginaDetalle::rellenar(c.tc, 4);
    // Sales lists belong to the head row's complement, purchase lists to the supplier's account.
    const QString condicion = esVenta ? QStringLiteral(" and idcomplemento=?") : QStringLiteral(" and cuenta = ?");
    const QVariantList valores{tc, c.id(), esVenta ? complemento : QVariant(cuenta)};

    p.lista(esVenta ? QStringLiteral("SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from "
                                     "V_MV_CPTEInsumos  with(nolock) WHERE TC=? and idcomprobante=?") + condicion
                    : QStringLiteral("SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL from C_mv_CPTEInsumos  "
                                     "with(nolock) WHERE TC=? and idcomprobante=?") + condicion,
            valores, kTituloInsumos,
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>") +
                (esVenta ? QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>") : QString()) +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>"),
            [&](const ado::Recordset& rs) {
                QString s = esVenta ? QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") + recortado(rs, "IdArticulo") +
                                          QStringLiteral("</TD>")
                                    : QStringLiteral("<TD CLASS=TableROWDetalle>  <font color=BLACK>") + recortado(rs, "IdArticulo") +
                                          QStringLiteral(" </TD>");
                s += QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + recortado(rs, "Descripcion") +
                     QStringLiteral(" </TD>") + QStringLiteral("<TD CLASS=TableROWDetalle>") + h(rs, "IdUnidad") +
                     QStringLiteral("</TD>") + kCeldaDerecha + h(rs, "Cantidad") + QStringLiteral("</TD>") + kCeldaDerecha +
                     h(rs, "Importe") + QStringLiteral("</TD>");
                if (esVenta) { s += kCeldaDerecha + h(rs, "ImporteDTO") + QStringLiteral("</TD>"); }
                return s + kCeldaDerecha + h(rs, "Total") + QStringLiteral("</TD>");
            });

    p.lista((esVenta ? QStringLiteral("SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas  with(nolock) WHERE TC=?")
                     : QStringLiteral("SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from C_mv_CPTETareas  with(nolock) WHERE TC=?")) +
                QStringLiteral(" and idcomprobante=?") + condicion,
            valores, kTituloTareas,
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >HORAS</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >VALOR</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>"),
            [&](const ado::Recordset& rs) {
                return QStringLiteral("<TD CLASS=TableROWDetalle>   ") + recortado(rs, "IdTarea") + QStringLiteral(" </TD>") +
                       QStringLiteral("<TD CLASS=TableROWDetalle> ") + recortado(rs, "Descripcion") + QStringLiteral(" </TD>") +
                       kCeldaDerecha + PaginaDetalle::html(horas(rs.Value(QStringLiteral("Horas")))) + QStringLiteral("</TD>") +
                       kCeldaDerecha + h(rs, "ValorHora") + QStringLiteral("</TD>") + kCeldaDerecha + h(rs, "Total") +
                       QStringLiteral("</TD>");
            });

    p.lista((esVenta ? QStringLiteral("SELECT TIPO_OBS,OBSERVACION,IMPORTE from V_MV_CPTE_Observ  with(nolock) WHERE TC=?")
                     : QStringLiteral("SELECT TIPO_OBS,OBSERVACION,IMPORTE from C_mv_CPTE_Observ  with(nolock) WHERE TC=?")) +
                QStringLiteral(" and idcomprobante=?") + condicion,
            valores, kTituloObservaciones,
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>OBSERVACIONES</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"),
            [&](const ado::Recordset& rs) {
                return QStringLiteral("<TD CLASS=TableROWDetalle>  ") + recortado(rs, "tipo_obs") + QStringLiteral(" </TD>") +
                       QStringLiteral("<TD CLASS=TableROWDetalle>") + h(rs, "Observacion") + QStringLiteral("</TD>") +
                       kCeldaDerecha + h(rs, "Importe") + QStringLiteral("</TD>");
            });
}

// The totals block: four rows of six cells from the head row alone.
void totales(PaginaDetalle& p, const ado::Recordset& r, bool esVenta)
{
    const QString vacia = QStringLiteral("<td class=TableCABpIE ></td>");
    const QString vaciaJunta = QStringLiteral("<td class=TableCABpIE></td>");
    auto descuento = [&](int n, const char* porcentaje, const char* importe) {
        return QStringLiteral("<td class=TableCABpIE >") + QString::number(n) + QStringLiteral(" (") + h(r, porcentaje) +
               QStringLiteral(") % ") + h(r, importe) + QStringLiteral(" $</td>");
    };
    auto iva = [&](const char* alicuota, const char* importe) {
        return QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>") + h(r, alicuota) + QStringLiteral("% ") + h(r, importe) +
               QStringLiteral("</td>");
    };
    auto filaSiguiente = [&](int n, const char* porcentaje, const char* importe, const QString& celdaIva) {
        return vacia + descuento(n, porcentaje, importe) + vacia + celdaIva + vaciaJunta + vaciaJunta;
    };
    const QString ivaCompraVacio = QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>");

    const QString fila1 = QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") + h(r, "Importe_S_IVA") + QStringLiteral("</td>") +
                          descuento(1, "PORCDESCUENTO1", "ImpDescuento1") + QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") +
                          h(r, "ImporteImpuestosInternos") + QStringLiteral("</td>") + iva("AlicIVA", "ImporteIVA") +
                          QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>(") + h(r, "AlicIvaRec") + QStringLiteral(") % ") +
                          h(r, "ImporteIVAREC") + QStringLiteral(" $</td>") + QStringLiteral("<td class=TableCABpIE ALIGN=right><B>") +
                          h(r, "Importe") + QStringLiteral("</B></td>");
    const QString fila2 = filaSiguiente(2, "PORCDESCUENTO2", "IMPDESCUENTO2", iva("alicIVA2", "ImporteIva2"));
    const QString fila3 = filaSiguiente(3, "PORCDESCUENTO3", "IMPDESCUENTO3", esVenta ? iva("alicIVA3", "impIva3") : ivaCompraVacio);
    const QString fila4 = filaSiguiente(4, "PORCDESCUENTO4", "impdescuento4", esVenta ? iva("alicIVA4", "impIva4") : ivaCompraVacio);

    p.linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  CELLSPACING=0 "
                           "CELLPADDING=0><tr BGCOLOR=C0C0C0>") +
            QStringLiteral("<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>") +
            QStringLiteral("<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>") +
            QStringLiteral("<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>") + QStringLiteral("<td class=TableCABpIE> <B> IVA:   </B></td>") +
            QStringLiteral("<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>") +
            QStringLiteral("<td class=TableCABpIE ALIGN=right> <B> TOTAL $:   </B></td>") + QStringLiteral("</tr><TR>") + fila1 +
            QStringLiteral("</tr><TR>") + fila2 + QStringLiteral("</tr><TR>"));
    p.linea(fila3 + QStringLiteral("</tr><TR>"));
    p.linea(fila4 + QStringLiteral("</tr>") + QStringLiteral("</table> <hr HEIGHT=3 NOSHADE>"));
}

// The supplier account of a purchase voucher that only one supplier has; empty
// when none or several have that voucher id.
QString cuentaUnica(PaginaDetalle& p, const QString& tc, const QString& id)
{
    ado::Recordset rs =
        p.consulta(QStringLiteral("SELECT CUENTA FROM C_MV_Cpte  with(nolock) WHERE TC=? and idcomprobante=?"), {tc, id});
    if (rs.Eof()) { return {}; }
    const QString cuenta = vb::CStr(rs.Fields(0).Value());
    rs.MoveNext();
    return rs.Eof() ? cuenta : QString();
}

} // namespace

void GenerarPaginaComprobante(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c,
                              bool esVenta, const QString& cuentaPedida)
{
    EscribirPagina(contexto, ruta, [&](PaginaDetalle& p) {
        p.encabezado(QString::fromLatin1(ClavePagina::Comprobante));
        p.titulo(QStringLiteral("V_TA_CPTE"), c);

        const QString tc = PaginaDetalle::rellenar(c.tc, 4);
        // Links from receipt, stock and entry pages name a purchase voucher
        // without its supplier; when only one supplier has it, that is the one.
        const QString cuenta = (esVenta || !cuentaPedida.isEmpty()) ? cuentaPedida : cuentaUnica(p, tc, c.id());
        ado::Recordset cabeza = esVenta ? p.cabeza(kSelectCabezaVenta, {tc, c.id()})
                                        : p.cabeza(kSelectCabezaCompra, {tc, c.id(), cuenta});
        if (!cabeza.Eof()) {
            const QVariant complemento = esVenta ? cabeza.Value(QStringLiteral("IdComplemento")) : QVariant();
            lineasCabeza(p, cabeza, c, esVenta);
            if (esVenta) { lineaVendedor(p, cabeza); }
            listas(p, c, esVenta, cuenta, complemento);
            totales(p, cabeza, esVenta);
            EscribirListasAplicacion(p, c, cuenta);
            EscribirInformesRecepcion(p, c);

            QString sqlHistorial = QStringLiteral("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  "
                                                  "with(nolock) WHERE TC=? and IDCOMPROBANTE=?");
            QVariantList valores{tc, c.id()};
            if (esVenta) {
                sqlHistorial += QStringLiteral(" AND IDCOMPLEMENTO=?");
                valores << complemento;
            }
            p.historial(sqlHistorial, valores);
            p.unidadNegocio(cabeza.Value(QStringLiteral("UNegocio")), cabeza.Value(QStringLiteral("unegociodescripcion")));
        }
        p.linea(QStringLiteral("</TABLE>"));
        p.enlaceAsiento(c, cuenta);
        p.linea(QStringLiteral("</body></html>"));
    });
}

} // namespace detail
