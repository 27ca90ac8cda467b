#pragma once

#include <QString>

namespace startup {

// Services that the start-up calls but that live in libraries built on top of
// this one; main() installs them through Servicio<ServiciosExternos>
// (platform/base/Servicio.h) before the start-up runs. Without them the steps
// that use them are skipped.
class ServiciosExternos {
public:
    virtual ~ServiciosExternos() = default;

    // Writes the default lookup definitions file at the given path (lookups).
    virtual void CrearConsultasPredeterminadas(const QString& archivo) = 0;
    // Takes the installation's definitions out of the user's definitions file (lookups).
    virtual void QuitarDefinicionesDeLaInstalacion(const QString& archivo) = 0;
};

} // namespace startup
