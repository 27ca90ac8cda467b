#pragma once

// A server on 127.0.0.1 that speaks just enough of SQL Server's wire protocol
// (TDS 7.4) for the real FreeTDS driver to log in and be refused: it answers the
// pre-login unencrypted, reads the login (user, password, database) and sends
// back the error a real server sends for it. Or it accepts and says nothing.

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace testtds {

struct Rechazo {
    long numero = 18456;   // login failed
    QString mensaje;
};

struct Login {
    QString usuario;
    QString clave;
    QString baseDatos;
};

class ServidorTds {
public:
    // Refuses every login with rechazo.
    explicit ServidorTds(Rechazo rechazo);
    // Accepts connections and never answers.
    ServidorTds();
    ~ServidorTds();
    ServidorTds(const ServidorTds&) = delete;
    ServidorTds& operator=(const ServidorTds&) = delete;

    int puerto() const { return m_puerto; }
    // The last login read; empty until one arrived.
    Login ultimoLogin() const;

private:
    void servir();
    void atender(int cliente);

    bool m_callado = false;
    Rechazo m_rechazo;
    int m_escucha = -1;
    int m_puerto = 0;
    std::atomic<bool> m_fin{false};
    mutable std::mutex m_mutex;
    Login m_login;
    std::thread m_hilo;
};

// A port on 127.0.0.1 where nothing listens (bound, read and closed again).
int puertoSinServidor();

} // namespace testtds
