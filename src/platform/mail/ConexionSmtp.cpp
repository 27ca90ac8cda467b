/*
 * Sends mail over one SMTP session through libcurl, one synchronous operation at a time. abrir
 * logs in with a command that carries no mail, and enviar then delivers each message over the
 * connection that the multi handle keeps. Both take the same path: libre turns away a nested call,
 * preparar sets the options anew, correr runs the transfer, and registrar turns a failed result
 * into the Fallo that ultimoFallo returns. While a transfer runs, the trace callbacks note
 * commands and replies in Datos, and registrar reads them afterwards to tell a refusal by the
 * server from a broken connection.
 */
#include "platform/mail/ConexionSmtp.h"

#include "platform/curl/TransferenciaCurl.h"

#include <QRegularExpression>

#include <curl/curl.h>

#include <algorithm>

namespace mail {

namespace {

// SMTP commands are lines, so a CR or LF inside an address would end its command and start another
// one. A zero character would cut the text short, because libcurl receives C strings. Empty text
// passes: callers check for it where it matters.
bool sinSaltos(const QString& texto)
{
    return !texto.contains(QLatin1Char('\r')) && !texto.contains(QLatin1Char('\n')) && !texto.contains(QChar(0));
}

} // namespace

// preparar gives libcurl the address of this object for its callbacks, so it must neither move nor
// die while a transfer runs.
struct ConexionSmtp::Datos {
    Transporte transporte;
    base::Bombeo bombeo;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // Set by a successful login and cleared by cerrar. A failed send leaves it set, so it does not
    // prove that the server is still connected.
    bool abierta = false;
    bool ocupada = false;
    Acceso acceso;
    Fallo fallo;
    // Total over the object's life: cerrar does not reset it.
    long conexiones = 0;

    curl::LectorRespuestas respuestas;
    QString ultimaRespuesta;
    // 0 until a reply arrives. Once it reaches 400 it stays fixed until the next preparar.
    int codigoRespuesta = 0;
    // The last command sent, and the one the refusal answered.
    QString ultimaOrden;
    QString ordenRechazada;

    // Borrowed from the caller of enviar, and set only while that call runs.
    const QByteArray* mensaje = nullptr;
    qint64 enviados = 0;

    ~Datos()
    {
        if (multi) { curl_multi_cleanup(multi); }
        if (easy) { curl_easy_cleanup(easy); }
    }

    QByteArray url() const { return curl::UrlServidor(transporte.tlsImplicito ? "smtps" : "smtp", acceso.servidor, acceso.puerto); }

    void fallar(long codigo, const QString& texto) { fallo = Fallo{codigo, texto}; }

    // Example: replies 250, 550, 221. The 250 is stored, the 550 replaces it and records the
    // command it answers, and the 221 is skipped because the stored code is no longer below 400.
    static size_t alRecibirRespuesta(char* datos, size_t tam, size_t n, void* p)
    {
        auto* d = static_cast<Datos*>(p);
        const size_t total = tam * n;
        // The first refusal tells why; the goodbye that follows it does not.
        if (auto r = d->respuestas.leer(datos, total); r && d->codigoRespuesta < 400) {
            d->ultimaRespuesta = std::move(r->texto);
            d->codigoRespuesta = r->codigo;
            if (r->codigo >= 400) { d->ordenRechazada = d->ultimaOrden; }
        }
        return total;
    }

    // The server's replies, and the commands they answer, reach us through the
    // library's trace of the lines that come and go.
    static int alRastrear(CURL*, curl_infotype tipo, char* datos, size_t tam, void* p)
    {
        // The trace text has no terminating zero, so its length goes along with it.
        if (tipo == CURLINFO_HEADER_IN) { alRecibirRespuesta(datos, 1, tam, p); }
        if (tipo == CURLINFO_HEADER_OUT) { static_cast<Datos*>(p)->ultimaOrden = QString::fromUtf8(datos, qsizetype(tam)).trimmed(); }
        return 0;
    }

