#include "suite/Instancias.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace suite {

namespace {

// One program-wide object. What is still here when the process's exit handlers
// run is left to the process's end: Qt's SQL layer may be gone by then, and
// closing a connection without it crashes. The application object's end
// releases everything before that (see atarALaAplicacion).
template <class T>
struct Ranura {
    std::unique_ptr<T> objeto;
    ~Ranura() { static_cast<void>(objeto.release()); }
};

template <class T>
Ranura<T>& ranura()
{
    static Ranura<T> r;
    return r;
}

Ranura<ConexionBaseDatos>& principal()
{
    static Ranura<ConexionBaseDatos> r;
    return r;
}

Ranura<ConexionBaseDatos>& estadisticas()
{
    static Ranura<ConexionBaseDatos> r;
    return r;
}

// The objects live as long as the application object: its destructor releases
// them, whichever way main() leaves (a closed window, an early return, a
// handled signal), while Qt's own services still work.
void atarALaAplicacion()
{
    static QPointer<QCoreApplication> atada;
    QCoreApplication* aplicacion = QCoreApplication::instance();
    if (!aplicacion || atada == aplicacion) { return; }
    atada = aplicacion;
    qAddPostRoutine(LiberarInstancias);
}

template <class T>
T& instancia(Ranura<T>& r)
{
    if (!r.objeto) {
        atarALaAplicacion();
        r.objeto = std::make_unique<T>();
    }
    return *r.objeto;
}

} // namespace

ConexionBaseDatos& Conexion() { return instancia(principal()); }
ConexionBaseDatos& ConexionEstadisticas() { return instancia(estadisticas()); }
FuncionesComunes& Utilidades() { return instancia(ranura<FuncionesComunes>()); }
InformacionSistema& Sistema() { return instancia(ranura<InformacionSistema>()); }
Buscador& Consultas() { return instancia(ranura<Buscador>()); }
AyudaControles& AyudaFormularios() { return instancia(ranura<AyudaControles>()); }
LectorIni& ArchivoIni() { return instancia(ranura<LectorIni>()); }

void LiberarConexion() { principal().objeto.reset(); }

void LiberarInstancias()
{
    ranura<Buscador>().objeto.reset();
    ranura<AyudaControles>().objeto.reset();
    ranura<LectorIni>().objeto.reset();
    ranura<InformacionSistema>().objeto.reset();
    ranura<FuncionesComunes>().objeto.reset();
    estadisticas().objeto.reset();
    principal().objeto.reset();
}

} // namespace suite
