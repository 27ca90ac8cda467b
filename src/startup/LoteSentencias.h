#pragma once

#include "platform/ado/Ado.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace suite {
class ConexionBaseDatos;
}

namespace startup {

// How a batch that opened its own transaction was closed.
struct CierreLote {
    // The engine's errors that made it roll back (those of the batch, or of the
    // refused COMMIT); empty: written.
    QList<ado::Error> errores;
    bool confirmacionRechazada = false;   // the batch ran without an error, its COMMIT did not
    bool Confirmado() const { return errores.isEmpty(); }
};

// The one way a batch of statements is written: runs a batch that opens its own
// transaction ("BEGIN TRANSACTION" first) on conexion and closes it, COMMIT when
// the connection reported no error, else ROLLBACK; a COMMIT the engine refuses is
// rolled back too. The transaction is closed before the caller tells anyone, so
// no lock outlives a message. The errors are taken out of the connection's Errors.
CierreLote EjecutarLote(suite::ConexionBaseDatos& conexion, const QString& lote);

// Runs the non-blank statements of the list on the main connection as one batch
// inside one transaction (EjecutarLote): commits when the connection reported no
// error, else rolls the whole batch back, writes the failure to AUX_ERR and, with
// MostrarAviso, shows the errors. A duplicate key (ado::NativeError::DuplicateKey)
// with ToleraClaveDuplicada, or a constraint conflict (ado::NativeError::Constraint)
// with ToleraRestriccion, is rolled back and logged the same way but not shown.
// Outputs: HayError, ErrorNativo (the first error's native number, 0 without
// errors), Lote (the batch text as sent) and DetalleError. A list of blank
// statements sends nothing and leaves the outputs but HayError untouched.
void GActualizarDatoScript(const QStringList& Sentencias, bool& HayError, long& ErrorNativo, bool ToleraClaveDuplicada,
                           bool ToleraRestriccion, QString& Lote, QString& DetalleError, bool MostrarAviso);

} // namespace startup
