/*
 * Builds the shared state at first use; a reset assigns over it, so references stay valid.
 */
#include "lookups/EstadoConsultas.h"

namespace lookups {

namespace {

EstadoConsultas& almacen()
{
    static EstadoConsultas e;
    return e;
}

} // namespace

EstadoConsultas& estado() { return almacen(); }

void reiniciarEstado() { almacen() = EstadoConsultas{}; }

} // namespace lookups
