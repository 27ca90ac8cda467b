#include "differences/ServiciosAsiento.h"

#include "platform/base/VbError.h"

namespace differences {

namespace {

ServiciosAsiento*& instalados()
{
    static ServiciosAsiento* servicios = nullptr;
    return servicios;
}

} // namespace

ServiciosAsiento& ServiciosDelAsiento()
{
    if (!instalados()) {
        throw RuntimeError(91, QStringLiteral("No están instalados los servicios del formulario de asientos."));
    }
    return *instalados();
}

void InstalarServiciosAsiento(ServiciosAsiento* servicios) { instalados() = servicios; }

} // namespace differences
