/*
 * Carries one libcurl transfer from its set-up to the sentence that explains its failure.
 * IniciarCurl comes before other use of the library, and ConfiarEn before CorrerTransferencia,
 * because the certificate's fields are gathered while connecting. A failed result goes with the
 * same easy handle to DetalleFallo, which reads details the handle still keeps from that run, so
 * it must be asked before the handle is reset or used again. LectorRespuestas stands apart: fed
 * line by line, it holds a half-read reply between calls.
 */
#include "platform/curl/TransferenciaCurl.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace curl {

void IniciarCurl()
{
    // Callers on several threads may arrive together: one runs the initialisation and the others
    // wait inside call_once until it is done.
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool ServidorValido(const QString& servidor)
{
    // Three forms pass: hex digits, colons and dots in brackets; the same without brackets but
    // with at least one colon; and a name that starts and ends with a letter, digit or underscore.
    // So "::1" and "ftp.example" pass, while "ftp.example:21" fails, a colon being allowed only
    // among hex digits and dots. Unlike UrlServidor, nothing is trimmed here, so a leading space
    // fails.
    static const QRegularExpression re(QStringLiteral(R"(^(\[[0-9A-Fa-f:.]+\]|[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*|[A-Za-z0-9_]([A-Za-z0-9_.-]*[A-Za-z0-9_])?)$)"));
    return re.match(servidor).hasMatch();
}

QByteArray UrlServidor(const char* esquema, const QString& servidor, quint16 puerto)
{
    const QString s = servidor.trimmed();
    QByteArray host = s.toUtf8();
    if (s.contains(QLatin1Char(':')) && !s.startsWith(QLatin1Char('['))) { host = '[' + host + ']'; }
    return QByteArray(esquema) + "://" + host + ':' + QByteArray::number(puerto);
}

std::optional<Respuesta> LectorRespuestas::leer(const char* datos, std::size_t tam)
{
    QString linea = QString::fromUtf8(datos, static_cast<qsizetype>(tam));
    while (linea.endsWith(QLatin1Char('\n')) || linea.endsWith(QLatin1Char('\r'))) { linea.chop(1); }
    static const QRegularExpression final(QStringLiteral(R"(^(\d{3})( |$))"));
    static const QRegularExpression inicio(QStringLiteral(R"(^\d{3}[- ]?)"));
    // Outside a reply a line must start with three digits; inside one any line is kept, since the
    // middle lines of a long reply need no code.
    if (m_enCurso.isEmpty() && !inicio.match(linea).hasMatch()) { return std::nullopt; }
    if (!m_enCurso.isEmpty()) { m_enCurso += QStringLiteral("\r\n"); }
    m_enCurso += linea;
    // Three digits and then a space or the line's end close the reply; a hyphen leaves it open.
    // "220-Hola" is stored and gives nullopt, then "220 Listo" gives code 220 with the text of
    // both lines.
    const auto m = final.match(linea);
    if (!m.hasMatch()) { return std::nullopt; }
    Respuesta r{m.captured(1).toInt(), m_enCurso};
    // The text is already copied into r; emptying the store lets the next line open a new reply.
    m_enCurso.clear();
    return r;
}

CURLcode CorrerTransferencia(CURLM* multi, CURL* easy, base::Bombeo& bombeo)
{
    // Stays the result when multi refuses the handle, or when no completion message for easy turns
    // up after curl_multi_perform fails.
    CURLcode resultado = CURLE_FAILED_INIT;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) { return resultado; }
    bombeo.empezar();
    // With a pump its interval is the ceiling, so a quiet connection does not hold back the next
    // call to it.
    const int esperaMaxima = bombeo.hay() ? base::Bombeo::kIntervaloMs : 100;
    int espera = 1;
    for (;;) {
        int activos = 0;
        if (curl_multi_perform(multi, &activos) != CURLM_OK) { break; }
        if (activos == 0) { break; }
        int listos = 0;
        curl_multi_poll(multi, nullptr, 0, espera, &listos);
        // Without a pump the idle waits run 1, 2, 4 and so on to 64, then 100, because 128 is over
        // the limit; activity on a socket brings them back to 1.
        espera = listos > 0 ? 1 : std::min(espera * 2, esperaMaxima);
        bombeo();
    }
    int quedan = 0;
    // Must come before the handle is removed, since removal discards its pending message.
    while (CURLMsg* m = curl_multi_info_read(multi, &quedan)) {
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy) { resultado = m->data.result; }
    }
    curl_multi_remove_handle(multi, easy);
    return resultado;
}

