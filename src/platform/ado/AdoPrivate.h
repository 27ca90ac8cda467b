#pragma once

// Inner workings shared by the connection, the recordsets and the two engine back ends.

#include "platform/ado/Ado.h"
#include "platform/sqldialect/Translator.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlDatabase>

struct sqlite3_stmt;

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ado {

Q_DECLARE_LOGGING_CATEGORY(lcAdo)

class RecordsetData;

struct ColumnInfo {
    QString name;
    QString declaredType;
    QString table;          // origin table, when the engine knows it
    QString originName;     // column name in that table
    sqldialect::ColumnKind kind = sqldialect::ColumnKind::Unknown;
    DataType type = adVariant;
    long definedSize = 0;
};

DataType dataTypeOf(const QString& declaredType, long* definedSize);
sqldialect::ColumnKind kindOf(DataType type);

// Turns a stored value into what callers get: dates as QDateTime, BIT as bool.
QVariant convertOut(const QVariant& raw, sqldialect::ColumnKind kind);
// Whether convertOut can change a value of a column of this kind (text, whole numbers and
// binaries come out as stored).
bool convertsOut(sqldialect::ColumnKind kind);

// What Field's conversions make of a value as callers get it (convertOut).
void textOf(const QVariant& v, QString& into);   // base::CStr
qint64 integerOf(const QVariant& v);
base::Currency amountOf(const QVariant& v);
double numberOf(const QVariant& v);
QDateTime dateTimeOf(const QVariant& v);
ValueKind kindOf(const QVariant& v);
bool dateTimePartsOf(const QVariant& v, QDate& date, QTime& time);

// The parts of an ASCII text parseIso reads, without a QDateTime: false when
// parseIso gives an invalid date and time.
struct IsoParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool midnight() const { return hour == 0 && minute == 0 && second == 0; }
};
bool parseIsoParts(const char* s, qsizetype n, IsoParts& p);
// 'YYYY-MM-DD HH:MM:SS', the one stored form of dates.
QString isoDateTime(const QDateTime& dt);
QString isoDateTime(const QDate& d);
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" or with 'T'; invalid when it is not one.
QDateTime parseIso(const QString& s);
// A value as it is bound for a column of that kind: amounts as numbers, a date
// given as text as a date, an empty date or amount as NULL, a text never set as
// the empty text.
QVariant bindableValue(const QVariant& v, sqldialect::ColumnKind kind);

// The error of an operation on a closed object.
base::RuntimeError closedError();
// Raises the error the cursor of a recordset stopped at (also left in the connection's errors).
void throwCursorError(RecordsetData& d);

// A position over the rows of one executed statement.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int columnCount() const = 0;
    virtual const ColumnInfo& column(int index) const = 0;
    // Advances to the next row; false at the end (or on an error, see error()).
    virtual bool next() = 0;
    virtual QVariant value(int index) const = 0;   // of the current row, converted
    // The same before the column's conversion (a date SQLite keeps as text stays text).
    virtual QVariant storedValue(int index) const { return value(index); }
    // Typed reads of the current row: what textOf, integerOf, amountOf and
    // dateTimeOf make of value(index), which an engine may read without it.
    virtual bool isNull(int index) const;
    virtual void text(int index, QString& into) const { textOf(value(index), into); }
    virtual qint64 integer(int index) const { return integerOf(value(index)); }
    virtual base::Currency amount(int index) const { return amountOf(value(index)); }
    virtual QDate date(int index) const { return dateTimeOf(value(index)).date(); }
    virtual double number(int index) const { return numberOf(value(index)); }
    virtual ValueKind kind(int index) const { return kindOf(value(index)); }
    virtual bool dateTime(int index, QDate& date, QTime& time) const { return dateTimePartsOf(value(index), date, time); }
    // Back before the first row, to run the statement again.
    virtual bool rewind() = 0;
    virtual std::optional<Error> error() const = 0;
};

class ConnectionData;

struct PendingRow {
    enum class Mode { None, Adding, Editing } mode = Mode::None;
    std::vector<QVariant> values;
    std::vector<bool> set;
};

class RecordsetData {
public:
    std::weak_ptr<ConnectionData> connection;
    QString source;
    QString translated;
    QVariantList params;
    CursorType cursorType = adOpenForwardOnly;
    LockType lockType = adLockReadOnly;
    bool open = false;

    std::vector<ColumnInfo> columns;     // visible columns
    std::unique_ptr<Cursor> cursor;      // streaming (forward-only read-only)
    bool streaming = false;
    long streamIndex = 0;                // 0-based row of the cursor; -1 before the first
    bool atEnd = false;
    // The rest of the rows were read into memory when the program went idle, so
    // the engine's statement could end; MoveFirst runs the query again.
    bool parked = false;

    std::vector<std::vector<QVariant>> rows;   // buffered recordsets
    long pos = -1;                              // 0-based; -1 = BOF, rows.size() = EOF

    // Updatable recordsets: the one table and the hidden rowid column at the end of each row.
    QString updateTable;
    int rowidColumn = -1;
    PendingRow pending;

    bool isBof() const;
    bool isEof() const;
    QVariant currentValue(int index) const;
    QVariant storedValue(int index) const;
    // The cursor the current row is read from, for the typed reads; null when the
    // row is held in memory or being edited. Throws at BOF or EOF.
    const Cursor* rowCursor() const;
    void requireOpen() const;
    void requireRow() const;
    int fieldIndex(const QString& name) const;
    int fieldIndexUncached(const QString& name) const;
    void commitPending();   // writes a pending AddNew/edit (Update)
    // The columns are fixed once the recordset is open: a name asked for row after
    // row is looked up once.
    mutable QHash<QString, int> indexByName;
};

