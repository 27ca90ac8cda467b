#pragma once

#include "platform/base/Currency.h"

#include <QString>

namespace printing {

// The company name and tax number printed on a voucher of the business unit (empty: none): the
// unit's when it has a tax number (a unit without one lends no name either), else the settings
// NOMBRE and cuit for whatever is still empty. RazonSocial and Cuit keep what they hold unless
// set. Failures are thrown to the caller.
void ObtenerRazonSocialUNegocio(const QString& unidadNegocio, QString& RazonSocial, QString& Cuit);

// What was paid for an invoice (FC, FP) at the moment of sale, in cash (medium EF) and by card
// (TJ), from the entry lines of the first receipt applied to it (CBFP for FP, CBCT otherwise):
// a debit line adds, any other subtracts; a description is the line's account's, or "EFECTIVO" /
// "TARJETA" when the last line's account differs from the first one's. Without a receipt the
// amounts are 0 and the descriptions empty. Failures are thrown to the caller.
void ObtenerPagoComprobante(const QString& TC, const QString& IdComprobante, base::Currency& efectivo, base::Currency& tarjeta,
                            QString& descripcionEfectivo, QString& descripcionTarjeta);

} // namespace printing
