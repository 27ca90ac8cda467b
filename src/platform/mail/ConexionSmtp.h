#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace mail {

// Failure numbers. Where the suite's mail component raised the same failure,
// the number is the one it raised, so the program's messages for them hold.
namespace Codigo {
constexpr long SinConexion = -2147220973;      // the server could not be reached
constexpr long FaltanDatos = -2147220979;      // no server, sender or recipient
constexpr long ClaveIncorrecta = -2147220975;  // the server refused the login
constexpr long RespuestaServidor = 12003;      // the server refused: the text is its reply
constexpr long CanalSeguro = 12157;            // TLS missing or failed
constexpr long TiempoAgotado = 12002;
constexpr long ErrorInterno = 12004;
constexpr long SesionOcupada = 12110;
} // namespace Codigo

struct Fallo {
    long codigo = 0;
    QString texto;
};

// How the session reaches servers; the deployment settings fill it.
struct Transporte {
    // STARTTLS when the server offers it, or required. A password is never sent
    // over a connection without TLS unless claveSinTls allows it; without one
    // TLS is required only by tlsObligatorio.
    bool tlsObligatorio = false;
    bool claveSinTls = false;
    // TLS from the first byte (the submission port 465) instead of STARTTLS.
    bool tlsImplicito = false;
    // Certificates are always verified; an empty file means the system's authorities.
    QString archivoCA;
    int segundosConexion = 20;
    // A message that moves no byte for this long fails (also the wait for a reply).
    int segundosSinAvance = 60;
};

struct Acceso {
    QString servidor;   // host name or address
    quint16 puerto = 25;
    QString usuario;    // a login takes both; without a password there is none
    QString clave;
};

// One SMTP session over libcurl: abrir connects, secures and logs in once;
// every enviar afterwards goes over that same connection while the server
// keeps it (and over a new one, logged in the same way, when it dropped it).
// Operations are synchronous: while they wait on the network they call the pump
// (at most every 10 ms), so windows keep working. Failures return false and
// leave their description in ultimoFallo(): Spanish, with the server's own reply
// quoted as it came, never the password.
// UI thread only.
class ConexionSmtp {
public:
    explicit ConexionSmtp(Transporte transporte = {});
    ~ConexionSmtp();
    ConexionSmtp(const ConexionSmtp&) = delete;
    ConexionSmtp& operator=(const ConexionSmtp&) = delete;

    void setBombeo(std::function<void()> bombeo);

    bool abrir(const Acceso& acceso);
    void cerrar();
    bool abierta() const;

    // Hands the message (in Internet form) to the server for the recipients.
    bool enviar(const QString& remitente, const QStringList& destinatarios, const QByteArray& mensaje);

    const Fallo& ultimoFallo() const;
    // Connections opened so far (a reused one counts once).
    long conexionesAbiertas() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

} // namespace mail
