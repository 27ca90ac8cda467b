/*
 * Runs the database layer against SQLite files made for each test and checks results, errors,
 * transactions and locks. Statements go through one connection; a second one sees only what was
 * committed, and raw SQLite handles play another program or show the engine's own state. Execute
 * leaves engine errors in the connection's collection, while OpenRecordset, ExecuteBound and the
 * transaction calls throw, so tests look in different places for a failure. The collection is
 * emptied by the next Execute and has to be read before it.
 */
#include "platform/ado/Ado.h"
#include "platform/ado/StatementInterrupt.h"
#include "platform/ado/Transaction.h"

#include "support/TestDb.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <stdexcept>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace ado;

// Only builds a path and creates nothing. The random id, written without braces or dashes, keeps
// tests that share the scratch folder from meeting each other's files.
QString scratchFile(const QString& name)
{
    return testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + name;
}

// A small database of its own, so these tests do not depend on the program's schema.
class AdoTest : public ::testing::Test {
protected:
    // Each test starts with these three rows, and many of them count on it. The rows cover a
    // fractional and a whole amount, a missing name and a missing date; the UNIQUE, CHECK and NOT
    // NULL rules are there for tests to break.
    void SetUp() override
    {
        ConnectionOptions o;
        o.database = scratchFile(QStringLiteral(".db"));
        o.createIfMissing = true;
        conn.Open(o);
        conn.ExecuteNative(QStringLiteral(R"(
            CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY AUTOINCREMENT, CODIGO VARCHAR(6) COLLATE CIRT NOT NULL UNIQUE,
                                   NOMBRE VARCHAR(40) COLLATE CIRT, SALDO MONEY CHECK (SALDO >= 0), ALTA DATETIME,
                                   ACTIVO BIT DEFAULT 1);
            INSERT INTO CLIENTES (CODIGO, NOMBRE, SALDO, ALTA, ACTIVO) VALUES
              ('C1', 'Ana', 10.5, '2024-03-15 00:00:00', 1),
              ('C2', 'Bruno', 0, '2024-01-02 10:30:00', 0),
              ('C3', NULL, 7, NULL, 1);
        )"));
    }

