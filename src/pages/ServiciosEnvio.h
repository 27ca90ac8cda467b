#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pages {

// A mail a page window has prepared for the send window: the user adds the
// recipients and the subject there and sends it.
struct CorreoPreparado {
    QString paginaVista;                // the page the send window shows as its preview
    std::optional<QString> remitente;   // the sender's address; nullopt leaves the send window's own
    QString mensaje;                    // the message text
    QStringList adjuntos;               // the files attached, in order
};

// The send window's operation for a page, installed by the sending subsystem
// through Servicio<ServiciosEnvio> (platform/base/Servicio.h); until then the
// detail pages' mail button shows the prepared mail in a plain window, and the
// analysis window says that mail cannot be sent.
class ServiciosEnvio {
public:
    virtual ~ServiciosEnvio() = default;

    // Shows the send window, without waiting, with the page file Arch as the
    // mail of the account Cuenta (empty: no account).
    virtual void EnviarPagina(const QString& Cuenta, const QString& Arch) = 0;
    // Shows the send window, without waiting and without an owner, filled with
    // the prepared mail (the analysis window's page with its style sheet).
    virtual void EnviarCorreo(const CorreoPreparado& correo) = 0;
};

} // namespace pages
