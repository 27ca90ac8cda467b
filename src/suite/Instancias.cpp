#include "suite/Instancias.h"

#include <memory>

namespace suite {

namespace {

template <class T>
std::unique_ptr<T>& ranura()
{
    static std::unique_ptr<T> instancia;
    return instancia;
}

template <class T>
T& instancia(std::unique_ptr<T>& r)
{
    if (!r) { r = std::make_unique<T>(); }
    return *r;
}

std::unique_ptr<ConexionBaseDatos>& principal()
{
    static std::unique_ptr<ConexionBaseDatos> c;
    return c;
}

std::unique_ptr<ConexionBaseDatos>& estadisticas()
{
    static std::unique_ptr<ConexionBaseDatos> c;
    return c;
}

} // namespace

ConexionBaseDatos& Conexion() { return instancia(principal()); }
ConexionBaseDatos& ConexionEstadisticas() { return instancia(estadisticas()); }
FuncionesComunes& Utilidades() { return instancia(ranura<FuncionesComunes>()); }
InformacionSistema& Sistema() { return instancia(ranura<InformacionSistema>()); }
Buscador& Consultas() { return instancia(ranura<Buscador>()); }
AyudaControles& AyudaFormularios() { return instancia(ranura<AyudaControles>()); }
LectorIni& ArchivoIni() { return instancia(ranura<LectorIni>()); }

void LiberarConexion() { principal().reset(); }

void LiberarInstancias()
{
    ranura<Buscador>().reset();
    ranura<AyudaControles>().reset();
    ranura<LectorIni>().reset();
    ranura<InformacionSistema>().reset();
    ranura<FuncionesComunes>().reset();
    estadisticas().reset();
    principal().reset();
}

} // namespace suite
