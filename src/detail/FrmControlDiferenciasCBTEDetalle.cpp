/*
 * Shows one sales or purchase voucher as a page built from its type, branch, number and letter.
 * Mostrar fixes the path, then the title, then writes and loads the page, so the browser is sent
 * to the file this call wrote.
 */
#include "detail/FrmControlDiferenciasCBTEDetalle.h"

#include "detail/EscritoresPagina.h"

namespace detail {

FrmControlDiferenciasCBTEDetalle::FrmControlDiferenciasCBTEDetalle()
    : FormularioDetalle(VentanaDetalle::Comprobante, QStringLiteral("Detalle del Comprobante"), QStringLiteral("FrmControlDiferenciasCBTEDetalle.htm"),
                        720, QSize(8895, 6750))
{
    setObjectName(QStringLiteral("FrmControlDiferenciasCBTEDetalle"));
}

void FrmControlDiferenciasCBTEDetalle::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                           bool EsVenta, const QString& Cuenta)
{
    prepararPagina();
    setWindowTitle(QStringLiteral("Detalle del Comprobante ") + iTC + QStringLiteral(" ") + iSucursal + iNumero + iLetra);
    GenerarHTML(RutaPagina(), iTC, iSucursal, iNumero, iLetra, EsVenta, Cuenta);
    MostrarArchivo(RutaPagina());
}

// EsVenta and Cuenta go to the writer unchanged; Cuenta is an empty string when the caller gives
// none.
void FrmControlDiferenciasCBTEDetalle::GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                               const QString& iLetra, bool EsVenta, const QString& Cuenta)
{
    GenerarPaginaComprobante(contextoPagina(), ruta, {iTC, iSucursal, iNumero, iLetra}, EsVenta, Cuenta);
}

} // namespace detail
