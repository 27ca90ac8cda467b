/*
 * Runs a stored callback at a limited rate.
 */
#include "platform/base/Bombeo.h"

namespace base {

void Bombeo::operator()()
{
    if (!m_bombeo || (m_desde.isValid() && m_desde.elapsed() < kIntervaloMs)) { return; }
    // Restarted before the call, so a pump that re-enters within 10 ms returns at once.
    m_desde.start();
    try {
        m_bombeo();
    } catch (...) {
    }
}

} // namespace base
