#pragma once

// A named pipe put where a file goes, for the tests that nothing waits on one.
// Should the code under test wait on it anyway (an open for writing waits for a
// reader, one for reading for a writer), a watch opens the pipe now and then so
// that the wait ends, and the test fails instead of hanging: Esperada() says
// whether anything waited, Recibido() what was written into it meanwhile. A
// reader may be kept on it from the start (conLector), as another account
// listening on a pipe it planted would.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

class Tuberia {
public:
    explicit Tuberia(const QString& ruta, bool conLector = false) : m_ruta(QFile::encodeName(ruta))
    {
        m_hecha = ::mkfifo(m_ruta.constData(), 0600) == 0;
        m_sigpipe = std::signal(SIGPIPE, SIG_IGN);   // a writer whose reader left gets EPIPE, not the end
        if (m_hecha && conLector) { m_lector = ::open(m_ruta.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
        m_vigia = std::thread([this] { vigilar(); });
    }
    ~Tuberia()
    {
        {
            const std::lock_guard<std::mutex> l(m_mutex);
            m_fin = true;
        }
        m_cambio.notify_all();
        m_vigia.join();
        if (m_lector >= 0) { ::close(m_lector); }
        std::signal(SIGPIPE, m_sigpipe);
    }
    Tuberia(const Tuberia&) = delete;
    Tuberia& operator=(const Tuberia&) = delete;

    bool Hecha() const { return m_hecha; }
    bool Esperada()
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        return m_esperada;
    }
    QByteArray Recibido()
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        if (m_lector >= 0) { vaciar(m_lector); }
        return m_recibido;
    }

private:
    void vaciar(int fd)
    {
        char datos[4096];
        for (ssize_t n; (n = ::read(fd, datos, sizeof datos)) > 0;) { m_recibido.append(datos, n); }
    }

    void vigilar()
    {
        std::unique_lock<std::mutex> l(m_mutex);
        while (!m_cambio.wait_for(l, std::chrono::seconds(10), [this] { return m_fin; })) {
            // Ten seconds of no end: something waits on the pipe. Opening both ends ends its wait.
            m_esperada = true;
            const int fd = ::open(m_ruta.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) { continue; }
            m_cambio.wait_for(l, std::chrono::milliseconds(500), [this] { return m_fin; });
            vaciar(fd);
            ::close(fd);
        }
    }

    QByteArray m_ruta;
    bool m_hecha = false;
    int m_lector = -1;
    void (*m_sigpipe)(int) = SIG_DFL;
    std::mutex m_mutex;
    std::condition_variable m_cambio;
    bool m_fin = false;
    bool m_esperada = false;
    QByteArray m_recibido;
    std::thread m_vigia;
};