void ConfiarEn(CURL* easy, const QString& archivoCA)
{
    // libcurl copies the string, so the temporary may end with the statement.
    if (!archivoCA.isEmpty()) { curl_easy_setopt(easy, CURLOPT_CAINFO, archivoCA.toLocal8Bit().constData()); }
    // Without this option nombresCertificado gets no fields, and deOtroNombre can only say "otro
    // nombre".
    curl_easy_setopt(easy, CURLOPT_CERTINFO, 1L);
}

namespace {

// The names the server's own certificate is for, as the library read it: its
// alternative names (host names and addresses), else its subject's common name.
QStringList nombresCertificado(CURL* easy)
{
    curl_certinfo* info = nullptr;
    // The list belongs to the easy handle and must not be freed here.
    if (curl_easy_getinfo(easy, CURLINFO_CERTINFO, &info) != CURLE_OK || !info || info->num_of_certs < 1) { return {}; }
    QStringList alternativos;
    QString comun;
    // Entry 0 is the server's own certificate; those after it are the rest of the chain.
    for (const curl_slist* l = info->certinfo[0]; l; l = l->next) {
        const QString campo = QString::fromUtf8(l->data);
        if (campo.startsWith(QLatin1String("X509v3 Subject Alternative Name:"))) {
            for (QString nombre : campo.section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
                nombre = nombre.trimmed();
                for (const char* tipo : {"DNS:", "IP Address:"}) {
                    if (nombre.startsWith(QLatin1String(tipo))) { alternativos << nombre.mid(int(std::strlen(tipo))).trimmed(); }
                }
            }
        } else if (campo.startsWith(QLatin1String("Subject:"))) {
            static const QRegularExpression cn(QStringLiteral(R"((?:^|[,/]\s*)CN\s*=\s*([^,/]+))"));
            // 8 is the length of "Subject:". From "C = ES, CN = ftp.example" this takes
            // "ftp.example"; without a CN the capture is empty, and so is the list returned.
            comun = cn.match(campo.mid(8)).captured(1).trimmed();
        }
    }
    if (!alternativos.isEmpty()) { return alternativos; }
    return comun.isEmpty() ? QStringList() : QStringList{comun};
}

// The certificate is for another name than the server's: which.
QString deOtroNombre(CURL* easy, const QString& servidor)
{
    QStringList nombres = nombresCertificado(easy);
    const QString ultimo = nombres.isEmpty() ? QStringLiteral("otro nombre") : nombres.takeLast();
    // takeLast has already shortened the list: a, b and c read "a, b o c", and a single name
    // stands alone.
    const QString de = nombres.isEmpty() ? ultimo : nombres.join(QStringLiteral(", ")) + QStringLiteral(" o ") + ultimo;
    // Both values go in with one arg call, so a percent sign in a certificate's name is not taken
    // for a place marker.
    return QStringLiteral("el certificado del servidor es de %1, no de %2").arg(de, servidor);
}

// OpenSSL's certificate check results (X509_V_ERR_*), as CURLINFO_SSL_VERIFYRESULT gives them.
QString motivoCertificado(CURL* easy, long resultado, const QString& servidor)
{
    // The results are compared as plain numbers, so no OpenSSL header is needed here.
    switch (resultado) {
    case 0:   // the chain passed; the library's own check of the name did not
    case 1:   // the library checks the name first, and then the chain's result is never recorded
    case 62:  // X509_V_ERR_HOSTNAME_MISMATCH
    case 64:  // X509_V_ERR_IP_ADDRESS_MISMATCH
        return deOtroNombre(easy, servidor);
    case 9: return QStringLiteral("el certificado del servidor todavía no es válido");
    case 10: return QStringLiteral("el certificado del servidor está vencido");
    case 18:  // X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT
    case 19:  // X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN
        return QStringLiteral("el certificado del servidor está firmado por él mismo, no por una autoridad de confianza");
    case 2:   // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT
    case 20:  // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY
    case 21:  // X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE
        return QStringLiteral("el certificado del servidor no está firmado por una autoridad de confianza");
    case 23: return QStringLiteral("el certificado del servidor fue revocado");
    default: return QStringLiteral("el certificado del servidor no es válido (verificación %1)").arg(resultado);
    }
}

} // namespace

