/*
 * Holds the open HTML file of a detail page and the pieces its writers share: queries, escaping,
 * voucher links, heading, title, lists and history. EscribirPagina is the way in: it opens the
 * page, runs the writer's steps, closes the file and handles what they throw. Page text goes out
 * through linea, which throws when a write fails, so a failure stops the remaining steps at once.
 * Several pieces leave a table open for the next one, so the order in which they are called shapes
 * the HTML. A page that could not be finished is opened once more to add a closing notice.
 */
#include "detail/PaginaDetalle.h"

#include "detail/DetailLog.h"
#include "detail/PaginasPropias.h"
#include "pages/EnlacesPagina.h"
#include "pages/FamiliasComprobante.h"
#include "pages/MarcoPagina.h"
#include "pages/TextoHTML.h"
#include "platform/base/Regional.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

namespace detail {

namespace {

const QString kTablaCompleta = QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");
const QString kEspaciador = QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");
const QString kAperturaTitulo =
    QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>");
const QString kCierreTitulo = QStringLiteral("</U></I></B></FONT></TD>");
const QString kFilaDetallado = QStringLiteral("</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>");
const QString kDetallado = QStringLiteral("<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");
// Adds spacer rows but no closing TABLE tag, so a title that ends with it stays open for the rows
// of the voucher's head.
const QString kEspaciadoresFinales =
    QStringLiteral("<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>"
                   "</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");

// Accepts the letters in either case. Any other code is shown as stored, escaped for the page.
QString accion(const QVariant& tipo)
{
    const QString t = base::CStr(tipo);
    if (t.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) { return QStringLiteral("ALTA"); }
    if (t.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) { return QStringLiteral("BAJA"); }
    if (t.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0) { return QStringLiteral("MODIFICACION"); }
    return pages::TextoHTML(t);
}

// Ends a page left incomplete with a line that says so, after what was written.
void lineaDeError(const QString& ruta, const base::ErrObject& error)
{
    pages::ArchivoPagina archivo;
    // Append keeps what the failed steps had written. If the file cannot be opened there is no
    // notice in the page; the error itself has already been reported by then.
    if (!archivo.open(ruta, base::AnsiTextFile::Mode::Append)) { return; }
    // How many tables the interrupted step left open is not known here. Three closing tags cover
    // nested ones, and browsers ignore those left over.
    archivo.writeLine(QStringLiteral("</TABLE></TABLE></TABLE><BR><FONT COLOR=red><B>La página está incompleta: error ") +
                      QString::number(error.Number) + QStringLiteral(", ") + pages::TextoHTML(error.Description) +
                      QStringLiteral("</B></FONT></body></html>"));
    // The added line changes the contents, so the digest recorded when the page object was
    // destroyed no longer fits and the file is recorded again.
    if (archivo.close()) { PaginasPropias::Registrar(ruta); }
}

} // namespace

// When the file cannot be opened the constructor throws, so the destructor does not run and
// nothing is recorded. The digest is switched on before the first write, or it would miss the
// start of the page.
PaginaDetalle::PaginaDetalle(const ContextoPagina& contexto, const QString& ruta) : m_contexto(contexto)
{
    if (!m_archivo.open(ruta)) {
        throw base::RuntimeError(base::ErrNumber::PathNotFound, m_archivo.errorString(), QStringLiteral("Generar"));
    }
    // The page is recorded by the digest of what was written, not read back.
    m_archivo.keepDigest();
}

// Also runs when a step throws, so a partial page is recorded too, by the digest of what reached
// it. The result of close is ignored here because a destructor should not throw; cerrar is the
// call that reports it.
PaginaDetalle::~PaginaDetalle()
{
    m_archivo.close();
    PaginasPropias::Registrar(m_archivo.path(), m_archivo.digest());
}

// Checks the file after each line, so a full disk, for example, ends the page at the first failed
// write and not after all the queries have run.
void PaginaDetalle::linea(QStringView texto)
{
    m_archivo.writeLine(texto);
    if (!m_archivo.ok()) { throw base::RuntimeError(base::ErrNumber::FileAccess, m_archivo.errorString(), QStringLiteral("Generar")); }
}

// Belongs after the last line: a close that fails raises an error, and the page is then not taken
// as written.
void PaginaDetalle::cerrar()
{
    if (!m_archivo.close()) { throw base::RuntimeError(base::ErrNumber::FileAccess, m_archivo.errorString(), QStringLiteral("Generar")); }
}

// A missing connection becomes an ordinary run-time error, which EscribirPagina reports like any
// other.
ado::Recordset PaginaDetalle::consulta(const QString& sql, const QVariantList& valores)
{
    if (!m_contexto.conexion) {
        throw base::RuntimeError(base::ErrNumber::ConnectionClosed, QStringLiteral("No hay conexión con la base de datos"),
                           QStringLiteral("Generar"));
    }
    return m_contexto.conexion->OpenRecordset(sql, valores);
}

// Same as consulta but with a static cursor. Without a connection it calls consulta only to raise
// the same error.
ado::Recordset PaginaDetalle::cabeza(const QString& sql, const QVariantList& valores)
{
    if (!m_contexto.conexion) { return consulta(sql, valores); }
    return m_contexto.conexion->OpenRecordset(sql, valores, ado::adOpenStatic);
}

// For text between tags. Values that go into a link need enlace, which encodes them in another
// way.
QString PaginaDetalle::html(const QVariant& valor) { return pages::TextoHTML(base::CStr(valor)); }

QString PaginaDetalle::enlace(const QVariant& valor) { return pages::CodificarValorEnlace(base::CStr(valor)); }

// Reads the field's own text instead of converting its value with CStr, as the overload for a
// variant does.
QString PaginaDetalle::html(const ado::Recordset& rs, const QString& campo) { return pages::TextoHTML(rs.Fields(campo).toString()); }

QString PaginaDetalle::enlace(const ado::Recordset& rs, const QString& campo)
{
    return pages::CodificarValorEnlace(rs.Fields(campo).toString());
}

// Voucher FC, 0001, 00000012, A gives "_TC_FC_SUCURSAL_0001_NUMERO_00000012_LETRA_A". The markers
// separate the values, so each value is encoded first.
QString PaginaDetalle::enlaceComprobante(const QVariant& tc, const QVariant& sucursal, const QVariant& numero,
                                         const QVariant& letra)
{
    return QStringLiteral("_TC_") + enlace(tc) + QStringLiteral("_SUCURSAL_") + enlace(sucursal) +
           QStringLiteral("_NUMERO_") + enlace(numero) + QStringLiteral("_LETRA_") + enlace(letra);
}

QString PaginaDetalle::enlaceComprobante(const QVariant& tc, const QVariant& sucursal, const QVariant& numero,
                                         const QVariant& letra, const QVariant& cuentaProveedor)
{
    QString e = enlaceComprobante(tc, sucursal, numero, letra);
    const QString cuenta = cuentaProveedor.isNull() ? QString() : base::CStr(cuentaProveedor);
    // Only a purchase type with a non-blank account gets the extra part. TC is trimmed for the
    // test because codes may come padded, while the account goes into the link untrimmed.
    if (pages::EsTipoCompra(base::Trim(base::CStr(tc))) && !base::Trim(cuenta).isEmpty()) {
        e += QStringLiteral("_CUENTA_") + enlace(cuenta);
    }
    return e;
}

QString PaginaDetalle::rellenar(const QString& codigo, int ancho) { return suite::Utilidades().RellenarCodigo(codigo, ancho); }

// Comes first on a page. It throws before writing anything when the context has no report object
// to supply the HTML head.
void PaginaDetalle::encabezado(const QString& clavePagina)
{
    if (!m_contexto.informe) {
        throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall, QStringLiteral("La página no tiene encabezado"),
                           QStringLiteral("Generar"));
    }
    linea(m_contexto.informe->getCabeceraHTML(clavePagina, false));
    linea(kTablaCompleta + QStringLiteral("<TR VALIGN=TOP>") +
          QStringLiteral("<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>") +
          pages::TextoHTML(m_contexto.nombreEmpresa) + QStringLiteral("</I></B></FONT></TD> ") +
          QStringLiteral("<TD COLSPAN=15> </TD>") +
          QStringLiteral("<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>") +
          QStringLiteral("<TD> </TD> ") + QStringLiteral("<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>") +
          base::Regional::shortDate(m_contexto.hoy) + QStringLiteral("</I></FONT></TD> ") + QStringLiteral("</TR> ") +
          QStringLiteral("<TR VALIGN=TOP> ") + QStringLiteral("</TR> </TABLE>"));
}

