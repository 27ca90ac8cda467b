#include "platform/base/Bombeo.h"

void Bombeo::operator()()
{
    if (!m_bombeo || (m_desde.isValid() && m_desde.elapsed() < kIntervaloMs)) { return; }
    m_desde.start();
    try {
        m_bombeo();
    } catch (...) {
    }
}
