#pragma once

#include <QString>

#include <cstdint>

namespace printing {

// How this station prints a voucher type and letter (TA_CONFIG_IMP_CPTE): the row of the
// station (Usuario, "MACHINE|USER"; a blank one is filled with this machine's pair) wins over
// the row of every station (USUARIO NULL). impresora: "name|port"; CantCopias and CantLineas:
// the number a stored number or text begins with, rounded (0 when there is none);
// DestinoDefault: the destination text. Without a row, impresora is empty and CantCopias 0,
// while CantLineas and DestinoDefault keep what they held. A failure shows the error dialog
// ("ObtieneImpresoraComprobante"): Retry repeats the step, Ignore goes on, Abort leaves the
// outputs as far as they were set.
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& impresora, std::int16_t& CantCopias,
                                 std::int16_t& CantLineas, QString& DestinoDefault, QString& Usuario);

} // namespace printing
