/*
 * Writes two pages: a voucher looked up by type and id without a supplier account, and a purchase
 * request with its items. The voucher page puts a receipt's means of payment between the shared
 * lines and totals, names the currency beside the total and can add the withholdings to the
 * internal taxes. It also lists receipts, a budget's work order and the reception reports of
 * delivery notes. A separate check counts the rows of a voucher without writing anything. Both
 * pages run their steps inside EscribirPagina, in the order in which the sections appear.
 */
#include "detail/EscritoresPagina.h"

#include "detail/ListasAplicacion.h"
#include "detail/SeccionesComprobante.h"
#include "pages/FamiliasComprobante.h"
#include "platform/base/Vb.h"

namespace detail {

namespace {

// Has just the TC and id placeholders, so the same two values serve this query and the sales one,
// and the caller only has to choose the text.
const QString kSelectCabezaCompra = QStringLiteral(
    "SELECT NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
    "c_mv_cpte.OBSERVACIONES,  c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as "
    "unegociodescripcion,ANULADA, importe, c_mv_cpte.cotizacion,c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, "
    "c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, "
    "c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, "
    "C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,"
    "c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = "
    "MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo "
    "WHERE  C_MV_Cpte.TC=? and C_MV_Cpte.idcomprobante=?");

const QString kCeldaDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");
const QString kFin = QStringLiteral("</TD>");

// Tested before an amount or a flag is converted, so that a missing value is told apart from zero
// or false.
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Trims before escaping, so that padding stored in the column does not reach the cell. The result
// is ready to be written as it is.
QString recortado(const ado::Recordset& rs, const char* campo)
{
    return PaginaDetalle::html(base::Trim(base::CStr(rs.Value(QString::fromLatin1(campo)))));
}

// The name after "TOTAL": the voucher's currency on the sales side, "$" without one.
QString nombreMoneda(PaginaDetalle& p, const ado::Recordset& cabeza, bool esVenta)
{
    // Purchases return here without a query.
    if (!esVenta) { return QStringLiteral("$"); }
    const QVariant moneda = cabeza.Value(QStringLiteral("MONEDA"));
    if (nulo(moneda)) { return QStringLiteral("$"); }
    ado::Recordset rs = p.consulta(QStringLiteral("SELECT Descripcion FROM ta_monedas  with(nolock) WHERE Codigo = ?"), {base::CStr(moneda)});
    // A code with no row in ta_monedas gives an empty name, unlike a null code, which gives "$".
    // The text is returned raw and the caller escapes it.
    return rs.Eof() ? QString() : base::CStr(rs.Fields(0).Value());
}

// Internal taxes plus the three withholdings on the sales side, empty when any
// of them has no value (a partial sum would pass for the whole); internal taxes
// alone on the purchase side.
QString impuestos(const ado::Recordset& cabeza, bool esVenta)
{
    if (!esVenta) { return PaginaDetalle::html(cabeza, QStringLiteral("ImporteImpuestosInternos")); }
    base::Currency suma;
    for (const char* campo : {"ImporteImpuestosInternos", "RetIVA_importe", "RETIBR_Importe", "RetGan_Importe"}) {
        const QVariant v = cabeza.Value(QString::fromLatin1(campo));
        // One missing amount discards the sum: 100, 20, none and 5 give an empty text and not 125,
        // while 100, 20, 0 and 5 do give 125.
        if (nulo(v)) { return {}; }
        suma += base::Currency::fromVariant(v);
    }
    return PaginaDetalle::html(TextoImporte(suma));
}

// "MEDIOS DE PAGOS": the lines of a receipt's accounting entry after its first.
void mediosDePago(PaginaDetalle& p, const IdentidadComprobante& c)
{
    // Any type but CB and CBCT writes nothing, so the page can call this for every voucher.
    if (!pages::EsTipo(c.tc, "CB") && !pages::EsTipo(c.tc, "CBCT")) { return; }
    // The heading is written before the query runs, so a receipt without payment lines still shows
    // the title and an empty table. A list made with lista would be left out.
    p.inicioLista(QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>MEDIOS DE PAGOS</B>"),
                  QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle>DETALLE</TD>") +
                      QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"));
    // The inner join drops lines whose account is not in ma_cuentas, and secuencia > 1 skips the
    // first line. The observation depends on tj_cuotas: 3 gives "Cuotas: 3", while 0 or null falls
    // to the bank voucher number.
    ado::Recordset rs = p.consulta(
        QStringLiteral("SELECT A.[DEBE-HABER] AS DH  , a.CUENTA ,b.descripcion, a.importe, case when tj_cuotas >= 1 then 'Cuotas: ' + "
                       "cast (  a.TJ_Cuotas  as varchar(20)) Else a.NroComprobanteBancario end As observaciones \r\nfrom mv_asientos a "
                       "inner join ma_cuentas b on a.Cuenta = b.Codigo WHERE TC=? and sucursal=? and numero = ? and letra = ? and "
                       "secuencia > 1  "),
        {PaginaDetalle::rellenar(c.tc, 4), c.sucursal, c.numero, c.letra});
    for (; !rs.Eof(); rs.MoveNext()) {
        // A credit line shows its amount with the opposite sign, also when it is stored negative.
        const QVariant importe = rs.Value(QStringLiteral("importe"));
        const bool credito = base::CStr(rs.Value(QStringLiteral("DH"))).compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
        // A credit of 150 shows as -150 and one stored as -150 shows as 150. A null amount is not
        // negated, since that would turn a missing value into a number; it goes through html like
        // a debit.
        const QString texto = (credito && !nulo(importe)) ? PaginaDetalle::html(TextoImporte(-base::Currency::fromVariant(importe)))
                                                          : PaginaDetalle::html(importe);
        p.linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>  ") + recortado(rs, "descripcion") +
                QStringLiteral(" </TD>") + QStringLiteral("<TD CLASS=TableROWDetalle>") +
                PaginaDetalle::html(rs, QStringLiteral("observaciones")) + kFin + kCeldaDerecha + texto + kFin + QStringLiteral("</TR>"));
    }
    // Closes the table that inicioLista left open.
    p.linea(QStringLiteral("</TABLE>"));
}

} // namespace

// Asks with the same padded TC and the same id as GenerarPaginaConsulta, so the answer fits what
// that page will find. It uses the connection directly, outside EscribirPagina, so an exception
// from the query goes to the caller and is not written into a page.
bool ExisteComprobanteConsulta(ado::Connection& conexion, const IdentidadComprobante& c, bool esVenta)
{
    const QString vista = esVenta ? QStringLiteral("V_MV_Cpte") : QStringLiteral("C_MV_Cpte");
    ado::Recordset rs = conexion.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM ") + vista + QStringLiteral(" with(nolock) WHERE TC=? and idcomprobante=?"),
        {PaginaDetalle::rellenar(c.tc, 4), c.id()});
    return !rs.Eof() && rs.Fields(0).toInt() > 0;
}