    // Counts through conn itself, so rows of its own open transaction are included. Use
    // committed() to learn what has really been written.
    long count(const QString& where = QStringLiteral("1=1"))
    {
        return long(testdb::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE ") + where).toLongLong());
    }

    // Another connection to the file, which sees only what is committed and
    // does not wait for a lock.
    Connection& other()
    {
        // Opened at first use and then kept. It does not depend on conn staying open, which lets a
        // test close conn and still ask what reached the file. The zero timeout makes a held lock
        // show at once as an error.
        if (!otherConn.IsOpen()) {
            ConnectionOptions o;
            o.database = conn.options().database;
            otherConn.Open(o);
            otherConn.setCommandTimeout(0);
        }
        return otherConn;
    }
    // The same count as count(), seen from outside: a row inserted in a transaction still open on
    // conn gives 0 here and 1 there.
    long committed(const QString& where)
    {
        return long(testdb::scalar(other(), QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE ") + where).toLongLong());
    }
    // True when another connection can write now: no lock of conn is left.
    bool othersCanWrite()
    {
        // Setting the name to itself needs the write lock but leaves the data as it was, so the
        // check can be repeated within a test. Execute does not throw on a busy file; the error
        // collection tells.
        other().Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = NOMBRE WHERE CODIGO = 'C1'"));
        return other().errors().isEmpty();
    }
    // Does not throw when the engine refuses the row: a test that cares must look at conn.errors()
    // afterwards. The code is pasted into the text, so it must not contain a quote.
    void insert(const QString& codigo)
    {
        conn.Execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('%1')").arg(codigo));
    }

    Connection conn;
    Connection otherConn;
};

// Another program's connection holding the write lock of a file until it lets go,
// on a thread of its own so that it can let go while this one waits.
class LockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. The constructor reports nothing if this fails, so tests assert locked() before they
    // rely on the lock.
    explicit LockHolder(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_locked = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder()
    {
        // The join comes first: the thread may still be asleep and will use m_db when it wakes,
        // and destroying a joinable std::thread ends the process. Once it has finished, release()
        // finds the flag down and does nothing more.
        if (m_thread.joinable()) { m_thread.join(); }
        release();
        sqlite3_close(m_db);
    }
    bool locked() const { return m_locked; }
    void release()
    {
        // The flag makes a second call harmless, as happens when the destructor follows a timed or
        // explicit release. Nothing was written under the lock, so a rollback is enough to let go.
        if (m_locked) { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); }
        m_locked = false;
    }
    // Call it at most once for each holder, because assigning over a thread that is still joinable
    // ends the process. From here until the destructor joins, the holder belongs to that thread:
    // m_locked has no lock of its own.
    void releaseAfter(std::chrono::milliseconds wait)
    {
        m_thread = std::thread([this, wait] {
            std::this_thread::sleep_for(wait);
            release();
        });
    }

private:
    sqlite3* m_db = nullptr;
    bool m_locked = false;
    std::thread m_thread;
};

// Runs f as one user action of a running event loop, then lets the loop wait.
void asUserAction(const std::function<void()>& f)
{
    // The call returns only after the loop has quit, so the references captured by the timers stay
    // valid. The quit timer starts after f has returned, which leaves the loop about 20 ms with
    // nothing to do. That pause is what ends the action for the layer. f must catch its own
    // exceptions, since they may not pass through Qt's event loop.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        f();
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    loop.exec();
}

// Four ways to name something that is not a database: a path with no file, a file of plain text, a
// folder and an empty path. Each must give its own wording, so that the user can tell them apart.
TEST(AdoOpen, RefusesWhatIsNotAnSqliteDatabaseWithAClearMessage)
{
    const QString missing = scratchFile(QStringLiteral("missing.db"));
    const QString notDb = scratchFile(QStringLiteral("text.db"));
    {
        QFile f(notDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // SQLite opens such a file without complaint and fails only when it first reads it, so the
        // refusal has to come from Open having looked at the content.
        f.write(QByteArray(4096, 'x'));
    }
    const QString folder = testdb::scratchDir();
    const std::pair<QString, QString> cases[] = {
        {missing, QStringLiteral("No existe")},
        {notDb, QStringLiteral("no es una base de datos SQLite")},
        {folder, QStringLiteral("no es un archivo")},
        {QString(), QStringLiteral("No se indicó")},
    };
    for (const auto& [path, words] : cases) {
        Connection c;
        ConnectionOptions o;
        o.database = path;
        try {
            c.Open(o);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const base::RuntimeError& e) {
            EXPECT_TRUE(e.err().Description.contains(words)) << e.err().Description.toStdString();
            // The message must also name the path, except in the case where there is none to name.
            EXPECT_TRUE(path.isEmpty() || e.err().Description.contains(path)) << e.err().Description.toStdString();
        }
        // A failed Open must leave the connection closed, not half open.
        EXPECT_FALSE(c.IsOpen());
    }
    EXPECT_FALSE(QFile::exists(missing)) << "a mistyped path must not become a new database";
}

TEST(AdoOpen, AFileInTheOldJournalModeIsPutInWalMode)
{
    const QString path = scratchFile(QStringLiteral("viejo.db"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // The table is created so that the file is really written in the old mode; without any
        // content SQLite would leave it empty.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; CREATE TABLE T (X INTEGER);", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    Connection c;
    ConnectionOptions o;
    o.database = path;
    c.Open(o);
    EXPECT_EQ(testdb::scalar(c, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    c.Close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(20);
    // Byte 18 of an SQLite header holds the format version for writing: 1 for the rollback
    // journal, 2 for WAL. Looking at the byte shows that the change is in the file and not just in
    // the connection that asked for it.
    EXPECT_EQ(int(head.at(18)), 2) << "the file itself says WAL, for every program that opens it";
}

TEST_F(AdoTest, AnIdleProgramHoldsNoStatementOpenAndItsRecordsetsReadOn)
{
    Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT CODIGO FROM CLIENTES ORDER BY ID"));
    // Only the first of three rows has been read, so the query is still in the middle of its run
    // when the program goes idle.
    ASSERT_EQ(rs.Fields(0).toString(), QStringLiteral("C1"));
    // The action does nothing; what counts is the idle moment after it, in which the connection
    // lets go of its running statements.
    asUserAction([] {});

    // Walks through every statement prepared on the handle, including those the layer keeps for
    // itself. Busy means that it was stepped and neither finished nor reset, and such a statement
    // can hold a read lock.
    for (sqlite3_stmt* st = sqlite3_next_stmt(conn.sqliteHandle(), nullptr); st; st = sqlite3_next_stmt(conn.sqliteHandle(), st)) {
        EXPECT_FALSE(sqlite3_stmt_busy(st)) << sqlite3_sql(st);
    }
    // No reader is left for an outside writer to wait for, not even to fold the log back.
    sqlite3* outside = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(conn.options().database).constData(), &outside), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(outside, "CREATE TABLE AFUERA (X INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    // A truncating checkpoint needs every reader to be out of the log. This raw connection has no
    // busy timeout, so one reader left behind would give SQLITE_BUSY straight away.
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(outside, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(outside);

    // The recordset goes on where it was, and MoveFirst runs its query again.
    EXPECT_EQ(rs.Fields(0).toString(), QStringLiteral("C1"));
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).toString(), QStringLiteral("C2"));
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(0).toString(), QStringLiteral("C1"));
    QStringList codigos;
    for (; !rs.Eof(); rs.MoveNext()) { codigos << rs.Fields(0).toString(); }
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
}

TEST_F(AdoTest, ATransactionThatCannotGetTheLockWaitsOnceAndWritesNothing)
{
    // One second keeps the test short, as the wait for the lock is meant to run out here.
    conn.setCommandTimeout(1);
    LockHolder other(conn.options().database);
    ASSERT_TRUE(other.locked());
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('T1')\n"
                                "UPDATE CLIENTES SET NOMBRE = 'x'\nCOMMIT TRANSACTION"));
    // Four statements give four errors, in order: the BEGIN runs out of time, the INSERT and the
    // UPDATE are left out because of it, and the COMMIT finds no transaction to end.
    ASSERT_EQ(conn.errors().Count(), 4);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::LockTimeout);
    EXPECT_TRUE(conn.errors()[0].Description.contains(QStringLiteral("ocupada por otra conexión"))) << conn.errors()[0].Description.toStdString();
    // The first failure stops it: the rest is left out instead of each waiting again.
    EXPECT_EQ(conn.errors()[1].NativeError, 3930);
    EXPECT_EQ(conn.errors()[2].NativeError, 3930);
    EXPECT_EQ(conn.errors()[3].NativeError, 3902);
    EXPECT_EQ(conn.TransactionLevel(), 0);
    // The API call reports the same busy file by throwing. The level must still be 0 afterwards,
    // or later statements would be taken as part of a transaction that never began.
    EXPECT_THROW(conn.BeginTrans(), base::RuntimeError);
    EXPECT_EQ(conn.TransactionLevel(), 0);

    other.release();
    // Counted after the lock is gone: had the INSERT or the UPDATE run on its own, outside the
    // failed transaction, it would show here.
    EXPECT_EQ(count(QStringLiteral("CODIGO = 'T1' OR NOMBRE = 'x'")), 0);
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('T1')\nCOMMIT TRANSACTION"));
    EXPECT_TRUE(conn.errors().isEmpty());
    EXPECT_EQ(count(QStringLiteral("CODIGO = 'T1'")), 1);
}

TEST_F(AdoTest, OneUserActionWaitsForALockOnceAndTheNextOneWaitsAfresh)
{
    conn.setCommandTimeout(2);
    // Turns the outcome into one number: 0 for a written row, the engine's error number for a
    // refused one, and -1 if it threw without leaving an error. Catching here also keeps the
    // exception out of the event loop.
    const auto escribir = [this](const char* codigo) {
        try {
            conn.ExecuteBound(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES (?)"), {QString::fromLatin1(codigo)});
            return 0L;
        } catch (const base::RuntimeError&) {
            return conn.errors().isEmpty() ? -1L : conn.errors()[0].NativeError;
        }
    };
    long primera = 0, segunda = 0;
    {
        LockHolder other(conn.options().database);
        ASSERT_TRUE(other.locked());
        // A1 uses up the two seconds of the action. The lock then goes after one more second, so
        // A2 would get it and return 0 if it had a fresh two seconds; the timeout shows that it
        // had not.
        asUserAction([&] {
            primera = escribir("A1");
            // The lock goes a second later: within a wait of its own, not within what is left of this action's.
            other.releaseAfter(std::chrono::milliseconds(1000));
            segunda = escribir("A2");
        });
    }
    EXPECT_EQ(primera, NativeError::LockTimeout);
    EXPECT_EQ(segunda, NativeError::LockTimeout) << "the action had spent its wait";

    // The program waited for the user: the next action may wait again, and gets the lock.
    LockHolder again(conn.options().database);
    // The first holder has gone out of scope, so its lock is released and its thread joined before
    // this one asks for the same lock.
    ASSERT_TRUE(again.locked());
    // A value that escribir cannot return, so a callback that never ran would not pass for a
    // success.
    long tercera = -2;
    asUserAction([&] {
        again.releaseAfter(std::chrono::milliseconds(300));
        tercera = escribir("A3");
    });
    EXPECT_EQ(tercera, 0);
    // Only A3 was written; A1 and A2 were not kept back to be tried later.
    EXPECT_EQ(count(QStringLiteral("CODIGO LIKE 'A%'")), 1);
}

TEST_F(AdoTest, BatchGoesOnAfterEngineErrorsAndKeepsThem)
{
    long affected = 0;
    // The statements are parted by line breaks alone, with no semicolons, and the layer has to
    // find where each one ends.
    conn.Execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE, SALDO) VALUES ('C4', 'Dora', 1)\r\n"
                                "INSERT INTO CLIENTES (CODIGO, NOMBRE, SALDO) VALUES ('c1 ', 'Duplicado', 1)\r\n"
                                "INSERT INTO CLIENTES (CODIGO, NOMBRE, SALDO) VALUES ('C5', 'Negativo', -1)\r\n"
                                "INSERT INTO CLIENTES (CODIGO, NOMBRE) VALUES (NULL, 'Sin codigo')\r\n"
                                "INSERT INTO CLIENTES (CODIGO, NOMBRE, SALDO) VALUES ('C6', 'Eva', 2)"),
                 &affected);
    ASSERT_EQ(conn.errors().Count(), 3);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::DuplicateKey);   // 'c1 ' equals 'C1' under the collation
    // The balance of -1 breaks the CHECK on SALDO, which has a number of its own, apart from the
    // duplicate key and the missing code.
    EXPECT_EQ(conn.errors()[1].NativeError, NativeError::Constraint);
    EXPECT_EQ(conn.errors()[2].NativeError, NativeError::NotNull);
    EXPECT_TRUE(conn.errors()[0].Statement.contains(QStringLiteral("Duplicado")));
    // The count adds up the statements that worked, C4 and C6, and the failed ones add nothing.
    // With the three starting rows that makes the five counted next.
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(count(), 5);
    // The next call starts with an empty collection.
    conn.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'x' WHERE CODIGO = 'C6'"));
    EXPECT_EQ(conn.errors().Count(), 0);
}

