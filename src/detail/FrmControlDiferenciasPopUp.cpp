/*
 * Shows an account page that it expects to find already written in the temporary folder. Display
 * and mail both ask PaginasPropias::EsPropia about the file first, so a file that fails the test
 * is neither shown nor passed on for sending. An account link looks the account up and, if it is
 * found, shows the page again through the same check.
 */
#include "detail/FrmControlDiferenciasPopUp.h"

#include "detail/DetailLog.h"
#include "detail/EnvioPagina.h"
#include "detail/PaginasPropias.h"
#include "platform/browser/WebBrowser.h"
#include "suite/Instancias.h"

#include <QCloseEvent>

namespace detail {

FrmControlDiferenciasPopUp::FrmControlDiferenciasPopUp()
    : FormularioDetalle(VentanaDetalle::PopUp, QStringLiteral("Detalle de cuenta"), QStringLiteral("FrmControlDiferenciasPopUp.htm"), 720,
                        QSize(7770, 6405))
{
    setObjectName(QStringLiteral("FrmControlDiferenciasPopUp"));
}

void FrmControlDiferenciasPopUp::Mostrar(const QString& NombreArchivo, const QVariant& Titulo, const QString& Cuenta,
                                         const QVariant& EsHoja, const QString& FhInicio, const QString& FhTope, qint16 eTipoListado,
                                         const QStringList& eUnidadesNegocio, const QStringList& eCentrosCostos, bool eNormal,
                                         const QVariant& eCantidadNiveles)
{
    Q_UNUSED(NombreArchivo) Q_UNUSED(Titulo) Q_UNUSED(Cuenta) Q_UNUSED(EsHoja) Q_UNUSED(FhInicio) Q_UNUSED(FhTope)
    Q_UNUSED(eTipoListado) Q_UNUSED(eUnidadesNegocio) Q_UNUSED(eCentrosCostos) Q_UNUSED(eNormal) Q_UNUSED(eCantidadNiveles)
    prepararPagina();
    MostrarPagina();
}

void FrmControlDiferenciasPopUp::MostrarPagina()
{
    // The empty test covers a call made before prepararPagina.
    if (!RutaPagina().isEmpty() && PaginasPropias::EsPropia(RutaPagina())) {
        MostrarArchivo(RutaPagina());
    } else {
        // Whatever else stands under that name is not shown.
        qCInfo(lcDetail) << "pop-up page not written by this program:" << RutaPagina();
        wbExplorer()->Navigate(QStringLiteral("about:blank"));
    }
}

void FrmControlDiferenciasPopUp::enviarPorCorreo()
{
    // Mail may be asked for before Mostrar has set the path.
    if (RutaPagina().isEmpty()) { prepararPagina(); }
    // Only a page this program wrote goes out as mail.
    EnviarMail_Especial(QString(), PaginasPropias::EsPropia(RutaPagina()) ? RutaPagina() : QString());
}

void FrmControlDiferenciasPopUp::seguirEnlaceCuenta(const QString& cuenta)
{
    // The code is bound as a parameter. The row serves only as proof that the account exists: with
    // no row the current page stays.
    m_cuenta = suite::Conexion().ConexionAdo().OpenRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE codigo = ?"), {cuenta});
    if (!m_cuenta.Eof()) { MostrarPagina(); }
}

void FrmControlDiferenciasPopUp::closeEvent(QCloseEvent* event)
{
    // Released here, before the base class hides the window and accepts the close.
    m_cuenta.Close();
    FormularioDetalle::closeEvent(event);
}

} // namespace detail
