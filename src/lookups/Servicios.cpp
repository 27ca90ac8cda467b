/*
 * Lets the start-up code reach this library's lookup-definition functions through an adapter
 * registered with base::Servicio.
 */
#include "lookups/Servicios.h"

#include "lookups/ArchivoConsultas.h"
#include "platform/base/Servicio.h"
#include "startup/ServiciosExternos.h"

namespace lookups {

namespace {

class ServiciosConsultas : public startup::ServiciosExternos {
public:
    // The lookups:: prefix is required: without it the override would call itself.
    void CrearConsultasPredeterminadas(const QString& archivo) override { lookups::CrearConsultasPredeterminadas(archivo); }
    void QuitarDefinicionesDeLaInstalacion(const QString& archivo) override { lookups::QuitarDefinicionesDeLaInstalacion(archivo); }
};

} // namespace

void InstalarServicios()
{
    // Static, so the address given to Instalar stays valid after this function returns.
    static ServiciosConsultas servicios;
    base::Servicio<startup::ServiciosExternos>::Instalar(&servicios);
}

} // namespace lookups
