#pragma once

#include "platform/ado/Ado.h"

#include <functional>
#include <memory>

namespace ado {

class ConnectionData;

// Lets a long statement of a connection be stopped while it runs. For as long
// as the guard lives, `stop` is called every so often while a statement of the
// connection is running (a count over a big table); the first time it answers
// true the statement ends with an engine error, which its caller receives as
// usual, and interrupted() tells it apart from any other failure. Engines that
// run a statement without handing control back (the ODBC ones) never call it:
// there the statement runs to its end. One guard per connection at a time. UI
// thread only.
class StatementInterrupt {
public:
    StatementInterrupt(Connection& connection, std::function<bool()> stop);
    ~StatementInterrupt();
    StatementInterrupt(const StatementInterrupt&) = delete;
    StatementInterrupt& operator=(const StatementInterrupt&) = delete;

    bool interrupted() const { return m_interrupted; }

private:
    bool check();

    std::weak_ptr<ConnectionData> m_data;
    std::function<bool()> m_stop;
    std::function<bool()> m_check;
    bool m_interrupted = false;
};

} // namespace ado
