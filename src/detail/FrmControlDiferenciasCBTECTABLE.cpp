/*
 * Shows a voucher's accounting entry as a page. Mostrar prepares the paths, sets the title, writes
 * the page for the voucher and optional account, then loads it; the path is empty until
 * prepararPagina has run, so that call comes first.
 */
#include "detail/FrmControlDiferenciasCBTECTABLE.h"

#include "detail/EscritoresPagina.h"

namespace detail {

FrmControlDiferenciasCBTECTABLE::FrmControlDiferenciasCBTECTABLE()
    : FormularioDetalle(VentanaDetalle::Asiento, QStringLiteral("Detalle del Comprobante Contable"), QStringLiteral("FrmControlDiferenciasCBTECTABLE.htm"),
                        720, QSize(8895, 6750))
{
    setObjectName(QStringLiteral("FrmControlDiferenciasCBTECTABLE"));
}

void FrmControlDiferenciasCBTECTABLE::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                           const QString& iCuenta)
{
    // An exception here leaves Mostrar before the title changes or the page is written.
    prepararPagina();
    setWindowTitle(QStringLiteral("Detalle del Comprobante Contable ") + iTC + QStringLiteral(" ") + iSucursal + iNumero + iLetra);
    GenerarHTML(RutaPagina(), iTC, iSucursal, iNumero, iLetra, iCuenta);
    MostrarArchivo(RutaPagina());
}

void FrmControlDiferenciasCBTECTABLE::GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                               const QString& iLetra, const QString& iCuenta)
{
    GenerarPaginaAsiento(contextoPagina(), ruta, {iTC, iSucursal, iNumero, iLetra}, iCuenta);
}

} // namespace detail
