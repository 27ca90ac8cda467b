#pragma once

#include "platform/base/VbError.h"

#include <QString>
#include <QTime>

#include <functional>

namespace pages {
class MarcoPagina;
}

// The page files of the voucher analysis window: their names and the welcome page.
namespace analysis {

// A new page file in the folder (which ends in a separator), made empty: "RP_lupario_",
// the time of day as six digits (HHMMSS) and ".htm"; when a file of that name
// exists, "_2", "_3" ... before ".htm", so no page shown or mailed is replaced.
QString NuevoArchivoPagina(const QString& carpeta, const QTime& hora);

// The welcome page: the page head titled "ANALISIS DE COMPROBANTES", the two
// titles and the picture Cual chooses ("PE": "imagenes/V.JPG" on the right;
// "GV" or "GC": the customer's "imagenes/CLIENTE.JPG" on the right; anything
// else: "imagenes/LOGO.JPG" centred), looked up in carpetaPrograma without
// regard to letter case; a missing picture gives no picture lines. A failure is
// reported through informarError (4 writes the page again; default: the
// run-time error dialog of "Generar"); never throws.
void writeHTMLInicio(const QString& strNombreArchivo, const QString& Cual, const pages::MarcoPagina& marco,
                     const QString& carpetaPrograma, const std::function<int(const base::ErrObject&)>& informarError = {});

} // namespace analysis
