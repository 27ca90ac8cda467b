/*
 * Declares the concrete class behind the ServiciosAsiento interface, with an override for each
 * service and no data members. Results that do not fit the return value come back through the
 * non-const reference parameters.
 */
#pragma once

#include "differences/ServiciosAsiento.h"

namespace differences {

// The entry form's services as the program provides them: the start-up and
// common services and the numbering and account rules, on the program's main
// connection and session.
class ServiciosAsientoPrograma : public ServiciosAsiento {
public:
    QString Cfg(const QString& clave) override;
    // motivo is an output that the start-up service may fill, so the caller must pass a variable
    // that outlives the call.
    bool GrabaDfg(const QString& clave, const QString& valor, const QString& valorAux, bool politicaNegocio,
                  const QString& grupo, bool recortarValor, QString& motivo) override;
    QString FmtMoneda(const QString& importe, int decimales, bool miles) override;
    void ConfigurarFormulario(QWidget* formulario) override;
    // Returns the first statement built from the fields, or an empty string when none was built;
    // it does not run it.
    QString ArmarInsert(const QString& tabla, const QList<CampoLiteral>& campos) override;
    QString UsuarioLogeado() override;
    QString Caja() override;
    QString UnidadNegocioUsuario() override;

    // sucursal, numero, letra and puedeCambiar are both passed in and handed back, so set them
    // before the call.
    void Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero, QString& letra, bool& puedeCambiar,
                                 bool verificar, const QString& texto, const QString& unidadNegocio, bool sinAlias) override;
    bool ValidarNumeracionComprobante(const QString& tc, const QString& sucursal, const QString& numero, QString& letra,
                                      QString& mensaje, const QString& fecha) override;
    QString CuentaIVACF(int condicionIva) override;
    bool CuentaHabilitadaUsuario(const QString& usuario, const QString& cuenta) override;
    int ObtenerPeriodo(const QString& fecha) override;
    QString ObtieneTipoRegCont(const QString& tc) override;
    long ValidaTCRegistraciones(int mes, const QString& periodo, const QString& tipoRegistro) override;
};

} // namespace differences
