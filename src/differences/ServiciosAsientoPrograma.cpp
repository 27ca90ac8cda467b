#include "differences/ServiciosAsientoPrograma.h"

#include "startup/AspectoFormulario.h"
#include "startup/AyudasComunes.h"
#include "startup/Configuracion.h"
#include "startup/ConstructoresSQL.h"
#include "startup/Sesion.h"

namespace differences {

QString ServiciosAsientoPrograma::Cfg(const QString& clave) { return startup::Cfg(clave); }

void ServiciosAsientoPrograma::GrabaDfg(const QString& clave, const QString& valor, const QString& valorAux,
                                        bool politicaNegocio, const QString& grupo, bool recortarValor)
{
    startup::GrabaDfg(clave, valor, valorAux, politicaNegocio, grupo, recortarValor);
}

QString ServiciosAsientoPrograma::FmtMoneda(const QString& importe, int decimales, bool miles)
{
    return startup::FmtMoneda(importe, decimales, miles);
}

void ServiciosAsientoPrograma::ConfigurarFormulario(QWidget* formulario) { startup::ConfigurarFormulario(formulario); }

QString ServiciosAsientoPrograma::ArmarInsert(const QString& tabla, const QList<CampoLiteral>& campos)
{
    QList<startup::CampoValor> pares;
    for (const auto& [campo, literal] : campos) { pares << startup::CampoValor{campo, literal}; }
    QStringList sentencias;
    QString condicion;
    startup::ArmarSentenciaGrabacion(pares, sentencias, tabla, false, condicion, false);
    return sentencias.value(0);
}

QString ServiciosAsientoPrograma::UsuarioLogeado() { return startup::sesion().UsuarioLogeado; }
QString ServiciosAsientoPrograma::Caja() { return startup::sesion().Caja; }
QString ServiciosAsientoPrograma::UnidadNegocioUsuario() { return startup::sesion().UnidadNegocioUsuario; }

} // namespace differences
