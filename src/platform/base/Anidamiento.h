#pragma once

namespace base {

// How deep the readers of conditions and formulas that users write (and that the
// settings and report tables store at any length) follow nesting: parentheses and
// NOT. Each level is a call, so a hostile text must meet a refusal long before the
// end of the stack. One limit for every such reader.
inline constexpr int kMaxAnidamiento = 200;

// One level of nesting, counted in nivel while it lives: a reader makes one on
// entering a level and refuses the text when demasiado() says so. The count comes
// back down however the level is left, a refusal thrown included.
class NivelAnidamiento {
public:
    explicit NivelAnidamiento(int& nivel) : m_nivel(nivel) { ++m_nivel; }
    ~NivelAnidamiento() { --m_nivel; }
    NivelAnidamiento(const NivelAnidamiento&) = delete;
    NivelAnidamiento& operator=(const NivelAnidamiento&) = delete;

    bool demasiado() const { return m_nivel > kMaxAnidamiento; }

private:
    int& m_nivel;
};

} // namespace base
