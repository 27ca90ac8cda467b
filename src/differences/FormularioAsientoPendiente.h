#pragma once

#include "differences/ServiciosAsientoPendiente.h"

namespace differences {

// The entry form behind the differences router's "modify" links: the shared
// FrmAsientoNDPRoNCPE, loaded with the entry, shown modally and released.
class FormularioAsientoPendiente : public ServiciosAsientoPendiente {
public:
    ResultadoAsientoPendiente ModificarAsiento(const PedidoAsientoPendiente& pedido) override;
};

} // namespace differences