void GenerarPaginaConsulta(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c, bool esVenta)
{
    EscribirPagina(contexto, ruta, [&](PaginaDetalle& p) {
        p.encabezado(QString::fromLatin1(ClavePagina::Comprobante));
        p.titulo(QStringLiteral("TA_COMPROBANTES"), c);

        const QString tc = PaginaDetalle::rellenar(c.tc, 4);
        // Both texts take the same two values in the same order, which is why only the SQL is
        // chosen here.
        ado::Recordset cabeza = p.cabeza(esVenta ? SqlCabezaVenta() : kSelectCabezaCompra, {tc, c.id()});
        if (!cabeza.Eof()) {
            EscribirCabezaComprobante(p, cabeza, c, esVenta, OpcionesCabeza{true, true});
            // Sales lines belong to the head row's complement; purchase lines to the voucher alone.
            const FiltroLineas complemento =
                esVenta ? FiltroComplemento(cabeza.Value(QStringLiteral("IdComplemento"))) : FiltroLineas{};
            EscribirLineasComprobante(p, c, esVenta, complemento, true);
            // Decides by itself whether the voucher is a receipt, and stands here so that the
            // payments come between the lines and the totals.
            mediosDePago(p, c);
            // The currency name comes back as plain text and is escaped here, whereas impuestos
            // already returns text ready for the page. Escaping the second one again would damage
            // it.
            EscribirTotalesComprobante(p, cabeza, esVenta, PaginaDetalle::html(nombreMoneda(p, cabeza, esVenta)) + QStringLiteral(" "),
                                       impuestos(cabeza, esVenta));
            // Without an account the lists are not narrowed to one supplier and their links carry
            // none; the true asks for the receipt column.
            EscribirListasAplicacion(p, c, OpcionesAplicacion{std::nullopt, true});
            // Leaves its table open for what follows, so its place before the reception reports is
            // part of the page layout.
            EscribirOrdenTrabajo(p, c);
            // The last argument extends the reports from purchase orders to delivery notes.
            EscribirInformesRecepcion(p, c, true);
            EscribirHistorialComprobante(p, c, complemento);
            p.unidadNegocio(cabeza.Value(QStringLiteral("UNegocio")), cabeza.Value(QStringLiteral("unegociodescripcion")));
        }
        p.linea(QStringLiteral("</TABLE>"));
        // No account is passed, so the link has no _CABCUENTA_ part. It is written for a voucher
        // without a head row too.
        p.enlaceAsiento(c);
        p.linea(QStringLiteral("</body></html>"));
    });
}

