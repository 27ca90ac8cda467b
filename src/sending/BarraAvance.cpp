#include "sending/BarraAvance.h"

#include <QProgressBar>

#include <limits>

namespace sending {

namespace {

int escala(qint64 total)
{
    int desplazamiento = 0;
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
    if (barra->minimum() != 0 || barra->maximum() != maximo) {
        sinRepintarYa(barra, [&] { barra->setRange(0, maximo); });
    }
}

void FijarValorAvance(QProgressBar* barra, qint64 valor, qint64 total)
{
    if (!barra) { return; }
    const int d = escala(total);
    const int nuevo = static_cast<int>(std::max<qint64>(0, valor) >> d);
    const int maximo = barra->maximum();
    const qint64 paso = std::max<qint64>(1, (static_cast<qint64>(maximo) - barra->minimum()) / 1000);
    const qint64 cambio = static_cast<qint64>(nuevo) - barra->value();
    const bool ultimo = (valor + 255 > total);
    if (nuevo == barra->value() || (cambio > -paso && cambio < paso && !ultimo && nuevo != 0)) { return; }
    sinRepintarYa(barra, [&] { barra->setValue(nuevo); });
}

void ReiniciarAvance(QProgressBar* barra)
{
    if (barra && barra->value() != 0) {
        sinRepintarYa(barra, [&] { barra->setValue(0); });
    }
}

} // namespace sending