QString DetalleFallo(CURL* easy, CURLcode codigo, const QString& servidor, quint16 puerto)
{
    // Trimmed as in UrlServidor, so the message names the host that was put in the URL.
    const QString equipo = servidor.trimmed();
    const QString enPuerto = QStringLiteral("%1, puerto %2").arg(equipo).arg(puerto);
    switch (codigo) {
    case CURLE_COULDNT_CONNECT: {
        // The library has one code for every failed connection; the system's error tells them
        // apart. If none was recorded, 0 leads to the general sentence.
        long sistema = 0;
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &sistema);
        switch (sistema) {
        case ECONNREFUSED: return QStringLiteral("%1 no acepta conexiones en el puerto %2").arg(equipo).arg(puerto);
        case ETIMEDOUT: return QStringLiteral("%1 no contestó en el puerto %2").arg(equipo).arg(puerto);
        case ENETUNREACH: return QStringLiteral("no hay camino en la red hasta %1").arg(equipo);
        case EHOSTUNREACH: return QStringLiteral("no se llega al equipo %1").arg(equipo);
        case EACCES:
        case EPERM: return QStringLiteral("el sistema no permite conectar con %1").arg(enPuerto);
        default: return QStringLiteral("no se pudo conectar con %1").arg(enPuerto);
        }
    }
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("no hay ningún equipo llamado %1, o no se pudo consultar su nombre").arg(equipo);
    case CURLE_URL_MALFORMAT: return QStringLiteral("la dirección del servidor %1 no es válida").arg(equipo);
    // Here a time limit of the library ran out; ETIMEDOUT above is the system giving up on the
    // connection.
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("%1 no contestó a tiempo en el puerto %2").arg(equipo).arg(puerto);
    case CURLE_LOGIN_DENIED: return QStringLiteral("el servidor no aceptó el inicio de sesión");
    case CURLE_USE_SSL_FAILED: return QStringLiteral("el servidor no ofrece conexión segura (TLS)");
    case CURLE_PEER_FAILED_VERIFICATION: {
        long resultado = 0;
        curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &resultado);
        return motivoCertificado(easy, resultado, equipo);
    }
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return QStringLiteral("el certificado del servidor no es válido");
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE: return QStringLiteral("no se pudo leer el archivo de autoridades de confianza");
    case CURLE_SSL_CIPHER: return QStringLiteral("el servidor no admite ningún cifrado que el programa acepte");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM: return QStringLiteral("no se pudo acordar la conexión segura con %1").arg(enPuerto);
    case CURLE_SSL_SHUTDOWN_FAILED: return QStringLiteral("falló el cierre de la conexión segura");
    case CURLE_SEND_ERROR: return QStringLiteral("falló el envío de datos a %1").arg(equipo);
    case CURLE_RECV_ERROR: return QStringLiteral("falló la recepción de datos de %1").arg(equipo);
    case CURLE_GOT_NOTHING: return QStringLiteral("%1 cerró la conexión sin responder").arg(equipo);
    case CURLE_PARTIAL_FILE: return QStringLiteral("la transferencia quedó incompleta");
    case CURLE_REMOTE_ACCESS_DENIED: return QStringLiteral("el servidor negó el acceso");
    case CURLE_REMOTE_FILE_NOT_FOUND: return QStringLiteral("el archivo no existe en el servidor");
    case CURLE_UPLOAD_FAILED: return QStringLiteral("el servidor no aceptó el archivo");
    case CURLE_QUOTE_ERROR: return QStringLiteral("el servidor rechazó un comando");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT: return QStringLiteral("el servidor respondió algo que no se esperaba");
    case CURLE_FTP_CANT_GET_HOST: return QStringLiteral("no se pudo abrir la conexión de datos con %1").arg(equipo);
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT: return QStringLiteral("el servidor no abrió la conexión de datos");
    case CURLE_FTP_PORT_FAILED: return QStringLiteral("el servidor no aceptó el modo activo");
    case CURLE_FTP_COULDNT_SET_TYPE: return QStringLiteral("el servidor no aceptó el tipo de transferencia");
    case CURLE_FTP_COULDNT_RETR_FILE: return QStringLiteral("el servidor no entregó el archivo");
    case CURLE_FTP_COULDNT_USE_REST: return QStringLiteral("el servidor no permite retomar una transferencia");
    case CURLE_FTP_PRET_FAILED: return QStringLiteral("el servidor no aceptó el aviso de transferencia (PRET)");
    case CURLE_READ_ERROR: return QStringLiteral("no se pudo leer lo que se enviaba");
    case CURLE_WRITE_ERROR: return QStringLiteral("no se pudo guardar lo recibido");
    case CURLE_ABORTED_BY_CALLBACK: return QStringLiteral("la transferencia se interrumpió");
    case CURLE_OUT_OF_MEMORY: return QStringLiteral("no alcanzó la memoria");
    // Also what CorrerTransferencia returns when the transfer could not start.
    case CURLE_FAILED_INIT: return QStringLiteral("no se pudo iniciar la transferencia");
    default: return QStringLiteral("falla %1 de la biblioteca de transferencias libcurl").arg(static_cast<int>(codigo));
    }
}

} // namespace curl
