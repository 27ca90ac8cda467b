/*
 * Keeps the sending values in one function-local static, built at first use.
 */
#include "sending/GlobalesEnvio.h"

namespace sending {

GlobalesEnvio& globalesEnvio()
{
    static GlobalesEnvio g;
    return g;
}

void reiniciarGlobalesEnvio() { globalesEnvio() = GlobalesEnvio{}; }

} // namespace sending
