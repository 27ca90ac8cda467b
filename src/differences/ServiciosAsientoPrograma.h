#pragma once

#include "differences/ServiciosAsiento.h"

namespace differences {

// The entry form's services as the program provides them: the start-up and
// common services on the program's main connection and session.
class ServiciosAsientoPrograma : public ServiciosAsiento {
public:
    QString Cfg(const QString& clave) override;
    void GrabaDfg(const QString& clave, const QString& valor, const QString& valorAux, bool politicaNegocio,
                  const QString& grupo, bool recortarValor) override;
    QString FmtMoneda(const QString& importe, int decimales, bool miles) override;
    void ConfigurarFormulario(QWidget* formulario) override;
    QString ArmarInsert(const QString& tabla, const QList<CampoLiteral>& campos) override;
    QString UsuarioLogeado() override;
    QString Caja() override;
    QString UnidadNegocioUsuario() override;
};

} // namespace differences
