#pragma once

// Database access in the shape the suite's code expects: a connection that runs
// statements and batches and keeps the engine's errors, recordsets with BOF/EOF
// and fields by name, transactions. SQLite (embedded) is reached through its C
// API on the handle of a Qt SQL connection; SQL Server and Oracle go through
// Qt's ODBC driver. SQL texts are SQL Server's dialect and are translated for
// SQLite and Oracle before they run.

#include "platform/base/Currency.h"
#include "platform/base/VbError.h"
#include "platform/sqldialect/Paging.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
class QSqlDatabase;

namespace sqldialect {
class Translator;
}

namespace ado {

enum class Engine { SQLite, SqlServer, Oracle };

enum CursorType : int { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType : int { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ObjectState : int { adStateClosed = 0, adStateOpen = 1 };
enum IsolationLevel : int {
    adXactUnspecified = -1, adXactReadUncommitted = 256, adXactReadCommitted = 4096,
    adXactRepeatableRead = 65536, adXactSerializable = 1048576,
};
enum DataType : int {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7,
    adBSTR = 8, adBoolean = 11, adVariant = 12, adDecimal = 14, adTinyInt = 16, adBigInt = 20,
    adBinary = 128, adChar = 129, adWChar = 130, adNumeric = 131, adDBDate = 133, adDBTime = 134,
    adDBTimeStamp = 135, adVarChar = 200, adLongVarChar = 201, adVarWChar = 202, adLongVarWChar = 203,
    adVarBinary = 204, adLongVarBinary = 205,
};

// Native error numbers of SQL Server that callers test; SQLite's constraint
// failures are reported with the same numbers.
namespace NativeError {
constexpr long DuplicateKey = 2627;     // unique or primary key
constexpr long Constraint = 547;        // foreign key, check, not null
constexpr long Syntax = 102;
constexpr long InvalidObject = 208;     // no such table
constexpr long InvalidColumn = 207;
constexpr long NotNull = 515;           // NULL into a column that refuses it
constexpr long CommitWithoutBegin = 3902;     // also: a commit that wrote nothing
constexpr long RollbackWithoutBegin = 3903;
constexpr long TransactionEnded = 3930; // a write refused inside an undone transaction
constexpr long LockTimeout = 1222;      // another connection kept its lock past the wait
}

// Raised by operations that fail as a whole (opening, a refused recordset).
constexpr long ErrItemNotFound = 3265;      // no field of that name
constexpr long ErrBofEof = 3021;            // no current record
constexpr long ErrOperationNotAllowed = 3219;

struct Error {
    long NativeError = 0;
    QString Description;
    QString Source;
    QString SQLState;
    QString Statement;    // the statement (as handed in) that failed
};

class Errors {
public:
    int Count() const { return int(m_items.size()); }
    const Error& Item(int index) const { return m_items.at(index); }
    const Error& operator[](int index) const { return m_items.at(index); }
    void Clear() { m_items.clear(); }
    void Add(Error e) { m_items.append(std::move(e)); }
    bool isEmpty() const { return m_items.isEmpty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QList<Error> m_items;
};

struct ConnectionOptions {
    Engine engine = Engine::SQLite;
    QString server;          // SQL Server host[\instance]; Oracle service (TNS) name
    int port = 0;            // 0: the driver's default
    QString database;        // SQLite: path of the file; else the database name
    QString user;
    QString password;
    // Where "@ADMIN_" tables live: SQLite, a file attached as ADMIN (empty: the
    // same file); SQL Server, a database name (empty: the same database).
    QString adminDatabase;
    bool createIfMissing = false;   // SQLite only: create a missing file (tools and tests)
    // Tables the caller cannot work without: Open refuses a database that lacks
    // any of them, naming them, before it changes anything in the file.
    QStringList requiredTables;
    QString odbcDriver;             // default "FreeTDS" for SQL Server, "Oracle" for Oracle
    int loginTimeoutSeconds = 15;
    // SQLite: a file that can only be read as it is, and that another program
    // may change meanwhile, is read from a copy of its own (see OpenNotice). The
    // folder it goes in, asked only then: this run's own (unset: a folder made
    // for it in the system's temporary folder). copyProgress is told the bytes
    // copied of the total while the copy is made; false stops it.
    std::function<QString()> privateFolder;
    std::function<bool(qint64, qint64)> copyProgress;
};

class Connection;
class RecordsetData;

// What kind of value Value() gives for a field of the current row.
enum class ValueKind { Null, Boolean, Integer, Number, Text, Date, Binary };

// A column of the current row. Reading a field of a recordset at Bof or Eof
// raises ErrBofEof.
class Field {
public:
    QString Name() const;
    QVariant Value() const;            // null QVariant for SQL NULL
    // The value as the engine gave it, before the column's conversion: a date that
    // SQLite keeps as text is that text. Value() for rows held in memory.
    QVariant StoredValue() const;
    DataType Type() const;
    long DefinedSize() const;          // declared length of a text column, else 0
    bool IsNull() const;