    // The server's refusal, in Spanish where it refused the sender or a
    // recipient (which), its reply quoted after it; else the reply as it came.
    QString rechazo() const
    {
        static const QRegularExpression direccion(QStringLiteral(R"(^(MAIL FROM|RCPT TO):\s*<([^>]*)>)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // "RCPT TO:<x>" gives the recipient x; "NOOP" does not match, so the reply is returned
        // alone.
        const auto m = direccion.match(ordenRechazada);
        if (!m.hasMatch()) { return ultimaRespuesta; }
        const bool remitente = m.captured(1).startsWith(QLatin1Char('M'), Qt::CaseInsensitive);
        // The three texts go in with a single arg call, so a "%1" inside the server's reply is not
        // taken for a placeholder.
        return QStringLiteral("El servidor de correo rechazó %1 %2 (respuesta del servidor: %3)")
            .arg(remitente ? QStringLiteral("el remitente") : QStringLiteral("el destinatario"), m.captured(2), ultimaRespuesta);
    }

    // Discards what libcurl delivers, which it would otherwise print to standard output. Returning
    // less than the full count would abort the transfer.
    static size_t alEscribir(char*, size_t tam, size_t n, void*) { return tam * n; }

    // Copies the next piece of the message, as much as the buffer holds. With 600000 bytes and a
    // buffer of 262144, the calls give 262144, 262144, 75712 and then 0, which tells libcurl that
    // the upload is over.
    static size_t alLeer(char* buffer, size_t tam, size_t n, void* p)
    {
        auto* d = static_cast<Datos*>(p);
        const qint64 restante = d->mensaje->size() - d->enviados;
        const qint64 parte = std::min<qint64>(static_cast<qint64>(tam * n), restante);
        if (parte <= 0) { return 0; }
        std::copy_n(d->mensaje->constData() + d->enviados, parte, buffer);
        d->enviados += parte;
        return static_cast<size_t>(parte);
    }

    // Brings the handle and the reply state back to zero, so nothing of the earlier operation
    // (such as the NOOP of abrir) reaches the next one. Callers must set their own options, and
    // mensaje, after this call. The reset does not close live connections.
    void preparar()
    {
        curl_easy_reset(easy);
        respuestas.reiniciar();
        ultimaRespuesta.clear();
        codigoRespuesta = 0;
        ultimaOrden.clear();
        ordenRechazada.clear();
        mensaje = nullptr;
        enviados = 0;
        // libcurl copies string options, so these temporaries may die at the end of each
        // statement.
        curl_easy_setopt(easy, CURLOPT_URL, url().constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A user name without a password is no login (a relay's account): nothing to authenticate with.
        if (!acceso.usuario.isEmpty() && !acceso.clave.isEmpty()) {
            curl_easy_setopt(easy, CURLOPT_USERNAME, acceso.usuario.toUtf8().constData());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, acceso.clave.toUtf8().constData());
        }
        // A password never travels in the clear; a login without one has nothing to protect.
        const bool exigir = transporte.tlsObligatorio || (!acceso.clave.isEmpty() && !transporte.claveSinTls);
        // With smtps the channel is encrypted from the start. Otherwise TRY goes on in plain text
        // when the server offers no TLS, while ALL ends with CURLE_USE_SSL_FAILED. A password with
        // claveSinTls unset is enough to choose ALL, even if tlsObligatorio is false.
        if (!transporte.tlsImplicito) {
            curl_easy_setopt(easy, CURLOPT_USE_SSL, exigir ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_TRY));
        }
        curl::ConfiarEn(easy, transporte.archivoCA);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(transporte.segundosConexion));
        curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(transporte.segundosSinAvance));
        // Less than one byte per second during segundosSinAvance ends the transfer as a timeout,
        // which registrar reports as TiempoAgotado.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(transporte.segundosSinAvance));
        curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, 256L * 1024L);
        // libcurl calls the debug function only in verbose mode; without this line no reply or
        // command would be recorded.
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &Datos::alRastrear);
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Datos::alEscribir);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Datos::alLeer);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
    }

    // ocupada stays set while the pump may run, so a call made from it is refused by libre. The
    // connection count is 0 when the kept connection was reused: a login and two sends over it add
    // 1 in total, and a reconnection adds another.
    CURLcode correr()
    {
        ocupada = true;
        const CURLcode resultado = curl::CorrerTransferencia(multi, easy, bombeo);
        long nuevas = 0;
        if (curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &nuevas) == CURLE_OK) { conexiones += nuevas; }
        ocupada = false;
        return resultado;
    }

    // Must run after correr and before the next preparar, which erases the reply and resets the
    // handle it reads.
    void registrar(CURLcode r)
    {
        const QString detalle = curl::DetalleFallo(easy, r, acceso.servidor, acceso.puerto);
        auto conDetalle = [&detalle](const QString& texto) { return texto + QStringLiteral(" (") + detalle + QLatin1Char(')'); };
        switch (r) {
        case CURLE_LOGIN_DENIED:
            fallar(Codigo::ClaveIncorrecta,
                   codigoRespuesta >= 400 ? QStringLiteral("El servidor de correo rechazó el usuario o la contraseña (respuesta del servidor: ")
                                                + ultimaRespuesta + QLatin1Char(')')
                                          : conDetalle(QStringLiteral("No se pudo iniciar la sesión en el servidor de correo")));
            return;
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            fallar(Codigo::SinConexion, conDetalle(QStringLiteral("No se pudo establecer la conexión con el servidor de correo")));
            return;
        case CURLE_OPERATION_TIMEDOUT:
            fallar(Codigo::TiempoAgotado, conDetalle(QStringLiteral("Se agotó el tiempo de espera del servidor de correo")));
            return;
        case CURLE_USE_SSL_FAILED:
            // TLS is demanded either by the configuration or by the password, so when
            // tlsObligatorio is false the password was the reason.
            fallar(Codigo::CanalSeguro,
                   transporte.tlsObligatorio
                       ? QStringLiteral("El servidor de correo no ofrece conexión segura (TLS) y la configuración la exige")
                       : QStringLiteral("El servidor de correo no ofrece conexión segura (TLS): para proteger la contraseña, "
                                        "no se la envía sin ella"));
            return;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
            fallar(Codigo::CanalSeguro, conDetalle(QStringLiteral("Falló la conexión segura (TLS) con el servidor de correo")));
            return;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            // A refused sender or recipient ends the same way as a dropped connection.
            if (codigoRespuesta >= 400) {
                fallar(Codigo::RespuestaServidor, rechazo());
                return;
            }
            fallar(Codigo::SinConexion, conDetalle(QStringLiteral("Se interrumpió la conexión con el servidor de correo")));
            return;
        default:
            if (codigoRespuesta >= 400) {
                fallar(Codigo::RespuestaServidor, rechazo());
                return;
            }
            fallar(Codigo::ErrorInterno, conDetalle(QStringLiteral("Falló el envío del correo")));
            return;
        }
    }

    // Comes first in abrir and enviar, before they touch the handles or the state of the running
    // transfer.
    bool libre()
    {
        if (ocupada) {
            fallar(Codigo::SesionOcupada, QStringLiteral("Hay otro envío en curso en esta conexión"));
            return false;
        }
        return true;
    }
};

