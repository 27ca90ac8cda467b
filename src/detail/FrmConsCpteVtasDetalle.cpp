/*
 * Fills the voucher consultation window. Mostrar prepares the paths, sets the title, has one of
 * two page writers fill the page file and loads that file. Both writers get a context built on
 * m_informe, since marcoPagina is overridden to return it. EsSPNL chooses the writer, so it has to
 * be set before Mostrar is called.
 */
#include "detail/FrmConsCpteVtasDetalle.h"

#include "detail/DetailLog.h"
#include "detail/EscritoresPagina.h"

#include <QAction>
#include <QToolBar>

namespace detail {

// Bar top 0 and browser top 600 leave a gap of 600 - 0 - 570 = 30 twips, 2 pixels.
FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle()
    : FormularioDetalle(VentanaDetalle::Consulta, QStringLiteral("Detalle del Comprobante"), QStringLiteral("FrmConsCpteVtasDetalle.htm"),
                        600, QSize(9540, 6720), 0)
{
    setObjectName(QStringLiteral("FrmConsCpteVtasDetalle"));
    // The consultation has no mail to send: its mail button stays off the toolbar.
    if (auto* correo = Toolbar1()->findChild<QAction*>(QStringLiteral("MAIL"))) { correo->setVisible(false); }
}

void FrmConsCpteVtasDetalle::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                                     bool EsVenta)
{
    // The folder, the page path and the style sheet: a sheet that cannot be
    // written leaves the page without its styles, nothing more.
    try {
        prepararPagina();
    } catch (const std::exception& e) {
        qCWarning(lcDetail) << "consultation: the page frame failed:" << e.what();
    }
    setWindowTitle(QStringLiteral("Detalle del Comprobante ") + iTC + QStringLiteral(" ") + iSucursal + iNumero + iLetra);
    // On a first call this is empty only when preparation failed before the path was made; when
    // just the style sheet failed, the path is set and the page is still written.
    if (RutaPagina().isEmpty()) { return; }
    if (EsSPNL) {
        GenerarHTMLSolicitud(RutaPagina(), iTC, iSucursal, iNumero, iLetra, EsVenta);
    } else {
        GenerarHTML(RutaPagina(), iTC, iSucursal, iNumero, iLetra, EsVenta);
    }
    MostrarArchivo(RutaPagina());
}

void FrmConsCpteVtasDetalle::GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                                         const QString& iLetra, bool EsVenta)
{
    GenerarPaginaConsulta(contextoPagina(), ruta, {iTC, iSucursal, iNumero, iLetra}, EsVenta);
}

void FrmConsCpteVtasDetalle::GenerarHTMLSolicitud(const QString& ruta, const QString& iTC, const QString& iSucursal,
                                                  const QString& iNumero, const QString& iLetra, bool EsVenta)
{
    // The request writer takes no sales or purchase flag.
    Q_UNUSED(EsVenta);
    GenerarPaginaSolicitud(contextoPagina(), ruta, {iTC, iSucursal, iNumero, iLetra});
}

} // namespace detail
