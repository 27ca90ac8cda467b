#include "differences/ServiciosAsiento.h"

#include "differences/ServiciosAsientoPrograma.h"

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
    static ServiciosAsientoPrograma programa;
    return instalados() ? *instalados() : programa;
}

void InstalarServiciosAsiento(ServiciosAsiento* servicios) { instalados() = servicios; }

} // namespace differences
