/*
 * Runs the statements of an entry as one transaction and reports how it ended. A new entry first
 * gets its real numbers in place of the placeholders and then takes the same path as any other
 * batch, where leftover placeholders are refused.
 */
#include "differences/LoteAsiento.h"

#include "differences/AsientoNCPE.h"
#include "platform/dialogs/MessageService.h"
#include "startup/LoteSentencias.h"
#include "suite/Instancias.h"

namespace differences {

namespace {

const QString TituloFallo = QStringLiteral("QM - Aviso al Usuario");
const QString NoSePudo = QStringLiteral("\r\nNo se pudo realizar la modificacion");

} // namespace

void AvisarModificacionFallida(const QString& motivo) { dialogs::MsgBox(motivo + NoSePudo, dialogs::vbCritical, TituloFallo); }

ResultadoLote EjecutarLoteAsiento(const QString& lote, suite::ConexionBaseDatos* conexion)
{
    // Checked before a connection is touched, so a refused batch opens no transaction.
    if (TieneMarcadores(lote)) {
        AvisarModificacionFallida(QStringLiteral("El asiento todavía no tiene su número de comprobante o de asiento; no se grabó nada."));
        return ResultadoLote::Rechazado;
    }
    const startup::CierreLote cierre = startup::EjecutarLote(conexion ? *conexion : suite::Conexion(), lote);
    if (cierre.Confirmado()) { return ResultadoLote::Confirmado; }
    // Relies on an unconfirmed close carrying at least one error.
    AvisarModificacionFallida(cierre.errores.first().Description);
    return ResultadoLote::Deshecho;
}

ResultadoLote GrabarNuevoAsiento(const QString& sqlTemp, const QString& numeroComprobante, long numeroAsiento,
                                 suite::ConexionBaseDatos* conexion)
{
    // Replacement comes first, because the batch would otherwise be rejected for its placeholders.
    return EjecutarLoteAsiento(QStringLiteral("BEGIN TRANSACTION\r\n")
                                   + ReemplazarMarcadores(sqlTemp, numeroComprobante, numeroAsiento) + QStringLiteral("\r\n"),
                               conexion);
}

} // namespace differences
