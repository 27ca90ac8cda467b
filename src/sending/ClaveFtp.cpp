/*
 * Recovers the stored FTP password in two steps, and gives nullopt before touching the stored
 * value when no key can be read.
 */
#include "sending/ClaveFtp.h"

#include "platform/secrets/ValorProtegido.h"
#include "startup/AjustesPrograma.h"

namespace sending {

std::optional<QString> DescifrarClaveFtp(const QString& almacenada, QString* error)
{
    const auto clave = secrets::LeerArchivoClave(startup::ajustesPrograma().ArchivoClaveFtp, error);
    if (!clave) { return std::nullopt; }
    return secrets::Desproteger(almacenada, *clave, error);
}

} // namespace sending
