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

} // namespace

void FijarRangoAvance(QProgressBar* barra, qint64 total)
{
    if (!barra) { return; }
    const int maximo = static_cast<int>(std::max<qint64>(0, total) >> escala(total));
    if (barra->minimum() != 0 || barra->maximum() != maximo) { barra->setRange(0, maximo); }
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
    barra->setValue(nuevo);
}

} // namespace sending
