#include "pages/TextoHTML.h"

#include "pages/LineaPagina.h"

namespace pages {

namespace {

// The longest entity, for the room a text can take.
constexpr qsizetype kLargoEntidad = 6;

// The text with its entities at d, which has room for kLargoEntidad characters
// per character of it; returns the end of what was written.
char16_t* escribir(char16_t* d, QStringView texto)
{
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode();
        if (c > u'>') {
            *d++ = c;
            continue;
        }
        switch (c) {
        case u'&': *d++ = u'&'; *d++ = u'a'; *d++ = u'm'; *d++ = u'p'; *d++ = u';'; break;
        case u'<': *d++ = u'&'; *d++ = u'l'; *d++ = u't'; *d++ = u';'; break;
        case u'>': *d++ = u'&'; *d++ = u'g'; *d++ = u't'; *d++ = u';'; break;
        case u'"': *d++ = u'&'; *d++ = u'q'; *d++ = u'u'; *d++ = u'o'; *d++ = u't'; *d++ = u';'; break;
        default: *d++ = c; break;
        }
    }
    return d;
}

} // namespace

void AgregarTextoHTML(QString& destino, QStringView texto)
{
    const qsizetype desde = destino.size();
    destino.resize(desde + texto.size() * kLargoEntidad);
    char16_t* const inicio = reinterpret_cast<char16_t*>(destino.data());
    destino.resize(escribir(inicio + desde, texto) - inicio);
}

void AgregarTextoHTML(LineaPagina& destino, QStringView texto)
{
    destino.avanzar(escribir(destino.lugar(texto.size() * kLargoEntidad), texto));
}

QString TextoHTML(QStringView texto)
{
    QString s;
    AgregarTextoHTML(s, texto);
    return s;
}

} // namespace pages
