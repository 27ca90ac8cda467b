/*
 * Names the HTML page files of the analysis window and writes the page it starts with.
 * NuevoArchivoPagina claims a free name by making the file empty; writeHTMLInicio takes a file
 * name and fills that file. The welcome page is first gathered as a list of lines, with picture
 * lines in it only if the picture exists, and is then written in one step that can be run again as
 * a whole. The two functions share no state.
 */
#include "analysis/PaginaAnalisis.h"

#include "analysis/AnalysisLog.h"
#include "pages/ArchivoPagina.h"
#include "pages/MarcoPagina.h"
#include "pages/TextoHTML.h"
#include "platform/base/CarpetaPrograma.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AyudasComunes.h"
#include "suite/Instancias.h"

#include <QFile>
#include <QUrl>

namespace analysis {

namespace {

// The picture's file in the program's "imagenes" folder, names matched without regard to letter case.
QString imagen(const QString& carpetaPrograma, const QString& nombre)
{
    return base::CarpetaPrograma::ParaLeer(suite::Utilidades().RutaConBarra(carpetaPrograma) + QStringLiteral("imagenes/") + nombre);
}

// The markup ends with a closing p, so the caller has to put the opening P in front of it.
QString lineaImagen(const QString& ruta, const char* alineacion)
{
    // The path as a file URL, escaped for the attribute.
    return QStringLiteral("<img border=\"0\" src=\"") + pages::TextoHTML(QUrl::fromLocalFile(ruta).toString(QUrl::FullyEncoded)) +
           QStringLiteral("\" align=\"") + QLatin1String(alineacion) + QStringLiteral("\"></p>");
}

} // namespace

// A time of 09:05:07 gives RP_lupario_090507.htm, and RP_lupario_090507_2.htm if the first is
// taken. The folder text is joined as it stands, hence the separator it must end in.
QString NuevoArchivoPagina(const QString& carpeta, const QTime& hora)
{
    const QString base = carpeta + QStringLiteral("RP_lupario_") + hora.toString(QStringLiteral("HHmmss"));
    for (int n = 1;; ++n) {
        const QString ruta = n == 1 ? base + QStringLiteral(".htm") : base + QStringLiteral("_%1.htm").arg(n);
        // Made here, empty, so that another window or program making a page in the same second takes the next name.
        QFile archivo(ruta);
        // NewOnly makes the open fail on an existing file, so checking a name and claiming it are
        // one act. A failed open with no such file means that the file could not be made at all;
        // another number would not help, so the path is returned and the failure is left to
        // whoever opens it next. The bound on n keeps the loop finite.
        if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !archivo.exists() || n >= 100000) { return ruta; }
    }
}

void writeHTMLInicio(const QString& strNombreArchivo, const QString& Cual, const pages::MarcoPagina& marco,
                     const QString& carpetaPrograma, const std::function<int(const base::ErrObject&)>& informarError)
{
    QStringList imagenes;
    const QString cual = Cual.trimmed();
    if (cual.compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0 || cual.compare(QLatin1String("GV"), Qt::CaseInsensitive) == 0
        || cual.compare(QLatin1String("GC"), Qt::CaseInsensitive) == 0) {
        const QString ruta =
            imagen(carpetaPrograma, cual.compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("V.JPG")
                                                                                                 : QStringLiteral("CLIENTE.JPG"));
        if (startup::ExisteArchivoSinComillas(ruta)) { imagenes << QStringLiteral("<P>") + lineaImagen(ruta, "right"); }
    } else {
        const QString ruta = imagen(carpetaPrograma, QStringLiteral("LOGO.JPG"));
        if (startup::ExisteArchivoSinComillas(ruta)) {
            imagenes << QStringLiteral("<P align=center>&nbsp;</p>") << QStringLiteral("<P align=center>") + lineaImagen(ruta, "center");
        }
    }
    // Built before the step below, so a second run of the step writes the same lines from the
    // first one on.
    const QStringList lineas = QStringList{
        marco.getCabeceraHTML(QStringLiteral("ANALISIS DE COMPROBANTES"), false),
        QStringLiteral("<p>&nbsp;</p>"),
        QStringLiteral("<table border=\"0\" width=\"100%\" id=\"table1\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>"),
        QStringLiteral("<p align=\"center\"><b><font size=\"5\" color=\"#000000\">BRISCA</font></b></td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>"),
        QStringLiteral("<p align=\"center\"><strong><em><font color=\"#006600\">Analisis de Comprobantes</font></em></strong></td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</table>")} + imagenes + QStringList{QStringLiteral("</BODY>"), QStringLiteral("</HTML>")};
    dialogs::ErrorSteps paso(QStringLiteral("Generar"), [&informarError](const base::ErrObject& e) {
        qCWarning(lcAnalysis).noquote() << "welcome page failed:" << e.Description;
        return informarError ? informarError(e) : suite::Utilidades().MostrarError(e, QStringLiteral("Generar"));
    });
    paso([&] {
        // Each run of the step gets a fresh ArchivoPagina. Only a successful close returns; a
        // failed open and a failed close both reach the throw, which carries the file's own error
        // text.
        pages::ArchivoPagina archivo;
        if (archivo.open(strNombreArchivo)) {
            for (const QString& l : lineas) { archivo.writeLine(l); }
            if (archivo.close()) { return; }
        }
        throw base::RuntimeError(base::ErrNumber::FileAccess, archivo.errorString(), QStringLiteral("Generar"));
    });
}

} // namespace analysis
