#pragma once

#include "detail/FormularioDetalle.h"

namespace detail {

// A sales voucher (EsVenta) or a purchase voucher of the supplier account Cuenta.
// Its page file in the temporary folder is "FrmControlDiferenciasCBTEDetalle.htm", shared by every window of the class.
class FrmControlDiferenciasCBTEDetalle : public FormularioDetalle {
    Q_OBJECT
public:
    FrmControlDiferenciasCBTEDetalle();

    // Writes the page of the voucher and loads it; the caller shows the window.
    void Mostrar(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                 bool EsVenta, const QString& Cuenta = {});

private:
    void GenerarHTML(const QString& ruta, const QString& iTC, const QString& iSucursal, const QString& iNumero,
                     const QString& iLetra, bool EsVenta, const QString& Cuenta);
};

} // namespace detail
