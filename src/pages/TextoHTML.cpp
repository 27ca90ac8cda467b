#include "pages/TextoHTML.h"

namespace pages {

void AgregarTextoHTML(QString& destino, QStringView texto)
{
    qsizetype desde = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        QLatin1String entidad;
        switch (texto[i].unicode()) {
        case u'&': entidad = QLatin1String("&amp;"); break;
        case u'<': entidad = QLatin1String("&lt;"); break;
        case u'>': entidad = QLatin1String("&gt;"); break;
        case u'"': entidad = QLatin1String("&quot;"); break;
        default: continue;
        }
        destino.append(texto.mid(desde, i - desde));
        destino.append(entidad);
        desde = i + 1;
    }
    destino.append(texto.mid(desde));
}

QString TextoHTML(QStringView texto)
{
    QString s;
    s.reserve(texto.size());
    AgregarTextoHTML(s, texto);
    return s;
}

} // namespace pages
