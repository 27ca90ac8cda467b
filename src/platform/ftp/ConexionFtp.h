#pragma once

#include "platform/ftp/ListadoFtp.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace ftp {

// Failure numbers. Where the suite's FTP tools reported the same failure, the
// number is the one they gave, so the operators' notes about them still hold.
namespace Codigo {
constexpr long ArchivoLocalNoEncontrado = 2;
constexpr long SinConexion = 6;
constexpr long SinMasArchivos = 18;        // the remote file or entry does not exist
constexpr long EscrituraLocal = 29;
constexpr long LecturaLocal = 30;
constexpr long ParametroInvalido = 87;
constexpr long TiempoAgotado = 12002;
constexpr long RespuestaServidor = 12003;  // the server refused: the text is its reply
constexpr long ErrorInterno = 12004;
constexpr long ServidorInvalido = 12005;
constexpr long NombreNoResuelto = 12007;
constexpr long SinRespuestaServidor = 12029;
constexpr long ConexionInterrumpida = 12030;
constexpr long TransferenciaEnCurso = 12110;
constexpr long CanalSeguro = 12157;
} // namespace Codigo

// The last failure of a session. For Codigo::RespuestaServidor the text is the
// server's own reply ("550 No such file or directory."); otherwise it says what
// failed, in Spanish, with the cause in parentheses where there is one (the
// server and port refused, the certificate's fault...). Never holds the password.
struct Fallo {
    // Where a transfer stopped: before any data moved, while it moved, or after
    // the last byte (the server's final answer).
    enum class Fase { Apertura, Datos, Cierre };
    long codigo = 0;
    QString texto;
    Fase fase = Fase::Apertura;
};

// Explicit TLS (AUTH TLS on the control connection, protected data connections).
enum class Seguridad {
    SiSeOfrece,    // used when the server offers it, plain FTP otherwise
    Obligatoria,   // a server without TLS is refused
};

// How the session reaches servers; the deployment settings fill it.
struct Transporte {
    Seguridad tls = Seguridad::SiSeOfrece;
    // Certificates are always verified; an empty file means the system's authorities.
    QString archivoCA;
    int segundosConexion = 20;
    // A transfer that moves no byte for this long fails (also the wait for a reply).
    int segundosSinAvance = 60;
};

// Server and account of a connection. The password travels only in here and
// reaches the library as a credential, never inside a URL or a message.
struct Acceso {
    QString servidor;   // host name or address
    quint16 puerto = 21;
    QString usuario;
    QString clave;
};

// One FTP session over libcurl: at most one control connection, kept open
// between operations and opened again when the server dropped it. Remote paths
// are absolute ("/a/b/c.pdf"); the caller keeps its own current folder. Every
// operation is synchronous: while it waits on the network it calls the pump
// (at most every 10 ms), so windows keep working. An operation asked for while
// another one is under way (from the pump) fails with TransferenciaEnCurso.
// Every failure returns false and leaves its description in ultimoFallo().
class ConexionFtp {
public:
    explicit ConexionFtp(Transporte transporte = {});
    ~ConexionFtp();
    ConexionFtp(const ConexionFtp&) = delete;
    ConexionFtp& operator=(const ConexionFtp&) = delete;

    void setTransporte(const Transporte& transporte);
    const Transporte& transporte() const;
    // Passive (the default) or active data connections, from the next operation on.
    // Active ones are refused on a connection that uses TLS: the system's libcurl
    // cannot take them there.
    void setPasivo(bool pasivo);
    void setBombeo(std::function<void()> bombeo);

    // Logs in. The earlier connection is closed first, also when this fails.
    bool abrir(const Acceso& acceso);
    void cerrar();
    bool abierta() const;
    // The folder the server put the session in at login.
    QString carpetaInicial() const;

    bool entrarCarpeta(const QString& carpeta);
    bool crearCarpeta(const QString& ruta);
    bool borrarCarpeta(const QString& ruta);
    bool borrarArchivo(const QString& ruta);
    bool renombrar(const QString& ruta, const QString& nueva);
    // Size of a remote file in bytes; nullopt on failure, with SinMasArchivos
    // when the server says there is no such file.
    std::optional<qint64> tamano(const QString& ruta);
    // The entries of a remote folder.
    std::optional<QList<Entrada>> listar(const QString& carpeta);

    // Called with the bytes moved so far, as they move. What it throws is dropped.
    using Avance = std::function<void(qint64 bytes)>;
    // Sends longitud bytes of origen into the remote file. In binary mode the
    // server's size of the file is compared with longitud afterwards.
    bool subir(QIODevice& origen, qint64 longitud, const QString& ruta, bool binario, const Avance& avance = {});
    // Receives the remote file into destino. In binary mode, a count that differs
    // from esperado (when not negative) is a failure.
    bool bajar(const QString& ruta, QIODevice& destino, bool binario, qint64 esperado = -1, const Avance& avance = {});

    const Fallo& ultimoFallo() const;
    bool ocupada() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

} // namespace ftp
