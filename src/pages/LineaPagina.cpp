/*
 * Moves the line into a larger block when its room runs out, keeping the text already written.
 */
#include "pages/LineaPagina.h"

#include <algorithm>

namespace pages {

char16_t* LineaPagina::crecer(qsizetype n)
{
    const qsizetype usados = m_inicio ? m_fin - m_inicio.get() : 0;
    const qsizetype capacidad = m_inicio ? m_limite - m_inicio.get() : 0;
    // With 4096 characters of capacity and 4000 used, asking for 5000 gives max(8192, 9000) =
    // 9000.
    const qsizetype nueva = std::max(capacidad * 2, usados + n);
    auto memoria = std::make_unique<char16_t[]>(size_t(nueva));
    if (usados > 0) { std::memcpy(memoria.get(), m_inicio.get(), size_t(usados) * sizeof(char16_t)); }
    // This frees the old block, so pointers obtained earlier from lugar become invalid.
    m_inicio = std::move(memoria);
    m_fin = m_inicio.get() + usados;
    m_limite = m_inicio.get() + nueva;
    return m_fin;
}

} // namespace pages
