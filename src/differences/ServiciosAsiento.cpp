/*
 * Hands out the installed ServiciosAsiento, looked up on each call, or one static
 * ServiciosAsientoPrograma when none is installed.
 */
#include "differences/ServiciosAsiento.h"

#include "differences/ServiciosAsientoPrograma.h"
#include "platform/base/Servicio.h"

namespace differences {

ServiciosAsiento& ServiciosDelAsiento()
{
    static ServiciosAsientoPrograma programa;
    ServiciosAsiento* instalados = base::Servicio<ServiciosAsiento>::Instalado();
    return instalados ? *instalados : programa;
}

} // namespace differences
