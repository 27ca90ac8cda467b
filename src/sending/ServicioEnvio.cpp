#include "sending/ServicioEnvio.h"

#include "platform/dialogs/DefaultInstance.h"
#include "sending/FrmEnviar.h"

namespace sending {

ServicioEnvio::~ServicioEnvio() { DefaultInstance<FrmEnviar>::release(); }

void ServicioEnvio::EnviarPagina(const QString& Cuenta, const QString& Arch)
{
    DefaultInstance<FrmEnviar>::get().EnviarMail_Especial(Cuenta, Arch);
}

} // namespace sending
