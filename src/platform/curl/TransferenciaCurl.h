#pragma once

#include <curl/curl.h>

#include <functional>

// What the FTP and mail layers share of libcurl: its one-time start and the
// run of one transfer that keeps the caller's window alive while it waits.
namespace curlx {

// curl_global_init, once per process.
void IniciarCurl();

// Runs the transfer of easy on multi to its end and returns its result
// (CURLE_FAILED_INIT when it could not start). entreEsperas runs after every
// wait; the waits start at 1 ms and grow up to esperaMaximaMs only while
// nothing happens, since the library sometimes needs calling again without
// saying so through a socket or a timer (starting a data connection on a
// reused control connection). easy is removed from multi before returning.
CURLcode CorrerTransferencia(CURLM* multi, CURL* easy, int esperaMaximaMs, const std::function<void()>& entreEsperas);

} // namespace curlx
