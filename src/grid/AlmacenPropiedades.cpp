/*
 * Reads and writes values in one in-memory map; writing a value equal to its default erases the
 * key, including any value stored earlier.
 */
#include "grid/AlmacenPropiedades.h"

namespace grid {

QVariant AlmacenPropiedades::Leer(const QString& clave, const QVariant& predeterminado) const
{
    return m_valores.value(clave, predeterminado);
}

void AlmacenPropiedades::Grabar(const QString& clave, const QVariant& valor, const std::optional<QVariant>& predeterminado)
{
    if (predeterminado && *predeterminado == valor) {
        m_valores.remove(clave);
        return;
    }
    m_valores.insert(clave, valor);
}

} // namespace grid
