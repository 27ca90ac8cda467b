/*
 * Produces the two halves of a report page's look: the style sheet file and the opening HTML that
 * refers to it. LineasHojaEstilo builds the sheet as a list of lines without touching the disk,
 * and writeStyleCSS writes that list into a folder. getCabeceraHTML only returns text, so the
 * caller writes the page itself. The two meet through the sheet's file name: a page finds its
 * style only when both end up in the same folder.
 */
#include "pages/MarcoPagina.h"

#include "platform/base/AnsiTextFile.h"
#include "platform/base/VbError.h"

namespace pages {

namespace {

const QString kProducto = QStringLiteral("Lupario");

// An empty folder stays empty, which leaves the file name relative to the current directory;
// adding a slash would point it at the root. "salida" becomes "salida/", while a path ending in
// either kind of separator is returned as it is.
QString rutaConBarra(const QString& carpeta)
{
    if (carpeta.isEmpty() || carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\'))) {
        return carpeta;
    }
    return carpeta + QLatin1Char('/');
}

// Builds one row rule: "TableRow" and "white" give ".TableRow{ background: white; ...". Both
// arguments are read as Latin-1 and substituted in a single pass, so a percent sign in one is not
// taken for a placeholder.
QString filaTabla(const char* clase, const char* fondo)
{
    return QStringLiteral(".%1{ background: %2; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}")
        .arg(QLatin1String(clase), QLatin1String(fondo));
}

} // namespace

// The order of the lines matters, because between CSS rules of equal weight the later one wins.
// The result is 17 common lines, the row classes of the chosen sheet, the caller's additions and
// 11 closing lines: 17 + 1 + 11 = 29 for Diferencias without additions, 30 for Consulta, 32 for
// Analisis and 33 for Correo.
QStringList MarcoPagina::LineasHojaEstilo(HojaEstilo hoja, const QStringList& filasAdicionales)
{
    QStringList lineas = {
        QStringLiteral("/* Devuviv uv Ozizidazari: style sheet */"),
        QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"),
        QStringLiteral("/* Background de página */"),
        QStringLiteral("body { background-color: #FFFFFF }"),
        QStringLiteral("/* Colores de los enlaces */"),
        QStringLiteral("A:active { COLOR: red; text-decoration: none}"),
        QStringLiteral("A:link { COLOR: black; text-decoration: none }"),
        QStringLiteral("A:visited { COLOR: black; text-decoration: none }"),
        QStringLiteral("A {COLOR: black; text-decoration: none }"),
        QStringLiteral("/* Colores generales */"),
        QStringLiteral(".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}"),
        QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}"),
        QStringLiteral("/* Colores de tabla */"),
        QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }"),
        QStringLiteral(".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
        QStringLiteral(".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}"),
        QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}"),
    };
    // The table-row classes, the part that differs by writer.
    switch (hoja) {
    // The switch has no default: a new HojaEstilo value without a case here would yield a sheet
    // with no table-row classes.
    case HojaEstilo::Diferencias:
        lineas << filaTabla("TableRow", "#34cccc");
        break;
    case HojaEstilo::Consulta:
        lineas << filaTabla("TableRow", "#34cccc") << filaTabla("TableRow2", "#EEEEEE");
        break;
    case HojaEstilo::Analisis:
        lineas << filaTabla("TableRow", "#E6E6E6") << filaTabla("TableRow2", "#f0dab9") << filaTabla("TableRowPar", "#E6E6E6")
               << filaTabla("TableRowImpar", "white");
        break;
    case HojaEstilo::Correo:
        lineas << filaTabla("TableRow", "#E6E6E6") << filaTabla("TableRow2", "#f0dab9") << filaTabla("TableRowPar", "#E6E6E6")
               << filaTabla("TableRowImpar", "white") << filaTabla("TableNormal", "#E6E6E6");
        break;
    }
    // Placed after the sheet's row classes, an addition can override one of them, such as
    // ".TableRow", but not the classes appended below.
    lineas << filasAdicionales;
    lineas << QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}")
           << QStringLiteral(".TableRowColor { background: #FFFFFF; }") << QStringLiteral(".RowHeader { background: #EEEEFF;}")
           << QStringLiteral(".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}")
           << QStringLiteral(".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}")
           << QStringLiteral(".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}")
           << QStringLiteral(".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}")
           << QStringLiteral(".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}")
           << QStringLiteral("/* Barra de navegación */")
           << QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}")
           << QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}");
    return lineas;
}

void MarcoPagina::writeStyleCSS(const QString& strDirectorio, const QStringList& filasAdicionales) const
{
    // The name comes from NombreHojaEstilo, whereas the page head spells it out in its link, so a
    // change of name has to be made in both places.
    base::AnsiTextFile file(rutaConBarra(strDirectorio) + QLatin1String(NombreHojaEstilo));
    for (const QString& linea : LineasHojaEstilo(m_hoja, filasAdicionales)) { file.writeLine(linea); }
    // The outcome is checked once, when the file is closed, and the file's own error text goes
    // into the exception.
    if (!file.close()) { throw base::RuntimeError(base::ErrNumber::FileAccess, file.errorString(), QStringLiteral("clsViviDiri_HTM")); }
}

// Opens HTML, and BODY when asked, without closing them: the caller appends the content and the
// end tags.
QString MarcoPagina::getCabeceraHTML(const QString& Titulo, bool blnWithFrames) const
{
    const QString dosComillas = QStringLiteral("\"\"");
    QString s;
    s += QStringLiteral("<HTML>");
    s += QStringLiteral("<HEAD>");
    s += QStringLiteral("<META NAME=") + dosComillas + QStringLiteral("; GENERATOR; ") + dosComillas +
         QStringLiteral("; CONTENT = ") + dosComillas;
    s += kProducto;
    s += dosComillas + QStringLiteral(" > ");
    s += QStringLiteral("<META HTTP-EQUIV=") + dosComillas + QStringLiteral("Content-Type") + dosComillas +
         QStringLiteral("; CONTENT = ") + dosComillas + QStringLiteral("; Text / html; Charset = iso - 8859 - 1; ") +
         dosComillas + QStringLiteral(" > ");
    s += QStringLiteral("<!-- Generado por Devuviv uv Ozizidazari - ");
    // The format is purely numeric, so the text does not vary with the user's language; the
    // capital MM is the month, as mm would mean minutes. A function given to setHoy fixes the
    // date, which makes the output repeatable.
    s += hoy().toString(QStringLiteral("dd-MM-yyyy"));
    s += QStringLiteral("-->");
    s += QStringLiteral("<TITLE> ");
    s += Titulo;
    s += QStringLiteral("</TITLE>");
    s += QStringLiteral("<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style_ViviDIRI.css\" TITLE=\"Style\">");
    s += QStringLiteral("</HEAD>");
    // A page with frames gets no BODY here, since a FRAMESET takes its place in HTML.
    if (!blnWithFrames) { s += QStringLiteral("<BODY>"); }
    return s;
}

} // namespace pages
