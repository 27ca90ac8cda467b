#include "lookups/Servicios.h"

#include "lookups/ArchivoConsultas.h"
#include "startup/ServiciosExternos.h"

namespace lookups {

void RegistrarServiciosConsultas()
{
    startup::serviciosExternos().CrearConsultasPredeterminadas = [](const QString& archivo) {
        CrearConsultasPredeterminadas(archivo);
    };
}

} // namespace lookups
