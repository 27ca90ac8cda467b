#pragma once

#include "detail/FormularioDetalle.h"
#include "platform/ado/Ado.h"

#include <QStringList>
#include <QVariant>

namespace detail {

// The account pop-up: shows the page file "FrmControlDiferenciasPopUp.htm" of the
// temporary folder, which it does not write itself, and only when this program
// wrote it there (else a blank page). Its mail button sends that page; its links
// open the shared voucher, receipt and entry windows, and an account link shows
// the page again when the account exists.
class FrmControlDiferenciasPopUp : public FormularioDetalle {
    Q_OBJECT
public:
    FrmControlDiferenciasPopUp();

    // The listing parameters change nothing that the window shows.
    void Mostrar(const QString& NombreArchivo = {}, const QVariant& Titulo = {}, const QString& Cuenta = {},
                 const QVariant& EsHoja = {}, const QString& FhInicio = {}, const QString& FhTope = {},
                 qint16 eTipoListado = 0, const QStringList& eUnidadesNegocio = {}, const QStringList& eCentrosCostos = {},
                 bool eNormal = false, const QVariant& eCantidadNiveles = {});

    // The page file when it is one this program wrote; else about:blank.
    void MostrarPagina();

protected:
    void enviarPorCorreo() override;
    void seguirEnlaceCuenta(const QString& cuenta) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ado::Recordset m_cuenta;
};

} // namespace detail
