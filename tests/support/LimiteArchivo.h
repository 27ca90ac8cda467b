#pragma once

// A full disk for the tests, without privileges or mounts: while this lives no
// file of the process may grow past the given size (RLIMIT_FSIZE), and a write
// past it fails with EFBIG instead of ending the process (SIGXFSZ ignored).
// Child processes started meanwhile inherit it: keep it around the one step
// that must fail.
#include <sys/resource.h>

#include <csignal>

class LimiteArchivo {
public:
    explicit LimiteArchivo(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_antes;
        r.rlim_cur = bytes;
        m_activo = setrlimit(RLIMIT_FSIZE, &r) == 0;
    }
    ~LimiteArchivo()
    {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }
    LimiteArchivo(const LimiteArchivo&) = delete;
    LimiteArchivo& operator=(const LimiteArchivo&) = delete;

    bool Activo() const { return m_activo; }

private:
    rlimit m_antes{};
    void (*m_senal)(int) = SIG_DFL;
    bool m_activo = false;
};