TEST_F(AdoTest, MalformedTextEndsInErrorsNeverACrash)
{
    // The middle statement is valid and must run although the ones around it fail: first a word
    // the parser does not know, then a table that does not exist.
    conn.Execute(QStringLiteral("SELEC * FROM CLIENTES\nINSERT INTO CLIENTES (CODIGO) VALUES ('C9')\nSELECT * FROM NO_EXISTE"));
    ASSERT_EQ(conn.errors().Count(), 2);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::Syntax);
    EXPECT_EQ(conn.errors()[1].NativeError, NativeError::InvalidObject);
    EXPECT_EQ(count(QStringLiteral("CODIGO = 'C9'")), 1);
    // An unclosed quote leaves no complete statement to run. The call throws and also leaves the
    // error in the collection, so callers can look in either place.
    EXPECT_THROW(conn.OpenRecordset(QStringLiteral("SELECT * FROM CLIENTES WHERE NOMBRE = 'sin cerrar")), base::RuntimeError);
    EXPECT_FALSE(conn.errors().isEmpty());
}

// SQLite stops reading at a NUL; the text is refused whole, none of it runs.
TEST_F(AdoTest, NulCharacterInTheTextIsASyntaxErrorAndNothingRuns)
{
    const QString nul(QChar(0));
    // The NUL stands after a complete statement, before the WHERE, inside a quoted text, and
    // alone. Cut at the NUL, the second text would set the balance of every row to 99, which is
    // why running the readable part is not acceptable.
    const QString texts[] = {
        QStringLiteral("UPDATE CLIENTES SET SALDO = 99 WHERE CODIGO = 'C1'") + nul + QStringLiteral(" SELECT 1"),
        QStringLiteral("UPDATE CLIENTES SET SALDO = 99 ") + nul + QStringLiteral("WHERE CODIGO = 'C1'"),
        QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'a") + nul + QStringLiteral("b' WHERE CODIGO = 'C1'"),
        nul,
    };
    for (const QString& text : texts) {
        conn.Execute(text);
        ASSERT_EQ(conn.errors().Count(), 1) << text.size();
        EXPECT_EQ(conn.errors()[0].NativeError, NativeError::Syntax);
        EXPECT_TRUE(conn.errors()[0].Description.contains(QLatin1String("nulo"))) << conn.errors()[0].Description.toStdString();
        EXPECT_THROW(conn.OpenRecordset(text), base::RuntimeError);
    }
    // Both counts read the table after all four texts have been tried by Execute and by
    // OpenRecordset: no balance became 99 and the name of C1 is untouched.
    EXPECT_EQ(count(QStringLiteral("SALDO = 99")), 0);
    EXPECT_EQ(count(QStringLiteral("CODIGO = 'C1' AND NOMBRE = 'Ana'")), 1);
}

// Transactions are counted by the connection; a transaction command that reaches the
// engine inside another call would open or end one behind its back.
TEST_F(AdoTest, TransactionCommandsInsideAStatementAreRefusedAndChangeNothing)
{
    sqlite3* db = conn.sqliteHandle();
    EXPECT_THROW(conn.OpenRecordset(QStringLiteral("BEGIN TRANSACTION")), base::RuntimeError);
    EXPECT_THROW(conn.OpenRecordset(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO CLIENTES (CODIGO) VALUES ('C8')")),
                 base::RuntimeError);
    // A named transaction with a DELETE on the same line: refusing only the first part would still
    // empty the table.
    EXPECT_THROW(conn.ExecuteBound(QStringLiteral("BEGIN TRAN Graba DELETE CLIENTES"), {}), base::RuntimeError);
    // Through Execute the refusal is an entry in the collection and not an exception.
    conn.Execute(QStringLiteral("SAVE TRANSACTION punto"));
    EXPECT_EQ(conn.errors().Count(), 1);
    EXPECT_EQ(conn.TransactionLevel(), 0);
    // Autocommit is nonzero when the engine has no transaction open. Checking it beside
    // TransactionLevel() shows that the connection's count and the engine's state agree.
    EXPECT_NE(sqlite3_get_autocommit(db), 0);
    EXPECT_EQ(count(), 3);

    conn.BeginTrans();
    // If the COMMIT got through, the engine would be back in autocommit while the level still said
    // 1, and the UPDATE would be written for good. Both must be unchanged, so that the rollback
    // below still has a transaction to undo.
    EXPECT_THROW(conn.ExecuteBound(QStringLiteral("COMMIT TRANSACTION UPDATE CLIENTES SET SALDO = 5"), {}), base::RuntimeError);
    EXPECT_EQ(conn.TransactionLevel(), 1);
    EXPECT_EQ(sqlite3_get_autocommit(db), 0);
    conn.RollbackTrans();
    EXPECT_EQ(count(QStringLiteral("SALDO = 5")), 0);
}

TEST_F(AdoTest, TransactionTextsWorkInsideAndAcrossCalls)
{
    // Lone carriage returns, even several in a row, separate statements too. The text has no
    // COMMIT, so the transaction stays open for the next call.
    conn.Execute(QStringLiteral("BEGIN TRANSACTION \r\r\rDELETE FROM CLIENTES WHERE CODIGO = 'C1'\rINSERT INTO CLIENTES (CODIGO) VALUES ('C7')\r"));
    EXPECT_EQ(conn.TransactionLevel(), 1);
    conn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_EQ(conn.TransactionLevel(), 0);
    // C1 is back and C7 is gone, so one of the two codes is found. A count of 0 or 2 would mean
    // that only part was undone.
    EXPECT_EQ(count(QStringLiteral("CODIGO IN ('C1','C7')")), 1);

    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('C8')"));
    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_TRUE(conn.errors().isEmpty());
    EXPECT_EQ(count(QStringLiteral("CODIGO = 'C8'")), 1);

    // The transaction was already committed above, so this COMMIT has nothing to end and must say
    // so.
    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    ASSERT_EQ(conn.errors().Count(), 1);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::CommitWithoutBegin);
}

TEST_F(AdoTest, ABatchTransactionOutlivesItsErrorsAndWritesOnlyAtTheOutermostCommit)
{
    // Another connection to the file sees only what is committed.
    Connection otra;
    ConnectionOptions o;
    o.database = conn.options().database;
    otra.Open(o);
    const auto paraOtra = [&] {
        return testdb::scalar(otra, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO IN ('C10','C11','C12')")).toInt();
    };

    // The middle INSERT repeats C1, since the collation ignores case. It fails alone, between two
    // rows that are accepted.
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO CLIENTES (CODIGO) VALUES ('C10')\r\n"
                                "INSERT INTO CLIENTES (CODIGO) VALUES ('c1')\r\nINSERT INTO CLIENTES (CODIGO) VALUES ('C11')"));
    ASSERT_EQ(conn.errors().Count(), 1);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::DuplicateKey);
    // The failed statement did not end the transaction: the rows around it wait in it.
    EXPECT_EQ(conn.TransactionLevel(), 1);
    EXPECT_EQ(count(QStringLiteral("CODIGO IN ('C10','C11')")), 2);
    EXPECT_EQ(paraOtra(), 0);

    // A BEGIN inside an open transaction only raises the level to 2. The COMMIT that follows
    // brings it back to 1, and the engine's transaction goes on.
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('C12')"));
    EXPECT_EQ(conn.TransactionLevel(), 2);
    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_TRUE(conn.errors().isEmpty());
    EXPECT_EQ(conn.TransactionLevel(), 1);
    EXPECT_EQ(paraOtra(), 0) << "an inner commit writes nothing";

    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_TRUE(conn.errors().isEmpty());
    EXPECT_EQ(conn.TransactionLevel(), 0);
    // C10, C11 and C12 appear together to the other connection, although they came from two calls
    // and two levels.
    EXPECT_EQ(paraOtra(), 3);
    EXPECT_NE(sqlite3_get_autocommit(conn.sqliteHandle()), 0);
}

