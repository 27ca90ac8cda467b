#include "sending/ImpresionComprobantePrograma.h"

#include "printing/ImpresionComprobante.h"

namespace sending {

void ImpresionComprobantePrograma::ImprimirComprobante(const QString& TC, const QString& IdComprobante,
                                                       const QString& IdComplemento, const QString& Reporte,
                                                       const QStringList& Orden, const QString& Seleccion,
                                                       const QStringList& Formulas, int Destino, const QString& Formulario)
{
    QStringList orden = Orden;
    QString seleccion = Seleccion;
    auto codigo = static_cast<std::int16_t>(Destino);
    bool esContable = false;
    printing::ImprimirComprobante(TC, IdComprobante, printing::ComplementoImpresion(TC, IdComprobante, IdComplemento), Reporte, orden, seleccion, Formulas, codigo, false, QString(),
                                  Formulario, esContable, true);
}

} // namespace sending
