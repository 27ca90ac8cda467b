#pragma once

// Lots and serial numbers of an item line, kept as texts of items separated by "|" (the
// fields Nro_Lote and Nro_Serie).

#include <QString>
#include <QStringList>

namespace printing {

// The items of a text in their order, each trimmed, always followed by one empty element:
// "A|B|C" gives A, B, C, ""; "|A|B" gives A, B, ""; "A||B" gives A, "", B, ""; "" gives "".
void Cuenta_Series_Y_Lotes(const QString& texto, QStringList& items);

// The lots whose serial item in the same position reads as an amount above zero, each followed
// by one blank ("L1 L3 "); the empty text when none qualifies. lote comes back without the
// characters of code 255.
QString Cuenta_Series_Lotes(QString& lote, const QString& serie);

} // namespace printing
