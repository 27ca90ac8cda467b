/*
 * Ties one level of a connection's transaction to a scope. The constructor begins the level and
 * keeps the connection's serial and level; openData() compares them with the current ones, and the
 * other methods go by its answer. Commit() and Rollback() both mark the guard finished, so the
 * destructor's Rollback() does nothing after either.
 */
#include "platform/ado/Transaction.h"

#include "platform/ado/AdoPrivate.h"

namespace ado {

namespace {

const QString kSource = QStringLiteral("ADO");

} // namespace

Transaction::Transaction(Connection& connection)
{
    const std::shared_ptr<ConnectionData>& d = connection.m_data;
    if (!d || !d->open) {
        throw base::RuntimeError(base::ErrNumber::ConnectionClosed,
                           QStringLiteral("La operación no se permite si el objeto está cerrado."), kSource);
    }
    startOperation(*d);
    if (!beginTx(*d)) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError, d->errors.Item(d->errors.Count() - 1).Description, kSource);
    }
    m_data = d;
    m_serial = d->transactionSerial;
    m_level = d->transactionLevel;
}

Transaction::~Transaction()
{
    try {
        Rollback();
    } catch (...) {
        // The engine drops an unfinished transaction with its connection.
    }
}

ConnectionData* Transaction::openData() const
{
    if (m_finished) { return nullptr; }
    const std::shared_ptr<ConnectionData> d = m_data.lock();
    // A different serial means another transaction is open now; a lower level means this part has
    // already ended, as when a guard of level 2 finds the connection at 1.
    if (!d || !d->open || d->transactionSerial != m_serial || d->transactionLevel < m_level) { return nullptr; }
    return d.get();   // the connection keeps it alive
}

bool Transaction::IsActive() const { return openData() != nullptr; }

void Transaction::Commit()
{
    if (m_finished) {
        throw base::RuntimeError(ErrOperationNotAllowed, QStringLiteral("La transacción ya terminó."), kSource);
    }
    ConnectionData* d = openData();
    // Set after openData(), which answers null for a finished guard, and before the throws below,
    // so the destructor does not roll back after a failed commit.
    m_finished = true;
    if (!d) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError,
                           QStringLiteral("La transacción ya no está abierta; no se grabó nada."), kSource);
    }
    d->errors.Clear();
    if (m_level > 1 && d->transactionEnded != ConnectionData::Ended::No) {
        // Nothing of it will be written: say so now rather than at the outermost commit.
        --d->transactionLevel;
        addEndedError(*d, QStringLiteral("COMMIT TRANSACTION"));
        throw base::RuntimeError(base::ErrNumber::DatabaseError, d->errors.Item(0).Description, kSource);
    }
    if (!commitTx(*d, QStringLiteral("COMMIT TRANSACTION"))) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError, d->errors.Item(d->errors.Count() - 1).Description, kSource);
    }
}

void Transaction::Rollback()
{
    ConnectionData* d = openData();
    m_finished = true;
    if (!d) { return; }
    if (m_level == 1) {
        rollbackTx(*d, QStringLiteral("ROLLBACK TRANSACTION"));
        return;
    }
    // Only this part's level is given back here; the outer guard still has its own to end.
    undoFromInnerPart(*d);
    --d->transactionLevel;
}

} // namespace ado
