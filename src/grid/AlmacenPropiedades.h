#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace grid {

// The store of saved control properties that a host window keeps with itself:
// values by key, each in its own type (texts, 16- and 32-bit integers,
// Booleans). A value written with a default is left out while it equals that
// default, so a reader that knows the default gets it back.
class AlmacenPropiedades {
public:
    QVariant Leer(const QString& clave, const QVariant& predeterminado = {}) const;
    void Grabar(const QString& clave, const QVariant& valor, const std::optional<QVariant>& predeterminado = std::nullopt);
    bool Contiene(const QString& clave) const { return m_valores.contains(clave); }
    const QVariantMap& valores() const { return m_valores; }
    void setValores(const QVariantMap& valores) { m_valores = valores; }

private:
    QVariantMap m_valores;
};

} // namespace grid
