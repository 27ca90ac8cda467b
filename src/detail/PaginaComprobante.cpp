/*
 * Writes the page of a sales or purchase voucher: head, lines, totals, application lists,
 * reception reports, history, unit and a link to its accounting entry. A sales head is found by
 * type and id, while a purchase head also needs the supplier's account, which is looked up when
 * the caller gives none. That account then filters the purchase lines and is passed to the
 * application lists and the entry link. On the sales side the complement of the head row narrows
 * the lines and the history.
 */
#include "detail/EscritoresPagina.h"

#include "detail/ListasAplicacion.h"
#include "detail/SeccionesComprobante.h"
#include "platform/base/Vb.h"

namespace detail {

namespace {

// The last condition is the supplier's account, because several suppliers can use the same voucher
// id. The values go in the order TC, id, account.
const QString kSelectCabezaCompra = QStringLiteral(
    "SELECT NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, c_mv_cpte.comentarios, "
    "c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, "
    "importe, c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, "
    "c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
    "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   "
    "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  with(nolock) "
    "LEFT OUTER JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
    "C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  C_MV_Cpte.TC=? and C_MV_Cpte.idcomprobante=? AND Cuenta = ?");

// The supplier accounts that have a purchase voucher id: none, one, or the first
// two of several.
QStringList cuentasDelComprobante(PaginaDetalle& p, const QString& tc, const QString& id)
{
    QStringList cuentas;
    ado::Recordset rs =
        p.consulta(QStringLiteral("SELECT CUENTA FROM C_MV_Cpte  with(nolock) WHERE TC=? and idcomprobante=?"), {tc, id});
    // Stops at two because the caller only has to tell one from several.
    for (; !rs.Eof() && cuentas.size() < 2; rs.MoveNext()) { cuentas << base::CStr(rs.Fields(0).Value()); }
    return cuentas;
}

} // namespace

void GenerarPaginaComprobante(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c,
                              bool esVenta, const QString& cuentaPedida)
{
    EscribirPagina(contexto, ruta, [&](PaginaDetalle& p) {
        p.encabezado(QString::fromLatin1(ClavePagina::Comprobante));
        p.titulo(QStringLiteral("V_TA_CPTE"), c);

        const QString tc = PaginaDetalle::rellenar(c.tc, 4);
        // A link that names a purchase voucher without its supplier: when only one
        // supplier has it, that is the one; when several do, the page says so.
        QString cuenta = cuentaPedida;
        if (!esVenta && cuenta.isEmpty()) {
            const QStringList cuentas = cuentasDelComprobante(p, tc, c.id());
            // The page ends here with its message and without an entry link. Since nothing is
            // thrown, it counts as written.
            if (cuentas.size() > 1) {
                p.linea(QStringLiteral("<BR> No se puede mostrar el comprobante ") +
                        PaginaDetalle::html(c.tc + QLatin1Char(' ') + c.sucursal + QLatin1Char('-') + c.numero + QLatin1Char(' ') + c.letra) +
                        QStringLiteral(": ese número lo usan varios proveedores y el enlace no dice de cuál es. <BR>"));
                p.linea(QStringLiteral("</TABLE>"));
                p.linea(QStringLiteral("</body></html>"));
                return;
            }
            // With no account found cuenta stays empty, the head query finds no row either, and
            // only the closing lines and the entry link are written.
            if (!cuentas.isEmpty()) { cuenta = cuentas.first(); }
        }
        ado::Recordset cabeza = esVenta ? p.cabeza(SqlCabezaVenta(), {tc, c.id()})
                                        : p.cabeza(kSelectCabezaCompra, {tc, c.id(), cuenta});
        if (!cabeza.Eof()) {
            EscribirCabezaComprobante(p, cabeza, c, esVenta, OpcionesCabeza{});
            // Sales lists belong to the head row's complement, purchase lists to the supplier's account.
            const FiltroLineas complemento =
                esVenta ? FiltroComplemento(cabeza.Value(QStringLiteral("IdComplemento"))) : FiltroLineas{};
            // The purchase filter carries its SQL and its value together, so the added placeholder
            // always has its parameter.
            EscribirLineasComprobante(p, c, esVenta, esVenta ? complemento : FiltroLineas{QStringLiteral(" and cuenta = ?"), {cuenta}},
                                      false);
            EscribirTotalesComprobante(p, cabeza, esVenta, QStringLiteral("$:   "),
                                       PaginaDetalle::html(cabeza, QStringLiteral("ImporteImpuestosInternos")));
            // Picks the overload that leaves out the receipt column.
            EscribirListasAplicacion(p, c, cuenta);
            EscribirInformesRecepcion(p, c);
            // For a purchase the complement filter is empty, so the account does not narrow the
            // history.
            EscribirHistorialComprobante(p, c, complemento);
            p.unidadNegocio(cabeza.Value(QStringLiteral("UNegocio")), cabeza.Value(QStringLiteral("unegociodescripcion")));
        }
        p.linea(QStringLiteral("</TABLE>"));
        // Stands outside the head test, so a voucher without a head row still links to its entry.
        p.enlaceAsiento(c, cuenta);
        p.linea(QStringLiteral("</body></html>"));
    });
}

} // namespace detail
