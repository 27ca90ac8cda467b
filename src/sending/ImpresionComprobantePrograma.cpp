/*
 * Adapts the mail's printing interface to the program's voucher printing, changing the complement
 * where needed and passing the rest on.
 */
#include "sending/ImpresionComprobantePrograma.h"

#include "printing/ImpresionComprobante.h"

namespace sending {

// A complement of " 0 " counts as "0" after trimming and is replaced by the voucher's first one.
// If none is found the original text is passed; any other complement goes through unchanged.
void ImpresionComprobantePrograma::ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                                                       const QString& IdComplemento, const QString& Reporte,
                                                       const QStringList& Orden, const QString& Seleccion,
                                                       const QStringList& Formulas, int Destino, const QString& Formulario)
{
    // The mail names the voucher itself as complement "0", while a voucher's complements may start above it.
    const QString complemento = IdComplemento.trimmed() == QLatin1String("0")
                                    ? printing::PrimerComplemento(TC, IdComprobante).value_or(IdComplemento)
                                    : IdComplemento;
    // The parameters are const, so printing gets modifiable copies. Whatever it writes into them,
    // or into esContable, is dropped on return.
    QStringList orden = Orden;
    QString seleccion = Seleccion;
    auto codigo = static_cast<std::int16_t>(Destino);
    bool esContable = false;
    printing::ImprimirComprobante(TC, IdComprobante, complemento, Reporte, orden, seleccion, Formulas, codigo, false, QString(),
                                  Formulario, esContable, true);
}

} // namespace sending
