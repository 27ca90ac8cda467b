/*
 * Turns a request for one voucher or one receipt into the selection and options of the matching
 * generator, and returns that generator's result unchanged. EsTipoRecibo tells a caller which of
 * the two applies.
 */
#include "printing/DatosImpresion.h"

#include "printing/AuxiliarComprobantes.h"
#include "printing/AuxiliarRecibo.h"
#include "printing/ImpresionComprobante.h"

#include "platform/base/Vb.h"
#include "startup/Configuracion.h"

namespace printing {

bool EsTipoRecibo(const QString& tc)
{
    static const QStringList tipos = {QStringLiteral("CB"),  QStringLiteral("CBCT"), QStringLiteral("CBFP"),
                                      QStringLiteral("PG"),  QStringLiteral("PGFP"), QStringLiteral("OPG"),
                                      QStringLiteral("IBR"), QStringLiteral("IVA"),  QStringLiteral("GAN")};
    // Spaces and case do not matter, but the whole code must match: " cbfp " is a receipt type and
    // "CBX" is not.
    return tipos.contains(base::Trim(tc), Qt::CaseInsensitive);
}

ResultadoDatos DatosComprobante(const QString& tc, const QString& idComprobante, Atencion atencion)
{
    SeleccionComprobantes seleccion;
    seleccion.tc = tc;
    // One voucher: its first complement, the one its form prints; the QR row, one per voucher,
    // then describes that same complement.
    seleccion.desde = idComprobante;
    // When no first complement is found, complement 0 is asked for.
    seleccion.complementoDesde = static_cast<int>(base::Val(PrimerComplemento(tc, idComprobante).value_or(QStringLiteral("0"))));
    OpcionesComprobantes opciones;
    opciones.atencion = atencion;
    return GeneraAuxiliarComprobantes(seleccion, opciones);
}

ResultadoDatos DatosRecibo(const QString& tc, const QString& idComprobante, const QString& cuenta, QStringList& formulas,
                           Atencion atencion)
{
    PedidoRecibo pedido;
    pedido.tc = tc;
    pedido.idComprobante = base::Trim(idComprobante);
    pedido.cuenta = cuenta;
    pedido.copiasPorPagina = static_cast<int>(base::Val(startup::Cfg(QStringLiteral("CobranzasCopiasPorPagina"))));
    pedido.cantidadItems = static_cast<int>(base::Val(startup::Cfg(QStringLiteral("CobranzasItems"))));
    pedido.atencion = atencion;
    // Position 0 must be taken for the report formulas to start at position 1; a list that already
    // has entries is passed on as it is.
    if (formulas.isEmpty()) { formulas << QString(""); }
    return GeneraAuxiliarRecibo_PagoCobranza(pedido, formulas);
}

} // namespace printing