TEST_F(AdoTest, ATransactionTheEngineEndedWritesNothingOfWhatFollows)
{
    // SQLite rolls the whole transaction back when a trigger says so (also on a full disk).
    conn.ExecuteNative(QStringLiteral("CREATE TRIGGER anula BEFORE INSERT ON CLIENTES WHEN NEW.CODIGO = 'RB' "
                                      "BEGIN SELECT RAISE(ROLLBACK, 'anulada por el disparador'); END;"));
    const QString nuevos = QStringLiteral("CODIGO IN ('C10','C11','C12','C13')");
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('C10')"));
    // The first INSERT fires the trigger, which also takes away C10 from the call before. C11 and
    // the UPDATE would now run in autocommit and be written for good, so they are refused.
    conn.Execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('RB')\nINSERT INTO CLIENTES (CODIGO) VALUES ('C11')\n"
                                "UPDATE CLIENTES SET NOMBRE = 'x' WHERE CODIGO = 'C2'"));
    ASSERT_EQ(conn.errors().Count(), 3);
    EXPECT_TRUE(conn.errors()[0].Description.contains(QStringLiteral("anulada por el disparador")));
    EXPECT_EQ(conn.errors()[1].NativeError, NativeError::TransactionEnded);
    EXPECT_EQ(conn.errors()[2].NativeError, NativeError::TransactionEnded);
    // Later calls are refused too, whether batch or bound.
    conn.Execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('C12')"));
    ASSERT_EQ(conn.errors().Count(), 1);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::TransactionEnded);
    EXPECT_THROW(conn.ExecuteBound(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES (?)"), {QStringLiteral("C13")}),
                 base::RuntimeError);
    EXPECT_EQ(count(nuevos), 0);
    EXPECT_EQ(count(QStringLiteral("NOMBRE = 'x'")), 0);

    // The commit says nothing was written, and that is so.
    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    ASSERT_EQ(conn.errors().Count(), 1);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::CommitWithoutBegin);
    EXPECT_EQ(conn.TransactionLevel(), 0);
    EXPECT_EQ(count(nuevos), 0);

    // A rollback ends it as well, and the connection works on as before.
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('RB')"));
    // The engine's transaction has already gone, yet this ROLLBACK gives no error: it ends the
    // level that the batch had opened, which is what the caller wanted.
    conn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_TRUE(conn.errors().isEmpty());
    EXPECT_EQ(conn.TransactionLevel(), 0);
    conn.Execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('C10')"));
    EXPECT_TRUE(conn.errors().isEmpty());
    EXPECT_EQ(count(nuevos), 1);
}

TEST_F(AdoTest, ApiTransactionsNestAndRollbackUndoesAll)
{
    conn.BeginTrans();
    conn.Execute(QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = 'C2'"));
    conn.BeginTrans();
    conn.Execute(QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = 'C3'"));
    // The inner commit only lowers the level from 2 to 1. The rollback then undoes both deletes,
    // the committed one included, and all three rows are back.
    conn.CommitTrans();
    EXPECT_EQ(conn.TransactionLevel(), 1);
    conn.RollbackTrans();
    EXPECT_EQ(count(), 3);
    // The rollback left the level at 0, so there is nothing to commit and the API call throws.
    EXPECT_THROW(conn.CommitTrans(), base::RuntimeError);
}

TEST_F(AdoTest, ClosingWithAnOpenTransactionWritesNothing)
{
    // The path is copied before closing, for opening the same file again.
    const QString path = conn.options().database;
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nDELETE FROM CLIENTES"));
    conn.Close();
    ConnectionOptions o;
    o.database = path;
    conn.Open(o);
    // All three rows are still there after reopening, so the DELETE without a COMMIT was dropped
    // and not written on closing.
    EXPECT_EQ(count(), 3);
}

TEST_F(AdoTest, ACommitTheEngineRefusesLeavesNoTransactionBehind)
{
    // A deferred constraint is checked at the commit, which the engine refuses
    // while keeping its transaction open.
    conn.ExecuteNative(QStringLiteral("CREATE TABLE CUENTAS (CODIGO VARCHAR(6) PRIMARY KEY);"
                                      "CREATE TABLE MOVS (CUENTA VARCHAR(6) REFERENCES CUENTAS (CODIGO) DEFERRABLE INITIALLY DEFERRED);"));
    Connection reader;
    ConnectionOptions o;
    o.database = conn.options().database;
    reader.Open(o);

    // As a text of a batch: the refusal is reported, and the callers' ROLLBACK that follows finds nothing open.
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('T1')\nINSERT INTO MOVS VALUES ('X')"));
    ASSERT_TRUE(conn.errors().isEmpty());
    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    ASSERT_FALSE(conn.errors().isEmpty());
    // After the refusal both the level and the engine must be out of the transaction. If the
    // engine kept its own, later statements would seem to work but would wait in it unseen.
    EXPECT_EQ(conn.TransactionLevel(), 0);
    EXPECT_NE(sqlite3_get_autocommit(conn.sqliteHandle()), 0) << "the engine still holds the refused transaction";

    // Through the API.
    conn.BeginTrans();
    conn.Execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('T2')\nINSERT INTO MOVS VALUES ('X')"));
    EXPECT_THROW(conn.CommitTrans(), base::RuntimeError);
    EXPECT_EQ(conn.TransactionLevel(), 0);
    EXPECT_NE(sqlite3_get_autocommit(conn.sqliteHandle()), 0);

    // What runs next is written on its own, and the refused rows are gone.
    conn.Execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('T3')"));
    ASSERT_TRUE(conn.errors().isEmpty());
    // Read through the other connection, so T3 must have been committed on its own. The joined
    // text would also show T1 or T2 if either had survived its refused commit.
    EXPECT_EQ(testdb::scalar(reader, QStringLiteral("SELECT group_concat(CODIGO) FROM CLIENTES WHERE CODIGO LIKE 'T%'")).toString(),
              QStringLiteral("T3"));
}

TEST_F(AdoTest, AfterTheEngineDropsATransactionTheRestOfItWritesNothing)
{
    // A failure the engine answers by ending the transaction (here a trigger; a full
    // disk or an I/O error do the same).
    conn.ExecuteNative(QStringLiteral("CREATE TABLE VETO (X INTEGER);"
                                      "CREATE TRIGGER VETO_RB BEFORE INSERT ON VETO BEGIN SELECT RAISE(ROLLBACK, 'vetado'); END;"));
    // T1 waits in the transaction, the veto ends it, and T2 and the UPDATE come too late. That
    // makes three errors: the veto, T2 and the UPDATE.
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\n"
                                "INSERT INTO CLIENTES (CODIGO) VALUES ('T1')\n"
                                "INSERT INTO VETO VALUES (1)\n"
                                "INSERT INTO CLIENTES (CODIGO) VALUES ('T2')\n"
                                "UPDATE CLIENTES SET NOMBRE = 'x' WHERE CODIGO = 'C1'"));
    ASSERT_EQ(conn.errors().Count(), 3);
    EXPECT_TRUE(conn.errors()[1].Statement.contains(QStringLiteral("T2")));
    EXPECT_TRUE(conn.errors()[2].Statement.contains(QStringLiteral("UPDATE")));
    // Reading is still allowed.
    EXPECT_EQ(testdb::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toLongLong(), 3);
    // ExecuteBound takes another way in than a batch, and it must refuse the write as well.
    EXPECT_THROW(conn.ExecuteBound(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES (?)"), {QStringLiteral("T3")}),
                 base::RuntimeError);
    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_FALSE(conn.errors().isEmpty());
    EXPECT_EQ(conn.TransactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("CODIGO LIKE 'T%' OR NOMBRE = 'x'")), 0);

    // Without a transaction of the batch's own, statements still run one by one.
    conn.Execute(QStringLiteral("INSERT INTO VETO VALUES (1)\nINSERT INTO CLIENTES (CODIGO) VALUES ('T4')"));
    EXPECT_EQ(conn.errors().Count(), 1);
    EXPECT_EQ(count(QStringLiteral("CODIGO = 'T4'")), 1);
}

