#pragma once

#include "platform/browser/LinkDispatcher.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pages {

// What the reader of a link kind took from a link: its values, or why the link
// cannot be followed.
template <class T>
struct Lectura {
    std::optional<T> valores;
    // Why the link is not acted on, as the user reads it. Empty for a link that
    // lacks a marker its reader needs: no page writes such a link, so it is only logged.
    QString rechazo;

    static Lectura Rechazada(QString motivo) { return Lectura{std::nullopt, std::move(motivo)}; }
    static Lectura Incompleta() { return Lectura{}; }
};

// The link kinds a window acts on, each registered by the subsystem that owns
// it: a marker word, a reader that takes the values out of the link or refuses
// it, and an action on the values. A link is of the first kind registered whose
// marker it holds (letter case ignored), searched in the link as the page wrote
// it (browser::PageLink::written), so that an escaped character in a value never
// counts. A window owns one, registers its kinds when it is made (its own, and
// those its subsystem registers for it), and makes it its browser's link
// dispatcher: the browser asks it the kind of a clicked link once, inside the
// engine's call, and hands the link back to act on once that call has returned.
// UI thread only.
class RegistroEnlaces : public browser::LinkDispatcher {
public:
    // What a link is to the registry.
    struct Resultado {
        QString tipo;                  // the marker of its kind; empty: none of these kinds
        QString rechazo;               // why it is not acted on (see Lectura)
        std::function<void()> accion;  // the action on its values; empty when it is not acted on
        bool reconocido() const { return !tipo.isEmpty(); }
    };
    // Runs an action inside the subsystem's own error handling.
    using Ejecutor = std::function<void(const std::function<void()>& accion)>;

    // ejecutar runs every action (an empty one: the action is called directly).
    explicit RegistroEnlaces(Ejecutor ejecutar = {}) : m_ejecutar(std::move(ejecutar)) {}

    template <class T>
    void Registrar(const QString& marcador, std::function<Lectura<T>(QStringView enlace)> leer,
                   std::function<void(const T&)> actuar)
    {
        m_tipos.push_back({marcador, [leer = std::move(leer), actuar = std::move(actuar)](QStringView enlace) {
                               Lectura<T> l = leer(enlace);
                               Resultado r;
                               r.rechazo = std::move(l.rechazo);
                               if (l.valores) {
                                   r.accion = [actuar, v = std::move(*l.valores)] { actuar(v); };
                               }
                               return r;
                           }});
    }

    // The marker of the kind the link is of; empty when it is of none.
    QString Tipo(QStringView enlace) const;
    // Reads the link without acting on it.
    Resultado Leer(QStringView enlace) const;
    // Reads the link and acts on it now, through the registry's Ejecutor. A
    // refused link shows why in a message and does nothing; an incomplete one is
    // only logged. True when the link is of a registered kind.
    bool Seguir(QStringView enlace) const;

    // browser::LinkDispatcher: the index of the link's kind, and Seguir for a
    // link of that kind.
    int linkKind(const browser::PageLink& link) const override;
    void followLink(const browser::PageLink& link, int kind) override;

private:
    struct TipoEnlace {
        QString marcador;
        std::function<Resultado(QStringView)> leer;
    };
    int indiceDe(QStringView enlace) const;
    Resultado leer(const TipoEnlace& tipo, QStringView enlace) const;
    void actuar(const TipoEnlace& tipo, QStringView enlace) const;

    Ejecutor m_ejecutar;
    std::vector<TipoEnlace> m_tipos;
};

} // namespace pages