class Backend;

class ConnectionData : public std::enable_shared_from_this<ConnectionData> {
public:
    ConnectionOptions options;
    QString qtName;           // Qt SQL connection name
    bool open = false;
    QString openNotice;       // see Connection::OpenNotice
    Errors errors;
    int transactionLevel = 0;
    // The open transaction was undone before its outermost end: by the engine
    // on its own after a failure, or by an inner part of it that rolled back
    // (ado::Transaction). Until its COMMIT or ROLLBACK, statements are refused
    // instead of being written outside it.
    enum class Ended { No, ByEngine, ByInnerPart };
    Ended transactionEnded = Ended::No;
    // Counts the outermost transactions begun, so that a guard can tell the one
    // it joined from a later one.
    quint64 transactionSerial = 0;
    int commandTimeout = 30;
    // Lock waits: the command time-out is spent once per operation. The budget
    // starts with the first wait and is forgotten when a new operation begins.
    bool waitArmed = false;
    QDeadlineTimer waitDeadline;
    int isolationLevel = adXactReadCommitted;
    QString defaultDatabase;
    QVariant lastInsertId;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<sqldialect::SchemaInfo> schema;
    std::unique_ptr<sqldialect::Translator> translator;
    std::vector<std::weak_ptr<RecordsetData>> live;   // streaming recordsets

    void addError(long native, const QString& description, const QString& statement, const QString& sqlState = {});
    // The engine waits for a lock held by another connection: how many more
    // milliseconds it may wait in this operation (0: give up now).
    qint64 lockWaitLeft();
    void newOperation() { waitArmed = false; }
    // The text to hand to the engine; throws RuntimeError (NativeError::Syntax) for a text the translator cannot read.
    QString prepareText(const QString& statement);
};

// What differs between SQLite and the ODBC engines.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void open(ConnectionData& cd) = 0;
    // Prepares a file that other programs open at the same time (SQLite: WAL mode).
    virtual void shareWithOtherPrograms(ConnectionData&) {}
    virtual void close() = 0;
    // Runs one already translated statement. Returns a cursor when it returns rows
    // (positioned before its first row); adds engine errors to cd.errors.
    virtual std::unique_ptr<Cursor> run(ConnectionData& cd, const QString& original, const QString& text,
                                        const QVariantList& params, long* rowsAffected, bool wantRows) = 0;
    // Opens a transaction; an engine error (a lock not obtained in time) goes to cd.errors.
    virtual void begin(ConnectionData& cd) = 0;
    virtual void commit(ConnectionData& cd) = 0;
    virtual void rollback(ConnectionData& cd) = 0;
    // True when the engine holds no transaction although one was begun (it
    // rolled it back itself); false when it cannot tell.
    virtual bool transactionEndedByEngine() const { return false; }
    virtual QVariant lastInsertId() = 0;
    virtual void setTimeout(int seconds) = 0;
    virtual void executeNative(const QString& script) = 0;
    virtual sqlite3* sqliteHandle() const { return nullptr; }
    // While set, called every so often during a running statement; true stops it
    // (see StatementInterrupt). Engines that cannot call back ignore it.
    virtual void setInterruptCheck(const std::function<bool()>*) {}
    // A handle that reads the schema of the database (the translator's view of
    // it); the engine's own one where it has one.
    virtual sqlite3* schemaHandle() const { return sqliteHandle(); }
    virtual QSqlDatabase database() const = 0;
    // The text that opens an updatable recordset on one table, or empty when the
    // statement is not a simple SELECT of one table. original is the program's
    // text, text what the engine runs (its translation).
    virtual QString updatableText(const QString& original, const QString& text, QString* table) = 0;
    virtual QString rowidName() const = 0;
};

// A call on the connection starts a new operation of lock waits (see
// Connection::CommandTimeout), unless a transaction is open.
void startOperation(ConnectionData& d);

// SQL Server's native number for an SQLite failure (extended result code and message).
long sqliteNativeError(int extended, const QString& message);
// What a prepared SQLite statement declares of its column i.
ColumnInfo sqliteColumn(sqlite3_stmt* st, int i);

// The test hooks of Ado.h.
void recordStatement(const QString& statement);
const std::optional<OdbcStandIn>& odbcStandIn();

// Transactions of the API and of batch texts, nesting as SQL Server's do.
// Returns false (with the engine's error added, nothing begun) when the engine
// would not open it: another connection kept its write lock past the wait.
bool beginTx(ConnectionData& d);
// Returns false (with the error added) when nothing was written: no transaction
// open, the engine refused the commit or the transaction had been undone.
bool commitTx(ConnectionData& d, const QString& statement);
// Returns false (with the error added) when no transaction was open.
bool rollbackTx(ConnectionData& d, const QString& statement);
// Undoes the whole transaction an inner part belongs to, leaving its levels
// open: what follows is refused until the outermost level ends.
void undoFromInnerPart(ConnectionData& d);
// The refusal of a statement while the open transaction is undone.
void addEndedError(ConnectionData& d, const QString& statement);

std::unique_ptr<Backend> makeSqliteBackend();
std::unique_ptr<Backend> makeOdbcBackend();

} // namespace ado