    // Conversions for the common uses; NULL gives an empty text, 0 or an invalid date.
    // toString, toLongLong, toCurrency, toDate and IsNull read a forward-only
    // read-only recordset's row straight from the engine, without a QVariant.
    QString toString() const;          // the text base::CStr gives the value
    base::Currency toCurrency() const;
    qint64 toLongLong() const;
    int toInt() const;
    double toDouble() const;
    bool toBool() const;
    QDate toDate() const;
    QDateTime toDateTime() const;
    // toString() in place of the text of into, whose memory is kept: a writer
    // that reuses one text per column allocates nothing from row to row.
    void readText(QString& into) const;
    // The kind of value Value() would give, told without making it; toDouble is read
    // without it too.
    ValueKind Kind() const;
    // The date and time of a value of ValueKind::Date (a date column's value at
    // midnight), without a QDateTime; false, and both left as they were, for any other value.
    bool readDateTime(QDate& date, QTime& time) const;

    // Sets the field of the row being added or edited (updatable recordsets).
    void setValue(const QVariant& value);
    Field& operator=(const QVariant& value) { setValue(value); return *this; }

private:
    friend class Recordset;
    Field(std::shared_ptr<RecordsetData> data, int index) : m_data(std::move(data)), m_index(index) {}
    std::shared_ptr<RecordsetData> m_data;
    int m_index = -1;
};

// Rows of a query. Copies share one cursor, as references to one recordset do.
// Forward-only read-only recordsets stream their rows from the engine; the
// other cursor types hold all rows. A recordset opened with a lock type other
// than read-only on a SELECT of one table can add and change rows.
class Recordset {
public:
    Recordset();    // closed

    bool IsOpen() const;
    int State() const { return IsOpen() ? adStateOpen : adStateClosed; }
    // Before the first row / past the last row (both on an empty recordset).
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();       // on a forward-only recordset past its first row, runs the query again
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(long rows);
    // Rows of the recordset; for a forward-only recordset counted by the engine.
    long RecordCount() const;
    long AbsolutePosition() const;      // 1-based; -1 at BOF/EOF or when unknown
    void setAbsolutePosition(long position);

    int FieldCount() const;
    Field Fields(int index) const;
    Field Fields(const QString& name) const;   // case-insensitive; first of equal names
    bool HasField(const QString& name) const;
    QVariant Value(const QString& name) const { return Fields(name).Value(); }
    QStringList FieldNames() const;
    // The current row's values in column order, each as Fields(i).Value() gives it.
    QVariantList Values() const;

    void AddNew();
    void Update();           // writes the added or edited row; throws RuntimeError on failure
    void CancelUpdate();
    void Delete();           // deletes the current row

    void Close();
    CursorType cursorType() const;
    LockType lockType() const;
    QString Source() const;  // the SQL text it was opened with

    // For the connection's own use.
    explicit Recordset(std::shared_ptr<RecordsetData> data) : m_data(std::move(data)) {}
    const std::shared_ptr<RecordsetData>& data() const { return m_data; }

private:
    std::shared_ptr<RecordsetData> m_data;
};

class ConnectionData;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection; throws RuntimeError with a message a user can act on
    // (missing or unreadable file, not an SQLite database, server unreachable,
    // login refused). SQLite connections get the collation and functions of the
    // SQL Server dialect registered, and a file the connection may write is put
    // in WAL mode, so that the programs sharing it do not block each other's
    // reading. While the program waits for the user, no recordset keeps a
    // statement open in the engine: a forward-only recordset still on a row then
    // holds the rest of its rows in memory.
    void Open(const ConnectionOptions& options);
    // What the user should be told of how the last Open opened the files, empty
    // when nothing: an SQLite file beside which this user can make nothing, that
    // another program may change, shown as it was when opened (a private copy).
    QString OpenNotice() const;
    void Close();
    bool IsOpen() const;
    int State() const { return IsOpen() ? adStateOpen : adStateClosed; }
    Engine engine() const;
    // The dialect whose own forms (a page of rows) the statements handed in may
    // take: the engine's; SQL Server's while the connection is closed.
    sqldialect::Dialect dialect() const;
    const ConnectionOptions& options() const;
    // The text the connection was opened with, password left out.
    QString ConnectionString() const;

