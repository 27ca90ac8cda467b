#pragma once

#include <QString>

namespace suite {
class ConexionBaseDatos;
}

namespace differences {

enum class ResultadoLote {
    Confirmado,   // committed
    Deshecho,     // an engine error: rolled back, then told
    Rechazado,    // still held a number placeholder of a new entry: nothing ran
};

// Tells the user that a save failed and why: the reason, CR LF, "No se pudo
// realizar la modificacion" (critical, "QM - Aviso al Usuario").
void AvisarModificacionFallida(const QString& motivo);

// Runs a batch of an entry's statements that opens its own transaction ("BEGIN
// TRANSACTION" first) on conexion (the program's Conexion() when null) through
// startup::EjecutarLote; after a rollback, the first error's description and "No
// se pudo realizar la modificacion". A batch that still holds a number
// placeholder of a new entry is refused with a message before anything runs.
ResultadoLote EjecutarLoteAsiento(const QString& lote, suite::ConexionBaseDatos* conexion = nullptr);

// Runs the statements of a new entry (SqlTemp of a form prepared with
// GenerarNDPRoNCPE) in one transaction, with the real voucher number and entry
// number put in place of the placeholders first.
ResultadoLote GrabarNuevoAsiento(const QString& sqlTemp, const QString& numeroComprobante, long numeroAsiento,
                                 suite::ConexionBaseDatos* conexion = nullptr);

} // namespace differences
