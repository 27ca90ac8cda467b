/*
 * Runs FTP operations through one libcurl easy handle driven by a multi handle, whose connection
 * pool keeps the control connection between operations. An operation checks the connection and its
 * paths, calls preparar to reset the handle and the shared transfer state, adds its own options
 * and runs. While it runs, libcurl's callbacks move the bytes and collect the server's replies in
 * Datos. A failure is turned into a code, text and phase and kept for ultimoFallo. abrir has to
 * succeed before the other operations are accepted.
 */
#include "platform/ftp/ConexionFtp.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QStringList>
#include <QUrl>

#include "platform/curl/TransferenciaCurl.h"

#include <curl/curl.h>

#include <algorithm>

namespace ftp {

namespace {

constexpr long kBufferBytes = 256 * 1024;

// A CR or LF would end the FTP command line and start another command, and a NUL would cut the C
// string handed to libcurl.
bool textoDeComandoValido(const QString& texto)
{
    return !texto.contains(QLatin1Char('\r')) && !texto.contains(QLatin1Char('\n')) && !texto.contains(QChar(0));
}

QByteArray rutaEnUrl(const QString& absoluta)
{
    // "%2F" makes the path absolute on the server instead of relative to the login folder.
    QByteArray url("/%2F");
    // Empty levels are dropped, so repeated and trailing slashes vanish: "/a b//c/" becomes
    // "/%2Fa%20b/c", and "/" becomes just "/%2F".
    const QStringList niveles = absoluta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < niveles.size(); ++i) {
        if (i > 0) { url += '/'; }
        url += QUrl::toPercentEncoding(niveles[i]);
    }
    return url;
}

} // namespace

// The connection's settings, its libcurl handles and the state of the running operation. The
// static callbacks get back to it through the pointer that preparar registers.
struct ConexionFtp::Datos {
    Transporte transporte;
    bool pasivo = true;
    base::Bombeo bombeo;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    bool abierta = false;
    Acceso acceso;
    QString carpetaInicial;
    Fallo fallo;
    bool ocupada = false;

    // Whether the control connection went over TLS (the server answered AUTH with 234).
    bool tlsEnUso = false;
    // Set by the reply callback and cleared by abrir before it connects; tlsEnUso takes its value
    // only once the login has worked.
    bool vioAuth = false;

    // The server's replies of the running operation.
    curl::LectorRespuestas respuestas;
    // Used as the failure text when the server refuses an operation with a code of 400 or more.
    QString ultimaRespuesta;
    int codigoRespuesta = 0;

    // The running transfer.
    QIODevice* dispositivo = nullptr;
    // While set, received data is collected here instead of going to dispositivo.
    QByteArray* listado = nullptr;
    // The bytes to send, or the bytes expected from a download, where a negative value means
    // unknown.
    qint64 longitud = 0;
    qint64 movidos = 0;
    // Belongs to the caller and is valid only during the transfer, so subir and bajar clear it as
    // soon as the run ends.
    const Avance* avance = nullptr;
    bool falloLocal = false;
    Fallo local;

    ~Datos()
    {
        if (multi) { curl_multi_cleanup(multi); }
        if (easy) { curl_easy_cleanup(easy); }
    }

    QByteArray urlBase() const { return curl::UrlServidor("ftp", acceso.servidor, acceso.puerto); }
    QByteArray urlArchivo(const QString& ruta) const { return urlBase() + rutaEnUrl(ruta); }
    QByteArray urlCarpeta(const QString& carpeta) const
    {
        QByteArray url = urlBase() + rutaEnUrl(carpeta);
        // The closing slash makes libcurl treat the path as a folder. The root needs it as well,
        // since its path ends in the letters "%2F" and not in a slash.
        if (!url.endsWith('/')) { url += '/'; }
        return url;
    }

    void fallar(long codigo, const QString& texto, Fallo::Fase fase = Fallo::Fase::Apertura)
    {
        fallo = Fallo{codigo, texto, fase};
    }

    void fallarLocal(long codigo, const QString& texto)
    {
        // Kept apart from fallo until the run ends: libcurl then only reports that a callback
        // stopped it, and registrar puts this more exact cause in its place.
        falloLocal = true;
        local = Fallo{codigo, texto, movidos > 0 ? Fallo::Fase::Datos : Fallo::Fase::Apertura};
    }