    // Runs a statement or a batch of statements separated by line breaks. Engine
    // errors do not throw: every failing statement adds its error to errors()
    // and the batch goes on. "BEGIN TRANSACTION", "COMMIT TRANSACTION" and
    // "ROLLBACK TRANSACTION" work inside and across calls. When a failure makes
    // the engine end an open transaction itself, the statements that follow are
    // refused (NativeError::TransactionEnded) until its COMMIT (which answers
    // NativeError::CommitWithoutBegin) or ROLLBACK, so nothing is written outside it. Returns the rows of the first statement that
    // returns rows (closed when none did).
    Recordset Execute(const QString& sql, long* rowsAffected = nullptr);

    // Opens a recordset on a SELECT; throws RuntimeError (with the engine's error
    // also in errors()) when the engine refuses it.
    Recordset OpenRecordset(const QString& sql, CursorType cursor = adOpenForwardOnly, LockType lock = adLockReadOnly);
    // The same with values bound to the '?' marks of the text.
    Recordset OpenRecordset(const QString& sql, const QVariantList& params, CursorType cursor = adOpenForwardOnly,
                            LockType lock = adLockReadOnly);
    // Runs one statement with bound values; throws RuntimeError on an engine error.
    long ExecuteBound(const QString& sql, const QVariantList& params);

    // Runs a script in the engine's own dialect, untranslated (schema DDL,
    // tools); stops and throws RuntimeError at the first error.
    void ExecuteNative(const QString& script);

    // Transactions nest as SQL Server's do: the outermost commit writes, a rollback undoes all.
    // On SQLite a transaction takes the write lock when it begins; BeginTrans throws
    // RuntimeError when it cannot get it in time.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransactionLevel() const;

    Errors& errors();
    const Errors& errors() const;

    // Seconds an operation may wait, in total, for a lock that another
    // connection holds (SQLite; SQL Server and Oracle take it per command). An
    // operation is one call, or one transaction from its begin to its end, or,
    // while the program's event loop runs, everything one user action does until
    // the program waits for the user again. When the wait runs out the statement
    // fails with NativeError::LockTimeout; inside a transaction the engine's
    // transaction is rolled back, so the rest of it is refused as after any
    // transaction the engine ended. 0: never wait.
    int CommandTimeout() const;
    void setCommandTimeout(int seconds);
    int IsolationLevel() const;
    void setIsolationLevel(int level);
    QString DefaultDatabase() const;
    void setDefaultDatabase(const QString& name);

    // Identity of the last row inserted on this connection (@@IDENTITY).
    QVariant lastInsertId() const;

    // The translator of this connection's engine (null for SQL Server, whose texts run as they are).
    sqldialect::Translator* translator() const;
    sqlite3* sqliteHandle() const;    // null unless SQLite
    QSqlDatabase database() const;

private:
    friend class Recordset;
    friend class Transaction;
    friend class StatementInterrupt;
    std::shared_ptr<ConnectionData> m_data;
};

// Quotes a text as an SQL literal: 'O''Brien'.
QString QuoteText(const QString& text);

// For tests only. Nothing the program reads (parameter text, settings, files,
// environment) reaches these; only test code calls them.

// Receives every statement text handed to a connection (each statement of a
// batch, transaction commands included) as it was handed, before any
// translation; an empty function switches the record off.
using StatementRecorder = std::function<void(const QString& statement)>;
void setStatementRecorder(StatementRecorder recorder);

// The ODBC engine that stands in for SQL Server: SQL Server connections open
// SQLite's ODBC driver `driver` on the file named as their database, through the
// same connection text, with the loadable extension `extension` (the dialect's
// collation and functions) on the connection; statement texts get the embedded
// engine's translation. Everything else runs the ODBC code.
struct OdbcStandIn {
    QString driver;
    QString extension;
};
void setOdbcStandIn(std::optional<OdbcStandIn> standIn);

} // namespace ado
