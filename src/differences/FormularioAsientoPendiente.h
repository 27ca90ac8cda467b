#pragma once

#include "differences/ServiciosAsientoPendiente.h"

namespace differences {

// The entry form behind the differences router's "modify" links: the shared
// FrmAsientoNDPRoNCPE, loaded with the entry, shown modally and released.
class FormularioAsientoPendiente : public ServiciosAsientoPendiente {
public:
    ResultadoAsientoPendiente ModificarAsiento(const PedidoAsientoPendiente& pedido) override;
};

// Installs what this library offers the others: the entry form behind the
// "modify" links (Servicio<ServiciosAsientoPendiente>). The start-up of both
// programs (app) calls it.
void InstalarServicios();

} // namespace differences
