/*
 * Shows a receipt or payment as a page. Mostrar takes the path from prepararPagina, names the
 * voucher in the title, writes the page and loads it, in that order, because MostrarArchivo loads
 * the file the writer has just filled.
 */
#include "detail/FrmControlDiferenciasRECIBODetalle.h"

#include "detail/EscritoresPagina.h"

namespace detail {

FrmControlDiferenciasRECIBODetalle::FrmControlDiferenciasRECIBODetalle()
    : FormularioDetalle(VentanaDetalle::Recibo, QStringLiteral("Detalle del Recibo"), QStringLiteral("FrmControlDiferenciasRECIBODetalle.htm"),
                        720, QSize(8790, 6660))
{
    setObjectName(QStringLiteral("FrmControlDiferenciasRECIBODetalle"));
}

void FrmControlDiferenciasRECIBODetalle::Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                           bool EsVenta)
{
    prepararPagina();
    // Type RC, branch 0001, number 00000012 and letter X give "Detalle de RC 000100000012X".
    setWindowTitle(QStringLiteral("Detalle de ") + iTC + QStringLiteral(" ") + iSucursal + iNumero + iLetra);
    GenerarHTML(RutaPagina(), iTC, iSucursal, iNumero, iLetra, EsVenta);
    MostrarArchivo(RutaPagina());
}

void FrmControlDiferenciasRECIBODetalle::GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                               const QString& iLetra, bool EsVenta)
{
    GenerarPaginaRecibo(contextoPagina(), ruta, {iTC, iSucursal, iNumero, iLetra}, EsVenta);
}

} // namespace detail
