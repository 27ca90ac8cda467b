#pragma once

#include <QString>

#include <functional>

namespace differences {

// The difference whose entry the differences list asks to modify, as its link
// carries it.
struct DiferenciaAModificar {
    QString TC;
    QString Sucursal;
    QString Numero;
    QString Letra;
    QString TcOrigen;     // blank: an entry without origin voucher
    QString CpteOrigen;   // 13 characters: branch 4, number 8, letter 1
    QString CabCuenta;
};

// How the entry is found and its old application deleted: by the origin of a
// delivery note, by another origin voucher, or by the entry's own voucher.
enum class VarianteModificacion { Remito, ConOrigen, SinOrigen };
VarianteModificacion VarianteDe(const DiferenciaAModificar& d);

// The batch that replaces the entry: "BEGIN TRANSACTION", the deletion of the
// old entry and of its application rows, then the form's statements. Every value
// is a quoted literal of the quoting helper.
QString LoteModificacion(const DiferenciaAModificar& d, const QString& sqlTemp);

enum class ResultadoLote {
    Confirmado,   // committed
    Deshecho,     // an engine error: rolled back, then told
    Rechazado,    // still held a number placeholder: nothing ran
};

// Runs a batch that opens its own transaction ("BEGIN TRANSACTION" first) on the
// program's connection and closes it: COMMIT when the connection reported no
// error, else ROLLBACK, and only then the first error's description and "No se
// pudo realizar la modificacion". A batch that still holds a number placeholder
// of a new entry is refused with a message before anything runs.
ResultadoLote EjecutarLoteAsiento(const QString& lote);

// Runs the statements of a new entry (SqlTemp of a form prepared with
// GenerarNDPRoNCPE) in one transaction, with the real voucher number and entry
// number put in place of the placeholders first.
ResultadoLote GrabarNuevoAsiento(const QString& sqlTemp, const QString& numeroComprobante, long numeroAsiento);

// What the modify action asks of the differences window.
struct AccionesModificacion {
    // Prints the saved entry (voucher type, branch, number, letter, month, entry, period).
    std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                       const QString&)>
        Imprimir;
    // Loads the differences list again.
    std::function<void()> Recargar;
};

// The modify action of the differences list: finds the entry ("Registraciones
// Directas" message when there is none), fills the entry form and shows it
// modally; when the user saved, replaces the old entry in one transaction,
// prints it when asked and only after the commit, and reloads the list. Closing
// the form without saving changes nothing and does not reload.
void ModificarAsiento(const DiferenciaAModificar& d, const AccionesModificacion& acciones);

} // namespace differences
