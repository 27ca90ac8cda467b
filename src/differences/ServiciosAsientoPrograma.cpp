/*
 * Answers the calls of the ServiciosAsiento interface by passing them on to the free functions of
 * startup and lookups and to the session object. Where the two sides differ, the method adapts the
 * call: it copies an argument, narrows an integer, wraps values in QVariant or drops results the
 * interface has no place for. No data is kept between calls, so a result depends on the arguments
 * and on the state behind those functions.
 */
#include "differences/ServiciosAsientoPrograma.h"

#include "startup/AspectoFormulario.h"
#include "startup/AyudasComunes.h"
#include "startup/Configuracion.h"
#include "startup/ConstructoresSQL.h"
#include "startup/Sesion.h"
#include "lookups/CuentasContables.h"
#include "lookups/Numeracion.h"
#include "lookups/Registraciones.h"
#include "lookups/Talonarios.h"

#include <QVariant>

namespace differences {

QString ServiciosAsientoPrograma::Cfg(const QString& clave) { return startup::Cfg(clave); }

bool ServiciosAsientoPrograma::GrabaDfg(const QString& clave, const QString& valor, const QString& valorAux,
                                        bool politicaNegocio, const QString& grupo, bool recortarValor, QString& motivo)
{
    // The interface takes motivo by reference and startup takes a pointer, so the pointer passed
    // here is never null.
    return startup::GrabaDfg(clave, valor, valorAux, politicaNegocio, grupo, recortarValor, &motivo);
}

QString ServiciosAsientoPrograma::FmtMoneda(const QString& importe, int decimales, bool miles)
{
    return startup::FmtMoneda(importe, decimales, miles);
}

void ServiciosAsientoPrograma::ConfigurarFormulario(QWidget* formulario) { startup::ConfigurarFormulario(formulario); }

QString ServiciosAsientoPrograma::ArmarInsert(const QString& tabla, const QList<CampoLiteral>& campos)
{
    QList<startup::CampoValor> pares;
    // The pairs keep the order of campos, and each literal goes on as it came: no quoting or
    // conversion is done here.
    for (const auto& [campo, literal] : campos) { pares << startup::CampoValor{campo, literal}; }
    QStringList sentencias;
    QString condicion;
    startup::ArmarSentenciaGrabacion(pares, sentencias, tabla, false, condicion, false);
    // value(0) gives an empty string when no statement was produced, where an index would be out
    // of range. The text left in condicion is dropped.
    return sentencias.value(0);
}

// The session is read at each call and not cached, so a change of user, till or business unit
// shows at the next call.
QString ServiciosAsientoPrograma::UsuarioLogeado() { return startup::sesion().UsuarioLogeado; }
QString ServiciosAsientoPrograma::Caja() { return startup::sesion().Caja; }
QString ServiciosAsientoPrograma::UnidadNegocioUsuario() { return startup::sesion().UnidadNegocioUsuario; }

void ServiciosAsientoPrograma::Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero,
                                                       QString& letra, bool& puedeCambiar, bool verificar,
                                                       const QString& texto, const QString& unidadNegocio, bool sinAlias)
{
    // The lookup gets its own copy of the type, so a change it makes to it does not reach the
    // caller; changes to sucursal, numero, letra and puedeCambiar do.
    QString tipo = tc;
    lookups::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, puedeCambiar, verificar, texto, unidadNegocio, sinAlias);
}

bool ServiciosAsientoPrograma::ValidarNumeracionComprobante(const QString& tc, const QString& sucursal,
                                                            const QString& numero, QString& letra, QString& mensaje,
                                                            const QString& fecha)
{
    return lookups::ValidarNumeracionComprobante(tc, sucursal, numero, letra, mensaje, fecha);
}

QString ServiciosAsientoPrograma::CuentaIVACF(int condicionIva)
{
    QString iva, ivaRni, impuestosInternos, descuentos, percepcionIva, percepcionIb, percepcionGanancias, itc;
    // The lookup hands back a whole set of accounts and only the first is returned. The condition
    // is narrowed to 16 bits, so it must fit that range: 40000 would arrive as -25536.
    lookups::CuentaIVACF(static_cast<std::int16_t>(condicionIva), iva, ivaRni, impuestosInternos, descuentos, percepcionIva,
                         percepcionIb, percepcionGanancias, QString(), itc);
    return iva;
}

bool ServiciosAsientoPrograma::CuentaHabilitadaUsuario(const QString& usuario, const QString& cuenta)
{
    return lookups::CuentaHabilitadaUsuario(usuario, cuenta);
}

int ServiciosAsientoPrograma::ObtenerPeriodo(const QString& fecha) { return lookups::ObtenerPeriodo(fecha); }

QString ServiciosAsientoPrograma::ObtieneTipoRegCont(const QString& tc) { return lookups::ObtieneTipoRegCont(tc); }

long ServiciosAsientoPrograma::ValidaTCRegistraciones(int mes, const QString& periodo, const QString& tipoRegistro)
{
    return lookups::ValidaTCRegistraciones(QVariant(mes), QVariant(periodo), QVariant(tipoRegistro));
}

} // namespace differences
