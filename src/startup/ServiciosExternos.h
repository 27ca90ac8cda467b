#pragma once

#include <QString>

#include <functional>

namespace startup {

// Services that the start-up calls but that live in libraries built on top of
// this one; each registers itself at start (lookups, report printing). Unset
// ones are skipped.
struct ServiciosExternos {
    // Writes the default lookup definitions file at the given path.
    std::function<void(const QString& archivo)> CrearConsultasPredeterminadas;
    // The report printer (MotorImpresion): its report folder, set at start-up.
    std::function<void(const QString& carpeta)> EstablecerCarpetaReportes;
    // Releases the report printer at shutdown.
    std::function<void()> LiberarMotorImpresion;
};

ServiciosExternos& serviciosExternos();
void liberarServiciosExternos();

} // namespace startup
