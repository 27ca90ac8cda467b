#pragma once

#include "detail/FormularioDetalle.h"

namespace detail {

// A receipt or payment; EsVenta reads its head from the sales side.
// Its page file in the temporary folder is "FrmControlDiferenciasRECIBODetalle.htm", shared by every window of the class.
class FrmControlDiferenciasRECIBODetalle : public FormularioDetalle {
    Q_OBJECT
public:
    FrmControlDiferenciasRECIBODetalle();

    // Writes the page of the voucher and loads it; the caller shows the window.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta);

private:
    void GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                     const QString& iLetra, bool EsVenta);
};

} // namespace detail