// With a description the title reads like "DESCRIPTION - 000100000012 A" for branch 0001, number
// 00000012 and letter A; without one the type code takes its place.
void PaginaDetalle::titulo(const QString& tablaDescripcion, const IdentidadComprobante& c, bool abiertoSinDescripcion)
{
    // The table name is one of the writers' own constants, never outside input.
    ado::Recordset rs = consulta(QStringLiteral("SELECT DESCRIPCION FROM ") + tablaDescripcion +
                                     QStringLiteral("  with(nolock) WHERE CODIGO=?"),
                                 {c.tc});
    const QString comprobante = html(c.sucursal) + html(c.numero) + QStringLiteral(" ") + html(c.letra);
    QString t = kTablaCompleta + kEspaciador + kAperturaTitulo;
    if (!rs.Eof()) {
        t += html(rs, QStringLiteral("Descripcion")) + QStringLiteral(" - ") + comprobante + kCierreTitulo + kFilaDetallado +
             kDetallado + kEspaciadoresFinales;
    } else {
        // A title without a description closes its table unless the caller asks for it open; one
        // with a description is left open in either case.
        t += html(c.tc) + QStringLiteral(" ") + comprobante + kCierreTitulo + kFilaDetallado + kDetallado +
             (abiertoSinDescripcion ? kEspaciadoresFinales : QStringLiteral("</TR></TABLE>"));
    }
    linea(t);
}

