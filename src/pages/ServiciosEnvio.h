#pragma once

#include <QString>

namespace pages {

// The send window's operation for a page, installed by the sending subsystem
// through Servicio<ServiciosEnvio> (platform/base/Servicio.h); until then the
// pages' mail button shows the prepared mail in a plain window.
class ServiciosEnvio {
public:
    virtual ~ServiciosEnvio() = default;

    // Shows the send window, without waiting, with the page file Arch as the
    // mail of the account Cuenta (empty: no account).
    virtual void EnviarPagina(const QString& Cuenta, const QString& Arch) = 0;
};

} // namespace pages
