/*
 * Keeps the services object in a function-local static, reached by reference.
 */
#include "startup/ServiciosExternos.h"

namespace startup {

ServiciosExternos& serviciosExternos()
{
    static ServiciosExternos s;
    return s;
}

} // namespace startup
