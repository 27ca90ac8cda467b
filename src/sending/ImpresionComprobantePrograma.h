#pragma once

#include "sending/ImpresionComprobanteCorreo.h"

namespace sending {

// The voucher mail's printing done by the program's own voucher printing: one
// copy, to the destination the mail run set on the report printer.
class ImpresionComprobantePrograma : public ImpresionComprobanteCorreo {
public:
    void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                             const QString& Reporte, const QStringList& Orden, const QString& Seleccion,
                             const QStringList& Formulas, int Destino, const QString& Formulario) override;
};

} // namespace sending
