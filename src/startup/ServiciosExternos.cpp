#include "startup/ServiciosExternos.h"

namespace startup {

ServiciosExternos& serviciosExternos()
{
    static ServiciosExternos s;
    return s;
}

void liberarServiciosExternos()
{
    if (serviciosExternos().LiberarMotorImpresion) { serviciosExternos().LiberarMotorImpresion(); }
}

} // namespace startup
