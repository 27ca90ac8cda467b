#pragma once

#include "detail/FormularioDetalle.h"

namespace detail {

// The accounting entry of a voucher: the whole voucher, or with iCuenta the entry of its first line on that account.
// Its page file in the temporary folder is "FrmControlDiferenciasCBTECTABLE.htm", shared by every window of the class.
class FrmControlDiferenciasCBTECTABLE : public FormularioDetalle {
    Q_OBJECT
public:
    FrmControlDiferenciasCBTECTABLE();

    // Writes the page of the voucher and loads it; the caller shows the window.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 const QString& iCuenta = {});

private:
    void GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                     const QString& iLetra, const QString& iCuenta);
};

} // namespace detail