TEST_F(AdoTest, AGuardWritesOnlyOnCommitAndRollsBackOnEveryOtherWayOut)
{
    {
        Transaction t(conn);
        EXPECT_TRUE(t.IsActive());
        EXPECT_FALSE(t.IsInner());
        insert(QStringLiteral("T1"));
        // The row is there for conn but not yet for others: the guard has opened a real
        // transaction.
        EXPECT_EQ(committed(QStringLiteral("CODIGO = 'T1'")), 0);
        t.Commit();
        EXPECT_FALSE(t.IsActive());
        // The guard is spent after its commit. A second one must throw the error for an operation
        // that is not allowed, and not commit some other transaction.
        try {
            t.Commit();
            ADD_FAILURE() << "committed twice";
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.err().Number, ErrOperationNotAllowed);
        }
    }
    EXPECT_EQ(conn.TransactionLevel(), 0);
    EXPECT_EQ(committed(QStringLiteral("CODIGO = 'T1'")), 1);

    // Each way inserts T2 and leaves without a commit. The guard is a local of the lambda, so its
    // destructor has run by the time the checks in the loop below are made.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"end of scope", [&] {
             Transaction t(conn);
             insert(QStringLiteral("T2"));
         }},
        {"exception", [&] {
             Transaction t(conn);
             insert(QStringLiteral("T2"));
             throw std::runtime_error("falla");
         }},
        {"explicit rollback", [&] {
             Transaction t(conn);
             insert(QStringLiteral("T2"));
             t.Rollback();
             EXPECT_FALSE(t.IsActive());
             EXPECT_THROW(t.Commit(), base::RuntimeError);
         }},
    };
    for (const auto& [way, leave] : ways) {
        try {
            // Only the second way throws. The catch lets the loop go on to look at the state that
            // the unwound guard left behind.
            leave();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(conn.TransactionLevel(), 0) << way;
        EXPECT_EQ(count(QStringLiteral("CODIGO = 'T2'")), 0) << way;
        // Counting rows would miss a transaction that is undone but still holds its lock, so
        // another connection tries to write.
        EXPECT_TRUE(othersCanWrite()) << way << ": a lock outlived the scope";
    }
}

TEST_F(AdoTest, AnInnerGuardJoinsTheOpenTransactionAndOnlyTheOutermostCommitWrites)
{
    const QString rows = QStringLiteral("CODIGO IN ('T1','T2','T3','T4')");
    Transaction outer(conn);
    insert(QStringLiteral("T1"));
    {
        Transaction inner(conn);
        // The guard finds a transaction already open and joins it, so its Commit only gives back
        // its own level.
        EXPECT_TRUE(inner.IsInner());
        insert(QStringLiteral("T2"));
        inner.Commit();
    }
    EXPECT_EQ(conn.TransactionLevel(), 1);
    EXPECT_EQ(committed(rows), 0) << "an inner commit writes nothing";

    // A batch's transaction is joined the same way.
    conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('T3')"));
    {
        Transaction inner(conn);
        // Three levels: the outer guard, the BEGIN of the batch and this guard. The inner commit
        // and the batch's COMMIT bring it back to 1.
        EXPECT_EQ(conn.TransactionLevel(), 3);
        insert(QStringLiteral("T4"));
        inner.Commit();
    }
    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    EXPECT_EQ(conn.TransactionLevel(), 1);
    EXPECT_EQ(committed(rows), 0);

    outer.Commit();
    EXPECT_EQ(conn.TransactionLevel(), 0);
    // The four rows came from two guards, a batch and a guard inside the batch, and they are
    // written together by the outermost commit.
    EXPECT_EQ(committed(rows), 4);
    EXPECT_NE(sqlite3_get_autocommit(conn.sqliteHandle()), 0);
}

TEST_F(AdoTest, AnInnerGuardThatRollsBackUndoesAllAndTheOuterCanNoLongerWriteOrCommit)
{
    Transaction outer(conn);
    insert(QStringLiteral("T1"));
    // The exception destroys the inner guard before the catch is reached. SQLite has one
    // transaction for both levels, so rolling back undoes T1 of the outer part as well as T2.
    try {
        Transaction inner(conn);
        insert(QStringLiteral("T2"));
        throw std::runtime_error("falla");
    } catch (const std::runtime_error&) {
    }
    // Undone at once, rows and locks, while the outer level stays open.
    EXPECT_EQ(conn.TransactionLevel(), 1);
    EXPECT_TRUE(outer.IsActive());
    EXPECT_EQ(count(QStringLiteral("CODIGO LIKE 'T%'")), 0);
    EXPECT_TRUE(othersCanWrite());

    // What the outer part writes now is refused, never written on its own.
    insert(QStringLiteral("T3"));
    ASSERT_EQ(conn.errors().Count(), 1);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::TransactionEnded);
    EXPECT_THROW(conn.ExecuteBound(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES (?)"), {QStringLiteral("T4")}),
                 base::RuntimeError);
    {
        // Opening a guard is still allowed and adds a level; its Commit throws, and after it the
        // level is 1 again.
        Transaction late(conn);   // a further inner part hears it at its own commit
        EXPECT_THROW(late.Commit(), base::RuntimeError);
    }
    EXPECT_EQ(conn.TransactionLevel(), 1);
    // The commit fails but still closes the outer level, from 1 to 0. Without that the connection
    // would go on refusing writes.
    EXPECT_THROW(outer.Commit(), base::RuntimeError);
    EXPECT_EQ(conn.errors()[0].NativeError, NativeError::CommitWithoutBegin);
    EXPECT_EQ(conn.TransactionLevel(), 0);
    EXPECT_EQ(committed(QStringLiteral("CODIGO LIKE 'T%'")), 0);

    // The connection works on.
    insert(QStringLiteral("T5"));
    EXPECT_TRUE(conn.errors().isEmpty());
    EXPECT_EQ(committed(QStringLiteral("CODIGO = 'T5'")), 1);
}

