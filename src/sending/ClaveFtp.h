#pragma once

#include <QString>

#include <optional>

namespace sending {

// The FTP password kept in protected form in the settings table (FTP_CLAVE),
// turned back with the deployment's key file (AjustesPrograma ArchivoClaveFtp).
// nullopt, with the reason in error, when the key file is missing, open to
// other users, or the value is not in protected form or not of this key.
std::optional<QString> DescifrarClaveFtp(const QString& almacenada, QString* error = nullptr);

} // namespace sending
