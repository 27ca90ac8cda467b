#include "platform/curl/TransferenciaCurl.h"

#include <algorithm>
#include <mutex>

namespace curlx {

void IniciarCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLcode CorrerTransferencia(CURLM* multi, CURL* easy, int esperaMaximaMs, const std::function<void()>& entreEsperas)
{
    CURLcode resultado = CURLE_FAILED_INIT;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) { return resultado; }
    int espera = 1;
    for (;;) {
        int activos = 0;
        if (curl_multi_perform(multi, &activos) != CURLM_OK) { break; }
        if (activos == 0) { break; }
        int listos = 0;
        curl_multi_poll(multi, nullptr, 0, espera, &listos);
        espera = listos > 0 ? 1 : std::min(espera * 2, esperaMaximaMs);
        entreEsperas();
    }
    int quedan = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &quedan)) {
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy) { resultado = m->data.result; }
    }
    curl_multi_remove_handle(multi, easy);
    return resultado;
}

} // namespace curlx
