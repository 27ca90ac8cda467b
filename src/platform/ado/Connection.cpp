/*
 * Opens, runs and closes database connections and keeps the state that their statements and
 * transactions share. Open builds a ConnectionData with a back end and, for some engines, a
 * translator. Each call then passes its text through prepareText, gives it to the back end and
 * compares the error count to learn whether it failed. Results come back either as rows copied
 * into memory or, for forward-only read-only recordsets, as a cursor still on the engine's
 * statement. Nested transactions are counted here, so the engine sees just the outermost one.
 * Before the event loop blocks, atIdle empties the open streaming cursors into memory and ends the
 * current budget of lock waits.
 */
#include "platform/ado/AdoPrivate.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QThread>

namespace ado {

Q_LOGGING_CATEGORY(lcAdo, "lupario.ado")

base::RuntimeError closedError()
{
    return base::RuntimeError(base::ErrNumber::ConnectionClosed, QStringLiteral("La operación no se permite si el objeto está cerrado."),
                        QStringLiteral("ADO"));
}

namespace {

// Removes or resolves the administrative-database prefix for SQL Server, which
// runs every other part of the text as it is.
QString resolveAdminPrefix(const QString& text, const QString& adminDatabase)
{
    static const QString prefix = QStringLiteral("@ADMIN_");
    // Most of the work is skipped for a text without the prefix. The test also matches a prefix
    // inside a quoted text, which the loop below then leaves as it is.
    if (!text.contains(prefix, Qt::CaseInsensitive)) { return text; }
    // With the administrative database "Adm", "FROM @ADMIN_Users" becomes "FROM [Adm].dbo.Users";
    // with an empty name it becomes "FROM Users".
    const QString replacement = adminDatabase.isEmpty() ? QString() : QLatin1Char('[') + adminDatabase + QStringLiteral("].dbo.");
    QString out;
    out.reserve(text.size());
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Within quotes everything is copied untouched, so a literal holding the prefix keeps it.
        // A doubled quote, as in 'a''b', closes and reopens at once, which leaves the scan in the
        // right state.
        if (!quote.isNull()) {
            out += c;
            if (c == quote) { quote = QChar(); }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) { quote = c; out += c; continue; }
        // A bracketed name opens with one character and closes with another, so the closing one is
        // what gets remembered.
        if (c == QLatin1Char('[')) { quote = QLatin1Char(']'); out += c; continue; }
        if (c == QLatin1Char('@') && QStringView(text).mid(i, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0) {
            out += replacement;
            // The prefix has 7 characters: this skips 6 and the loop's own increment skips the
            // last.
            i += prefix.size() - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// A schema that knows nothing, for an Oracle connection, whose translator needs a SchemaInfo
// although no SQLite handle describes the database. Columns come out as Unknown and tables as
// absent.
class NoSchema : public sqldialect::SchemaInfo {
public:
    sqldialect::ColumnKind columnKind(const QString&, const QString&) const override { return sqldialect::ColumnKind::Unknown; }
    QStringList columns(const QString&) const override { return {}; }
    bool hasTable(const QString&) const override { return false; }
};

} // namespace

// ---------------------------------------------------------------------------
// Test hooks

namespace {
// The static lives inside the function, so it is built at its first use, whatever the order in
// which other files' statics are initialised.
StatementRecorder& recorder()
{
    static StatementRecorder r;
    return r;
}
std::optional<OdbcStandIn>& standIn()
{
    static std::optional<OdbcStandIn> s;
    return s;
}
} // namespace

// An empty recorder turns the recording off, since recordStatement tests it before the call.
void setStatementRecorder(StatementRecorder r) { recorder() = std::move(r); }

void recordStatement(const QString& statement)
{
    if (recorder()) { recorder()(statement); }
}

void setOdbcStandIn(std::optional<OdbcStandIn> s) { standIn() = std::move(s); }

const std::optional<OdbcStandIn>& odbcStandIn() { return standIn(); }

// ---------------------------------------------------------------------------
// ConnectionData

void ConnectionData::addError(long native, const QString& description, const QString& statement, const QString& sqlState)
{
    // The entry is appended and nothing is thrown. Callers note errors.Count() before an operation
    // and compare it afterwards, so an error must be added, never put in place of an earlier one.
    Error e;
    e.NativeError = native;
    e.Description = description;
    // SQL Server and Oracle both report "ODBC" here; the engine itself is in options.engine.
    e.Source = options.engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("ODBC");
    e.SQLState = sqlState;
    e.Statement = statement;
    errors.Add(std::move(e));
}

// Gives what is left of one budget, not a fresh time-out per wait. With a time-out of 30, the
// first wait gets 30000 ms; if a second one comes 12 seconds later in the same operation, it gets
// about 18000.
qint64 ConnectionData::lockWaitLeft()
{
    // A time-out of zero or less means no waiting at all, not waiting for ever.
    if (commandTimeout <= 0) { return 0; }
    if (!waitArmed) {
        // Widened to 64 bits before the multiplication, so a large number of seconds does not
        // overflow an int.
        waitDeadline = QDeadlineTimer(qint64(commandTimeout) * 1000);
        waitArmed = true;
    }
    return std::max<qint64>(0, waitDeadline.remainingTime());
}

// Without a translator, which is the case of SQL Server without a schema handle, only the
// administrative prefix is replaced. With one, translate may throw base::RuntimeError, which each
// caller in this file catches.
QString ConnectionData::prepareText(const QString& statement)
{
    if (translator) { return translator->translate(statement); }
    return resolveAdminPrefix(statement, options.adminDatabase);
}

// ---------------------------------------------------------------------------
// Operations and the idle program

namespace {

// The rest of a streaming recordset's rows, read into memory; the current row first.
class HeldCursor : public Cursor {
public:
    // The rows are moved in and the columns copied, so the cursor needs nothing from the engine's
    // statement it replaces.
    HeldCursor(const std::vector<ColumnInfo>& columns, std::vector<std::vector<QVariant>> rows, std::optional<Error> error)
        : m_columns(columns), m_rows(std::move(rows)), m_error(std::move(error))
    {
    }
    int columnCount() const override { return int(m_columns.size()); }
    const ColumnInfo& column(int index) const override { return m_columns.at(index); }
    // With 3 rows the index goes 0, 1, 2 and then 3, where this gives false and error() starts to
    // answer.
    bool next() override { return ++m_index < long(m_rows.size()); }
    QVariant value(int index) const override { return m_rows.at(m_index).at(index); }
    bool rewind() override { return false; }   // the recordset runs its query again
    // An error met while the rest was read comes out where the reading stopped.
    std::optional<Error> error() const override { return m_index >= long(m_rows.size()) ? m_error : std::nullopt; }

private:
    std::vector<ColumnInfo> m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    std::optional<Error> m_error;
    // Starts on row 0 and not before it: the recordset was standing on that row when it was
    // parked, and its next move must reach the second one.
    long m_index = 0;
};

// Ends the engine statement of a streaming recordset that is still on a row,
// keeping the rows it has left, so that nothing is held in the database while
// the program waits for the user.
void park(RecordsetData& rd)
{
    // A cursor at its end has no current row, and the loop below reads one before it advances, so
    // atEnd must be ruled out here.
    if (!rd.open || !rd.streaming || rd.parked || rd.atEnd || !rd.cursor) { return; }
    const int n = rd.cursor->columnCount();
    std::vector<std::vector<QVariant>> rows;
    // The current row has already been fetched, so it is read first; calling next() first would
    // lose it.
    do {
        std::vector<QVariant> row(n);
        for (int i = 0; i < n; ++i) { row[i] = rd.cursor->value(i); }
        rows.push_back(std::move(row));
    } while (rd.cursor->next());
    // The error is taken while the engine's cursor still exists; the assignment below destroys
    // that cursor, and its statement ends with it.
    std::optional<Error> error = rd.cursor->error();
    rd.cursor = std::make_unique<HeldCursor>(rd.columns, std::move(rows), std::move(error));
    rd.parked = true;
}

// Weak references, so that being listed does not keep a connection alive. Expired entries are
// dropped in atIdle.
std::vector<std::weak_ptr<ConnectionData>>& openConnections()
{
    static std::vector<std::weak_ptr<ConnectionData>> all;
    return all;
}

// A QPointer turns null when the dispatcher is destroyed, so a later Open can hook a new one.
QPointer<QAbstractEventDispatcher>& idleWatch()
{
    static QPointer<QAbstractEventDispatcher> dispatcher;
    return dispatcher;
}

// The program is about to wait for the user: no statement stays open, and the
// next user action starts a new operation.
void atIdle()
{
    auto& all = openConnections();
    std::erase_if(all, [](const std::weak_ptr<ConnectionData>& w) { return w.expired(); });
    for (const auto& w : all) {
        const auto cd = w.lock();
        if (!cd || !cd->open) { continue; }
        // Done even with a transaction open, unlike startOperation: time the user spends thinking
        // must not use up the lock waits of the next action.
        cd->newOperation();
        for (const auto& r : cd->live) {
            // park makes the same checks; they are repeated so that the message is logged just for
            // recordsets about to be read into memory.
            if (const auto rs = r.lock(); rs && rs->open && rs->streaming && !rs->atEnd && !rs->parked) {
                qCDebug(lcAdo).noquote() << "recordset still open while idle, its rows kept in memory:" << rs->source.left(120);
                park(*rs);
            }
        }
        // Pruned after the loop, because erasing entries during it would invalidate its iterators.
        std::erase_if(cd->live, [](const std::weak_ptr<RecordsetData>& r) { return r.expired(); });
    }
}

void watchIdle(const std::shared_ptr<ConnectionData>& d)
{
    // Listed before the checks below, so a connection opened before any dispatcher exists is still
    // found once a later Open connects the signal.
    openConnections().push_back(d);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) { return; }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // One hook serves all connections. Without this test each Open would add another call of
    // atIdle per block of the event loop.
    if (!dispatcher || idleWatch() == dispatcher) { return; }
    // aboutToBlock is emitted just before the loop goes to sleep. The dispatcher is also the
    // context object, so the connection disappears with it.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &atIdle);
    idleWatch() = dispatcher;
}

} // namespace

// While the program's event loop runs, the operation is the whole user action
// and ends when the program waits again (atIdle).
void startOperation(ConnectionData& d)
{
    // Statements inside a transaction go on spending the budget they began with, so a long
    // transaction cannot wait the full time-out at each statement.
    if (d.transactionLevel > 0) { return; }
    QThread* thread = QThread::currentThread();
    // Under a running event loop atIdle does the reset, so three calls made by one click share one
    // budget. With no loop, or in a thread that is not watched, each call outside a transaction
    // starts its own.
    if (idleWatch() && idleWatch()->thread() == thread && thread->loopLevel() > 0) { return; }
    d.newOperation();
}

// ---------------------------------------------------------------------------
// Connection

Connection::Connection() = default;

Connection::~Connection()
{
    // An exception that left a destructor would terminate the program, so whatever Close throws
    // ends here.
    try {
        Close();
    } catch (...) {
    }
}

namespace {
// Streaming recordsets hold engine statements that must end before the connection closes.
void forgetLive(ConnectionData& cd)
{
    for (auto& w : cd.live) {
        if (auto rs = w.lock()) {
            // Destroying the cursor ends the engine's statement, and open = false makes a
            // recordset the caller still holds count as closed. Buffered recordsets are not in the
            // list and keep their rows.
            rs->cursor.reset();
            rs->open = false;
        }
    }
    cd.live.clear();
}
} // namespace

namespace {

// The required tables that the engine does not know.
QStringList missingTables(ConnectionData& d)
{
    QStringList missing;
    for (const QString& table : d.options.requiredTables) {
        // Errors of earlier tables are still in the list, so only those from this position on
        // belong to the current table.
        const int before = d.errors.Count();
        QString text;
        try {
            // The condition is false for every row: the engine has to resolve the table's name but
            // returns no data.
            text = d.prepareText(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        } catch (const base::RuntimeError&) {
            // A text that cannot be translated says nothing about the table, so it is not reported
            // as missing.
            continue;
        }
        // The returned cursor is a temporary, destroyed at once, so no probe leaves a statement
        // open.
        d.backend->run(d, text, text, {}, nullptr, true);
        for (int i = before; i < d.errors.Count(); ++i) {
            const long n = d.errors.Item(i).NativeError;
            // Other failures do not count as a missing table. The break names a table once even if
            // the engine reports several errors for it.
            if (n == NativeError::InvalidObject || n == 942 /* Oracle */) { missing << table; break; }
        }
    }
    // The probes' errors are no concern of the caller, who should find an empty list after a
    // successful Open.
    d.errors.Clear();
    return missing;
}

} // namespace

void Connection::Open(const ConnectionOptions& options)
{
    // The previous connection is closed before the new one is tried, so when Open throws the
    // object is left closed, not on its old database.
    Close();
    auto d = std::make_shared<ConnectionData>();
    d->options = options;
    d->backend = options.engine == Engine::SQLite ? makeSqliteBackend() : makeOdbcBackend();
    d->backend->open(*d);   // throws with a message a user can act on
    d->open = true;
    // Needs the back end already open, since the handle comes from it. SQL Server with a schema
    // handle is translated to SQLite just like an SQLite connection; without one its text goes
    // almost as written.
    if (options.engine == Engine::SQLite || (options.engine == Engine::SqlServer && d->backend->schemaHandle())) {
        d->schema = std::make_unique<sqldialect::SqliteSchemaInfo>(d->backend->schemaHandle());
        sqldialect::TranslateOptions topt;
        topt.adminSchema = options.adminDatabase.isEmpty() ? QString() : QStringLiteral("ADMIN");
        // The translator receives a plain pointer to the schema. In ConnectionData the schema is
        // declared before the translator, so it is destroyed after it; keep that order.
        d->translator = std::make_unique<sqldialect::Translator>(sqldialect::Target::SQLite, d->schema.get(), topt);
    } else if (options.engine == Engine::Oracle) {
        d->schema = std::make_unique<NoSchema>();
        sqldialect::TranslateOptions topt;
        topt.adminSchema = options.adminDatabase;
        d->translator = std::make_unique<sqldialect::Translator>(sqldialect::Target::Oracle, d->schema.get(), topt);
    }
    // Comes after the translator is set, because the probes go through prepareText as any other
    // statement does.
    if (const QStringList missing = missingTables(*d); !missing.isEmpty()) {
        d->backend->close();
        d->open = false;
        throw base::RuntimeError(base::ErrNumber::DatabaseError,
                           QStringLiteral("La base de datos %1 no tiene las tablas del programa: %2.")
                               .arg(options.database, missing.join(QStringLiteral(", "))),
                           QStringLiteral("ADO"));
    }
    // Comes after the table check, so a database refused above is not prepared for sharing.
    d->backend->shareWithOtherPrograms(*d);
    // The data is published only when everything has succeeded; any throw above drops it and
    // leaves IsOpen() false.
    m_data = std::move(d);
    watchIdle(m_data);
}

void Connection::Close()
{
    if (!m_data) { return; }
    // Order matters: cursors go first, then the transaction is undone, and the back end closes
    // last.
    forgetLive(*m_data);
    if (m_data->open) {
        if (m_data->transactionLevel > 0) {
            rollbackTx(*m_data, QStringLiteral("ROLLBACK TRANSACTION"));   // an unfinished transaction is never written
        }
        m_data->backend->close();
    }
    // Whoever else still holds the shared data sees it as closed, even if it outlives the reset
    // below.
    m_data->open = false;
    m_data.reset();
}

bool Connection::IsOpen() const { return m_data && m_data->open; }

QString Connection::OpenNotice() const { return m_data ? m_data->openNotice : QString(); }

Engine Connection::engine() const { return m_data ? m_data->options.engine : Engine::SQLite; }

const ConnectionOptions& Connection::options() const
{
    // A static object, so the reference returned for a closed connection stays valid.
    static const ConnectionOptions none;
    return m_data ? m_data->options : none;
}

QString Connection::ConnectionString() const
{
    if (!m_data) { return {}; }
    const ConnectionOptions& o = m_data->options;
    switch (o.engine) {
    case Engine::SQLite:
        return QStringLiteral("Provider=SQLite;Data Source=%1").arg(o.database);
    case Engine::SqlServer:
        // The arg call with several texts fills the places in one pass, so a "%2" inside a server
        // name is not taken for a place. The user is included but no password.
        return QStringLiteral("Provider=SQLOLEDB;Data Source=%1;Initial Catalog=%2;User ID=%3").arg(o.server, o.database, o.user);
    case Engine::Oracle:
        return QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=%1;User ID=%2").arg(o.server, o.user);
    }
    return {};
}

namespace {

ConnectionData& requireOpenConnection(const std::shared_ptr<ConnectionData>& d)
{
    if (!d || !d->open) { throw closedError(); }
    return *d;
}

// After a failed statement: SQLite rolls the whole transaction back on some
// failures (RAISE(ROLLBACK), a full disk). What follows must not then be written
// on its own while the caller still counts on its COMMIT or ROLLBACK.
void noteEngineEnd(ConnectionData& d)
{
    // Only a transaction not yet marked is changed, so ByInnerPart is never overwritten. A back
    // end that cannot tell answers false and nothing is marked.
    if (d.transactionLevel > 0 && d.transactionEnded == ConnectionData::Ended::No && d.backend->transactionEndedByEngine()) {
        d.transactionEnded = ConnectionData::Ended::ByEngine;
    }
}

Recordset bufferedFrom(const std::shared_ptr<ConnectionData>& cd, std::unique_ptr<Cursor> cursor, const QString& source,
                       const QString& translated, CursorType ct, LockType lt)
{
    auto d = std::make_shared<RecordsetData>();
    d->connection = cd;
    d->source = source;
    d->translated = translated;
    d->cursorType = ct;
    d->lockType = lt;
    // All the cursor's columns are taken, a hidden row identity included; OpenRecordset removes
    // that one later.
    for (int i = 0; i < cursor->columnCount(); ++i) { d->columns.push_back(cursor->column(i)); }
    const int n = cursor->columnCount();
    while (cursor->next()) {
        std::vector<QVariant> row(n);
        for (int i = 0; i < n; ++i) { row[i] = cursor->value(i); }
        d->rows.push_back(std::move(row));
    }
    // next() gives false for the end and for a failure alike. On a failure the rows read so far
    // are dropped and the error is both listed and raised.
    if (auto e = cursor->error()) {
        cd->errors.Add(*e);
        throw base::RuntimeError(base::ErrNumber::DatabaseError, e->Description, e->Source);
    }
    // An empty result stays at -1; otherwise the recordset opens on its first row, as a streaming
    // one does.
    d->pos = d->rows.empty() ? -1 : 0;
    d->open = true;
    return Recordset(d);
}

} // namespace

bool beginTx(ConnectionData& d)
{
    // Inner levels are only counted. BEGIN, BEGIN, COMMIT, COMMIT takes the level through 1, 2, 1
    // and 0, and the engine gets one begin and one commit.
    if (d.transactionLevel == 0) {
        const int before = d.errors.Count();
        d.backend->begin(d);
        // begin returns nothing, so a longer error list is the sign of failure. The level stays 0
        // then, and no COMMIT is owed.
        if (d.errors.Count() > before) { return false; }
        ++d.transactionSerial;
    }
    ++d.transactionLevel;
    return true;
}

bool commitTx(ConnectionData& d, const QString& statement)
{
    if (d.transactionLevel == 0) {
        d.addError(NativeError::CommitWithoutBegin,
                   QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."), statement);
        return false;
    }
    // An inner commit writes nothing and succeeds even when the transaction has been undone; the
    // outermost one reports that.
    if (--d.transactionLevel > 0) { return true; }
    if (d.transactionEnded == ConnectionData::Ended::ByInnerPart) {
        // Already undone in the engine when its inner part rolled back.
        d.transactionEnded = ConnectionData::Ended::No;
        d.addError(NativeError::CommitWithoutBegin,
                   QStringLiteral("Una parte de la transacción falló y se deshizo toda; no se grabó nada."), statement);
        return false;
    }
    const int before = d.errors.Count();
    // Also sent when the engine had ended the transaction itself: an error it gives then makes
    // this call return false.
    d.backend->commit(d);
    d.transactionEnded = ConnectionData::Ended::No;
    if (d.errors.Count() == before) { return true; }
    // An engine may keep a refused commit's transaction open (SQLite on a busy
    // file): undo it now, or what runs next would join it and be lost with it.
    d.backend->rollback(d);
    return false;
}

bool rollbackTx(ConnectionData& d, const QString& statement)
{
    if (d.transactionLevel == 0) {
        d.addError(NativeError::RollbackWithoutBegin,
                   QStringLiteral("La solicitud ROLLBACK TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."), statement);
        return false;
    }
    const bool undone = d.transactionEnded == ConnectionData::Ended::ByInnerPart;
    // A rollback at any depth ends every level, so from level 3 it goes straight to 0, and a
    // COMMIT that follows is refused as having no BEGIN.
    d.transactionLevel = 0;
    d.transactionEnded = ConnectionData::Ended::No;
    // After ByInnerPart the engine's transaction is already gone, so no second rollback is sent.
    if (!undone) { d.backend->rollback(d); }
    return true;
}

void undoFromInnerPart(ConnectionData& d)
{
    if (d.transactionEnded != ConnectionData::Ended::No) { return; }   // nothing of it is left in the engine
    d.backend->rollback(d);
    // The level is left alone, so the outer parts can still make their own COMMIT or ROLLBACK
    // calls; the outermost commit then fails, while a rollback clears the mark.
    d.transactionEnded = ConnectionData::Ended::ByInnerPart;
}

void addEndedError(ConnectionData& d, const QString& statement)
{
    d.addError(NativeError::TransactionEnded,
               d.transactionEnded == ConnectionData::Ended::ByInnerPart
                   ? QStringLiteral("Una parte de la transacción falló y se deshizo toda; no se ejecutó la sentencia. "
                                    "Termine la transacción antes de seguir.")
                   : QStringLiteral("La transacción fue anulada por el motor; no se ejecutó la sentencia. "
                                    "Deshaga la transacción antes de seguir."),
               statement);
}

namespace {

// The engine's text of one statement; a text the translator cannot read is
// left in errors() and raised, as the engine's own refusal would be.
QString translatedOrThrow(ConnectionData& d, const QString& sql)
{
    try {
        return d.prepareText(sql);
    } catch (const base::RuntimeError& e) {
        // The list keeps the translator's own number, while the exception carries DatabaseError,
        // as it does for a refusal by the engine.
        d.addError(e.err().Number, e.err().Description, sql);
        throw base::RuntimeError(base::ErrNumber::DatabaseError, e.err().Description, QStringLiteral("ADO"));
    }
}

QVariantList bindable(const QVariantList& params)
{
    QVariantList bound;
    bound.reserve(params.size());
    // A parameter is not tied to a column here, so its kind is passed as Unknown.
    for (const QVariant& p : params) { bound << bindableValue(p, sqldialect::ColumnKind::Unknown); }
    return bound;
}

} // namespace

// Runs a batch one statement at a time. A statement that fails does not throw or stop the rest:
// its error is added to errors(), which the caller must check. The result is the first set of rows
// that could be read, and rowsAffected is the sum over all statements.
Recordset Connection::Execute(const QString& sql, long* rowsAffected)
{
    ConnectionData& d = requireOpenConnection(m_data);
    d.errors.Clear();
    startOperation(d);
    if (rowsAffected) { *rowsAffected = 0; }
    Recordset first;
    long total = 0;
    for (const QString& statement : sqldialect::splitBatch(sql)) {
        recordStatement(statement);
        // Transaction commands are handled before the refusal below, since a COMMIT or ROLLBACK is
        // what lifts it.
        switch (sqldialect::transactionCommand(statement)) {
        case sqldialect::TxCommand::Begin:
            if (!beginTx(d)) {
                // The batch counts on its transaction: what follows is left out
                // and its COMMIT reports that nothing was written.
                ++d.transactionLevel;
                // beginTx returned before counting, so level and serial are raised here by hand to
                // match the batch's later COMMIT or ROLLBACK.
                ++d.transactionSerial;
                d.transactionEnded = ConnectionData::Ended::ByEngine;
            }
            continue;
        case sqldialect::TxCommand::Commit: commitTx(d, statement); continue;
        case sqldialect::TxCommand::Rollback: rollbackTx(d, statement); continue;
        case sqldialect::TxCommand::None: break;
        }
        if (d.transactionEnded != ConnectionData::Ended::No) {
            addEndedError(d, statement);   // each statement left out is named
            continue;
        }
        QString text;
        try {
            text = d.prepareText(statement);
        } catch (const base::RuntimeError& e) {
            d.addError(e.err().Number, e.err().Description, statement);
            continue;
        }
        // Once a result is open, later statements still run but their rows are not asked for. If
        // reading the first one failed, the next still has its chance.
        const bool wantRows = !first.IsOpen();
        long affected = 0;
        const int before = d.errors.Count();
        std::unique_ptr<Cursor> cursor = d.backend->run(d, statement, text, {}, &affected, wantRows);
        total += affected;
        if (d.errors.Count() > before) { noteEngineEnd(d); }
        if (cursor) {
            try {
                first = bufferedFrom(m_data, std::move(cursor), statement, text, adOpenStatic, adLockReadOnly);
            } catch (const base::RuntimeError&) {
                // the error is already in errors(); the batch goes on
            }
        }
    }
    if (rowsAffected) { *rowsAffected = total; }
    d.lastInsertId = d.backend->lastInsertId();
    return first;
}

Recordset Connection::OpenRecordset(const QString& sql, CursorType cursor, LockType lock)
{
    return OpenRecordset(sql, QVariantList(), cursor, lock);
}

// Forward-only with read-only keeps the engine's cursor; any other combination is read whole into
// memory. Unlike Execute, it takes the text as one statement and throws on failure.
Recordset Connection::OpenRecordset(const QString& sql, const QVariantList& params, CursorType cursorType, LockType lock)
{
    ConnectionData& d = requireOpenConnection(m_data);
    d.errors.Clear();
    startOperation(d);
    recordStatement(sql);
    const QString text = translatedOrThrow(d, sql);
    const QVariantList bound = bindable(params);

    QString table;
    QString runText = text;
    const bool updatable = lock != adLockReadOnly;
    if (updatable) {
        const QString u = d.backend->updatableText(sql, text, &table);
        // When the statement is not a simple SELECT of one table the text comes back empty. The
        // plain translation runs then and the recordset gets no row identity.
        if (!u.isEmpty()) { runText = u; }
    }
    const int before = d.errors.Count();
    std::unique_ptr<Cursor> c = d.backend->run(d, sql, runText, bound, nullptr, true);
    if (!c) {
        if (d.errors.Count() > before) {
            const Error& e = d.errors.Item(d.errors.Count() - 1);
            throw base::RuntimeError(base::ErrNumber::DatabaseError, e.Description, e.Source);
        }
        return Recordset();   // a statement that returns no rows gives a closed recordset
    }
    const bool streaming = cursorType == adOpenForwardOnly && lock == adLockReadOnly;
    if (streaming) {
        auto rd = std::make_shared<RecordsetData>();
        rd->connection = m_data;
        rd->source = sql;
        rd->translated = runText;
        rd->params = bound;
        rd->cursorType = cursorType;
        rd->lockType = lock;
        for (int i = 0; i < c->columnCount(); ++i) { rd->columns.push_back(c->column(i)); }
        rd->cursor = std::move(c);
        rd->streaming = true;
        rd->open = true;
        // Moves to the first row at once, so atEnd already tells whether the result is empty.
        rd->atEnd = !rd->cursor->next();
        // An empty result and a failed first step look the same to next(); this raises the failure
        // before the caller gets the recordset.
        if (rd->atEnd) { throwCursorError(*rd); }
        // Pruned here as well, because a program without an event loop never reaches atIdle.
        std::erase_if(d.live, [](const std::weak_ptr<RecordsetData>& w) { return w.expired(); });
        d.live.push_back(rd);
        return Recordset(rd);
    }
    Recordset rs = bufferedFrom(m_data, std::move(c), sql, runText, cursorType, lock);
    if (updatable && !table.isEmpty()) {
        RecordsetData& rd = *rs.data();
        rd.updateTable = table;
        // The engine's row identity travels as a hidden last column.
        if (!rd.columns.empty() && rd.columns.back().name == QLatin1String("lupario_rowid")) {
            // Only the column's description is removed; the rows keep the value. With id, name and
            // lupario_rowid, rowidColumn is 2, two columns stay visible and each row still holds
            // three values.
            rd.rowidColumn = int(rd.columns.size()) - 1;
            rd.columns.pop_back();
        }
    }
    rs.data()->params = bound;
    return rs;
}

// Runs one statement with parameters and, unlike Execute, throws on any error.
long Connection::ExecuteBound(const QString& sql, const QVariantList& params)
{
    ConnectionData& d = requireOpenConnection(m_data);
    d.errors.Clear();
    startOperation(d);
    recordStatement(sql);
    if (d.transactionEnded != ConnectionData::Ended::No) {
        addEndedError(d, sql);
        // The list was cleared above, so item 0 is the refusal just added.
        throw base::RuntimeError(base::ErrNumber::DatabaseError, d.errors.Item(0).Description, QStringLiteral("ADO"));
    }
    const QString text = translatedOrThrow(d, sql);
    const QVariantList bound = bindable(params);
    long affected = 0;
    d.backend->run(d, sql, text, bound, &affected, false);
    // Any entry is from this statement, since the list was cleared at the start.
    if (!d.errors.isEmpty()) {
        const Error e = d.errors.Item(d.errors.Count() - 1);
        // Must come before the throw: a caller that catches the exception and goes on would
        // otherwise write outside the transaction it believes is open.
        noteEngineEnd(d);
        throw base::RuntimeError(base::ErrNumber::DatabaseError, e.Description, e.Source);
    }
    d.lastInsertId = d.backend->lastInsertId();
    return affected;
}

// The script goes to the back end as it is, without translation, splitting or recording.
void Connection::ExecuteNative(const QString& script)
{
    ConnectionData& d = requireOpenConnection(m_data);
    d.backend->executeNative(script);
    if (d.schema) {
        // The script may have created or changed tables, so the schema is read anew. NoSchema has
        // nothing to refresh, hence the cast.
        if (auto* s = dynamic_cast<sqldialect::SqliteSchemaInfo*>(d.schema.get())) { s->refresh(); }
    }
    // Translations made against the earlier schema may no longer fit.
    if (d.translator) { d.translator->clearCache(); }
}

void Connection::BeginTrans()
{
    ConnectionData& d = requireOpenConnection(m_data);
    // Called before beginTx, while the level may still be 0: an outermost BEGIN can get a full
    // budget of lock waits, and an inner one keeps what is left.
    startOperation(d);
    if (!beginTx(d)) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError, d.errors.Item(d.errors.Count() - 1).Description, QStringLiteral("ADO"));
    }
}

void Connection::CommitTrans()
{
    ConnectionData& d = requireOpenConnection(m_data);
    d.errors.Clear();
    // True for an inner level does not mean the data is written; only the outermost commit reaches
    // the engine.
    if (!commitTx(d, QStringLiteral("COMMIT TRANSACTION"))) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError, d.errors.Item(d.errors.Count() - 1).Description, QStringLiteral("ADO"));
    }
}

void Connection::RollbackTrans()
{
    ConnectionData& d = requireOpenConnection(m_data);
    d.errors.Clear();
    if (!rollbackTx(d, QStringLiteral("ROLLBACK TRANSACTION"))) {
        throw base::RuntimeError(base::ErrNumber::DatabaseError, d.errors.Item(d.errors.Count() - 1).Description, QStringLiteral("ADO"));
    }
}

int Connection::TransactionLevel() const { return m_data ? m_data->transactionLevel : 0; }

Errors& Connection::errors()
{
    // A closed connection has no list of its own, so a shared static backs the reference. Errors
    // are gone after Close and must be read before it.
    static Errors none;
    return m_data ? m_data->errors : none;
}

const Errors& Connection::errors() const
{
    static const Errors none;
    return m_data ? m_data->errors : none;
}

int Connection::CommandTimeout() const { return m_data ? m_data->commandTimeout : 30; }

void Connection::setCommandTimeout(int seconds)
{
    ConnectionData& d = requireOpenConnection(m_data);
    // lockWaitLeft reads this when it arms the deadline, so a wait already under way keeps its old
    // limit until the next operation.
    d.commandTimeout = seconds;
    d.backend->setTimeout(seconds);
}

int Connection::IsolationLevel() const { return m_data ? m_data->isolationLevel : adXactReadCommitted; }

void Connection::setIsolationLevel(int level)
{
    // SQLite readers never block and never see uncommitted rows of other
    // connections; the level is kept for the engines that honour it.
    requireOpenConnection(m_data).isolationLevel = level;
}

QString Connection::DefaultDatabase() const { return m_data ? m_data->defaultDatabase : QString(); }

void Connection::setDefaultDatabase(const QString& name)
{
    requireOpenConnection(m_data).defaultDatabase = name;
}

QVariant Connection::lastInsertId() const { return m_data ? m_data->lastInsertId : QVariant(); }

sqldialect::Translator* Connection::translator() const { return m_data ? m_data->translator.get() : nullptr; }

sqldialect::Dialect Connection::dialect() const
{
    // Checked apart because engine() answers SQLite for a closed connection, while the dialect
    // without one is SQL Server.
    if (!IsOpen()) { return sqldialect::Dialect::SqlServer; }
    switch (engine()) {
    case Engine::SQLite: return sqldialect::Dialect::SQLite;
    case Engine::Oracle: return sqldialect::Dialect::Oracle;
    case Engine::SqlServer: return sqldialect::Dialect::SqlServer;
    }
    return sqldialect::Dialect::SqlServer;
}

sqlite3* Connection::sqliteHandle() const { return m_data && m_data->open ? m_data->backend->sqliteHandle() : nullptr; }

QSqlDatabase Connection::database() const { return m_data && m_data->open ? m_data->backend->database() : QSqlDatabase(); }

QString QuoteText(const QString& text)
{
    QString out = text;
    // Quotes are doubled before the outer ones are added, or those would be doubled too: l'or
    // becomes 'l''or', and an empty text becomes ''.
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace ado
