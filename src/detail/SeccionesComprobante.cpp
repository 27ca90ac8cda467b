/*
 * Builds the HTML of a voucher page piece by piece and writes it through the PaginaDetalle it is
 * given; the module keeps no state beyond constant texts. The head and totals blocks read a head
 * row the caller has already fetched, while the lists, the history and the seller line run their
 * own queries through the page. Tags opened by one piece are often closed by the next, so the
 * order of the writes is part of the result. The sales flag picks the views and columns, and a
 * column that exists on one side alone is read under that flag.
 */
#include "detail/SeccionesComprobante.h"

#include "platform/base/Vb.h"
#include "suite/Instancias.h"

namespace detail {

namespace {

const QString kTituloInsumos = QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>");
const QString kTituloTareas = QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>TAREAS</B>");
const QString kTituloObservaciones = QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>OBSERVACIONES</B>");
const QString kCeldaDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");
const QString kCelda = QStringLiteral("<TD CLASS=TableROWDetalle>");
const QString kFin = QStringLiteral("</TD>");

// Reads a field by name and returns it as escaped page text. It keeps blanks as stored; recortado
// is the variant for padded columns.
QString h(const ado::Recordset& rs, const char* campo) { return PaginaDetalle::html(rs, QString::fromLatin1(campo)); }

// The text of a value without its leading and trailing blanks, for the page.
QString recortado(const ado::Recordset& rs, const char* campo)
{
    // The trim works on the raw text and the escaping comes last, so the blanks are removed before
    // any markup is produced.
    return PaginaDetalle::html(base::Trim(base::CStr(rs.Value(QString::fromLatin1(campo)))));
}

// An invalid variant and one that holds a null both count as Null here. An empty string does not:
// it is a value like any other.
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The value of a one-column lookup by code, as text (empty when there is no row).
QString buscarValor(PaginaDetalle& p, const QString& sql, const QVariant& clave)
{
    // The key is bound to the single placeholder of the statement. Just the first column of the
    // first row is used, so the statement should select one column by a unique code.
    ado::Recordset rs = p.consulta(sql, {clave});
    return rs.Eof() ? QString() : base::CStr(rs.Fields(0).Value());
}

// Unit net amount times quantity; a Null of either leaves the cell empty.
QString importeNeto(const ado::Recordset& rs)
{
    const QVariant unitario = rs.Value(QStringLiteral("Importe_S_IVA"));
    const QVariant cantidad = rs.Value(QStringLiteral("Cantidad"));
    // This test comes before the conversion to money, so that a missing figure shows as a blank
    // cell and not as a computed amount.
    if (nulo(unitario) || nulo(cantidad)) { return {}; }
    const suite::FuncionesComunes& u = suite::Utilidades();
    // Both factors are turned into money first and the product is then written as text: a unit net
    // of 12.50 and a quantity of 3 give 37.5, with no trailing zero.
    return TextoImporte(u.TextoAMoneda(unitario) * u.TextoAMoneda(cantidad));
}

// Writes a table of its own, so the head table must be closed before the call. It runs two
// lookups, one for the name and one for the description; when a lookup finds no row the code still
// appears, followed by an empty text.
void lineaVendedor(PaginaDetalle& p, const ado::Recordset& r)
{
    const QVariant vendedor = r.Value(QStringLiteral("IdVendedor"));
    const QVariant condicion = r.Value(QStringLiteral("IDCOND_CPRA_VTA"));
    const QString nombre =
        buscarValor(p, QStringLiteral("SELECT Nombre FROM v_ta_vendedores WHERE IdVendedor = ?"), base::CStr(vendedor));
    const QString descripcion =
        buscarValor(p, QStringLiteral("SELECT Descripcion FROM v_ta_cpra_vta WHERE IdCond_Cpra_Vta = ?"), base::CStr(condicion));
    p.linea(QStringLiteral("<TABLE><TR VALIGN=TOP>") + QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>") +
            QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>") + PaginaDetalle::html(vendedor) +
            QStringLiteral(" ") + PaginaDetalle::html(nombre) + QStringLiteral(" </TD>") +
            QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>") +
            QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>") + PaginaDetalle::html(condicion) +
            QStringLiteral(" ") + PaginaDetalle::html(descripcion) + QStringLiteral("</TD>") + QStringLiteral("</TR> </TABLE>"));
}

} // namespace

// The statement is built on the first call and shared by reference afterwards. The voucher type
// binds to the first placeholder and the id to the second.
const QString& SqlCabezaVenta()
{
    // The head and totals blocks fetch these columns by name, so a column dropped or renamed here
    // must be changed there too. Both joins are outer joins: a voucher whose account has no
    // additional data, or whose business unit is unknown, still gives its head row with Nulls in
    // the joined columns.
    static const QString sql = QStringLiteral(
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
    return sql;
}

void EscribirHistorialComprobante(PaginaDetalle& p, const IdentidadComprobante& c, const FiltroLineas& filtro)
{
    // The values must follow the order of the placeholders: type, id, then those of the filter.
    // The filter's text is appended after the id test, so its values go last as well.
    QVariantList valores{PaginaDetalle::rellenar(c.tc, 4), c.id()};
    valores << filtro.valores;
    p.historial(QStringLiteral("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) "
                               "WHERE TC=? and IDCOMPROBANTE=?") +
                    filtro.condicion,
                valores);
}

QString HorasDeMinutos(const QVariant& minutos)
{
    if (nulo(minutos)) { return {}; }
    // The division is in floating point, so parts of an hour survive: 90 minutes give 1.5 and show
    // as 1.50, and 100 minutes give 1.67 after rounding.
    return base::Format(base::Val(base::CStr(minutos)) / 60.0, QStringLiteral("0.00"));
}

// Goes through a double so that the text takes the default number form and not a fixed count of
// decimals: 37.50 becomes 37.5.
QString TextoImporte(base::Currency importe) { return base::CStr(importe.toDouble()); }

// Opens a table and a row and leaves both open; the caller adds what is left of the row and closes
// it. The name and the account are inserted as they come, so they must be escaped beforehand,
// while the parts of the voucher are escaped here. Branch, number and letter are joined without
// separators after the type and one blank.
QString LineaTitular(const QString& nombre, const QString& cuenta, const IdentidadComprobante& c)
{
    return QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") + QStringLiteral("<B>Sr/s.:</B></TD>") +
           QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>") + nombre + QStringLiteral("</TD>") +
           QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") + cuenta + QStringLiteral("</TD>") +
           QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>") + PaginaDetalle::html(c.tc) +
           QStringLiteral(" ") + PaginaDetalle::html(c.sucursal) + PaginaDetalle::html(c.numero) + PaginaDetalle::html(c.letra) +
           QStringLiteral("</B></TD>");
}

// Writes two complete rows, the address in the first and the town, postcode and date in the
// second. It needs an open table with no open row, and leaves it in that same state.
QString LineaDomicilio(const QString& domicilio, const QString& localidad, const QString& codigoPostal, const QString& fecha)
{
    return QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") + QStringLiteral("<B>Domicilio:</B></TD>") +
           QStringLiteral("<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>") + domicilio + QStringLiteral("</TD>") +
           QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") + QStringLiteral("<B>Localidad:</B></TD>") +
           QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") + localidad + QStringLiteral("</TD>") +
           QStringLiteral("<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>") + QStringLiteral("<B>Cp.</B></TD>") +
           QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>") + codigoPostal + QStringLiteral("</TD>") +
           QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>") + QStringLiteral("<B>Fecha:</B></TD>") +
           QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>") + fecha + QStringLiteral("</TD></TR>");
}

// Writes one whole row and starts a second that the caller has to close, which lets each kind of
// head add its own cells after the telephone.
QString LineaObservaciones(const QString& comentarios, const std::optional<QString>& observaciones, const QString& rotulo,
                           const QString& valor, const QString& telefono)
{
    QString s = QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") + QStringLiteral("<B>Observaciones:</B></TD>") +
                QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + comentarios + QStringLiteral("</B></TD>");
    // An absent value leaves the cell out, whereas an empty text still writes an empty cell; the
    // optional keeps the two cases apart.
    if (observaciones) { s += QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + *observaciones + QStringLiteral("</B></TD>"); }
    return s + QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>") + QStringLiteral("<B>") + rotulo +
           QStringLiteral("</B></TD><TD COLSPAN=3> </TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") + valor +
           QStringLiteral("</TD>") + QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>") +
           QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>") + telefono +
           QStringLiteral("</TD><TD COLSPAN=3> </TD>");
}

// The steps follow the state of the markup: the holder line opens the table and its row, the next
// write closes that row, the address adds full rows, and the remarks leave a row open that either
// branch below finishes. Moving a step breaks the nesting of the table.
void EscribirCabezaComprobante(PaginaDetalle& p, const ado::Recordset& r, const IdentidadComprobante& c, bool esVenta,
                               const OpcionesCabeza& opciones)
{
    p.linea(LineaTitular(h(r, "Nombre"), h(r, "Cuenta"), c));
    // The cell is written for purchases too, empty, because this same line closes the row. The
    // complement is read for sales alone, so a purchase head row needs no such column.
    p.linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>") +
            (esVenta ? h(r, "IdComplemento") : QString()) + QStringLiteral("</TD></TR>"));
    if (opciones.lineaAnulada) {
        // The column is read inside the option, so a head row without it can be used as long as
        // the option is off. A Null counts as not annulled.
        const QVariant anulada = r.Value(QStringLiteral("ANULADA"));
        if (!nulo(anulada) && anulada.toBool()) {
            p.linea(QStringLiteral("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>"));
        }
    }
    p.linea(LineaDomicilio(h(r, "Domicilio"), h(r, "Localidad"), h(r, "CODIGOPOSTAL"), h(r, "Fecha")));
    // The remarks field is read just when its cell is wanted; otherwise an absent value is passed
    // and the row keeps a single remark cell.
    p.linea(LineaObservaciones(h(r, "comentarios"),
                               opciones.celdaObservaciones ? std::optional<QString>(h(r, "Observaciones")) : std::nullopt,
                               QStringLiteral("Contacto:"), h(r, "Contacto"), h(r, "TELEFONO")));
    if (esVenta) {
        // The start date goes into the row that the remarks left open and closes it. The vehicle
        // and the due date then take a full row of their own.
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
        // A purchase has nothing to add after the telephone, so the open row is just closed.
        p.linea(QStringLiteral("</TR>"));
    }
    p.linea(QStringLiteral("</TABLE>"));
    // Comes after the end of the head table because the seller line opens another one.
    if (esVenta) { lineaVendedor(p, r); }
}

FiltroLineas FiltroComplemento(const QVariant& complemento)
{
    // In SQL a comparison with Null by the equals sign matches no row, so a missing complement
    // needs the IS NULL form. That form has no placeholder, hence the empty value list: a
    // complement of 7 gives one placeholder and the value 7, a Null gives neither.
    if (nulo(complemento)) { return {QStringLiteral(" and idcomplemento IS NULL"), {}}; }
    return {QStringLiteral(" and idcomplemento=?"), {complemento}};
}

// Writes three lists in a fixed order: items, tasks, remarks. They share the same bound values, so
// the three statements must keep their placeholders in the same order: type, id, filter.
void EscribirLineasComprobante(PaginaDetalle& p, const IdentidadComprobante& c, bool esVenta, const FiltroLineas& filtro,
                               bool conNeto)
{
    // The rate and net cells need a sales voucher as well as the caller's wish, because the
    // purchase statement does not select the rate or the unit net amount.
    const bool neto = esVenta && conNeto;
    QVariantList valores{PaginaDetalle::rellenar(c.tc, 4), c.id()};
    valores << filtro.valores;

    // The heading cells and the row cells below depend on the same two flags and must change
    // together. A sales item has nine columns with the net amount and seven without it; a purchase
    // item has six, since it has no discount column either.
    p.lista(esVenta ? QStringLiteral("SELECT IDARTICULO,DESCRIPCION,ALICIVA,IMPORTE_S_IVA,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from "
                                     "V_MV_CPTEInsumos  with(nolock) WHERE TC=? and idcomprobante=?") + filtro.condicion
                    : QStringLiteral("SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL from C_mv_CPTEInsumos  "
                                     "with(nolock) WHERE TC=? and idcomprobante=?") + filtro.condicion,
            valores, kTituloInsumos,
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                (neto ? QStringLiteral("<TD CLASS=TableCABDetalle>ALICUOTA</TD><TD CLASS=TableCABDetalle>NETO</TD>") : QString()) +
                QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>") +
                (esVenta ? QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>") : QString()) +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>"),
            [&](const ado::Recordset& rs) {
                QString s = esVenta ? QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>") + recortado(rs, "IdArticulo") + kFin
                                    : QStringLiteral("<TD CLASS=TableROWDetalle>  <font color=BLACK>") + recortado(rs, "IdArticulo") +
                                          QStringLiteral(" </TD>");
                s += QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>") + recortado(rs, "Descripcion") +
                     QStringLiteral(" </TD>");
                // These two cells sit between description and unit, as in the heading. The net
                // amount is worked out here from the row, not in the statement, and is blank when
                // the unit net or the quantity is Null.
                if (neto) { s += kCelda + h(rs, "AlicIVA") + kFin + kCelda + PaginaDetalle::html(importeNeto(rs)) + kFin; }
                s += kCelda + h(rs, "IdUnidad") + kFin + kCeldaDerecha + h(rs, "Cantidad") + kFin + kCeldaDerecha + h(rs, "Importe") + kFin;
                if (esVenta) { s += kCeldaDerecha + h(rs, "ImporteDTO") + kFin; }
                return s + kCeldaDerecha + h(rs, "Total") + kFin;
            });

    // Both sides select the same five columns, so one heading and one row writer serve them; just
    // the view differs.
    p.lista((esVenta ? QStringLiteral("SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas  with(nolock) WHERE TC=?")
                     : QStringLiteral("SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from C_mv_CPTETareas  with(nolock) WHERE TC=?")) +
                QStringLiteral(" and idcomprobante=?") + filtro.condicion,
            valores, kTituloTareas,
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >HORAS</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >VALOR</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>"),
            [&](const ado::Recordset& rs) {
                // The hours column holds minutes and is converted on the way out: a stored 45
                // appears as 0.75. Code and description are trimmed, the figures are written as
                // read.
                return QStringLiteral("<TD CLASS=TableROWDetalle>   ") + recortado(rs, "IdTarea") + QStringLiteral(" </TD>") +
                       QStringLiteral("<TD CLASS=TableROWDetalle> ") + recortado(rs, "Descripcion") + QStringLiteral(" </TD>") +
                       kCeldaDerecha + PaginaDetalle::html(HorasDeMinutos(rs.Value(QStringLiteral("Horas")))) + kFin + kCeldaDerecha +
                       h(rs, "ValorHora") + kFin + kCeldaDerecha + h(rs, "Total") + kFin;
            });

    // Again one layout for both sides, now with three columns. The filter is appended after the id
    // test as in the other two lists.
    p.lista((esVenta ? QStringLiteral("SELECT TIPO_OBS,OBSERVACION,IMPORTE from V_MV_CPTE_Observ  with(nolock) WHERE TC=?")
                     : QStringLiteral("SELECT TIPO_OBS,OBSERVACION,IMPORTE from C_mv_CPTE_Observ  with(nolock) WHERE TC=?")) +
                QStringLiteral(" and idcomprobante=?") + filtro.condicion,
            valores, kTituloObservaciones,
            QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle>OBSERVACIONES</TD>") +
                QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"),
            [&](const ado::Recordset& rs) {
                return QStringLiteral("<TD CLASS=TableROWDetalle>  ") + recortado(rs, "tipo_obs") + QStringLiteral(" </TD>") + kCelda +
                       h(rs, "Observacion") + kFin + kCeldaDerecha + h(rs, "Importe") + kFin;
            });
}

// Composes a grid of six columns: subtotal, discounts, taxes, VAT, VAT surcharge and total. The
// first row fills them all; the other three carry a discount and, where there is one, a VAT line.
// The taxes figure is inserted as it comes, so the caller must pass text ready for the page.
void EscribirTotalesComprobante(PaginaDetalle& p, const ado::Recordset& r, bool esVenta, const QString& rotuloTotal,
                                const QString& impuestos)
{
    const QString vacia = QStringLiteral("<td class=TableCABpIE ></td>");
    const QString vaciaJunta = QStringLiteral("<td class=TableCABpIE></td>");
    // Writes the ordinal, the percentage in brackets and the amount: discount 1 of 10 percent
    // worth 50 reads "1 (10) % 50 $".
    auto descuento = [&](int n, const char* porcentaje, const char* importe) {
        return QStringLiteral("<td class=TableCABpIE >") + QString::number(n) + QStringLiteral(" (") + h(r, porcentaje) +
               QStringLiteral(") % ") + h(r, importe) + QStringLiteral(" $</td>");
    };
    // Writes rate and amount in one cell: a rate of 21 and an amount of 210 read "21% 210".
    auto iva = [&](const char* alicuota, const char* importe) {
        return QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>") + h(r, alicuota) + QStringLiteral("% ") + h(r, importe) +
               QStringLiteral("</td>");
    };
    // Gives six cells, like the heading: blank subtotal, discount, blank taxes, VAT, and two
    // blanks for surcharge and total. A cell fewer would shift the figures under the wrong
    // captions.
    auto filaSiguiente = [&](int n, const char* porcentaje, const char* importe, const QString& celdaIva) {
        return vacia + descuento(n, porcentaje, importe) + vacia + celdaIva + vaciaJunta + vaciaJunta;
    };
    // Stands in for the third and fourth VAT lines of a purchase, so that the row keeps its six
    // cells.
    const QString ivaCompraVacio = QStringLiteral("<td class=TableCABpIE ALIGN=CENTER></td>");

    const QString fila1 = QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") + h(r, "Importe_S_IVA") + QStringLiteral("</td>") +
                          descuento(1, "PORCDESCUENTO1", "ImpDescuento1") + QStringLiteral("<td class=TableCABpIE ALIGN=CENTER >") +
                          impuestos + QStringLiteral("</td>") + iva("AlicIVA", "ImporteIVA") +
                          QStringLiteral("<td class=TableCABpIE ALIGN=CENTER>(") + h(r, "AlicIvaRec") + QStringLiteral(") % ") +
                          h(r, "ImporteIVAREC") + QStringLiteral(" $</td>") + QStringLiteral("<td class=TableCABpIE ALIGN=right><B>") +
                          h(r, "Importe") + QStringLiteral("</B></td>");
    const QString fila2 = filaSiguiente(2, "PORCDESCUENTO2", "IMPDESCUENTO2", iva("alicIVA2", "ImporteIva2"));
    // The third and fourth rates are fetched inside the sales branch, so a purchase head row need
    // not have those columns; the discount columns are read on both sides.
    const QString fila3 = filaSiguiente(3, "PORCDESCUENTO3", "IMPDESCUENTO3", esVenta ? iva("alicIVA3", "impIva3") : ivaCompraVacio);
    const QString fila4 = filaSiguiente(4, "PORCDESCUENTO4", "impdescuento4", esVenta ? iva("alicIVA4", "impIva4") : ivaCompraVacio);

    p.linea(QStringLiteral("</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  CELLSPACING=0 "
                           "CELLPADDING=0><tr BGCOLOR=C0C0C0>") +
            QStringLiteral("<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>") +
            QStringLiteral("<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>") +
            QStringLiteral("<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>") + QStringLiteral("<td class=TableCABpIE> <B> IVA:   </B></td>") +
            QStringLiteral("<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>") +
            QStringLiteral("<td class=TableCABpIE ALIGN=right> <B> TOTAL ") + rotuloTotal + QStringLiteral("</B></td>") +
            QStringLiteral("</tr><TR>") + fila1 + QStringLiteral("</tr><TR>") + fila2 + QStringLiteral("</tr><TR>"));
    // The previous write ended by opening this row, and this one ends by opening the last. The
    // three writes therefore have to stay together and in order.
    p.linea(fila3 + QStringLiteral("</tr><TR>"));
    p.linea(fila4 + QStringLiteral("</tr>") + QStringLiteral("</table> <hr HEIGHT=3 NOSHADE>"));
}

} // namespace detail
