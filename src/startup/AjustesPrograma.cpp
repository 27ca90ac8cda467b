#include "startup/AjustesPrograma.h"

#include <QSettings>

#include <optional>

namespace startup {

namespace {

std::optional<AjustesPrograma>& almacen()
{
    static std::optional<AjustesPrograma> a;
    return a;
}

AjustesPrograma leer()
{
    AjustesPrograma a;
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Lupario"), QStringLiteral("lupario"));
    auto texto = [&s](const char* clave, QString& destino) {
        destino = s.value(QString::fromLatin1(clave), destino).toString();
    };
    texto("Estadisticas/BaseDatos", a.BaseEstadisticas);
    texto("Estadisticas/Clave", a.ClaveEstadisticas);
    texto("Inicio/Usuario", a.UsuarioPredeterminado);
    texto("Inicio/Clave", a.ClavePredeterminada);
    texto("Inicio/FichaLanzamiento", a.FichaLanzamiento);
    texto("Acceso/Supervisor", a.UsuarioSupervisor);
    return a;
}

} // namespace

const AjustesPrograma& ajustesPrograma()
{
    if (!almacen()) { almacen() = leer(); }
    return *almacen();
}

void setAjustesPrograma(const AjustesPrograma& ajustes) { almacen() = ajustes; }

} // namespace startup