TEST_F(AdoTest, AGuardWhoseTransactionWasEndedElsewhereWritesNothingAndLeavesTheNextOneAlone)
{
    // The engine ends it on a failure of its own (here a trigger; a full disk does the same).
    conn.ExecuteNative(QStringLiteral("CREATE TABLE VETO (X INTEGER);"
                                      "CREATE TRIGGER VETO_RB BEFORE INSERT ON VETO BEGIN SELECT RAISE(ROLLBACK, 'vetado'); END;"));
    const QString veto = QStringLiteral("INSERT INTO VETO VALUES (1)");
    {
        // The veto takes T1 with it and T2 is refused. The commit must then throw, because
        // returning normally would tell the caller that both rows were written.
        Transaction t(conn);
        insert(QStringLiteral("T1"));
        conn.Execute(veto);
        insert(QStringLiteral("T2"));
        EXPECT_EQ(conn.errors()[0].NativeError, NativeError::TransactionEnded);
        EXPECT_THROW(t.Commit(), base::RuntimeError);
        EXPECT_EQ(conn.errors()[0].NativeError, NativeError::CommitWithoutBegin);
    }
    {
        // With two levels, each guard hears of the loss at its own commit: the inner one throwing
        // does not settle it for the outer one.
        Transaction outer(conn);
        {
            Transaction inner(conn);
            insert(QStringLiteral("T3"));
            conn.Execute(veto);
            EXPECT_THROW(inner.Commit(), base::RuntimeError);
        }
        EXPECT_THROW(outer.Commit(), base::RuntimeError);
    }
    EXPECT_EQ(conn.TransactionLevel(), 0);
    EXPECT_EQ(count(QStringLiteral("CODIGO LIKE 'T%'")), 0);

    // A caller's batch rolls it back, then opens a transaction of its own: the
    // guard neither commits nor rolls back that one.
    {
        Transaction t(conn);
        insert(QStringLiteral("T4"));
        conn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
        // The ROLLBACK from the batch has ended the guard's transaction, and the guard notices
        // without being told.
        EXPECT_FALSE(t.IsActive());
        conn.Execute(QStringLiteral("BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('T5')"));
        // The level is 1 again, but for the transaction of T5. The guard has to tell that one from
        // its own, or this commit would write T5 before its owner decided.
        EXPECT_THROW(t.Commit(), base::RuntimeError);
        EXPECT_EQ(conn.TransactionLevel(), 1);
    }
    // The guard has been destroyed by now and the level is still 1, so its destructor left the
    // newer transaction alone too.
    EXPECT_EQ(conn.TransactionLevel(), 1);
    conn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    // Of all the T codes only one is in the file, and the next check shows that it is T5.
    EXPECT_EQ(committed(QStringLiteral("CODIGO LIKE 'T%'")), 1);
    EXPECT_EQ(committed(QStringLiteral("CODIGO = 'T5'")), 1);

    // The connection closed under it: nothing written, nothing thrown on the way out.
    {
        Transaction t(conn);
        insert(QStringLiteral("T6"));
        // Closing drops the open transaction, and the guard is then destroyed over a closed
        // connection, which must not throw. The last check goes through the second connection,
        // which is still open.
        conn.Close();
        EXPECT_FALSE(t.IsActive());
        EXPECT_THROW(t.Commit(), base::RuntimeError);
    }
    EXPECT_EQ(committed(QStringLiteral("CODIGO = 'T6'")), 0);
}

TEST_F(AdoTest, ARunningStatementStopsWhenItsInterruptSaysSoAndOnlyThen)
{
    // Counts to 300000 inside the engine, without touching a table. It is long enough for the
    // interrupt to be asked several times, and its result shows whether it ran to the end.
    const QString larga = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                                         "SELECT COUNT(*) FROM n");
    int preguntas = 0;
    {
        // Never answering true: the statement runs to its end, asked along the way.
        StatementInterrupt interrupcion(conn, [&] { return ++preguntas < 0; });
        EXPECT_EQ(testdb::scalar(conn, larga).toLongLong(), 300000);
        EXPECT_GT(preguntas, 2);
        EXPECT_FALSE(interrupcion.interrupted());
    }
    preguntas = 0;
    {
        // Answers false twice and true the third time. The statement must then stop with an
        // exception, and the counter staying at 3 shows that it was not asked again.
        StatementInterrupt interrupcion(conn, [&] { return ++preguntas >= 3; });
        EXPECT_THROW(conn.OpenRecordset(larga), base::RuntimeError);
        EXPECT_TRUE(interrupcion.interrupted());
        EXPECT_EQ(preguntas, 3) << "not asked again once it answered";
    }
    // Gone with its guard: the connection runs the statement again, to its end.
    conn.errors().Clear();
    preguntas = 0;
    EXPECT_EQ(testdb::scalar(conn, larga).toLongLong(), 300000);
    // The second guard has gone out of scope, so the run makes no question at all and the counter
    // stays at 0.
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(count(), 3);
}

// A join repeats its texts and dates row after row, and a column's value read again is the
// one read before: every row still reads what its own row holds, streamed or buffered.
TEST_F(AdoTest, EveryRowReadsItsOwnTextsAndDatesWhenRowsRepeatThem)
{
    // Neighbouring rows repeat a value or differ from it by little: case, an accent, a blank at
    // the end. A value wrongly carried over from the row before would show here. There are also
    // NULLs, empty texts and a date column holding text that is not a date.
    conn.ExecuteNative(QStringLiteral(R"(
        CREATE TABLE FILAS (ID INTEGER PRIMARY KEY, ALTA DATETIME, BAJA DATE, NOMBRE VARCHAR(20));
        INSERT INTO FILAS (ALTA, BAJA, NOMBRE) VALUES
          ('2024-03-15 00:00:00', '2024-03-15', 'Ana'), ('2024-03-15 00:00:00', '2024-03-15', 'Ana'),
          ('2024-01-02 10:30:00', '2024-03-15', 'ana'), ('2024-03-15 00:00:00', '2023-12-31', 'Peña'),
          (NULL, NULL, 'Peña'), ('2024-03-15 00:00:00', '', 'Pena'), ('no es fecha', '2023-12-31', ''),
          ('2024-03-15 00:00:00', '2023-12-31', NULL), ('2024-03-15 00:00:00', '2023-12-31', 'Ana ');
    )"));
    const QDateTime marzo(QDate(2024, 3, 15), QTime(0, 0));
    const QDateTime enero(QDate(2024, 1, 2), QTime(10, 30));
    const QDate dia15(2024, 3, 15);
    const QDate dia31(2023, 12, 31);
    struct Fila {
        QVariant alta, baja, nombre;
    };
    // Text that cannot be read as a date comes back as the text itself, and an empty one as an
    // empty string. Only a NULL gives an invalid QVariant.
    const QList<Fila> esperadas = {
        {marzo, dia15, QStringLiteral("Ana")},  {marzo, dia15, QStringLiteral("Ana")},
        {enero, dia15, QStringLiteral("ana")},  {marzo, dia31, QStringLiteral("Peña")},
        {QVariant(), QVariant(), QStringLiteral("Peña")}, {marzo, QString(), QStringLiteral("Pena")},
        {QStringLiteral("no es fecha"), dia31, QString()}, {marzo, dia31, QVariant()},
        {marzo, dia31, QStringLiteral("Ana ")}};
    // The same rows are read with a forward-only cursor and with a static one, because the two
    // hold their rows in different ways.
    for (const CursorType tipo : {adOpenForwardOnly, adOpenStatic}) {
        Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT ALTA, BAJA, NOMBRE FROM FILAS ORDER BY ID"), tipo);
        for (qsizetype fila = 0; fila < esperadas.size(); ++fila) {
            ASSERT_FALSE(rs.Eof()) << fila;
            const std::string donde = "row " + std::to_string(fila) + ", cursor " + std::to_string(tipo);
            EXPECT_EQ(rs.Fields(0).Value(), esperadas[fila].alta) << donde;
            EXPECT_EQ(rs.Fields(1).Value(), esperadas[fila].baja) << donde;
            EXPECT_EQ(rs.Fields(2).Value(), esperadas[fila].nombre) << donde;
            // Checked apart from the value so that an empty name and a NULL name are not confused:
            // the seventh row has the first and the eighth has the second.
            EXPECT_EQ(rs.Fields(2).Value().isNull(), !esperadas[fila].nombre.isValid()) << donde;
            rs.MoveNext();
        }
        EXPECT_TRUE(rs.Eof());
    }
}

TEST_F(AdoTest, ForwardOnlyRecordsetStreamsWithTypedValues)
{
    // Column names are written in mixed case here and asked for in another case below, and fields
    // must still be found by name.
    Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT codigo, Nombre, SALDO, ALTA, ACTIVO FROM CLIENTES ORDER BY ID"));
    ASSERT_FALSE(rs.Bof());
    // The count is known while the recordset is still on its first row, although a forward-only
    // cursor has not yet read the others.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).Value().toString(), QStringLiteral("C1"));
    // The raw amount counts ten-thousandths: 10.5 times 10000 is 105000.
    EXPECT_EQ(rs.Fields(QStringLiteral("saldo")).toCurrency(), base::Currency::fromRaw(105000));
    EXPECT_EQ(rs.Fields(QStringLiteral("Alta")).Value(), QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0))));
    EXPECT_EQ(rs.Fields(QStringLiteral("ACTIVO")).Value(), QVariant(true));
    EXPECT_EQ(rs.Fields(QStringLiteral("ALTA")).Type(), adDBTimeStamp);
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).Type(), adVarChar);
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).DefinedSize(), 40);
    EXPECT_THROW(rs.Fields(QStringLiteral("NO_HAY")), base::RuntimeError);
    rs.MoveNext();
    // A whole amount is stored as an integer and still comes back as a number with decimals.
    EXPECT_EQ(rs.Fields(QStringLiteral("SALDO")).Value().metaType().id(), QMetaType::Double);
    rs.MoveNext();
    // A NULL name is told apart by IsNull(), since toString() gives an empty string for it.
    EXPECT_TRUE(rs.Fields(QStringLiteral("NOMBRE")).IsNull());
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).toString(), QString());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Past the last row both reading a value and moving on throw, so a loop must test Eof() before
    // either.
    EXPECT_THROW(rs.Fields(0).Value(), base::RuntimeError);
    EXPECT_THROW(rs.MoveNext(), base::RuntimeError);
    rs.MoveFirst();   // runs the query again
    EXPECT_EQ(rs.Fields(0).Value().toString(), QStringLiteral("C1"));

    Recordset empty = conn.OpenRecordset(QStringLiteral("SELECT * FROM CLIENTES WHERE 1=0"));
    // An empty result is at both ends at once, with a count of 0.
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
}

