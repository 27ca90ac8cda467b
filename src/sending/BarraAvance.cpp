#include "sending/BarraAvance.h"

#include <QProgressBar>

#include <limits>

namespace sending {

namespace {

int escala(qint64 total)
{
    int desplazamiento = 0;
    if (total <= std::numeric_limits<int>::max()) { return 0; }
    while ((total >> desplazamiento) > std::numeric_limits<int>::max()) { ++desplazamiento; }
    return desplazamiento;
}

// A bar repaints itself at once on every visible change; here the painting
// waits for the next pass of the event loop, which the transfer pumps.
template <class F>
void sinRepintarYa(QProgressBar* barra, F cambio)
{
    const bool activas = barra->updatesEnabled();
    if (activas) { barra->setUpdatesEnabled(false); }
    cambio();
    if (activas) { barra->setUpdatesEnabled(true); }
}

} // namespace

void FijarRangoAvance(QProgressBar* barra, qint64 total)
{
    if (!barra) { return; }
    const int maximo = static_cast<int>(std::max<qint64>(0, total) >> escala(total));
    if (barra->maximum() == maximo && barra->minimum() == 0) { return; }
    sinRepintarYa(barra, [&] { barra->setRange(0, maximo); });
}

// Called for every 255 bytes of a transfer: the common case (a change too
// small to see) must cost a few comparisons.
void FijarValorAvance(QProgressBar* barra, qint64 valor, qint64 total)
{
    if (!barra) { return; }
    const int nuevo = static_cast<int>(std::max<qint64>(0, valor) >> escala(total));
    const qint64 cambio = static_cast<qint64>(nuevo) - barra->value();
    if (cambio == 0) { return; }
    const qint64 rango = static_cast<qint64>(barra->maximum()) - barra->minimum();
    const bool ultimo = valor + 255 > total;
    if (cambio * 1000 < rango && cambio * 1000 > -rango && !ultimo && nuevo != 0) { return; }
    sinRepintarYa(barra, [&] { barra->setValue(nuevo); });
}

void ReiniciarAvance(QProgressBar* barra)
{
    if (barra && barra->value() != 0) {
        sinRepintarYa(barra, [&] { barra->setValue(0); });
    }
}

} // namespace sending