    void avisar()
    {
        // The pointer is null outside transfers, and the caller may also pass an empty function.
        // Exceptions must end here because this runs inside a libcurl callback, and C code cannot
        // be unwound.
        if (avance && *avance) {
            try {
                (*avance)(movidos);
            } catch (...) {
                // The owner's handler does not decide a transfer's outcome.
            }
        }
    }

    // Called by libcurl with the lines of the server's replies. It has to return the full size,
    // since any other value aborts the operation.
    static size_t alRecibirRespuesta(char* datos, size_t tam, size_t n, void* p)
    {
        auto* d = static_cast<Datos*>(p);
        const size_t total = tam * n;
        if (auto r = d->respuestas.leer(datos, total)) {
            d->ultimaRespuesta = std::move(r->texto);
            d->codigoRespuesta = r->codigo;
            if (d->codigoRespuesta == 234) { d->vioAuth = true; }
        }
        return total;
    }

    static size_t alLeer(char* buffer, size_t tam, size_t n, void* p)
    {
        auto* d = static_cast<Datos*>(p);
        // Never reads past the announced length, even if the device holds more: with longitud 1000
        // and movidos 900, at most 100 bytes are read. Returning 0 tells libcurl that the upload
        // is complete; a device that runs dry early also ends it this way, and subir then notices
        // the missing bytes.
        const qint64 restante = d->longitud - d->movidos;
        if (restante <= 0) { return 0; }
        const qint64 leidos = d->dispositivo->read(buffer, std::min<qint64>(static_cast<qint64>(tam * n), restante));
        if (leidos < 0) {
            d->fallarLocal(Codigo::LecturaLocal,
                           QStringLiteral("No se pudo leer el archivo local (%1)").arg(d->dispositivo->errorString()));
            return CURL_READFUNC_ABORT;
        }
        d->movidos += leidos;
        if (leidos > 0) { d->avisar(); }
        return static_cast<size_t>(leidos);
    }

    static size_t alEscribir(char* datos, size_t tam, size_t n, void* p)
    {
        auto* d = static_cast<Datos*>(p);
        const qint64 total = static_cast<qint64>(tam * n);
        if (d->listado) {
            d->listado->append(datos, total);
            return static_cast<size_t>(total);
        }
        // Requests without a body still hand over the size lines they learnt.
        if (!d->dispositivo) { return static_cast<size_t>(total); }
        if (d->dispositivo->write(datos, total) != total) {
            d->fallarLocal(Codigo::EscrituraLocal,
                           QStringLiteral("No se pudo escribir el archivo local (%1)").arg(d->dispositivo->errorString()));
            // Accepting fewer bytes than were offered makes libcurl stop the transfer. movidos has
            // not been advanced, so the phase reflects only the blocks written before.
            return 0;
        }
        d->movidos += total;
        d->avisar();
        return static_cast<size_t>(total);
    }

