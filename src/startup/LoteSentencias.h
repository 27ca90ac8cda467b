#pragma once

#include <QString>
#include <QStringList>

namespace startup {

// Runs the non-blank statements of the list on the main connection as one batch
// inside one transaction: commits when the connection reported no error, else
// rolls the whole batch back, writes the failure to AUX_ERR and, with
// MostrarAviso, shows the errors. A duplicate key (ado::NativeError::DuplicateKey)
// with ToleraClaveDuplicada, or a constraint conflict (ado::NativeError::Constraint)
// with ToleraRestriccion, is rolled back and logged the same way but not shown.
// Outputs: HayError, ErrorNativo (the first error's native number, 0 without
// errors), Lote (the batch text as sent) and DetalleError. A list of blank
// statements sends nothing and leaves the outputs but HayError untouched.
void GActualizarDatoScript(const QStringList& Sentencias, bool& HayError, long& ErrorNativo, bool ToleraClaveDuplicada,
                           bool ToleraRestriccion, QString& Lote, QString& DetalleError, bool MostrarAviso);

} // namespace startup
