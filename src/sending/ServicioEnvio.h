#pragma once

#include "pages/ServiciosEnvio.h"

namespace sending {

// The send window as the service the page windows hand their pages to; the
// program installs one at start (Servicio<pages::ServiciosEnvio>). Releasing
// it releases the shared send window. UI thread only.
class ServicioEnvio : public pages::ServiciosEnvio {
public:
    ~ServicioEnvio() override;
    // The page as the mail of the account (EnviarMail_Especial of the send window).
    void EnviarPagina(const QString& Cuenta, const QString& Arch) override;
    // A prepared mail: its page in the preview, sender, attachments and message filled in.
    void EnviarCorreo(const pages::CorreoPreparado& correo) override;
};

// Installs what this library offers the others, for as long as the program
// runs: the send window for the pages' mail buttons (Servicio<pages::ServiciosEnvio>)
// and the program's voucher printing for the automatic voucher mail
// (Servicio<ImpresionComprobanteCorreo>). The start-up of both programs (app) calls it.
void InstalarServicios();

} // namespace sending
