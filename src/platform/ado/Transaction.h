#pragma once

#include "platform/ado/Ado.h"

#include <memory>

namespace ado {

class ConnectionData;

// A transaction of the program's own writes, for the length of a scope: begun
// when the guard is made, written by Commit(), rolled back when the scope is
// left without it (a return, an exception).
//
// Nesting: a guard made while its connection already has a transaction open
// (another guard's, or a batch's "BEGIN TRANSACTION") joins it as an inner
// part. Its Commit() writes nothing yet; the outermost commit writes it all.
// An inner part that rolls back undoes the whole transaction at once (its rows
// and locks are gone) and spoils the outer one: until the outermost level ends,
// writes on the connection are refused (NativeError::TransactionEnded) and its
// commit writes nothing. All or nothing, however deep.
//
// Commit() throws RuntimeError when nothing could be written: the engine
// refused the commit or had already undone the transaction after a failure of
// its own, an inner part rolled back, or the transaction was ended from outside
// (a batch's ROLLBACK TRANSACTION, the connection closed). The whole
// transaction is then gone and the guard finished. UI thread only.
class Transaction {
public:
    // Throws RuntimeError when the connection is not open, or when the engine
    // cannot begin (another connection kept the write lock past the wait).
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();
    // What leaving the scope does; nothing once the guard has finished.
    void Rollback();
    // Begun, not finished, and still the transaction open on the connection.
    bool IsActive() const;
    bool IsInner() const { return m_level > 1; }

private:
    ConnectionData* openData() const;

    std::weak_ptr<ConnectionData> m_data;
    quint64 m_serial = 0;
    int m_level = 0;
    bool m_finished = false;
};

} // namespace ado
