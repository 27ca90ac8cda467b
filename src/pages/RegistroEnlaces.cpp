#include "pages/RegistroEnlaces.h"

#include "pages/PaginasLog.h"
#include "platform/dialogs/MessageService.h"

namespace pages {

const RegistroEnlaces::TipoEnlace* RegistroEnlaces::tipoDe(QStringView enlace) const
{
    for (const TipoEnlace& t : m_tipos) {
        if (enlace.contains(t.marcador, Qt::CaseInsensitive)) { return &t; }
    }
    return nullptr;
}

QString RegistroEnlaces::Tipo(QStringView enlace) const
{
    const TipoEnlace* t = tipoDe(enlace);
    return t ? t->marcador : QString();
}

RegistroEnlaces::Resultado RegistroEnlaces::Leer(QStringView enlace) const
{
    const TipoEnlace* t = tipoDe(enlace);
    if (!t) { return {}; }
    Resultado r = t->leer(enlace);
    r.tipo = t->marcador;
    return r;
}

bool RegistroEnlaces::Seguir(QStringView enlace, const Ejecutor& ejecutar) const
{
    const Resultado r = Leer(enlace);
    if (!r.reconocido()) { return false; }
    qCDebug(lcPages).noquote() << "link" << r.tipo << enlace;
    if (r.accion) {
        if (ejecutar) {
            ejecutar(r.accion);
        } else {
            r.accion();
        }
    } else if (!r.rechazo.isEmpty()) {
        qCWarning(lcPages).noquote() << "link refused:" << r.rechazo << enlace;
        ui::MsgBox(QStringLiteral("No se puede seguir el enlace: ") + r.rechazo + QLatin1Char('.'), ui::vbExclamation,
                   QStringLiteral("Aviso al Usuario"));
    } else {
        qCWarning(lcPages).noquote() << "incomplete link ignored:" << enlace;
    }
    return true;
}

} // namespace pages