// The query has to return TIPO_ACCION, SYSTEMUSER, FECHAHORA, USUARIO and PC, whichever view it
// reads. Without rows nothing is written, so the table that the heading would have closed stays as
// it was.
void PaginaDetalle::historial(const QString& sql, const QVariantList& valores)
{
    ado::Recordset rs = consulta(sql, valores);
    if (rs.Eof()) { return; }
    linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=1 FACE=' Times New Roman '>") +
          QStringLiteral("<B>HISTORIAL DE ACCIONES</B>") + kTablaCompleta + QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0>") +
          QStringLiteral("<TD CLASS=TableCABDetalle>TIPO ACCION</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle>COMENTARIO</TD>") +
          QStringLiteral("<TD CLASS=TableCABDetalle>FECHA HORA</TD>") + QStringLiteral("<TD CLASS=TableCABDetalle>USUARIO</TD>") +
          QStringLiteral("<TD CLASS=TableCABDetalle>PC</TD></TR>"));
    const QString celda = QStringLiteral("<TD CLASS=TableRowDetalle>");
    const QString fin = QStringLiteral("</TD>");
    for (; !rs.Eof(); rs.MoveNext()) {
        linea(QStringLiteral("<TR VALIGN=TOP>") + celda + accion(rs.Value(QStringLiteral("TIPO_ACCION"))) + fin + celda +
              html(rs, QStringLiteral("SYSTEMUSER")) + fin + celda + html(rs, QStringLiteral("FechaHora")) + fin + celda +
              html(rs, QStringLiteral("Usuario")) + fin + celda + html(rs, QStringLiteral("PC")) + fin + QStringLiteral("</TR>"));
    }
    linea(QStringLiteral("</TABLE>"));
}

void PaginaDetalle::unidadNegocio(const QVariant& unegocio, const QVariant& descripcion)
{
    linea(QStringLiteral("<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  ") + html(unegocio) +
          QStringLiteral(" - ") + html(descripcion) + QStringLiteral("</b></font>"));
}

void PaginaDetalle::enlaceAsiento(const IdentidadComprobante& c, const std::optional<QString>& cabCuenta)
{
    // The parts are spelled out because this link starts with "_VER_ASIENTOTC_", while
    // enlaceComprobante would put an underscore before TC.
    QString l = QStringLiteral("<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_") + enlace(c.tc) + QStringLiteral("_SUCURSAL_") +
                enlace(c.sucursal) + QStringLiteral("_NUMERO_") + enlace(c.numero) + QStringLiteral("_LETRA_") + enlace(c.letra);
    // Tests whether an account was passed, not whether it has text: an empty string still adds the
    // marker with nothing after it.
    if (cabCuenta) { l += QStringLiteral("_CABCUENTA_") + enlace(*cabCuenta); }
    linea(l + QStringLiteral("> [VER ASIENTO] <HR NOSHADE>"));
}

// Leaves the new table open. The caller writes the rows and the closing TABLE tag, as lista does.
void PaginaDetalle::inicioLista(const QString& tituloLista, const QString& celdasCabecera)
{
    linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>") + tituloLista + kTablaCompleta +
          celdasCabecera);
}

// Returns false, with nothing written, when the query is empty. The query runs before the heading
// for that reason.
bool PaginaDetalle::lista(const QString& sql, const QVariantList& valores, const QString& tituloLista,
                          const QString& celdasCabecera, const std::function<QString(const ado::Recordset&)>& celdas)
{
    ado::Recordset rs = consulta(sql, valores);
    if (rs.Eof()) { return false; }
    inicioLista(tituloLista, celdasCabecera);
    // celdas returns only the cells and is called once per row in query order, so a caller can add
    // up totals in it.
    for (; !rs.Eof(); rs.MoveNext()) { linea(QStringLiteral("<TR VALIGN=TOP>") + celdas(rs) + QStringLiteral("</TR>")); }
    linea(QStringLiteral("</TABLE>"));
    return true;
}

// The steps can run several times for one page, so pasos should not rely on anything a former run
// left behind.
void EscribirPagina(const ContextoPagina& contexto, const QString& ruta, const std::function<void(PaginaDetalle&)>& pasos)
{
    // Keeps the last error outside the handler, because the closing notice is written after the
    // steps have ended.
    base::ErrObject error;
    dialogs::ErrorSteps paso(QStringLiteral("Generar"), [&](const base::ErrObject& e) {
        error = e;
        qCWarning(lcDetail).noquote() << "page" << ruta << "failed:" << e.Number << e.Description;
        // The context's own reporter comes first and the message box is used when there is none.
        // The answer goes back to ErrorSteps, which decides whether to try again.
        return contexto.informarError ? contexto.informarError(e) : suite::Utilidades().MostrarError(e, QStringLiteral("Generar"));
    });
    bool escrita = false;
    // Retry writes the whole page again; otherwise the page ends saying it is incomplete.
    paso([&] {
        PaginaDetalle pagina(contexto, ruta);
        pasos(pagina);
        pagina.cerrar();
        // Set only after cerrar has succeeded, so a page whose close fails also gets the notice.
        escrita = true;
    });
    // The page object is gone by now and has released the file, so it can be opened again for
    // appending.
    if (!escrita) { lineaDeError(ruta, error); }
}

} // namespace detail
