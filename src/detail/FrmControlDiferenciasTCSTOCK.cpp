/*
 * Shows a stock voucher as a page. Mostrar prepares the path and style sheet, sets the title, has
 * the page written and loads it; a failure in the first step ends the call with the title
 * unchanged.
 */
#include "detail/FrmControlDiferenciasTCSTOCK.h"

#include "detail/EscritoresPagina.h"

namespace detail {

// Browser top 840 leaves 840 - 120 - 570 = 150 twips under the toolbar, 10 pixels.
FrmControlDiferenciasTCSTOCK::FrmControlDiferenciasTCSTOCK()
    : FormularioDetalle(VentanaDetalle::Stock, QStringLiteral("Detalle del Comprobante"), QStringLiteral("FrmControlDiferenciasTCSTOCK.htm"),
                        840, QSize(8895, 6750))
{
    setObjectName(QStringLiteral("FrmControlDiferenciasTCSTOCK"));
}

void FrmControlDiferenciasTCSTOCK::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                           bool EsVenta)
{
    prepararPagina();
    setWindowTitle(QStringLiteral("Detalle del Comprobante ") + iTC + QStringLiteral(" ") + iSucursal + iNumero + iLetra);
    GenerarHTML(RutaPagina(), iTC, iSucursal, iNumero, iLetra, EsVenta);
    MostrarArchivo(RutaPagina());
}

void FrmControlDiferenciasTCSTOCK::GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                               const QString& iLetra, bool EsVenta)
{
    GenerarPaginaStock(contextoPagina(), ruta, {iTC, iSucursal, iNumero, iLetra}, EsVenta);
}

} // namespace detail
