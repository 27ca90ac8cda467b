#pragma once

#include <QString>

#include <functional>

namespace startup {

// Services that the start-up calls but that live in libraries built on top of
// this one; main() registers them before the start-up runs. Unset ones are skipped.
struct ServiciosExternos {
    // Writes the default lookup definitions file at the given path (lookups).
    std::function<void(const QString& archivo)> CrearConsultasPredeterminadas;
};

ServiciosExternos& serviciosExternos();

} // namespace startup
