/*
 * Adds the lists of related vouchers to a detail page. EscribirListasAplicacion reads
 * MV_APLICACION in both directions: the vouchers applied by the given one, then those that apply
 * to it. EscribirOrdenTrabajo adds a work order row for type PR, and EscribirInformesRecepcion the
 * stock vouchers that come from type OC or, on request, RM; both return without writing for other
 * types. Voucher values reach the queries as bound parameters, and the text shown passes through
 * PaginaDetalle::html.
 */
#include "detail/ListasAplicacion.h"

#include "platform/base/Vb.h"

namespace detail {

namespace {

// The receipt column must follow the same flag as filaAplicacion, or headings and cells no longer
// line up: four columns with it, three without.
QString cabeceraAplicacion(bool conRecibo)
{
    return QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>") +
           QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
           (conRecibo ? QStringLiteral("<TD CLASS=TableCABDetalle>RECIBO</TD>") : QString()) +
           QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>");
}

QString tituloAplicacion(const QString& texto, const IdentidadComprobante& c)
{
    return QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>") + texto + PaginaDetalle::html(c.tc) + QStringLiteral(" ") +
           PaginaDetalle::html(c.sucursal) + PaginaDetalle::html(c.numero) + QStringLiteral(" ") + PaginaDetalle::html(c.letra) +
           QStringLiteral("</B>");
}

const QString kCeldaImporte = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");

// One application row: the cells linked to the voucher (type, id and, with the
// receipt column, the print type and id) and the amount. The link carries the
// page's account, or else a purchase voucher's own supplier account from the row.
QString filaAplicacion(const ado::Recordset& rs, const char* tc, const char* sucursal, const char* numero, const char* letra,
                       const char* id, const OpcionesAplicacion& o, bool sinImporteRemito)
{
    const auto valor = [&rs](const char* campo) { return rs.Value(QString::fromLatin1(campo)); };
    const QVariant tipo = valor(tc);
    // Without a page account the row's own CUENTA goes into the link; with one, the row's account
    // is left out and the page's is appended after _CUENTA_.
    QString enlace = o.cuenta ? PaginaDetalle::enlaceComprobante(tipo, valor(sucursal), valor(numero), valor(letra))
                              : PaginaDetalle::enlaceComprobante(tipo, valor(sucursal), valor(numero), valor(letra), valor("CUENTA"));
    if (o.cuenta) { enlace += QStringLiteral("_CUENTA_") + PaginaDetalle::enlace(*o.cuenta); }
    const QString apertura = QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=") + enlace + QStringLiteral(">");
    // Cells only, with no row tags, unlike the line EscribirOrdenTrabajo builds itself.
    QString s = apertura + PaginaDetalle::html(tipo) + QStringLiteral("</TD>") + apertura +
                PaginaDetalle::html(rs, QString::fromLatin1(id)) + QStringLiteral("</TD>");
    if (o.conRecibo) {
        s += apertura + PaginaDetalle::html(rs, QStringLiteral("TC_PRINT")) + QStringLiteral(" ") +
             PaginaDetalle::html(rs, QStringLiteral("IDCOMPROBANTE_PRINT")) + QStringLiteral("</TD>");
    }
    // With the flag set, a type RM row shows dashes, whatever amount it holds; the letter case of
    // the type does not count.
    if (sinImporteRemito && base::CStr(tipo).compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0) {
        return s + kCeldaImporte + QStringLiteral(" -- </TD>");
    }
    return s + kCeldaImporte + PaginaDetalle::html(rs, QStringLiteral("Importe")) + QStringLiteral("</TD>");
}

} // namespace

void EscribirListasAplicacion(PaginaDetalle& p, const IdentidadComprobante& c, const OpcionesAplicacion& o)
{
    const QString tc = PaginaDetalle::rellenar(c.tc, 4);
    // The account condition comes last in both queries, so its value is appended last to valores;
    // the placeholders are matched by position.
    const QString porCuenta = o.cuenta ? QStringLiteral(" and cuenta = ?") : QString();
    const QString recibo = o.conRecibo ? QStringLiteral(", TC_PRINT, IDCOMPROBANTE_PRINT") : QString();

    // Same order as the question marks: type, branch, number and letter, padded to 4, 4, 8 and 4.
    QVariantList valores{tc, PaginaDetalle::rellenar(c.sucursal, 4), PaginaDetalle::rellenar(c.numero, 8),
                         PaginaDetalle::rellenar(c.letra, 4)};
    if (o.cuenta) { valores << *o.cuenta; }
    p.lista(QStringLiteral("SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE, CUENTA") + recibo +
                QStringLiteral(" from MV_APLICACION  with(nolock) WHERE TC=? and SUCURSAL=? and NUMERO=? and LETRA=?") + porCuenta,
            valores, tituloAplicacion(QStringLiteral("COMPROBANTES APLICADOS POR "), c), cabeceraAplicacion(o.conRecibo),
            [&](const ado::Recordset& rs) {
                // Here o.conRecibo also turns on the dashes for RM rows; the second list always
                // passes false and shows the amount.
                return filaAplicacion(rs, "Tco_Origen", "SUCURSAL_ORIGEN", "Numero_Origen", "Letra_Origen", "IDCOMPROBANTE_Origen", o,
                                      o.conRecibo);
            });

    // The search now runs the other way: rows whose origin is this voucher, found by type and full
    // id. The list is rebuilt, so no value of the first query stays in it.
    valores = QVariantList{tc, c.id()};
    if (o.cuenta) { valores << *o.cuenta; }
    p.lista(QStringLiteral("SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE, CUENTA") + recibo +
                QStringLiteral(" from MV_Aplicacion  with(nolock) WHERE TCo_origen=? and idcomprobante_origen=?") + porCuenta,
            valores, tituloAplicacion(QStringLiteral("COMPROBANTES QUE APLICAN A "), c), cabeceraAplicacion(o.conRecibo),
            [&](const ado::Recordset& rs) { return filaAplicacion(rs, "TC", "Sucursal", "Numero", "letra", "IdComprobante", o, false); });
}

void EscribirOrdenTrabajo(PaginaDetalle& p, const IdentidadComprobante& c)
{
    if (c.tc.compare(QLatin1String("PR"), Qt::CaseInsensitive) != 0) { return; }
    // Only the first row is used; no row or a null order number leaves the page without this list.
    ado::Recordset rs = p.consulta(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"), {c.tc, c.id()});
    if (rs.Eof()) { return; }
    const QVariant orden = rs.Value(QStringLiteral("nroordendetrabajo"));
    if (!orden.isValid() || orden.isNull()) { return; }
    const QString id = base::CStr(orden);
    // Headed with the receipt column because the row below writes four cells: OT, the id, OT with
    // the id, and the amount.
    p.inicioLista(tituloAplicacion(QStringLiteral("COMPROBANTES QUE APLICAN A "), c), cabeceraAplicacion(true));
    // Mid counts from 1: an id of 000100000123A gives branch 0001, number 00000123 and letter A.
    const QString apertura = QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=") +
                             PaginaDetalle::enlaceComprobante(QStringLiteral("OT"), base::Mid(id, 1, 4), base::Mid(id, 5, 8), base::Mid(id, 13, 1)) +
                             QStringLiteral(">");
    const QString texto = PaginaDetalle::html(id);
    p.linea(QStringLiteral("<TR VALIGN=TOP>") + apertura + QStringLiteral("OT</TD>") + apertura + texto + QStringLiteral("</TD>") + apertura +
            QStringLiteral("OT ") + texto + QStringLiteral("</TD>") + kCeldaImporte + PaginaDetalle::html(rs, QStringLiteral("Importe")) +
            QStringLiteral("</TD>") + QStringLiteral("</TR>"));
}

void EscribirInformesRecepcion(PaginaDetalle& p, const IdentidadComprobante& c, bool tambienRemitos)
{
    // Type OC passes with either flag value; RM only when tambienRemitos is true.
    const bool remito = tambienRemitos && c.tc.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0;
    if (c.tc.compare(QLatin1String("OC"), Qt::CaseInsensitive) != 0 && !remito) { return; }
    // The three padded parts are joined to match IDCOMPROBANTE_ORIGEN, 4 + 8 + 4 places.
    const QString origen =
        PaginaDetalle::rellenar(c.sucursal, 4) + PaginaDetalle::rellenar(c.numero, 8) + PaginaDetalle::rellenar(c.letra, 4);
    p.lista(QStringLiteral("SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK  with(nolock) WHERE "
                           "V_MV_STOCK.TC_ORIGEN=? and V_MV_STOCK.IDCOMPROBANTE_ORIGEN=? AND SECUENCIA = 1"),
            {PaginaDetalle::rellenar(c.tc, 4), origen},
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INFORMES DE RECEPCION</B>"),
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>FECHA</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>"),
            [&](const ado::Recordset& rs) {
                const QVariant tcInforme = rs.Value(QStringLiteral("TC"));
                // Cut at the same places as the order number: 1 to 4, 5 to 12 and 13.
                const QString id = base::CStr(rs.Value(QStringLiteral("IdComprobante")));
                return QStringLiteral("<TD CLASS=TableRowdETALLE>") + PaginaDetalle::html(rs, QStringLiteral("Fecha")) +
                       QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=") +
                       PaginaDetalle::enlaceComprobante(tcInforme, base::Mid(id, 1, 4), base::Mid(id, 5, 8), base::Mid(id, 13, 1)) +
                       QStringLiteral(">") + PaginaDetalle::html(tcInforme) + QStringLiteral(" ") + PaginaDetalle::html(id) +
                       QStringLiteral("</TD>");
            });
}

} // namespace detail