// A row read whole, as a report reads its data: each value as its field gives it, from a
// streamed, a held and an updatable recordset (whose hidden row identity stays out), and
// the edit not yet written.
TEST_F(AdoTest, ARowReadWholeHoldsEachFieldsValue)
{
    const QString sql = QStringLiteral("SELECT CODIGO, NOMBRE, SALDO, ALTA, ACTIVO FROM CLIENTES ORDER BY ID");
    // Read-only streamed, read-only held and updatable. The last one carries an extra column to
    // identify its rows, which the size check below must not see.
    const std::pair<CursorType, LockType> kinds[] = {
        {adOpenForwardOnly, adLockReadOnly}, {adOpenStatic, adLockReadOnly}, {adOpenDynamic, adLockOptimistic}};
    for (const auto& [cursor, lock] : kinds) {
        Recordset rs = conn.OpenRecordset(sql, cursor, lock);
        int rows = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++rows) {
            const QVariantList values = rs.Values();
            ASSERT_EQ(values.size(), 5) << int(cursor);
            // Fields(i) is the reference: a row read whole must agree with it column by column,
            // types included.
            for (int i = 0; i < 5; ++i) { EXPECT_EQ(values[i], rs.Fields(i).Value()) << int(cursor) << " column " << i; }
        }
        EXPECT_EQ(rows, 3);
        // The loop has ended at Eof(), where there is no row to give.
        EXPECT_THROW(rs.Values(), base::RuntimeError);
    }
    Recordset rs = conn.OpenRecordset(sql, adOpenDynamic, adLockOptimistic);
    // Assigned but not saved with Update(), so the new name exists only in the recordset, and
    // Values() must give that and not the stored one.
    rs.Fields(QStringLiteral("NOMBRE")) = QStringLiteral("Sin grabar");
    const QVariantList values = rs.Values();
    EXPECT_EQ(values[0].toString(), QStringLiteral("C1"));
    EXPECT_EQ(values[1].toString(), QStringLiteral("Sin grabar"));
}

TEST_F(AdoTest, BoundValuesCarryQuotesAndDates)
{
    // The quote goes in as a bound value and needs no doubling. The QDate has no time, but the
    // column is a DATETIME, so it is stored with midnight added.
    conn.ExecuteBound(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOMBRE, ALTA, SALDO) VALUES (?, ?, ?, ?)"),
                      {QStringLiteral("C9"), QStringLiteral("O'Brien"), QDate(2024, 2, 29), QVariant::fromValue(base::Currency::fromRaw(12345))});
    // The name is found in lower case because the column's collation ignores case, for bound
    // values as well.
    Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT NOMBRE, ALTA, SALDO FROM CLIENTES WHERE NOMBRE = ?"), {QStringLiteral("o'brien")});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs.Fields(1).toDate(), QDate(2024, 2, 29));
    // Raw 12345 is 1.2345, so all four decimals have to survive being stored and read back.
    EXPECT_EQ(rs.Fields(2).toCurrency().raw(), 12345);
    EXPECT_EQ(testdb::scalar(conn, QStringLiteral("SELECT ALTA FROM CLIENTES WHERE CODIGO = 'C9'")).toDateTime(),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Looks at the stored form itself: dates are kept as text of fixed shape, which lets them be
    // compared and sorted as text.
    EXPECT_EQ(testdb::scalar(conn, QStringLiteral("SELECT typeof(ALTA) || ':' || ALTA FROM CLIENTES WHERE CODIGO = 'C9'")).toString(),
              QStringLiteral("text:2024-02-29 00:00:00"));
    // For text that is pasted into a statement instead of bound: the inner quote is doubled and
    // the whole is put in quotes.
    EXPECT_EQ(QuoteText(QStringLiteral("D'Angelo")), QStringLiteral("'D''Angelo'"));
}

TEST_F(AdoTest, UpdatableRecordsetAddsChangesAndDeletesRows)
{
    // The query takes every column from one table, and the cursor and lock given here make its
    // rows changeable.
    Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT * FROM CLIENTES WHERE CODIGO = 'C1'"), adOpenDynamic, adLockOptimistic);
    ASSERT_FALSE(rs.Eof());
    rs.Fields(QStringLiteral("NOMBRE")) = QStringLiteral("Ana María");
    rs.Fields(QStringLiteral("ALTA")) = QStringLiteral("01/04/2024");   // a regional date text
    rs.Update();
    // The day comes first in the regional text, so 01/04/2024 is the first of April and is stored
    // in the fixed form. The assignments reach the table at Update().
    EXPECT_EQ(testdb::scalar(conn, QStringLiteral("SELECT NOMBRE || '|' || ALTA FROM CLIENTES WHERE CODIGO = 'C1'")).toString(),
              QStringLiteral("Ana María|2024-04-01 00:00:00"));

    rs.AddNew();
    rs.Fields(QStringLiteral("CODIGO")) = QStringLiteral("N1");
    rs.Fields(QStringLiteral("SALDO")) = 3.25;
    rs.Update();
    // ACTIVO was never assigned. Its value comes from the column default, so the new row has to be
    // read again after it is written.
    EXPECT_EQ(rs.Fields(QStringLiteral("ACTIVO")).Value(), QVariant(true)) << "defaults are read back";
    // The three starting rows have ids 1 to 3, so the engine must have given a higher one.
    EXPECT_GT(rs.Fields(QStringLiteral("ID")).toLongLong(), 3);
    EXPECT_EQ(conn.lastInsertId(), rs.Fields(QStringLiteral("ID")).Value());
    EXPECT_EQ(count(QStringLiteral("CODIGO = 'N1' AND SALDO = 3.25")), 1);

    rs.AddNew();
    rs.Fields(QStringLiteral("CODIGO")) = QStringLiteral("C2");   // duplicate key
    EXPECT_THROW(rs.Update(), base::RuntimeError);
    // The failed Update() throws and leaves its reason as the last entry. The new row is still
    // pending, so CancelUpdate() drops it before moving elsewhere.
    EXPECT_EQ(conn.errors().Item(conn.errors().Count() - 1).NativeError, NativeError::DuplicateKey);
    rs.CancelUpdate();

    // Goes back to C1, the row the query found, so that the delete does not fall on the added N1.
    rs.MoveFirst();
    rs.Delete();
    EXPECT_EQ(count(QStringLiteral("CODIGO = 'C1'")), 0);
}

