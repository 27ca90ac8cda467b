/*
 * Lends the connection's backend a check that asks the caller's stop function and keeps its first
 * true answer, until the guard is destroyed.
 */
#include "platform/ado/StatementInterrupt.h"

#include "platform/ado/AdoPrivate.h"

namespace ado {

StatementInterrupt::StatementInterrupt(Connection& connection, std::function<bool()> stop) : m_stop(std::move(stop))
{
    const std::shared_ptr<ConnectionData>& d = connection.m_data;
    if (!d || !d->open || !m_stop) { return; }
    m_check = [this] { return check(); };
    d->backend->setInterruptCheck(&m_check);
    m_data = d;
}

StatementInterrupt::~StatementInterrupt()
{
    // m_data is set only once a check was installed, so a guard that installed none clears none.
    if (const std::shared_ptr<ConnectionData> d = m_data.lock(); d && d->open) { d->backend->setInterruptCheck(nullptr); }
}

bool StatementInterrupt::check()
{
    if (!m_interrupted && m_stop()) { m_interrupted = true; }
    return m_interrupted;
}

} // namespace ado
