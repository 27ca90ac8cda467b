/*
 * Turns stored Windows paths into local ones by swapping the longest matching configured folder,
 * then leaves the search for the real file to CarpetaPrograma. Configured prefixes and incoming
 * paths go through the same clean-up, so they compare in one form.
 */
#include "startup/RutasLocales.h"

#include "platform/base/CarpetaPrograma.h"
#include "startup/AjustesPrograma.h"

#include <QDir>

namespace startup {

namespace {

QString barras(QString ruta)
{
    ruta.remove(QLatin1Char('"'));
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return ruta.trimmed();
}

// The prefix covers the path when the path begins with it and goes on with a separator (or ends).
bool cubre(const QString& prefijo, const QString& ruta)
{
    if (!ruta.startsWith(prefijo, Qt::CaseInsensitive)) { return false; }
    // The separator test keeps "C:/Rep" from covering "C:/Reportes/a.rpt", while "C:/Rep/a.rpt" is
    // covered.
    return ruta.size() == prefijo.size() || prefijo.endsWith(QLatin1Char('/')) || ruta[prefijo.size()] == QLatin1Char('/');
}

} // namespace

QString RutaLocal(const QString& ruta)
{
    const QString r = barras(ruta);
    qsizetype mejor = -1;
    QString local;
    for (const auto& [windows, carpeta] : ajustesPrograma().RutasReportes) {
        const QString prefijo = barras(windows);
        if (prefijo.size() > mejor && cubre(prefijo, r)) {
            mejor = prefijo.size();
            local = carpeta;
        }
    }
    if (mejor < 0) { return r; }
    QString resto = r.mid(mejor);
    // The remainder must not begin with "/", as QDir::filePath would take it for an absolute path
    // and drop the local folder.
    while (resto.startsWith(QLatin1Char('/'))) { resto.remove(0, 1); }
    return resto.isEmpty() ? local : QDir(local).filePath(resto);
}

QString BuscarArchivo(const QString& ruta)
{
    const QString r = RutaLocal(ruta);
    if (r.isEmpty()) { return {}; }
    return base::CarpetaPrograma::Buscar(r);
}

} // namespace startup