ConexionSmtp::ConexionSmtp(Transporte transporte)
    : d(std::make_unique<Datos>())
{
    curl::IniciarCurl();
    d->transporte = std::move(transporte);
    d->multi = curl_multi_init();
    d->easy = curl_easy_init();
}

// Defined here because unique_ptr needs the complete Datos to destroy it.
ConexionSmtp::~ConexionSmtp() = default;

void ConexionSmtp::setBombeo(std::function<void()> bombeo) { d->bombeo.fijar(std::move(bombeo)); }

bool ConexionSmtp::abrir(const Acceso& acceso)
{
    if (!d->libre()) { return false; }
    cerrar();
    d->fallo = {};
    if (acceso.servidor.trimmed().isEmpty()) {
        d->fallar(Codigo::FaltanDatos, QStringLiteral("Falta el servidor de correo"));
        return false;
    }
    if (!curl::ServidorValido(acceso.servidor.trimmed()) || acceso.puerto == 0 || !sinSaltos(acceso.usuario)
        || !sinSaltos(acceso.clave)) {
        d->fallar(Codigo::FaltanDatos, QStringLiteral("El servidor, el puerto o el usuario de correo no son válidos"));
        return false;
    }
    // Kept because each enviar sets the server and login again through preparar; libcurl needs
    // them to match the open connection, or to log in again if it was lost.
    d->acceso = acceso;
    d->preparar();
    // A command that needs nothing but the session: connecting, securing and
    // logging in happen before it, and the connection then stays for the messages.
    curl_easy_setopt(d->easy, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(d->easy, CURLOPT_NOBODY, 1L);
    const CURLcode r = d->correr();
    if (r != CURLE_OK) {
        d->registrar(r);
        d->acceso = {};
        return false;
    }
    d->abierta = true;
    return true;
}

// Does nothing during a transfer, which is still using the multi handle. The new handle starts
// with no connections, so the next abrir has to log in again.
void ConexionSmtp::cerrar()
{
    if (d->ocupada) { return; }
    // Dropping the multi handle says goodbye (QUIT) on the connections it keeps.
    curl_multi_cleanup(d->multi);
    d->multi = curl_multi_init();
    d->abierta = false;
}

bool ConexionSmtp::abierta() const { return d->abierta; }

// Success means the server accepted the whole message. libcurl stops at the first refused
// recipient by default, so one refusal fails the send for all of them.
bool ConexionSmtp::enviar(const QString& remitente, const QStringList& destinatarios, const QByteArray& mensaje)
{
    if (!d->libre()) { return false; }
    d->fallo = {};
    if (!d->abierta) {
        d->fallar(Codigo::SinConexion, QStringLiteral("No hay una conexión abierta con el servidor de correo"));
        return false;
    }
    if (destinatarios.isEmpty() || remitente.isEmpty() || !sinSaltos(remitente)) {
        d->fallar(Codigo::FaltanDatos, QStringLiteral("Faltan el remitente o los destinatarios del correo"));
        return false;
    }
    // libcurl does not copy this list: it must outlive correr, and each way out from here frees
    // it.
    curl_slist* lista = nullptr;
    for (const QString& destino : destinatarios) {
        if (!sinSaltos(destino)) {
            curl_slist_free_all(lista);
            d->fallar(Codigo::FaltanDatos, QStringLiteral("Un destinatario del correo no es válido"));
            return false;
        }
        lista = curl_slist_append(lista, (QLatin1Char('<') + destino + QLatin1Char('>')).toUtf8().constData());
    }
    d->preparar();
    const QByteArray de = (QLatin1Char('<') + remitente + QLatin1Char('>')).toUtf8();
    curl_easy_setopt(d->easy, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(d->easy, CURLOPT_MAIL_RCPT, lista);
    curl_easy_setopt(d->easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mensaje.size()));
    // Set after preparar, which clears it. The reference stays valid because correr returns only
    // when the transfer is over.
    d->mensaje = &mensaje;
    const CURLcode r = d->correr();
    // Detached before it is freed, so the handle, which registrar still reads, holds no dangling
    // pointer.
    curl_easy_setopt(d->easy, CURLOPT_MAIL_RCPT, nullptr);
    curl_slist_free_all(lista);
    d->mensaje = nullptr;
    if (r != CURLE_OK) {
        d->registrar(r);
        return false;
    }
    return true;
}

const Fallo& ConexionSmtp::ultimoFallo() const { return d->fallo; }

long ConexionSmtp::conexionesAbiertas() const { return d->conexiones; }

} // namespace mail