    // Resets the handle for one operation on url with the session's options.
    void preparar(const QByteArray& url)
    {
        // The reset drops the options but not the live connections, so the login survives while
        // everything below must be set again. Options and fields of a single operation therefore
        // have to be set after this call.
        curl_easy_reset(easy);
        // The previous operation's state is cleared, but fallo is not: after a success,
        // ultimoFallo can still hold an older failure, so the return value is what tells the
        // outcome.
        respuestas.reiniciar();
        ultimaRespuesta.clear();
        codigoRespuesta = 0;
        dispositivo = nullptr;
        listado = nullptr;
        longitud = 0;
        movidos = 0;
        avance = nullptr;
        falloLocal = false;

        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // libcurl copies string options, so these temporary buffers and url may go away when the
        // function returns.
        const QByteArray usuario = acceso.usuario.toUtf8();
        const QByteArray clave = acceso.clave.toUtf8();
        curl_easy_setopt(easy, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, clave.constData());
        // CURLUSESSL_ALL fails the operation if the server offers no TLS, whereas CURLUSESSL_TRY
        // carries on without encryption.
        curl_easy_setopt(easy, CURLOPT_USE_SSL,
                         transporte.tls == Seguridad::Obligatoria ? static_cast<long>(CURLUSESSL_ALL)
                                                                  : static_cast<long>(CURLUSESSL_TRY));
        curl::ConfiarEn(easy, transporte.archivoCA);
        // Changes to the target folder with a single CWD instead of one for each level of the
        // path.
        curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        // Setting a port option switches libcurl to active mode; "-" lets it use the machine's
        // default address.
        if (!pasivo) { curl_easy_setopt(easy, CURLOPT_FTPPORT, "-"); }
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(transporte.segundosConexion));
        // This option takes milliseconds, unlike the connection timeout above: 30 seconds become
        // 30000.
        curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(transporte.segundosConexion) * 1000L);
        curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(transporte.segundosSinAvance));
        // Together with the next option this gives up when less than one byte per second moves for
        // segundosSinAvance seconds. A long transfer that keeps moving is not cut off.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(transporte.segundosSinAvance));
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferBytes);
        curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, kBufferBytes);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Datos::alRecibirRespuesta);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Datos::alEscribir);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Datos::alLeer);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
    }

    CURLcode correr()
    {
        // The progress handler runs the caller's code during the transfer and could call back into
        // this object; the flag makes puedeOperar, abrir and cerrar refuse to touch the handle in
        // use.
        ocupada = true;
        const CURLcode resultado = curl::CorrerTransferencia(multi, easy, bombeo);
        ocupada = false;
        return resultado;
    }

    // Runs the prepared operation; false with the failure recorded.
    bool ejecutar()
    {
        const CURLcode r = correr();
        // A local read or write failure counts even if libcurl reports success.
        if (r == CURLE_OK && !falloLocal) { return true; }
        registrar(r);
        return false;
    }

    // Turns libcurl's result into the failure the caller sees. A local failure goes first, because
    // the libcurl code is then only its consequence.
    void registrar(CURLcode r)
    {
        if (falloLocal) {
            fallo = local;
            return;
        }
        // The phase follows from the bytes moved. With longitud 1000, a failure at 0 bytes is
        // Apertura, at 400 Datos and at 1000 Cierre. With an unknown length, a failure after the
        // first byte is Datos.
        const Fallo::Fase fase = movidos == 0 ? Fallo::Fase::Apertura
                                 : (longitud > 0 && movidos >= longitud) ? Fallo::Fase::Cierre
                                                                         : Fallo::Fase::Datos;
        const QString detalle = curl::DetalleFallo(easy, r, acceso.servidor, acceso.puerto);
        auto conDetalle = [&detalle](const QString& texto) { return texto + QStringLiteral(" (") + detalle + QLatin1Char(')'); };
        switch (r) {
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_FTP_COULDNT_SET_TYPE:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_QUOTE_ERROR:
        case CURLE_UPLOAD_FAILED:
        case CURLE_LOGIN_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_PORT_FAILED:
        case CURLE_FTP_COULDNT_USE_REST:
        case CURLE_FTP_WEIRD_PASS_REPLY:
        case CURLE_FTP_WEIRD_SERVER_REPLY:
        case CURLE_FTP_PRET_FAILED:
            // In this group the server normally refused something, and its own words say why.
            // Without an error reply, its last text could be a success message, so a general text
            // with libcurl's detail is used.
            if (codigoRespuesta >= 400) {
                fallar(Codigo::RespuestaServidor, ultimaRespuesta, fase);
                return;
            }
            fallar(Codigo::ErrorInterno, conDetalle(QStringLiteral("El servidor respondió de forma inesperada")), fase);
            return;
        case CURLE_URL_MALFORMAT:
            fallar(Codigo::ServidorInvalido, conDetalle(QStringLiteral("El nombre del servidor no es válido")), fase);
            return;
        case CURLE_COULDNT_RESOLVE_HOST:
            fallar(Codigo::NombreNoResuelto, conDetalle(QStringLiteral("No se encontró el servidor")), fase);
            return;
        case CURLE_COULDNT_CONNECT:
            fallar(Codigo::SinRespuestaServidor, conDetalle(QStringLiteral("No se pudo establecer la conexión con el servidor")), fase);
            return;
        case CURLE_OPERATION_TIMEDOUT:
            fallar(Codigo::TiempoAgotado, conDetalle(QStringLiteral("Se agotó el tiempo de espera del servidor")), fase);
            return;
        case CURLE_PARTIAL_FILE:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
            fallar(Codigo::ConexionInterrumpida, conDetalle(QStringLiteral("Se interrumpió la conexión con el servidor")), fase);
            return;
        case CURLE_USE_SSL_FAILED:
            fallar(Codigo::CanalSeguro, QStringLiteral("El servidor no ofrece conexión segura (TLS) y la configuración la exige"), fase);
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
        case CURLE_SSL_SHUTDOWN_FAILED:
            fallar(Codigo::CanalSeguro, conDetalle(QStringLiteral("Falló la conexión segura (TLS) con el servidor")), fase);
            return;
        default:
            fallar(Codigo::ErrorInterno, conDetalle(QStringLiteral("Falló la operación FTP")), fase);
            return;
        }
    }

    // Common checks of every operation on an open connection.
    bool puedeOperar()
    {
        if (ocupada) {
            fallar(Codigo::TransferenciaEnCurso, QStringLiteral("Hay otra operación en curso en esta conexión"));
            return false;
        }
        if (!abierta) {
            fallar(Codigo::SinConexion, QStringLiteral("No hay una conexión abierta con el servidor"));
            return false;
        }
        return true;
    }

    // The system's libcurl cannot take an active data connection under TLS; say
    // so plainly instead of failing half-way.
    bool puedeAbrirDatos()
    {
        if (!pasivo && tlsEnUso) {
            fallar(Codigo::CanalSeguro,
                   QStringLiteral("La conexión activa no puede usarse con un servidor seguro (TLS); elija la conexión pasiva"));
            return false;
        }
        return true;
    }

    bool rutaValida(const QString& ruta)
    {
        // comandos also passes whole command lines through this check, so the ban on line breaks
        // covers both names of a rename.
        if (ruta.isEmpty() || !textoDeComandoValido(ruta)) {
            fallar(Codigo::ParametroInvalido, QStringLiteral("El nombre remoto no es válido"));
            return false;
        }
        return true;
    }

    bool comandos(const QStringList& lista)
    {
        if (!puedeOperar()) { return false; }
        for (const QString& c : lista) {
            if (!rutaValida(c)) { return false; }
        }
        // The URL names no file and NOBODY asks for no listing, so the run only sends the
        // commands, over the connection that is already logged in.
        preparar(urlBase() + '/');
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        curl_slist* quote = nullptr;
        // curl_slist_append copies the text, so the temporary UTF-8 buffer may die at once.
        for (const QString& c : lista) { quote = curl_slist_append(quote, c.toUtf8().constData()); }
        // libcurl sends the commands in order and stops at the first one refused, so a refused
        // RNFR is not followed by its RNTO.
        curl_easy_setopt(easy, CURLOPT_QUOTE, quote);
        const bool ok = ejecutar();
        // libcurl keeps only a pointer to the list: it must live until the run ends and be
        // detached from the handle before it is freed.
        curl_easy_setopt(easy, CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(quote);
        return ok;
    }

    // SIZE of the file; nullopt when it failed or the server gave no size (sinTamano true then).
    std::optional<qint64> tamanoPorSize(const QString& ruta, bool& sinTamano)
    {
        sinTamano = false;
        preparar(urlArchivo(ruta));
        // Without a body, libcurl asks for the file's size but does not download it. Binary mode
        // is set because a server may refuse SIZE, or count differently, in text mode.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
        // Uses correr and not ejecutar, so that a missing file gets its own code instead of the
        // general treatment of server refusals.
        const CURLcode r = correr();
        if (r == CURLE_REMOTE_FILE_NOT_FOUND) {
            fallar(Codigo::SinMasArchivos, QStringLiteral("No existe el archivo remoto"));
            return std::nullopt;
        }
        if (r != CURLE_OK) {
            registrar(r);
            return std::nullopt;
        }
        curl_off_t largo = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo);
        // libcurl gives -1 when it learnt no size. That is not recorded as a failure, and
        // sinTamano lets the caller try another way.
        if (largo < 0) {
            sinTamano = true;
            return std::nullopt;
        }
        return static_cast<qint64>(largo);
    }
};

