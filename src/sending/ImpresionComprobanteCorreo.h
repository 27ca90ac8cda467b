#pragma once

#include <QString>
#include <QStringList>

namespace sending {

// What the automatic voucher mail asks of voucher printing: one voucher printed
// with its report form to the report printer's destination (the screen, or the
// file and format its export options name), with no dialog. Installed by the
// program (Servicio<ImpresionComprobanteCorreo>, platform/base/Servicio.h);
// without it a voucher mail stops with a message. UI thread only.
class ImpresionComprobanteCorreo {
public:
    virtual ~ImpresionComprobanteCorreo() = default;

    // TC, IdComprobante (13 characters) and IdComplemento name the voucher;
    // Reporte the report name (the voucher type); Orden the sort entries;
    // Seleccion an extra selection formula (empty: none); Formulas extra report
    // formulas ("Prm_" formulas of a receipt); Destino the destination code;
    // Formulario "Todos" for every form of the voucher, empty for a receipt's.
    // Throws RuntimeError when the voucher cannot be printed.
    virtual void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                                     const QString& Reporte, const QStringList& Orden, const QString& Seleccion,
                                     const QStringList& Formulas, int Destino, const QString& Formulario) = 0;
};

} // namespace sending
