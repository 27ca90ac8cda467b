#pragma once

#include "platform/base/Bombeo.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <cstddef>
#include <optional>

// What the FTP and mail layers share of libcurl: its one-time start, the
// server's address in a URL, the reading of the server's replies, the run
// of one transfer that keeps the caller's window alive while it waits, and
// what a failed transfer tells the user.
namespace curl {

// curl_global_init, once per process.
void IniciarCurl();

// A host name, an IPv4 address or an IPv6 address (with or without brackets).
bool ServidorValido(const QString& servidor);
// "esquema://host:puerto" with an IPv6 address in brackets.
QByteArray UrlServidor(const char* esquema, const QString& servidor, quint16 puerto);

// One complete reply of the server: its code and its lines joined by CR LF.
struct Respuesta {
    int codigo = 0;
    QString texto;
};

// Puts the server's replies together from the lines the library hands over one
// at a time (header or trace callbacks). Lines the library makes up itself
// ("Content-Length: ...") are no reply and are passed over.
class LectorRespuestas {
public:
    void reiniciar() { m_enCurso.clear(); }
    // The reply the line completes, if it completes one.
    std::optional<Respuesta> leer(const char* datos, std::size_t tam);

private:
    QString m_enCurso;
};

// The authorities a server's certificate must be signed by (an empty file: the
// system's), and the certificate kept for DetalleFallo to name when it is
// refused. Certificates are always verified.
void ConfiarEn(CURL* easy, const QString& archivoCA);

// Runs the transfer of easy on multi to its end and returns its result
// (CURLE_FAILED_INIT when it could not start), calling the pump while it waits.
// The waits start at 1 ms and grow (up to the pump's interval, or 100 ms without
// one) only while nothing happens, since the library sometimes needs calling
// again without saying so through a socket or a timer (starting a data
// connection on a reused control connection). easy is removed from multi before
// returning.
CURLcode CorrerTransferencia(CURLM* multi, CURL* easy, base::Bombeo& bombeo);

// Why a transfer failed at the transport, in Spanish and starting in lower case,
// to follow a caller's own sentence: the connection refused, no answer in time,
// the name not found, the certificate refused and why, the login refused, the
// connection cut... with the server and the port where they tell something.
// The library's own (English) texts never reach the user; neither does the
// server's reply, which callers quote as the server wrote it. easy is the
// handle the transfer ran on (its system error and certificate check are read).
QString DetalleFallo(CURL* easy, CURLcode codigo, const QString& servidor, quint16 puerto);

} // namespace curl