ConexionFtp::ConexionFtp(Transporte transporte)
    : d(std::make_unique<Datos>())
{
    curl::IniciarCurl();
    d->transporte = std::move(transporte);
    // Either handle may come back null; abrir checks both before using them.
    d->multi = curl_multi_init();
    d->easy = curl_easy_init();
}

// Defined here, where Datos is a complete type, as unique_ptr needs in order to delete it.
ConexionFtp::~ConexionFtp() = default;

void ConexionFtp::setTransporte(const Transporte& transporte) { d->transporte = transporte; }
const Transporte& ConexionFtp::transporte() const { return d->transporte; }
void ConexionFtp::setPasivo(bool pasivo) { d->pasivo = pasivo; }
void ConexionFtp::setBombeo(std::function<void()> bombeo) { d->bombeo.fijar(std::move(bombeo)); }
bool ConexionFtp::abierta() const { return d->abierta; }
QString ConexionFtp::carpetaInicial() const { return d->carpetaInicial; }
const Fallo& ConexionFtp::ultimoFallo() const { return d->fallo; }
bool ConexionFtp::ocupada() const { return d->ocupada; }

bool ConexionFtp::abrir(const Acceso& acceso)
{
    if (d->ocupada) {
        d->fallar(Codigo::TransferenciaEnCurso, QStringLiteral("Hay otra operación en curso en esta conexión"));
        return false;
    }
    // Done before the new data is checked, so a failed abrir also leaves any earlier connection
    // closed.
    cerrar();
    if (!d->multi || !d->easy) {
        d->fallar(Codigo::ErrorInterno, QStringLiteral("No se pudo iniciar la biblioteca de transferencias"));
        return false;
    }
    const QString servidor = acceso.servidor.trimmed();
    if (servidor.isEmpty() || !curl::ServidorValido(servidor)) {
        d->fallar(Codigo::ServidorInvalido, QStringLiteral("El nombre del servidor no es válido"));
        return false;
    }
    if (acceso.puerto == 0) {
        d->fallar(Codigo::ParametroInvalido, QStringLiteral("El puerto 0 no es válido (1 a 65535)"));
        return false;
    }
    // Has to be stored first, because urlBase and preparar read the server and the login from it.
    d->acceso = acceso;
    d->preparar(d->urlBase() + '/');
    // Connects and logs in without transferring anything; a wrong login already fails here.
    curl_easy_setopt(d->easy, CURLOPT_NOBODY, 1L);
    d->vioAuth = false;
    if (!d->ejecutar()) { return false; }
    d->tlsEnUso = d->vioAuth;
    const char* entrada = nullptr;
    curl_easy_getinfo(d->easy, CURLINFO_FTP_ENTRY_PATH, &entrada);
    // The text belongs to the handle and is copied at once. If the server did not tell its login
    // folder, the root is used.
    d->carpetaInicial = entrada && *entrada ? QString::fromUtf8(entrada) : QStringLiteral("/");
    d->abierta = true;
    return true;
}

