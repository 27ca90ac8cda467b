#include "platform/curl/TransferenciaCurl.h"

#include <QRegularExpression>

#include <algorithm>
#include <mutex>

namespace curl {

void IniciarCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool ServidorValido(const QString& servidor)
{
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
    if (m_enCurso.isEmpty() && !inicio.match(linea).hasMatch()) { return std::nullopt; }
    if (!m_enCurso.isEmpty()) { m_enCurso += QStringLiteral("\r\n"); }
    m_enCurso += linea;
    const auto m = final.match(linea);
    if (!m.hasMatch()) { return std::nullopt; }
    Respuesta r{m.captured(1).toInt(), m_enCurso};
    m_enCurso.clear();
    return r;
}

CURLcode CorrerTransferencia(CURLM* multi, CURL* easy, base::Bombeo& bombeo)
{
    CURLcode resultado = CURLE_FAILED_INIT;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) { return resultado; }
    bombeo.empezar();
    const int esperaMaxima = bombeo.hay() ? base::Bombeo::kIntervaloMs : 100;
    int espera = 1;
    for (;;) {
        int activos = 0;
        if (curl_multi_perform(multi, &activos) != CURLM_OK) { break; }
        if (activos == 0) { break; }
        int listos = 0;
        curl_multi_poll(multi, nullptr, 0, espera, &listos);
        espera = listos > 0 ? 1 : std::min(espera * 2, esperaMaxima);
        bombeo();
    }
    int quedan = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &quedan)) {
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy) { resultado = m->data.result; }
    }
    curl_multi_remove_handle(multi, easy);
    return resultado;
}

} // namespace curl
