/*
 * Takes a link to its action in two steps: a search finds its kind, then that kind's reader yields
 * an action, a refusal or neither. Seguir does both at once, while linkKind and followLink split
 * them, passing the kind's index between them.
 */
#include "pages/RegistroEnlaces.h"

#include "pages/PaginasLog.h"
#include "platform/dialogs/MessageService.h"

namespace pages {

// Registration order decides: if one marker contains another, the longer must be registered first
// or the shorter takes its links. An empty marker would match every link.
int RegistroEnlaces::indiceDe(QStringView enlace) const
{
    for (size_t i = 0; i < m_tipos.size(); ++i) {
        if (enlace.contains(m_tipos[i].marcador, Qt::CaseInsensitive)) { return int(i); }
    }
    return -1;
}

QString RegistroEnlaces::Tipo(QStringView enlace) const
{
    const int i = indiceDe(enlace);
    return i < 0 ? QString() : m_tipos[size_t(i)].marcador;
}

RegistroEnlaces::Resultado RegistroEnlaces::leer(const TipoEnlace& tipo, QStringView enlace) const
{
    Resultado r = tipo.leer(enlace);
    // The reader wrapped by Registrar leaves tipo empty, and reconocido() depends on it.
    r.tipo = tipo.marcador;
    return r;
}

RegistroEnlaces::Resultado RegistroEnlaces::Leer(QStringView enlace) const
{
    const int i = indiceDe(enlace);
    return i < 0 ? Resultado{} : leer(m_tipos[size_t(i)], enlace);
}

void RegistroEnlaces::actuar(const TipoEnlace& tipo, QStringView enlace) const
{
    const Resultado r = leer(tipo, enlace);
    qCDebug(lcPages).noquote() << "link" << r.tipo << enlace;
    // The action is tested first, so a reading with both values and a refusal is acted on and its
    // refusal goes unshown.
    if (r.accion) {
        if (m_ejecutar) {
            m_ejecutar(r.accion);
        } else {
            r.accion();
        }
    } else if (!r.rechazo.isEmpty()) {
        qCWarning(lcPages).noquote() << "link refused:" << r.rechazo << enlace;
        dialogs::MsgBox(QStringLiteral("No se puede seguir el enlace: ") + r.rechazo + QLatin1Char('.'), dialogs::vbExclamation,
                   QStringLiteral("Aviso al Usuario"));
    } else {
        qCWarning(lcPages).noquote() << "incomplete link ignored:" << enlace;
    }
}

bool RegistroEnlaces::Seguir(QStringView enlace) const
{
    const int i = indiceDe(enlace);
    if (i < 0) { return false; }
    actuar(m_tipos[size_t(i)], enlace);
    return true;
}

int RegistroEnlaces::linkKind(const browser::PageLink& link) const { return indiceDe(link.written); }

void RegistroEnlaces::followLink(const browser::PageLink& link, int kind)
{
    // Kinds are only ever appended, so an index from linkKind still names the same kind here; -1
    // stops at this check.
    if (kind < 0 || size_t(kind) >= m_tipos.size()) { return; }
    actuar(m_tipos[size_t(kind)], link.written);
}

} // namespace pages