void ConexionFtp::cerrar()
{
    // Closing during a run would destroy the multi handle that is driving it, so the call does
    // nothing then.
    if (d->ocupada) { return; }
    d->abierta = false;
    d->carpetaInicial.clear();
    // Dropping the handles' connection pool closes the control connection.
    if (d->multi) { curl_multi_cleanup(d->multi); }
    // A fresh handle with an empty pool lets the object be opened again.
    d->multi = curl_multi_init();
}

bool ConexionFtp::entrarCarpeta(const QString& carpeta)
{
    if (!d->puedeOperar() || !d->rutaValida(carpeta)) { return false; }
    // Only checks that the server lets us into the folder. No current folder is kept, since the
    // other operations build absolute paths.
    d->preparar(d->urlCarpeta(carpeta));
    curl_easy_setopt(d->easy, CURLOPT_NOBODY, 1L);
    return d->ejecutar();
}

bool ConexionFtp::crearCarpeta(const QString& ruta) { return d->comandos({QStringLiteral("MKD ") + ruta}); }
bool ConexionFtp::borrarCarpeta(const QString& ruta) { return d->comandos({QStringLiteral("RMD ") + ruta}); }
bool ConexionFtp::borrarArchivo(const QString& ruta) { return d->comandos({QStringLiteral("DELE ") + ruta}); }

bool ConexionFtp::renombrar(const QString& ruta, const QString& nueva)
{
    // Both commands go in one run, because the server expects RNTO right after RNFR.
    return d->comandos({QStringLiteral("RNFR ") + ruta, QStringLiteral("RNTO ") + nueva});
}

