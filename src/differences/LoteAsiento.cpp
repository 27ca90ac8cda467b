#include "differences/LoteAsiento.h"

#include "differences/AsientoNCPE.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

namespace differences {

namespace {

const QString TituloFallo = QStringLiteral("QM - Aviso al Usuario");
const QString NoSePudo = QStringLiteral("\r\nNo se pudo realizar la modificacion");

} // namespace

void AvisarModificacionFallida(const QString& motivo) { ui::MsgBox(motivo + NoSePudo, ui::vbCritical, TituloFallo); }

ResultadoLote EjecutarLoteAsiento(const QString& lote, suite::ConexionBaseDatos* conexion)
{
    if (TieneMarcadores(lote)) {
        AvisarModificacionFallida(QStringLiteral("El asiento todavía no tiene su número de comprobante o de asiento; no se grabó nada."));
        return ResultadoLote::Rechazado;
    }
    suite::ConexionBaseDatos& c = conexion ? *conexion : suite::Conexion();
    c.Ejecutar(lote);
    if (c.ConexionAdo().errors().isEmpty()) {
        c.Ejecutar(QStringLiteral("COMMIT TRANSACTION"));
        if (c.ConexionAdo().errors().isEmpty()) { return ResultadoLote::Confirmado; }
    }
    // The transaction is closed before the user is told, so no lock outlives the message.
    const QString descripcion = c.ConexionAdo().errors().Item(0).Description;
    c.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION"));
    AvisarModificacionFallida(descripcion);
    return ResultadoLote::Deshecho;
}

ResultadoLote GrabarNuevoAsiento(const QString& sqlTemp, const QString& numeroComprobante, long numeroAsiento,
                                 suite::ConexionBaseDatos* conexion)
{
    return EjecutarLoteAsiento(QStringLiteral("BEGIN TRANSACTION\r\n")
                                   + ReemplazarMarcadores(sqlTemp, numeroComprobante, numeroAsiento) + QStringLiteral("\r\n"),
                               conexion);
}

} // namespace differences