// A request has no lines by type, no totals and no entry link: its head comes from SOLICITUDPNL
// and its items from SOLICITUDPNLDET, both found by c.id(). When the request does not exist, the
// page holds only its heading and title.
void GenerarPaginaSolicitud(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c)
{
    EscribirPagina(contexto, ruta, [&](PaginaDetalle& p) {
        p.encabezado(QString::fromLatin1(ClavePagina::Comprobante));
        p.titulo(QStringLiteral("TA_COMPROBANTES"), c);

        // The request number is the voucher id exactly as given.
        ado::Recordset r = p.cabeza(QStringLiteral("SELECT NroSolicitud,FechaCarga,FechaComprometido,Usuario,Comentario,FechaOrdenCpra,"
                                                   "ProveedorSug,UNegocio,Transmision,Finalizada,Modo FROM SOLICITUDPNL WHERE NROSOLICITUD=?"),
                                    {c.id()});
        if (!r.Eof()) {
            p.linea(LineaTitular(QString(), PaginaDetalle::html(r, QStringLiteral("ProveedorSug")), c));
            p.linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
            const QVariant finalizada = r.Value(QStringLiteral("Finalizada"));
            // A null flag counts as not finished, so the notice appears only for a stored true
            // value.
            if (!nulo(finalizada) && finalizada.toBool()) {
                p.linea(QStringLiteral("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante FINALIZADO</TD></TR>"));
            }
            // The shared head rows are reused with empty texts for what a request does not have;
            // here only the load date is filled.
            p.linea(LineaDomicilio(QString(), QString(), QString(), PaginaDetalle::html(r, QStringLiteral("FechaCarga"))));
            p.linea(LineaObservaciones(PaginaDetalle::html(r, QStringLiteral("Comentario")), QString(), QStringLiteral("Usuario:"),
                                       PaginaDetalle::html(r, QStringLiteral("Usuario")), QString()));
            p.linea(QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Comprometido</I></B></TD>") +
                    QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                    PaginaDetalle::html(r, QStringLiteral("FechaComprometido")) + QStringLiteral("</FONT></TD></TR>"));
            // Ends the head table before the items open a table of their own.
            p.linea(QStringLiteral("</TABLE>"));
            // A request without items gets no INSUMOS heading, because lista writes nothing for an
            // empty result.
            p.lista(QStringLiteral("SELECT IDARTICULO,DESCRIPCION,UNIMED,CANTIDAD,PRECIO FROM SOLICITUDPNLDET  with(nolock) WHERE "
                                   "NroSolicitud=?"),
                    {c.id()}, QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>"),
                    QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                        QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                        QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
                        QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
                        QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>"),
                    [](const ado::Recordset& rs) {
                        // Code and description are trimmed, the other columns are shown as read.
                        // The five cells follow the order of the five headings above.
                        return QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") + recortado(rs, "IDARTICULO") + kFin +
                               QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + recortado(rs, "DESCRIPCION") +
                               QStringLiteral(" </TD>") + QStringLiteral("<TD CLASS=TableROWDetalle>") +
                               PaginaDetalle::html(rs, QStringLiteral("UNIMED")) + kFin + kCeldaDerecha +
                               PaginaDetalle::html(rs, QStringLiteral("CANTIDAD")) + kFin + kCeldaDerecha +
                               PaginaDetalle::html(rs, QStringLiteral("PRECIO")) + kFin;
                    });
        }
        p.linea(QStringLiteral("</body></html>"));
    });
}

} // namespace detail