std::optional<qint64> ConexionFtp::tamano(const QString& ruta)
{
    if (!d->puedeOperar() || !d->rutaValida(ruta)) { return std::nullopt; }
    bool sinTamano = false;
    if (auto t = d->tamanoPorSize(ruta, sinTamano)) { return t; }
    // Without this flag the query really failed and its cause is already recorded, so a listing is
    // not tried.
    if (!sinTamano) { return std::nullopt; }
    // A server without SIZE: the entry of the file's folder tells.
    const auto entradas = listar(CarpetaDeRuta(ruta));
    if (!entradas) { return std::nullopt; }
    const QString nombre = NombreDeRuta(ruta);
    for (const Entrada& e : *entradas) {
        // A folder with the same name does not count as the file.
        if (e.nombre == nombre && !e.carpeta) { return e.tamano; }
    }
    d->fallar(Codigo::SinMasArchivos, QStringLiteral("No existe el archivo remoto"));
    return std::nullopt;
}

std::optional<QList<Entrada>> ConexionFtp::listar(const QString& carpeta)
{
    if (!d->puedeOperar() || !d->rutaValida(carpeta) || !d->puedeAbrirDatos()) { return std::nullopt; }
    QByteArray datos;
    d->preparar(d->urlCarpeta(carpeta));
    d->listado = &datos;
    const bool ok = d->ejecutar();
    // The pointer leads to a local buffer and must be gone before this function returns.
    d->listado = nullptr;
    if (!ok) { return std::nullopt; }
    return LeerListado(datos, QDateTime::currentDateTimeUtc());
}

bool ConexionFtp::subir(QIODevice& origen, qint64 longitud, const QString& ruta, bool binario, const Avance& avance)
{
    if (!d->puedeOperar() || !d->rutaValida(ruta) || !d->puedeAbrirDatos()) { return false; }
    d->preparar(d->urlArchivo(ruta));
    // These fields are set after preparar, which would clear them.
    d->dispositivo = &origen;
    d->longitud = longitud;
    d->avance = &avance;
    curl_easy_setopt(d->easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(longitud));
    curl_easy_setopt(d->easy, CURLOPT_TRANSFERTEXT, binario ? 0L : 1L);
    const bool ok = d->ejecutar();
    d->dispositivo = nullptr;
    d->avance = nullptr;
    if (!ok) { return false; }
    // Read before the size check below, whose own preparar sets movidos back to zero.
    const qint64 enviados = d->movidos;
    if (enviados != longitud) {
        d->fallar(Codigo::ConexionInterrumpida,
                  QStringLiteral("Se enviaron %1 de %2 bytes del archivo local").arg(enviados).arg(longitud),
                  Fallo::Fase::Cierre);
        return false;
    }
    // Only binary uploads are compared, since text mode may change line ends and with them the
    // size. If the server gives no size, or the query fails, the upload still counts as done.
    if (binario) {
        bool sinTamano = false;
        const auto remoto = d->tamanoPorSize(ruta, sinTamano);
        if (remoto && *remoto != longitud) {
            d->fallar(Codigo::ConexionInterrumpida,
                      QStringLiteral("El servidor guardó %1 de %2 bytes").arg(*remoto).arg(longitud), Fallo::Fase::Cierre);
            return false;
        }
    }
    return true;
}

bool ConexionFtp::bajar(const QString& ruta, QIODevice& destino, bool binario, qint64 esperado, const Avance& avance)
{
    if (!d->puedeOperar() || !d->rutaValida(ruta) || !d->puedeAbrirDatos()) { return false; }
    d->preparar(d->urlArchivo(ruta));
    d->dispositivo = &destino;
    // Lets registrar tell a failure during the data from one after the last expected byte.
    d->longitud = esperado;
    d->avance = &avance;
    curl_easy_setopt(d->easy, CURLOPT_TRANSFERTEXT, binario ? 0L : 1L);
    const bool ok = d->ejecutar();
    d->dispositivo = nullptr;
    d->avance = nullptr;
    if (!ok) { return false; }
    // A binary download must match exactly: with 5000 expected and 4096 received it fails in the
    // phase Cierre. A negative esperado skips the check, while 0 demands an empty file.
    if (binario && esperado >= 0 && d->movidos != esperado) {
        d->fallar(Codigo::ConexionInterrumpida,
                  QStringLiteral("Se recibieron %1 de %2 bytes del archivo remoto").arg(d->movidos).arg(esperado),
                  Fallo::Fase::Cierre);
        return false;
    }
    return true;
}

} // namespace ftp
