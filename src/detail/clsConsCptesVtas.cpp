/*
 * Lists sales vouchers as an HTML table, filtered by what the user typed. The filters become a
 * condition with placeholders and a list of values that grow in step; the condition goes into one
 * of two statements, by voucher or by item line, and the rows are then written one at a time
 * through the page. Each row links its type and number to the voucher, and annulled vouchers get
 * another cell class. The account level methods at the end are separate from the listing and pass
 * the level lengths to the lookups functions.
 */
#include "detail/clsConsCptesVtas.h"

#include "detail/PaginaDetalle.h"
#include "pages/EnlacesPagina.h"
#include "pages/LineaPagina.h"
#include "pages/TextoHTML.h"
#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "suite/Instancias.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

namespace detail {

namespace {

// A pattern when the text holds "*" or "%" (each "*" read as "%"), else the whole text.
void agregarNombre(QString& condicion, QVariantList& valores, const char* columna, const QString& valor)
{
    if (valor.contains(QLatin1Char('*')) || valor.contains(QLatin1Char('%'))) {
        condicion += QLatin1String(columna) + QStringLiteral(" LIKE ?");
        // The replacement is done on a copy, so the caller's filter stays as typed: GAR* is bound
        // as GAR%.
        valores << QString(valor).replace(QLatin1Char('*'), QLatin1Char('%'));
    } else {
        condicion += QLatin1String(columna) + QStringLiteral(" = ?");
        valores << valor;
    }
}

// A date typed in the regional short form is compared as that date; any other text as given.
QVariant valorFecha(const QString& texto)
{
    // Text that parses is bound as a date value, so the comparison does not depend on how the
    // server reads a regional date.
    if (const auto fecha = base::Regional::parseDateTime(texto)) { return *fecha; }
    return texto;
}

// A number with at least the given count of digits; other text unchanged.
QString conCeros(const QString& texto, const char* mascara)
{
    // The mask sets the least number of digits: 12 with 0000 becomes 0012, and 12345 keeps its
    // five digits.
    return base::IsNumeric(texto) ? base::Format(base::Val(texto), QString::fromLatin1(mascara)) : texto;
}

bool esPago(const QString& tc)
{
    // The match is exact and case-sensitive. These are the same three types that the listing
    // excludes when no other type is asked for.
    return tc == QLatin1String("PG") || tc == QLatin1String("OPG") || tc == QLatin1String("PGFP");
}

// The cells of the listing's rows: the pieces between the row class and the values.
constexpr QStringView kCierre = u"</TD>";

} // namespace

clsConsCptesVtas::clsConsCptesVtas(ado::Connection* conexion) : pages::MarcoPagina(pages::HojaEstilo::Consulta), m_conexion(conexion)
{
}

// Returns the WHERE clause and appends its values in the order of the placeholders, so text and
// value must be added together. An account from 100 and a type FC give " WHERE CUENTA >= ? AND
// V_MV_CPTE.tc = ?" with 100 and FC. The clause is not empty even without filters, since a test on
// the type is added in either case.
QString clsConsCptesVtas::CondicionListado(const FiltrosListadoVentas& f, QVariantList& valores)
{
    QString c;
    // Must be called once before each test: the first call on an empty clause writes WHERE, later
    // ones write AND.
    auto siguiente = [&c] { c += c.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "); };
    // An empty filter adds neither text nor value. The test looks at the text as typed, while the
    // value bound may be a converted form of it.
    auto comparar = [&](const QString& valor, const char* comparacion, const QVariant& ligado) {
        if (valor.isEmpty()) { return; }
        siguiente();
        c += QLatin1String(comparacion);
        valores << ligado;
    };
    comparar(f.Fecha_Desde, "FECHA >= ?", valorFecha(f.Fecha_Desde));
    comparar(f.Fecha_Hasta, "FECHA <= ?", valorFecha(f.Fecha_Hasta));
    comparar(f.Cuenta_Desde, "CUENTA >= ?", f.Cuenta_Desde);
    comparar(f.Cuenta_Hasta, "CUENTA <= ?", f.Cuenta_Hasta);
    if (!f.NombreLike.isEmpty()) {
        siguiente();
        agregarNombre(c, valores, "nombre", f.NombreLike);
    }
    siguiente();
    // Payments are kept out of the listing. Asking for one of the payment types gives the same
    // condition as asking for no type, and no value is bound in that case.
    if (f.Tc_Origen.isEmpty() || esPago(f.Tc_Origen)) {
        c += QStringLiteral("  V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'");
    } else {
        c += QStringLiteral("V_MV_CPTE.tc = ?");
        valores << f.Tc_Origen;
    }
    // The id is read by position: four characters of branch, eight of number, one of letter.
    // Branch 3, number 456 and letter B are compared as 0003, 00000456 and B, which together match
    // the id 000300000456B. Without the leading zeros the short forms would not match.
    comparar(f.Suc_Origen, "substring(V_MV_CPTE.IDCOMPROBANTE,1,4) = ?", conCeros(f.Suc_Origen, "0000"));
    comparar(f.Numero_Origen, "substring(V_MV_CPTE.IDCOMPROBANTE,5,8) = ?", conCeros(f.Numero_Origen, "00000000"));
    comparar(f.Letra_Origen, "substring(V_MV_CPTE.IDCOMPROBANTE,13,1) = ?", f.Letra_Origen);
    if (!f.Usuario.isEmpty()) {
        siguiente();
        agregarNombre(c, valores, "USUARIO", f.Usuario);
    }
    // The code is trimmed and filled to four characters before it is bound, the form in which it
    // is compared with the column.
    comparar(f.Vendedor, "idvendedor = ?", suite::Utilidades().RellenarCodigo(base::Trim(f.Vendedor), 4));
    return c;
}

// Credit notes, type NC, have their amounts negated in the statement, so a note of 100 is listed
// as -100; the item form does the same with quantity, cost, amount and total. The item form uses
// an outer join, so a voucher without items still gives one row, with Null item columns. Its
// column order matters, because writeHTML reads the item columns by position.
QString clsConsCptesVtas::SentenciaListado(const FiltrosListadoVentas& filtros, bool ConDetalle, QVariantList& valores)
{
    const QString condicion = CondicionListado(filtros, valores);
    if (!ConDetalle) {
        // The grouping has no aggregates: it folds rows that are alike in the grouped columns into
        // one.
        return QStringLiteral("Select fecha,TC,IDCOMPROBANTE,cuenta,nombre,idvendedor,moneda, importe = CASE TC when  'NC' THEN importe "
                              "* -1 ELSE IMPORTE END , USUARIO, CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA from V_MV_CPTE  with(nolock) ") +
               condicion +
               QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,V_MV_CPTE.IdVendedor,"
                              "CONVERT(INT,V_MV_CPTE.ANULADA) order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
    }
    // Every item line is listed: two lines alike are two lines of the voucher.
    return QStringLiteral("Select fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, idvendedor,moneda, importe = CASE "
                          "V_MV_CPTE.TC when  'NC' THEN V_MV_CPTE.importe * -1 ELSE V_MV_CPTE.IMPORTE END  , USUARIO , "
                          "CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA, V_MV_CpteInsumos.IDARTICULO, V_MV_CpteInsumos.DESCRIPCION, "
                          "V_MV_CpteInsumos.IDUNIDAD, CANTIDAD = CASE V_MV_Cpte.TC when  'NC' THEN V_MV_CpteInsumos.CANTIDAD * -1 ELSE "
                          "V_MV_CpteInsumos.CANTIDAD END, ") +
           QStringLiteral(" COSTO = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.COSTO * -1 ELSE V_MV_CpteInsumos.COSTO END, ") +
           QStringLiteral(" IMPORTE = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.IMPORTE * -1 ELSE V_MV_CpteInsumos.IMPORTE END, "
                          "TOTAL = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.TOTAL * -1 ELSE V_MV_CpteInsumos.TOTAL END, "
                          "V_MV_CpteInsumos.AlicIva   from V_MV_CPTE with(nolock) ") +
           QStringLiteral("LEFT OUTER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND ") +
           QStringLiteral("V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE ") + condicion +
           QStringLiteral(" order by FECHA,V_MV_CPTE.tc,V_MV_CPTE.idcomprobante,cuenta,nombre,USUARIO desc");
}

void clsConsCptesVtas::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QVariant& Subtitulo,
                                 const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                 const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                                 const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                                 const QVariant& Estados, const QString& Usuario, bool ConDetalle, const QString& Vendedor) const
{
    Q_UNUSED(Subtitulo);
    Q_UNUSED(Estados);
    // The filters are passed by position and are all texts, so two of them swapped would still
    // compile. The order here must match that of FiltrosListadoVentas.
    writeHTML(strNombreArchivo, Titulo,
              FiltrosListadoVentas{Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike, Tc_Origen, Suc_Origen,
                                   Numero_Origen, Letra_Origen, Usuario, Vendedor},
              ConDetalle);
}

void clsConsCptesVtas::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const FiltrosListadoVentas& filtros,
                                 bool ConDetalle) const
{
    // The context gives the page writer the connection, this report, the current date and the
    // error handler; the table itself is produced in the function passed below.
    ContextoPagina contexto;
    contexto.conexion = m_conexion;
    contexto.informe = this;
    contexto.hoy = hoy();
    contexto.informarError = m_informarError;
    EscribirPagina(contexto, strNombreArchivo, [&](PaginaDetalle& p) {
        p.linea(getCabeceraHTML(QStringLiteral("ViviDiri"), false));
        p.linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >") + Titulo +
                QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
        p.linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
        p.linea(QStringLiteral("<TR> "));
        static const char* const cabeceras[] = {
            "<TD CLASS=TableCaption> Fecha </TD>",    "<TD CLASS=TableCaption> Tc</TD>",
            "<TD CLASS=TableCaption> Numero</TD>",    "<TD CLASS=TableCaption> Cuenta </TD>",
            "<TD CLASS=TableCaption> Nombre </TD>",   "<TD CLASS=TableCaption align=right> Importe </TD>",
            "<TD CLASS=TableCaption> Vendedor</TD>",  "<TD CLASS=TableCaption> Usuario </TD>",
            "<TD CLASS=TableCaption> Anul </TD>",     "<TD CLASS=TableCaption> Moneda </TD>",
        };
        static const char* const cabecerasDetalle[] = {
            "<TD CLASS=TableCaption> Articulo </TD>", "<TD CLASS=TableCaption> Descripcion </TD>",
            "<TD CLASS=TableCaption> Unidad </TD>",   "<TD CLASS=TableCaption> Cantidad </TD>",
            "<TD CLASS=TableCaption> Importe </TD>",  "<TD CLASS=TableCaption> Total </TD>",
            "<TD CLASS=TableCaption> Alic.Iva </TD>",
        };
        // The ten captions follow the order of the cells written for a row further down, and the
        // seven item captions follow columnasItem. A column added in one place needs its pair in
        // the other.
        for (const char* c : cabeceras) { p.linea(QString::fromLatin1(c)); }
        if (ConDetalle) {
            for (const char* c : cabecerasDetalle) { p.linea(QString::fromLatin1(c)); }
        }
        p.linea(QStringLiteral("</TR>"));

        QVariantList valores;
        const QString sql = SentenciaListado(filtros, ConDetalle, valores);
        ado::Recordset rs = p.consulta(sql, valores);
        if (rs.Eof()) {
            p.linea(QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>"));
            // Leaves just the function that fills the page; EscribirPagina then carries on with
            // its own work.
            return;
        }
        // The fields are looked up by name once, before the loop, and then read for the current
        // row at each step, which spares a search by name per row and column.
        const ado::Field fFecha = rs.Fields(QStringLiteral("fecha"));
        const ado::Field fTC = rs.Fields(QStringLiteral("TC"));
        const ado::Field fId = rs.Fields(QStringLiteral("IDCOMPROBANTE"));
        const ado::Field fCuenta = rs.Fields(QStringLiteral("cuenta"));
        const ado::Field fNombre = rs.Fields(QStringLiteral("nombre"));
        const ado::Field fVendedor = rs.Fields(QStringLiteral("idvendedor"));
        const ado::Field fMoneda = rs.Fields(QStringLiteral("moneda"));
        const ado::Field fImporte = rs.Fields(QStringLiteral("importe"));
        const ado::Field fUsuario = rs.Fields(QStringLiteral("USUARIO"));
        const ado::Field fAnulada = rs.Fields(QStringLiteral("ANULADA"));
        // The item columns by position: article, description, unit, quantity, the
        // item's amount and total (its cost is not shown) and the VAT rate.
        static constexpr int columnasItem[] = {10, 11, 12, 13, 15, 16, 17};
        // Holds the description of each currency code met so far, so a listing of 500 rows in two
        // currencies runs two lookups. A code without a row is stored as an empty text and is not
        // asked for again. The texts are stored escaped.
        QHash<QString, QString> monedas;
        auto moneda = [&](const QString& codigo) -> const QString& {
            auto it = monedas.constFind(codigo);
            if (it == monedas.constEnd()) {
                ado::Recordset m =
                    p.consulta(QStringLiteral("SELECT Descripcion FROM TA_MONEDAS  with(nolock) WHERE Codigo = ?"), {codigo});
                it = monedas.insert(codigo, m.Eof() ? QString() : pages::TextoHTML(base::CStr(m.Fields(0).Value())));
            }
            return *it;
        };

        // One text per column, read into again row after row.
        QString fecha, tc, id, cuenta, nombre, importe, vendedor, usuario, textoAnulada, codigoMoneda, item;
        pages::LineaPagina enlace;
        pages::LineaPagina fila;
        QElapsedTimer reloj;
        reloj.start();
        for (long n = 0; !rs.Eof(); rs.MoveNext(), ++n) {
            // Keep the window answering during a long listing.
            if ((n & 255) == 0 && reloj.elapsed() > 50) {
                // The clock is looked at once in 256 rows, and events are handled if more than 50
                // milliseconds have gone by since the last time. A short listing may finish
                // without getting here.
                QCoreApplication::processEvents();
                // Restarted after the events, so that the time they took does not count towards
                // the next pause.
                reloj.restart();
            }
            const QVariant anulada = fAnulada.Value();
            // A Null counts as not annulled. The statement converts the column to an integer,
            // which is why it is compared with 1.
            const bool anulado = !anulada.isNull() && anulada.toLongLong() == 1;
            const QStringView celda = anulado ? QStringView(u"<TD CLASS=TableRow2>") : QStringView(u"<TD CLASS=TableRow3>");
            const QStringView celdaBlanco = anulado ? QStringView(u"<TD CLASS=TableRow2> ") : QStringView(u"<TD CLASS=TableRow3> ");
            fTC.readText(tc);
            fId.readText(id);
            // The opening of the link is built once for the row and used twice, in the type cell
            // and in the number cell. Inside the link the values go through AgregarValorEnlace; as
            // visible text they go through AgregarTextoHTML.
            enlace.vaciar();
            enlace += QStringView(u"<B><A HREF="); enlace += pages::Marcador::TCorigen;
            pages::AgregarValorEnlace(enlace, tc);
            enlace += pages::Marcador::CpteOrigen;
            pages::AgregarValorEnlace(enlace, id);
            enlace += u'>';

            fFecha.readText(fecha);
            fCuenta.readText(cuenta);
            fNombre.readText(nombre);
            fImporte.readText(importe);
            fVendedor.readText(vendedor);
            fUsuario.readText(usuario);
            fAnulada.readText(textoAnulada);
            // The row is put together in one reused buffer and handed to the page as a single
            // line, so it must be emptied before the first cell.
            fila.vaciar();
            fila += QStringView(u"<TR>\r\n");   // its own line
            fila += celda; pages::AgregarTextoHTML(fila, fecha); fila += kCierre;
            fila += celda; fila += enlace.texto(); pages::AgregarTextoHTML(fila, tc); fila += QStringView(u"</TD></B>");
            fila += celda; fila += enlace.texto(); pages::AgregarTextoHTML(fila, id); fila += QStringView(u"</TD></B>");
            fila += celda; pages::AgregarTextoHTML(fila, cuenta); fila += kCierre;
            fila += celda; pages::AgregarTextoHTML(fila, nombre); fila += kCierre;
            fila += anulado ? QStringView(u"<TD CLASS=TableRow2 align=right> ") : QStringView(u"<TD CLASS=TableRow3 align=right> ");
            pages::AgregarTextoHTML(fila, importe); fila += kCierre;
            fila += celdaBlanco; pages::AgregarTextoHTML(fila, vendedor); fila += kCierre;
            fila += celdaBlanco; pages::AgregarTextoHTML(fila, usuario); fila += kCierre;
            fila += celdaBlanco; fila += textoAnulada; fila += kCierre;
            // An annulled voucher ends at its ninth cell: currency and item cells are left out,
            // even in the item form. Other rows have ten cells, or seventeen with the item.
            if (!anulado) {
                fMoneda.readText(codigoMoneda);
                // The description comes out of the cache already escaped, so it is added as it is;
                // escaping it here would do so twice.
                fila += celdaBlanco; fila += moneda(codigoMoneda); fila += kCierre;
                if (ConDetalle) {
                    fila += u' ';
                    for (const int i : columnasItem) {
                        fila += QStringView(u"<TD CLASS=TableRow2>");
                        // Read by position because the item form has two columns named importe,
                        // the voucher's at 7 and the item's at 15. Position 14, the cost, is
                        // skipped. A change to the column list of the statement has to be carried
                        // over to columnasItem.
                        rs.Fields(i).readText(item);
                        pages::AgregarTextoHTML(fila, item);
                        fila += kCierre;
                    }
                }
            }
            fila += QStringView(u"</TR>");
            p.linea(fila.texto());
        }
        p.linea(QStringLiteral("</TABLE>"));
        p.linea(QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>"));
    });
}

// A reader set on the object takes precedence; without one the lengths come from
// lookups::LeerLargosNivel.
lookups::LargosNivel clsConsCptesVtas::largos() const
{
    // Read afresh at every call: the settings may have changed.
    return m_lectorNiveles ? m_lectorNiveles() : lookups::LeerLargosNivel();
}

// This method and the two below keep no result: they read the level lengths anew and leave the
// work to lookups, so two calls in a row can differ if the lengths change in between.
QString clsConsCptesVtas::ObtenerColorNivel(const QString& Cuenta) const { return lookups::ColorNivelCuenta(Cuenta, largos()); }

std::int16_t clsConsCptesVtas::ObtenerProximaCuenta(const QString& Cuenta) const
{
    return lookups::LargoNivelProximo(Cuenta, largos());
}

std::int16_t clsConsCptesVtas::ObtenerAnteriorCuenta(const QString& Cuenta) const
{
    return lookups::LargoNivelAnterior(Cuenta, largos());
}

} // namespace detail
