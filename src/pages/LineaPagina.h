#pragma once

#include <QLatin1String>
#include <QStringView>

#include <cstring>
#include <memory>

namespace pages {

// One line of a page, put together in memory kept from line to line. Pieces are
// copied in through a pointer and room is made in large steps, so that a row of
// a long page costs its characters rather than a check per piece.
class LineaPagina {
public:
    LineaPagina() { crecer(4096); }
    LineaPagina(const LineaPagina&) = delete;
    LineaPagina& operator=(const LineaPagina&) = delete;

    void vaciar() { m_fin = m_inicio.get(); }

    // Room for n more characters at the end: the caller writes there and then
    // hands the end of what it wrote to avanzar.
    char16_t* lugar(qsizetype n) { return n <= m_limite - m_fin ? m_fin : crecer(n); }
    void avanzar(char16_t* hasta) { m_fin = hasta; }

    LineaPagina& operator+=(QStringView s)
    {
        char16_t* d = lugar(s.size());
        std::memcpy(d, s.utf16(), size_t(s.size()) * sizeof(char16_t));
        m_fin = d + s.size();
        return *this;
    }
    LineaPagina& operator+=(QLatin1String s)
    {
        char16_t* d = lugar(s.size());
        for (const char c : s) { *d++ = static_cast<unsigned char>(c); }
        m_fin = d;
        return *this;
    }
    LineaPagina& operator+=(char16_t c)
    {
        *lugar(1) = c;
        ++m_fin;
        return *this;
    }

    QStringView texto() const { return QStringView(m_inicio.get(), m_fin - m_inicio.get()); }

private:
    char16_t* crecer(qsizetype n);

    std::unique_ptr<char16_t[]> m_inicio;
    char16_t* m_fin = nullptr;
    char16_t* m_limite = nullptr;
};

} // namespace pages
