/*
 * Writes the page of one voucher's accounting entry: a head table, the entry lines with debit and
 * credit columns, their totals, the action history and the business unit. When an account is
 * given, a first query picks the entry that holds it, and the three values that identify the entry
 * then narrow the head, line and history queries alike, so the sections agree. The steps write to
 * one open page in order, and some markup opened by one step is closed by a later one. The totals
 * are gathered while the lines are written, so they can only follow them.
 */
#include "detail/EscritoresPagina.h"

#include "platform/base/Currency.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"

#include <optional>

namespace detail {

namespace {

// The page reads these columns by name. The alias gives the unit's description a name of its own,
// used again when the unit is written at the end.
const QString kCamposCabeza = QStringLiteral(
    "fecha,detalle,[NUMERO ASIENTO], mes_operativo, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion");
// The outer join keeps an entry whose unit has no row in V_TA_UnidadNegocio. The text stops after
// the TC condition, so whoever uses it appends the remaining conditions and passes the values in
// the same order.
const QString kUnionCabeza = QStringLiteral(
    " from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= V_TA_UnidadNegocio.codigo WHERE  TC=?");

// The entry of a voucher that a page narrows to.
struct AsientoElegido {
    // The three values are kept as variants, just as they were read, because they are bound again
    // as query parameters.
    QVariant tipoReg;
    QVariant mesOperativo;
    QVariant numeroAsiento;
};

// Swaps the point of the SQL text for the regional decimal separator: with a comma, "1234.50"
// turns into "1234,50". No thousands separator is added.
QString textoImporte(const base::Currency& c)
{
    return c.toSqlText().replace(QLatin1Char('.'), base::Regional::current().decimalSeparator);
}

} // namespace

// An empty cuenta means the whole voucher. The steps may run more than once, because
// EscribirPagina can start the page again, so the chosen entry and the totals live inside the
// lambda and begin afresh on each run.
void GenerarPaginaAsiento(const ContextoPagina& contexto, const QString& ruta, const IdentidadComprobante& c,
                          const QString& cuenta)
{
    EscribirPagina(contexto, ruta, [&](PaginaDetalle& p) {
        p.encabezado(QString::fromLatin1(ClavePagina::Asiento));
        p.titulo(QStringLiteral("TA_COMPROBANTES"), c);

        const QString tc = PaginaDetalle::rellenar(c.tc, 4);
        // The order follows the placeholders TC, sucursal, numero, letra. The account probe and
        // the head query both start with these four values.
        const QVariantList voucher{tc, c.sucursal, c.numero, c.letra};
        std::optional<AsientoElegido> elegido;
        if (!cuenta.isEmpty()) {
            // Only the first row found counts: it says which entry the account belongs to, and the
            // page then shows that whole entry, not just the lines of the account.
            ado::Recordset sonda =
                p.cabeza(QStringLiteral("SELECT * from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on "
                                          "mv_asientos.unegocio= V_TA_UnidadNegocio.codigo WHERE  TC=? and sucursal=? and "
                                          "numero=? and letra=? and Cuenta = ?"),
                           voucher + QVariantList{cuenta});
            // An account on no line of the voucher shows the whole voucher.
            if (!sonda.Eof()) {
                elegido = AsientoElegido{sonda.Value(QStringLiteral("Tipo_Reg")), sonda.Value(QStringLiteral("Mes_Operativo")),
                                         sonda.Value(QStringLiteral("numero asiento"))};
            }
        }
        // Empty when no entry was chosen, so it can be appended to the values of each query
        // without a test. The conditions added to the SQL depend on the same elegido, which keeps
        // placeholders and values equal in number.
        const QVariantList delAsiento =
            elegido ? QVariantList{elegido->tipoReg, elegido->mesOperativo, elegido->numeroAsiento} : QVariantList{};

        QString sqlCabeza = QStringLiteral("SELECT ") + kCamposCabeza + kUnionCabeza +
                            QStringLiteral(" and sucursal=? and numero=? and letra=?");
        // With an entry chosen the query has seven placeholders and gets 4 + 3 values; without one
        // it has four and gets four.
        if (elegido) { sqlCabeza += QStringLiteral(" and Tipo_Reg = ? and Mes_Operativo = ? and [Numero Asiento] = ?"); }
        ado::Recordset cabeza = p.cabeza(sqlCabeza, voucher + delAsiento);
        // Without a head row the page ends after its title. The return leaves only the lambda, so
        // EscribirPagina still closes the file and counts the page as written.
        if (cabeza.Eof()) {
            p.linea(QStringLiteral("</body></html>"));
            return;
        }
        // Read now because the recordset is closed before the lines are queried, while the unit is
        // written near the end of the page.
        const QVariant unegocio = cabeza.Value(QStringLiteral("unegocio"));
        const QVariant unegocioDescripcion = cabeza.Value(QStringLiteral("unegociodescripcion"));

        // Pads on the left by cutting from the right: month 7 gives "007" and then "07", month 12
        // gives "0012" and then "12". The entry number works the same way with eight places, so
        // 123 shows as "00000123" and digits beyond eight would be lost from the left.
        const QString mes = base::Right(QStringLiteral("00") + base::CStr(cabeza.Value(QStringLiteral("mes_operativo"))), 2);
        const QString numero = base::Right(QStringLiteral("00000000") + base::CStr(cabeza.Value(QStringLiteral("NUMERO ASIENTO"))), 8);
        // The voucher is shown with the codes as they were given, not with the padded TC that the
        // queries use.
        p.linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption >") + QStringLiteral("<B>Asiento N°:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceraValor>") + PaginaDetalle::html(mes) + QStringLiteral("-") +
                PaginaDetalle::html(numero) + QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceracaption><B>Fecha:</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor>") +
                QStringLiteral("&nbsp;") + PaginaDetalle::html(cabeza, QStringLiteral("fecha")) + QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceraCaption ><B> Comprobante: </TD><TD class=TableCabeceraValor>") +
                QStringLiteral("&nbsp;") + PaginaDetalle::html(c.tc) + QStringLiteral(" ") + PaginaDetalle::html(c.sucursal) +
                PaginaDetalle::html(c.numero) + PaginaDetalle::html(c.letra) + QStringLiteral("</TD></tr><tr>") +
                QStringLiteral("<TD class=TableCabeceraCaption ><B> Concepto: </TD><TD class=TableCabeceraValor>") +
                QStringLiteral("&nbsp;") + PaginaDetalle::html(cabeza, QStringLiteral("detalle")) + QStringLiteral("</TD></tr>"));
        p.linea(QStringLiteral("</TABLE>"));
        cabeza.Close();

        // The outer joins keep lines whose account or bank has no master row. DEBE-HABER needs its
        // brackets, or the hyphen would be read as a subtraction.
        QString sqlLineas = QStringLiteral(
            "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO, V_TA_BANCOS.IDBANCO, tj_cuotas, "
            "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO,VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  with(nolock) "
            "left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta left join V_TA_BANCOS on "
            "V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC=? and SUCURSAL=? and NUMERO=? and LETRA=?");
        if (elegido) { sqlLineas += QStringLiteral(" and Tipo_Reg = ? and Mes_Operativo = ? and [Numero Asiento] = ?"); }
        // The debit total stays empty when no line is written.
        std::optional<base::Currency> debe;
        // Unlike the debit total this one has no empty state: a page without lines shows a blank
        // debit cell and a default amount for the credit.
        base::Currency haber;
        const QString celda = QStringLiteral("<TD CLASS=TableRowdETALLE>");
        const QString fin = QStringLiteral("</TD>");
        // The row function changes debe and haber through references, which works because lista
        // calls it for each row before returning. With no rows lista writes nothing and both
        // totals keep their starting state.
        p.lista(
            sqlLineas,
            QVariantList{tc, PaginaDetalle::rellenar(c.sucursal, 4), PaginaDetalle::rellenar(c.numero, 8),
                         PaginaDetalle::rellenar(c.letra, 4)} +
                delAsiento,
            QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>ASIENTOS </B>"),
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea>") + QStringLiteral("<TD CLASS=TableCABDetalle>CUENTA</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle>CHEQUE</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle >VENCIMIENTO</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle >CUOTAS</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >DEBE</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >HABER</TD>") + QStringLiteral("</TR>"),
            [&](const ado::Recordset& rs) {
                // Must come before the sum below, which dereferences debe. It also means that an
                // entry with credit lines only still shows a debit total.
                if (!debe) { debe = base::Currency(); }
                const QString lado = base::CStr(rs.Value(QStringLiteral("DEBE-HABER")));
                // The two flags are not opposites. esDebe alone decides which total grows, while
                // each flag decides whether its own cell is filled: a line of 100 with an empty
                // side shows no amount, yet adds 100 to the credit total.
                const bool esDebe = lado.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
                const bool esHaber = lado.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
                const QVariant importe = rs.Value(QStringLiteral("IMPORTE"));
                // Any side but "D", an empty one included, counts as credit.
                (esDebe ? *debe : haber) += base::Currency::fromVariant(importe);
                // Returns the cells alone, since lista puts the row tags around them. The CHEQUE
                // cell joins the number and the bank's description.
                return celda + PaginaDetalle::html(rs, QStringLiteral("CUENTA")) + fin + celda +
                       PaginaDetalle::html(rs, QStringLiteral("DESCRIPCION")) + fin + celda +
                       PaginaDetalle::html(rs, QStringLiteral("NROCOMPROBANTEBANCARIO")) +
                       PaginaDetalle::html(rs, QStringLiteral("DESCRIPCIONBANCO")) + fin + celda +
                       PaginaDetalle::html(rs, QStringLiteral("VENCIMIENTO")) + fin + celda +
                       PaginaDetalle::html(rs, QStringLiteral("tj_cuotas")) + fin +
                       QStringLiteral("<TD CLASS=TableRowdETALLE ALIGN=RIGHT>") + (esDebe ? PaginaDetalle::html(importe) : QString()) +
                       fin + QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  >") +
                       (esHaber ? PaginaDetalle::html(importe) : QString()) + fin;
            });

        // One label cell, four empty cells and the two totals make seven, the number of columns in
        // the list above.
        p.linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table width=100% NOSHADE BORDER=0  CELLSPACING=0 "
                               "CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                QStringLiteral("<td class=TableCABpIE ><B> Suma de Debitos y Creditos: ") + QStringLiteral("&nbsp;").repeated(72) +
                QStringLiteral(" </B></td>") +
                QStringLiteral("<td></td> <td></td> <td></td> <td></td> <td class=TableCABpIE align=right>") +
                (debe ? textoImporte(*debe) : QString()) + QStringLiteral("</td>") + QStringLiteral("<td class=TableCABpIE align=right>") +
                textoImporte(haber) + QStringLiteral("</td></TR></TABLE> <hr HEIGHT=3 NOSHADE>"));

        // The history finds the voucher by its joined id instead of branch, number and letter, and
        // its view spells the entry number NumeroAsiento, without the space.
        QString sqlHistorial = QStringLiteral("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER from V_MV_CPTEACCIONES  "
                                              "with(nolock) WHERE TC=? and IDCOMPROBANTE=?");
        if (elegido) { sqlHistorial += QStringLiteral("  and Tipo_Reg = ? and Mes_Operativo = ? and NumeroAsiento = ?"); }
        p.historial(sqlHistorial, QVariantList{tc, c.id()} + delAsiento);

        p.unidadNegocio(unegocio, unegocioDescripcion);
        p.linea(QStringLiteral("</body></html>"));
    });
}

} // namespace detail
