#pragma once

#include <QtGlobal>

class QProgressBar;

namespace sending {

// Transfers report every 255 bytes; a bar only changes where the change can
// show (a thousandth of its range, or its last whole value), so reporting costs
// next to nothing, and the bar repaints with the next pass of the event loop
// instead of at once. Byte counts beyond a bar's whole-number range are scaled down.
void FijarRangoAvance(QProgressBar* barra, qint64 total);
void FijarValorAvance(QProgressBar* barra, qint64 valor, qint64 total);
void ReiniciarAvance(QProgressBar* barra);

} // namespace sending