TEST_F(AdoTest, ReadOnlyAndJoinedRecordsetsRefuseChanges)
{
    Recordset ro = conn.OpenRecordset(QStringLiteral("SELECT * FROM CLIENTES"));
    // The refusal comes at the assignment itself, before any Update(), because the default
    // recordset is read-only.
    EXPECT_THROW(ro.Fields(QStringLiteral("NOMBRE")) = QStringLiteral("x"), base::RuntimeError);
    // Asks for an updatable recordset, but a row made from two tables has no single row to write
    // to, so AddNew() is refused whatever the lock type says.
    Recordset joined = conn.OpenRecordset(QStringLiteral("SELECT a.NOMBRE FROM CLIENTES a JOIN CLIENTES b ON a.ID = b.ID"),
                                          adOpenDynamic, adLockOptimistic);
    EXPECT_THROW(joined.AddNew(), base::RuntimeError);
    EXPECT_EQ(count(), 3);
}

TEST_F(AdoTest, ExecuteReturnsTheFirstRowsOfABatch)
{
    // The UPDATE yields no rows, so the recordset returned belongs to the SELECT after it, which
    // already sees the new balance of 1.
    Recordset rs = conn.Execute(QStringLiteral("UPDATE CLIENTES SET SALDO = 1 WHERE CODIGO = 'C2'\nSELECT SALDO FROM CLIENTES WHERE CODIGO = 'C2'"));
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(0).toCurrency(), base::Currency::fromUnits(1));
}

TEST_F(AdoTest, ClosingTheConnectionClosesItsStreamingRecordsets)
{
    Recordset rs = conn.OpenRecordset(QStringLiteral("SELECT * FROM CLIENTES"));
    ASSERT_FALSE(rs.Eof());
    // The recordset is still open on its first row. Closing the connection must end it too, since
    // its statement cannot outlive the database handle.
    conn.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_THROW(rs.MoveNext(), base::RuntimeError);
    // A closed connection makes even Execute throw, unlike an engine error, which it would only
    // collect.
    EXPECT_THROW(conn.Execute(QStringLiteral("SELECT 1")), base::RuntimeError);
}

TEST(AdoAdmin, AdminPrefixReachesTheAttachedDatabase)
{
    const QString mainPath = scratchFile(QStringLiteral("main.db"));
    const QString adminPath = scratchFile(QStringLiteral("admin.db"));
    // Both files get the same table and the same key and differ only in the description, so the
    // text read back tells which file answered.
    for (const QString& p : {mainPath, adminPath}) {
        Connection c;
        ConnectionOptions o;
        o.database = p;
        o.createIfMissing = true;
        c.Open(o);
        c.ExecuteNative(QStringLiteral("CREATE TABLE CAJAS (IDCAJAS VARCHAR(4) COLLATE CIRT, DESCRIPCION VARCHAR(30));"
                                       "INSERT INTO CAJAS VALUES ('1', '%1');").arg(p == mainPath ? QStringLiteral("main") : QStringLiteral("admin")));
    }
    Connection c;
    ConnectionOptions o;
    o.database = mainPath;
    o.adminDatabase = adminPath;
    c.Open(o);
    // The prefix leads to the administrative file, and the plain name below to the main one. The
    // blanks after the 1 are ignored by the collation, so the key still matches.
    EXPECT_EQ(testdb::scalar(c, QStringLiteral("SELECT DESCRIPCION FROM @Admin_CAJAS WHERE IDCAJAS = '1   '")).toString(), QStringLiteral("admin"));
    EXPECT_EQ(testdb::scalar(c, QStringLiteral("SELECT DESCRIPCION FROM CAJAS")).toString(), QStringLiteral("main"));

    Connection same;
    // With no administrative file the prefix leads to the main database, so the same statement
    // works with one file or two. It is written here in capitals, and its case does not matter.
    o.adminDatabase.clear();
    same.Open(o);
    EXPECT_EQ(testdb::scalar(same, QStringLiteral("SELECT DESCRIPCION FROM @ADMIN_CAJAS")).toString(), QStringLiteral("main"));
}

} // namespace

// A bound-value query run again and again keeps its compiled statement; each run
// sees its own values, two runs open at once each have their own, and a change of
// the table or a failure in between changes nothing.
TEST_F(AdoTest, BoundQueriesRunAgainWithTheirNewValues)
{
    const QString sql = QStringLiteral("SELECT NOMBRE FROM CLIENTES WHERE CODIGO = ?");
    // The later rounds run the same text again after other values, and after a run that found
    // nothing. A value left over from the run before would give the wrong name or a row for C9.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        EXPECT_EQ(conn.OpenRecordset(sql, {QStringLiteral("C1")}).Fields(0).toString(), QStringLiteral("Ana"));
        EXPECT_EQ(conn.OpenRecordset(sql, {QStringLiteral("c2")}).Fields(0).toString(), QStringLiteral("Bruno"));
        EXPECT_TRUE(conn.OpenRecordset(sql, {QStringLiteral("C9")}).Eof());
    }
    // Both are open at once with the same text. Sharing one compiled statement would make the
    // second query move the first off its row.
    Recordset uno = conn.OpenRecordset(sql, {QStringLiteral("C1")});
    Recordset dos = conn.OpenRecordset(sql, {QStringLiteral("C2")});
    EXPECT_EQ(uno.Fields(0).toString(), QStringLiteral("Ana"));
    EXPECT_EQ(dos.Fields(0).toString(), QStringLiteral("Bruno"));
    uno.Close();
    dos.Close();
    // Adding a column changes the table under a statement compiled earlier, and the query must
    // still run and find its row.
    conn.ExecuteNative(QStringLiteral("ALTER TABLE CLIENTES ADD COLUMN NOTA VARCHAR(10)"));
    EXPECT_EQ(conn.OpenRecordset(sql, {QStringLiteral("C2")}).Fields(0).toString(), QStringLiteral("Bruno"));
    // C1 already exists, so this run fails. The same text is then run with C4 and must write its
    // one row, without anything left from the failure.
    EXPECT_THROW(conn.ExecuteBound(QStringLiteral("INSERT INTO CLIENTES (CODIGO, SALDO) VALUES (?, ?)"), {QStringLiteral("C1"), 1}),
                 base::RuntimeError);
    EXPECT_EQ(conn.ExecuteBound(QStringLiteral("INSERT INTO CLIENTES (CODIGO, SALDO) VALUES (?, ?)"), {QStringLiteral("C4"), 1}), 1);
    EXPECT_EQ(count(), 4);
    // Left open on purpose, so that the connection closes while a statement with bound values is
    // still in use.
    Recordset abierto = conn.OpenRecordset(sql, {QStringLiteral("C1")});
    conn.Close();
    EXPECT_FALSE(abierto.IsOpen()) << "closing the connection ends what is still open";
}
