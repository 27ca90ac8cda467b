// What the translator writes for SQLite, construct by construct, its errors,
// its cache and the schema it reads.

#include "SqlTestDb.h"

#include "support/CaseName.h"

#include "platform/base/VbError.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace sqldialect;

namespace {

// These tests check the translation of T-SQL into SQLite's dialect, mostly by comparing whole
// output texts. Tables of input and expected text feed one parameterised fixture, which creates
// the tables below and refreshes the schema before translating, because many rewrites depend on
// column types. The run tests go further and execute statements, checking the rows they give. The
// error tests look at the number and description of the exception raised. Cache, prefix and
// nesting tests build a translator with no schema, and the last group feeds it random or very deep
// input.
const char* const kTables = R"sql(
CREATE TABLE T (F DATETIME, D DATE, N INTEGER, S VARCHAR(10) COLLATE CIRT, M MONEY, B BIT);
CREATE TABLE U (ID INTEGER PRIMARY KEY AUTOINCREMENT, S VARCHAR(10) COLLATE CIRT);
CREATE VIEW V_T AS SELECT F AS FECHA, S AS TEXTO FROM T;
)sql";

// Both texts are compared exactly, spaces included. Taking out a word leaves the blanks that stood
// around it, so "T with(nolock) WHERE" becomes "T  WHERE" with two spaces, and an expected text
// must keep them.
struct TextCase {
    const char* in;
    const char* out;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// TextCase. With it a failing case shows its input statement instead of the raw bytes of the
// struct.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.in;
}

class SqliteText : public ::testing::TestWithParam<TextCase> {
protected:
    // The tables must exist before the schema is refreshed. Rewrites such as the one for dates
    // need to know that F is a DATETIME and S a text column.
    void SetUp() override
    {
        db.exec(QString::fromUtf8(kTables));
        db.refreshSchema();
    }
    // GoogleTest builds a new fixture object for each case, so no case shares this object with
    // another.
    SqlTestDb db;
};

TEST_P(SqliteText, IsWritten)
{
    const TextCase& c = GetParam();
    // The text is translated but not run, which is why cases may name tables such as X that
    // kTables does not create. Columns of such a table have no known type, and the expected text
    // shows what is written then.
    EXPECT_EQ(db.translator().translate(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

// A table hint goes away with or without WITH, and before or after an alias. Where the hint was
// all that separated two words a space takes its place: "T(nolock)WHERE" becomes "T WHERE". The
// last case guards the other meaning of WITH, a common table expression at the start of a
// statement, which must pass unchanged.
INSTANTIATE_TEST_SUITE_P(Hints, SqliteText, ::testing::Values(
    TextCase{"SELECT * FROM T with(nolock) WHERE N = 1", "SELECT * FROM T  WHERE N = 1"},
    TextCase{"SELECT * FROM T WITH (NOLOCK, INDEX(ix_t)) WHERE N = 1", "SELECT * FROM T  WHERE N = 1"},
    TextCase{"SELECT * FROM T(nolock)WHERE N = 1", "SELECT * FROM T WHERE N = 1"},
    TextCase{"SELECT * FROM T x (NOLOCK) JOIN U y WITH(ROWLOCK,UPDLOCK) ON x.S = y.S",
             "SELECT * FROM T x  JOIN U y  ON x.S = y.S"},
    TextCase{"UPDATE T WITH (ROWLOCK) SET N = 1", "UPDATE T  SET N = 1"},
    TextCase{"WITH c AS (SELECT N FROM T) SELECT * FROM c", "WITH c AS (SELECT N FROM T) SELECT * FROM c"}), CaseName<&TextCase::in>());

// TOP becomes a LIMIT at the end of the SELECT it belongs to, so in a subquery it lands before the
// closing parenthesis. SQLite accepts LIMIT only after the last member of a UNION, so each limited
// member is wrapped in SELECT * FROM (...). The final ORDER BY 1 sorts the whole union and
// therefore stays outside the wrappers.
INSTANTIATE_TEST_SUITE_P(Top, SqliteText, ::testing::Values(
    TextCase{"select  top 1 * from T  with(nolock) ", "select   * from T LIMIT 1"},
    TextCase{"SELECT TOP (5) N FROM T ORDER BY N DESC", "SELECT  N FROM T ORDER BY N DESC LIMIT (5)"},
    TextCase{"SELECT DISTINCT TOP 3 S FROM T", "SELECT DISTINCT  S FROM T LIMIT 3"},
    TextCase{"SELECT N FROM T WHERE N IN (SELECT TOP 2 N FROM T ORDER BY N)",
             "SELECT N FROM T WHERE N IN (SELECT  N FROM T ORDER BY N LIMIT 2)"},
    TextCase{"SELECT TOP 1 N FROM T UNION ALL SELECT TOP 1 ID FROM U ORDER BY 1",
             "SELECT * FROM (SELECT  N FROM T LIMIT 1) UNION ALL SELECT * FROM (SELECT  ID FROM U LIMIT 1) ORDER BY 1"},
    TextCase{"INSERT INTO U (S) SELECT TOP 1 S FROM T", "INSERT INTO U (S) SELECT  S FROM T LIMIT 1"}), CaseName<&TextCase::in>());

// In a select list "total = N * 2" names a column, while SQLite would read it as a comparison, so
// the name moves behind the expression with AS. The last two cases hold the limit of the rule: an
// equals sign in WHERE or in the SET of an UPDATE stays as it is.
INSTANTIATE_TEST_SUITE_P(SelectAlias, SqliteText, ::testing::Values(
    TextCase{"SELECT total = N * 2, S FROM T", "SELECT  N * 2 AS total, S FROM T"},
    TextCase{"SELECT [Nro Asiento] = N, 'x' = S FROM T", "SELECT  N AS [Nro Asiento],  S AS 'x' FROM T"},
    TextCase{"SELECT N FROM T WHERE N = 1", "SELECT N FROM T WHERE N = 1"},
    TextCase{"UPDATE T SET S = 'a' WHERE N = 1", "UPDATE T SET S = 'a' WHERE N = 1"}), CaseName<&TextCase::in>());

// T-SQL's plus also joins strings, whereas SQLite's only adds numbers. The operator stays when the
// schema shows both sides to be numbers; otherwise tsql_add takes over. Precedence and
// left-to-right grouping must survive: "a + b * c" gives tsql_add(a , b * c), and "a + b + c"
// nests the first sum inside the second. A minus between untyped columns stays, but on the date
// column F it becomes tsql_sub.
INSTANTIATE_TEST_SUITE_P(Plus, SqliteText, ::testing::Values(
    TextCase{"SELECT N + 1 FROM T", "SELECT N + 1 FROM T"},                 // numbers by the schema: SQLite's '+'
    TextCase{"SELECT N + M * 2 FROM T", "SELECT N + M * 2 FROM T"},
    TextCase{"SELECT S + 'x' FROM T", "SELECT tsql_add(S , 'x') FROM T"},
    TextCase{"SELECT a + b * c FROM X", "SELECT tsql_add(a , b * c) FROM X"},
    TextCase{"SELECT a - b + c FROM X", "SELECT tsql_add(a - b , c) FROM X"},
    TextCase{"SELECT -a + b FROM X", "SELECT tsql_add(-a , b) FROM X"},
    TextCase{"SELECT (a + b) * c FROM X", "SELECT (tsql_add(a , b)) * c FROM X"},
    TextCase{"SELECT f(a + b, c + 1) FROM X", "SELECT f(tsql_add(a , b), tsql_add(c , 1)) FROM X"},
    TextCase{"SELECT a + b + c FROM X", "SELECT tsql_add(tsql_add(a , b) , c) FROM X"},
    TextCase{"SELECT CASE WHEN a > 0 THEN 'x' + a ELSE b END FROM X",
             "SELECT CASE WHEN a > 0 THEN tsql_add('x' , a) ELSE b END FROM X"},
    TextCase{"SELECT F - 1 FROM T", "SELECT tsql_sub(F , 1) FROM T"}), CaseName<&TextCase::in>());

// LEFT and RIGHT change only when called as functions, so LEFT JOIN survives. Date parts are bare
// words in T-SQL and become strings, with mm written as 'month'. The length in varchar(10) turns
// into a substr of 10 characters, a varchar with no length gets none, and a missing style is
// passed as 0 for text. decimal(10,2) rounds to 2 places and money to 4. SQLite's brackets cannot
// escape a closing bracket, so [a]]b] needs double quotes. Removing a line comment keeps its line
// break.
INSTANTIATE_TEST_SUITE_P(Functions, SqliteText, ::testing::Values(
    TextCase{"SELECT ISNULL(S,'') FROM T", "SELECT IFNULL(S,'') FROM T"},
    TextCase{"SELECT isnull(N, 0)AS N FROM T", "SELECT IFNULL(N, 0)AS N FROM T"},
    TextCase{"SELECT LEN(S), CHARINDEX('a', S) FROM T", "SELECT LEN(S), CHARINDEX('a', S) FROM T"},
    TextCase{"SELECT LEFT(S, 2), RIGHT(S, 3) FROM T LEFT JOIN U ON 1 = 1",
             "SELECT tsql_left(S, 2), tsql_right(S, 3) FROM T LEFT JOIN U ON 1 = 1"},
    TextCase{"SELECT getDate(), CURRENT_TIMESTAMP", "SELECT getdate(), getdate()"},
    TextCase{"SELECT DATEADD(day, 1, F), DATEDIFF(mm, F, GETDATE()), DATEPART(yy, F) FROM T",
             "SELECT DATEADD('day', 1, F), DATEDIFF('month', F, getdate()), DATEPART('year', F) FROM T"},
    TextCase{"SELECT CONVERT(int, S), CONVERT(INT,N) FROM T", "SELECT tsql_toint(S), tsql_toint(N) FROM T"},
    TextCase{"SELECT CONVERT(varchar(10), F, 103), CONVERT(NVARCHAR,F,108) FROM T",
             "SELECT substr(tsql_convert(F, 103), 1, 10), tsql_convert(F, 108) FROM T"},
    TextCase{"SELECT CONVERT(varchar, F) FROM T", "SELECT tsql_convert(F, 0) FROM T"},
    TextCase{"SELECT CONVERT(datetime, S, 103), CAST(S AS date) FROM T",
             "SELECT tsql_todate(S, 103), tsql_todate(S, -1, 1) FROM T"},
    TextCase{"SELECT CONVERT(decimal(10,2), M), CAST(N AS money), CAST(N AS float), CAST(N AS bit) FROM T",
             "SELECT round(tsql_tonumber(M), 2), round(tsql_tonumber(N), 4), CAST(tsql_tonumber(N) AS REAL), (tsql_tonumber(N) <> 0) FROM T"},
    TextCase{"SELECT cast (  N  as varchar(20)) FROM T", "SELECT substr(CAST(N AS TEXT), 1, 20) FROM T"},
    TextCase{"SELECT SUBSTRING(S,1,4), upper(S), Lower(S) FROM dbo.T",
             "SELECT tsql_substring(S,1,4), tsql_upper(S), tsql_lower(S) FROM T"},
    TextCase{"SELECT x.N FROM [dbo].[T] x, OTRA..U", "SELECT x.N FROM [T] x, OTRA.U"},
    TextCase{"SELECT @@IDENTITY, SCOPE_IDENTITY(), @@ROWCOUNT", "SELECT last_insert_rowid(), last_insert_rowid(), changes()"},
    TextCase{"SELECT N'año', [a]]b] FROM T", "SELECT 'año', \"a]b\" FROM T"},
    TextCase{"SELECT S COLLATE Modern_Spanish_CI_AS FROM T", "SELECT S COLLATE CIRT FROM T"},
    TextCase{"SELECT N FROM T -- comentario\r\nWHERE N = 1 /* otro */", "SELECT N FROM T  \r\nWHERE N = 1"}), CaseName<&TextCase::in>());

// SQLite has no IF statement, so its condition moves into the WHERE of the guarded statement. For
// VALUES ('a'), ('b') each row becomes a SELECT with its own copy of the condition, since a WHERE
// covers only its own SELECT. In the UPDATE the old condition is put in parentheses: without them
// "guard AND N = 2 OR N = 3" would change rows with N = 3 even when the guard is false.
// Transaction names are dropped, and a statement that follows on gets a semicolon before it.
INSTANTIATE_TEST_SUITE_P(Statements, SqliteText, ::testing::Values(
    TextCase{"DELETE T WHERE N = 1", "DELETE FROM T WHERE N = 1"},
    TextCase{"delete from T", "delete from T"},
    TextCase{"TRUNCATE TABLE T", "DELETE FROM T"},
    TextCase{"BEGIN TRAN", "BEGIN TRANSACTION"},
    TextCase{"COMMIT TRANSACTION", "COMMIT"},
    TextCase{"ROLLBACK TRAN", "ROLLBACK"},
    TextCase{"BEGIN TRAN GrabaAsiento", "BEGIN TRANSACTION"},
    // a statement written after the transaction command is kept, as its own statement
    TextCase{"BEGIN TRANSACTION\r\nINSERT INTO U (S) VALUES ('a')", "BEGIN TRANSACTION;\r\nINSERT INTO U (S) VALUES ('a')"},
    TextCase{"BEGIN TRAN Graba DELETE T", "BEGIN TRANSACTION; DELETE FROM T"},
    TextCase{"COMMIT TRANSACTION SELECT TOP 1 N FROM T", "COMMIT; SELECT  N FROM T LIMIT 1"},
    TextCase{"ROLLBACK UPDATE T SET N = 1", "ROLLBACK; UPDATE T SET N = 1"},
    TextCase{"SET DATEFORMAT dmy", ""},
    TextCase{"SET NOCOUNT ON", ""},
    TextCase{"IF NOT EXISTS (SELECT * FROM U WHERE S = 'a') INSERT INTO U (S) VALUES ('a')",
             "INSERT INTO U (S) SELECT  'a' WHERE NOT EXISTS (SELECT * FROM U WHERE S = 'a')"},
    TextCase{"IF NOT EXISTS (SELECT * FROM U WHERE S = 'a') INSERT INTO U (S) VALUES ('a'), ('b')",
             "INSERT INTO U (S) SELECT  'a' WHERE NOT EXISTS (SELECT * FROM U WHERE S = 'a') UNION ALL SELECT  'b' WHERE "
             "NOT EXISTS (SELECT * FROM U WHERE S = 'a')"},
    TextCase{"IF EXISTS (SELECT * FROM U) UPDATE T SET N = 1 WHERE N = 2 OR N = 3",
             "UPDATE T SET N = 1 WHERE (EXISTS (SELECT * FROM U)) AND (N = 2 OR N = 3)"},
    TextCase{"IF EXISTS(SELECT * FROM U) DELETE T", "DELETE FROM T WHERE EXISTS(SELECT * FROM U)"},
    TextCase{"IF (SELECT COUNT(*) FROM U) = 0 INSERT INTO U (S) SELECT S FROM T",
             "INSERT INTO U (S) SELECT * FROM (SELECT S FROM T) WHERE (SELECT COUNT(*) FROM U) = 0"},
    TextCase{"SELECT 1; SELECT 2", "SELECT 1; SELECT 2"}), CaseName<&TextCase::in>());

// Dates are stored as text, so they compare correctly only when both sides have the same
// year-first form. A literal is rewritten when it meets a date: '2/3/26' is day first and becomes
// '2026-03-02 00:00:00'. Against the text column S the same kind of literal stays untouched. FECHA
// counts as a date because the view takes it from F. An INSERT with no column list matches values
// by position, so the fourth value goes to S and keeps its text, while the sixth goes to B and
// 'True' becomes 1.
INSTANTIATE_TEST_SUITE_P(DateLiterals, SqliteText, ::testing::Values(
    TextCase{"SELECT * FROM T WHERE F = '01/03/2026'", "SELECT * FROM T WHERE F = '2026-03-01 00:00:00'"},
    TextCase{"SELECT * FROM T WHERE F BETWEEN '1/3/2026' AND '31/03/2026 23:59:59'",
             "SELECT * FROM T WHERE F BETWEEN '2026-03-01 00:00:00' AND '2026-03-31 23:59:59'"},
    TextCase{"SELECT * FROM T WHERE F IN ('01/03/2026', '2/3/26')",
             "SELECT * FROM T WHERE F IN ('2026-03-01 00:00:00', '2026-03-02 00:00:00')"},
    TextCase{"SELECT * FROM T WHERE '01/03/2026' <= F", "SELECT * FROM T WHERE '2026-03-01 00:00:00' <= F"},
    TextCase{"SELECT * FROM T WHERE T.F > '05/03/26 14:07' AND D <> '2026-03-05'",
             "SELECT * FROM T WHERE T.F > '2026-03-05 14:07:00' AND D <> '2026-03-05 00:00:00'"},
    TextCase{"SELECT * FROM T x WHERE x.F >= '20260301' AND x.S = '01/03/2026'",
             "SELECT * FROM T x WHERE x.F >= '2026-03-01 00:00:00' AND x.S = '01/03/2026'"},
    TextCase{"SELECT * FROM V_T WHERE FECHA < N'01/03/2026'", "SELECT * FROM V_T WHERE FECHA < '2026-03-01 00:00:00'"},
    TextCase{"SELECT * FROM T WHERE F = ''", "SELECT * FROM T WHERE F = '1900-01-01 00:00:00'"},
    TextCase{"SELECT CASE F WHEN '01/03/2026' THEN 1 END FROM T",
             "SELECT CASE F WHEN '2026-03-01 00:00:00' THEN 1 END FROM T"},
    TextCase{"SELECT * FROM U WHERE EXISTS (SELECT 1 FROM T WHERE T.S = U.S AND F = '01/03/2026')",
             "SELECT * FROM U WHERE EXISTS (SELECT 1 FROM T WHERE T.S = U.S AND F = '2026-03-01 00:00:00')"},
    TextCase{"SELECT * FROM T WHERE GETDATE() > '01/03/2026'",
             "SELECT * FROM T WHERE getdate() > '2026-03-01 00:00:00'"},
    TextCase{"INSERT INTO T (S, F) VALUES ('01/03/2026', '01/03/2026')",
             "INSERT INTO T (S, F) VALUES ('01/03/2026', '2026-03-01 00:00:00')"},
    TextCase{"INSERT INTO T VALUES ('01/03/2026', '02/03/2026', 1, '01/03/2026', 0, 'True')",
             "INSERT INTO T VALUES ('2026-03-01 00:00:00', '2026-03-02 00:00:00', 1, '01/03/2026', 0, 1)"},
    TextCase{"INSERT INTO T (F, S) SELECT '01/03/2026', '01/03/2026'",
             "INSERT INTO T (F, S) SELECT '2026-03-01 00:00:00', '01/03/2026'"},
    TextCase{"UPDATE T SET F = '05/03/2026 14:07:33', S = '05/03/2026' WHERE F < '01/01/2026'",
             "UPDATE T SET F = '2026-03-05 14:07:33', S = '05/03/2026' WHERE F < '2026-01-01 00:00:00'"},
    TextCase{"SELECT * FROM T WHERE S = '01/03/2026'", "SELECT * FROM T WHERE S = '01/03/2026'"}), CaseName<&TextCase::in>());

// In SQLite a bare column brings its declared collation to a comparison, but the result of a
// function does not. LTRIM(S) therefore needs COLLATE CIRT, and S alone does not. For IN it is the
// left operand's collation that counts, so it is written there. Text compared with a number goes
// through tsql_tonumber, and LEN(S) needs nothing because it already gives a number. 'True' and
// 'False' become 1 and 0 only beside the BIT column B.
INSTANTIATE_TEST_SUITE_P(Comparisons, SqliteText, ::testing::Values(
    TextCase{"SELECT * FROM T WHERE S = 'a'", "SELECT * FROM T WHERE S = 'a'"},
    TextCase{"SELECT * FROM T WHERE LTRIM(S) = 'a'", "SELECT * FROM T WHERE LTRIM(S) COLLATE CIRT = 'a'"},
    TextCase{"SELECT * FROM T WHERE S + 'x' = 'ax'", "SELECT * FROM T WHERE tsql_add(S , 'x') COLLATE CIRT = 'ax'"},
    TextCase{"SELECT * FROM T WHERE SUBSTRING(S,1,2) IN ('ab', 'cd')",
             "SELECT * FROM T WHERE tsql_substring(S,1,2) COLLATE CIRT IN ('ab', 'cd')"},
    TextCase{"SELECT * FROM T WHERE N = 1 AND S = 1", "SELECT * FROM T WHERE N = 1 AND tsql_tonumber(S) = 1"},
    TextCase{"SELECT * FROM T WHERE LEN(S) > 2", "SELECT * FROM T WHERE LEN(S) > 2"},
    TextCase{"SELECT * FROM T WHERE B = 'False' OR B IN ('TRUE', 0)", "SELECT * FROM T WHERE B = 0 OR B IN (1, 0)"},
    TextCase{"UPDATE T SET B = 'true', S = 'true'", "UPDATE T SET B = 1, S = 'true'"}), CaseName<&TextCase::in>());

// A text the engine runs must give the rows SQL Server gives.
TEST(SqliteRun, UnionInsideParenthesesRuns)
{
    // SQLite's grammar rejects parentheses around the members of a UNION, so this statement runs
    // only if the translation removes or replaces them.
    SqlTestDb db;
    db.exec("CREATE TABLE A (X INTEGER); INSERT INTO A VALUES (1), (2), (3)");
    db.refreshSchema();
    // The TOP 1 in descending order picks 3 and the second member picks 1. Had the limit applied
    // to the whole union, only one row would come back.
    EXPECT_EQ(db.rows("(SELECT TOP 1 X FROM A ORDER BY X DESC) UNION (SELECT X FROM A WHERE X = 1)"),
              (Rows{{"1"}, {"3"}}));
}

// Day-first literals against stored dates select what SQL Server selects: a
// plain date is its midnight, two-digit years pivot at 2049/1950, a text
// column keeps its text; and what is written takes the one stored form.
TEST(SqliteRun, DateLiteralsSelectTheRowsTheyName)
{
    SqlTestDb db;
    db.exec(QString::fromUtf8(kTables));
    // Each row sits on an edge. Row 1 is midnight and row 2 later the same day; row 3 is the last
    // second of March and row 4 the next midnight; rows 5 and 6 are the two pivot years; row 7 has
    // no date. S holds the same date-like text in all seven, so a rewritten literal would no
    // longer match it.
    db.exec("INSERT INTO T (N, F, S) VALUES (1, '2026-03-01 00:00:00', '01/03/2026'), (2, '2026-03-01 10:30:00', '01/03/2026'),"
            "(3, '2026-03-31 23:59:59', '01/03/2026'), (4, '2026-04-01 00:00:00', '01/03/2026'),"
            "(5, '2049-01-01 00:00:00', '01/03/2026'), (6, '1950-01-01 00:00:00', '01/03/2026'), (7, NULL, '01/03/2026')");
    db.refreshSchema();
    // Each pair is a condition and the values of N it must select, in ascending order. BETWEEN up
    // to '31/03/2026' ends at that day's midnight, so row 3 at 23:59:59 is left out until the time
    // is written too. Row 7 is missing even from the "<>" case, because a comparison with NULL is
    // not true.
    const std::pair<const char*, const char*> casos[] = {
        {"F = '01/03/2026'", "1"},
        {"F = '1/3/26 10:30'", "2"},
        {"F <> '01/03/2026'", "2 3 4 5 6"},
        {"F BETWEEN '01/03/2026' AND '31/03/2026'", "1 2"},
        {"F BETWEEN '01/03/2026' AND '31/03/2026 23:59:59'", "1 2 3"},
        {"F >= '20260401'", "4 5"},
        {"'01/04/2026' > F", "1 2 3 6"},
        {"F IN ('01/03/2026', '01/04/2026')", "1 4"},
        {"F = '1/1/49'", "5"},
        {"F = '1/1/50'", "6"},
        {"F = '2026-03-31 23:59:59'", "3"},
        {"N IN (SELECT N FROM T WHERE F < '01/03/2026')", "6"},
        {"S = '01/03/2026' AND F IS NULL", "7"},
    };
    for (const auto& [condicion, esperado] : casos) {
        QStringList ids;
        // The ORDER BY gives the joined list of numbers one fixed order, which the comparison as a
        // single string needs.
        for (const QStringList& fila : db.rows(QStringLiteral("SELECT N FROM T WHERE %1 ORDER BY N").arg(QString::fromUtf8(condicion)))) {
            ids << fila.value(0);
        }
        // The condition is added to the message because the whole table of cases runs inside one
        // test.
        EXPECT_EQ(ids.join(QLatin1Char(' ')).toStdString(), esperado) << condicion;
    }
    // The same short date goes to both columns: F must store it as '2026-03-05 14:07:00', while S
    // must keep '5/3/26' as typed.
    db.rows("INSERT INTO T (N, F, S) VALUES (8, '5/3/26 14:07', '5/3/26')");
    // Both the new value and the condition hold literals that need rewriting. Only row 4 is at
    // midnight on 1 April, so it alone moves to 2 April.
    db.rows("UPDATE T SET F = '02/04/2026' WHERE F = '01/04/2026'");
    EXPECT_EQ(db.nativeRows("SELECT N, F, S FROM T WHERE N IN (4, 8) ORDER BY N"),
              (Rows{{"4", "2026-04-02 00:00:00", "01/03/2026"}, {"8", "2026-03-05 14:07:00", "5/3/26"}}));
}

// The number must match exactly, but the description need only contain the given fragment, so the
// rest of a message can be reworded without touching the cases.
struct ErrorCase {
    const char* in;
    long number;
    const char* contains;
};

// This needs its own overload, since the one for TextCase does not accept this struct.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.in;
}

// The fixture holds nothing; each case builds its database inside the test body.
class SqliteErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SqliteErrors, RaiseARuntimeError)
{
    SqlTestDb db;
    db.exec(QString::fromUtf8(kTables));
    db.refreshSchema();
    const ErrorCase& c = GetParam();
    // A try block is used because both the number and the description of the exception are
    // examined. The failure line is reached only when translate returns normally, and an exception
    // of another type leaves the test and is reported by GoogleTest.
    try {
        db.translator().translate(QString::fromUtf8(c.in));
        ADD_FAILURE() << "no error for " << c.in;
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.err().Number, c.number);
        EXPECT_TRUE(e.err().Description.contains(QString::fromUtf8(c.contains)))
            << e.err().Description.toStdString();
    }
}

// Positions in the messages count from 1. In the first case 26 characters come before the opening
// quote, so it is reported at 27. With "((N)" the inner pair is closed, so the one named is the
// outer parenthesis at 8. Broken syntax and constructs that are refused expect 102, an undeclared
// variable 137 and an impossible date 241. '31/02/2026' has the right shape but names no real day,
// and it fails during translation, before any statement runs.
INSTANTIATE_TEST_SUITE_P(Malformed, SqliteErrors, ::testing::Values(
    ErrorCase{"SELECT * FROM T WHERE S = 'abc", 102, "comilla de cierre de la cadena que empieza en la posición 27"},
    ErrorCase{"SELECT * FROM T WHERE S = N'abc", 102, "comilla de cierre"},
    ErrorCase{"SELECT [NUMERO ASIENTO FROM T", 102, "corchete de cierre del nombre que empieza en la posición 8"},
    ErrorCase{"SELECT \"N FROM T", 102, "comillas de cierre"},
    ErrorCase{"SELECT * FROM T WHERE (N = 1", 102, "paréntesis de cierre del que se abre en la posición 23"},
    ErrorCase{"SELECT * FROM T WHERE N = 1)", 102, "paréntesis de cierre sin apertura en la posición 28"},
    ErrorCase{"SELECT ((N) FROM T", 102, "posición 8"},
    ErrorCase{"SELECT N /* sin cerrar FROM T", 102, "*/"},
    ErrorCase{"SELECT CASE WHEN N = 1 THEN 2 FROM T", 102, "END"},
    ErrorCase{"SELECT TOP 10 PERCENT N FROM T", 102, "PERCENT"},
    ErrorCase{"SELECT TOP 1 * FROM T WHERE", 102, "falta la condición de WHERE"},
    ErrorCase{"IF EXISTS (SELECT * FROM T) SELECT 1 ELSE SELECT 2", 102, "ELSE"},
    ErrorCase{"IF EXISTS (SELECT * FROM T) BEGIN SELECT 1 END", 102, "BEGIN"},
    ErrorCase{"SELECT DATEADD(fortnight, 1, F) FROM T", 102, "fortnight"},
    ErrorCase{"SELECT * FROM T WHERE N = @n", 137, "@n"},
    ErrorCase{"SELECT * FROM T WHERE F = '31/02/2026'", 241, "31/02/2026"},
    ErrorCase{"UPDATE T SET F = 'mañana'", 241, "mañana"}), CaseName<&ErrorCase::in>());

TEST(TranslatorCache, RepeatedStatementIsNotTranslatedAgain)
{
    // The null schema shows that translation works without a database; nothing in this test
    // depends on column types.
    Translator t(Target::SQLite, nullptr);
    const QString a = QStringLiteral("SELECT TOP 1 * FROM T with(nolock)");
    const QString first = t.translate(a);
    EXPECT_EQ(t.cacheSize(), 1);
    // The first translation stores an entry and is not a hit. Only the two repeats below count,
    // which gives 2.
    EXPECT_EQ(t.cacheHits(), 0);
    EXPECT_EQ(t.translate(a), first);
    EXPECT_EQ(t.translate(a), first);
    EXPECT_EQ(t.cacheHits(), 2);
    // A different text gets its own entry, so the size grows while the hits stay at 2.
    t.translate(QStringLiteral("SELECT TOP 2 * FROM T"));
    EXPECT_EQ(t.cacheSize(), 2);
    EXPECT_EQ(t.cacheHits(), 2);
    // A text that fails is not kept: it fails again.
    EXPECT_THROW(t.translate(QStringLiteral("SELECT 'x")), base::RuntimeError);
    // The second throw shows that a failure is not remembered as a result, and the size checked
    // next shows that it left no entry.
    EXPECT_THROW(t.translate(QStringLiteral("SELECT 'x")), base::RuntimeError);
    EXPECT_EQ(t.cacheSize(), 2);
    // Clearing resets the hit counter as well as the entries.
    t.clearCache();
    EXPECT_EQ(t.cacheSize(), 0);
    EXPECT_EQ(t.cacheHits(), 0);
}

TEST(TranslatorAdmin, PrefixIsRemovedOrBecomesTheSchema)
{
    Translator same(Target::SQLite, nullptr);
    // With default options the prefix simply disappears, whatever its case: @ADMIN_ and @admin_
    // are treated alike. The rest of each name keeps its own case.
    EXPECT_EQ(same.translate("SELECT * FROM @ADMIN_MV_ASIENTOS a, @admin_V_TA_Cajas WHERE a.TC = 'NCPE'"),
              "SELECT * FROM MV_ASIENTOS a, V_TA_Cajas WHERE a.TC = 'NCPE'");
    TranslateOptions options;
    // With a schema name set, the prefix turns into that name and a dot, which is how SQLite
    // addresses a table in an attached database.
    options.adminSchema = QStringLiteral("ADMIN");
    Translator attached(Target::SQLite, nullptr, options);
    // The prefix appears both as a column qualifier and in FROM. Both must change in the same way,
    // or the column would no longer refer to the table.
    EXPECT_EQ(attached.translate("SELECT @Admin_MV_ASIENTOS.TC FROM @Admin_MV_ASIENTOS"),
              "SELECT ADMIN.MV_ASIENTOS.TC FROM ADMIN.MV_ASIENTOS");
}

struct KindCase {
    const char* declared;
    ColumnKind kind;
};

class DeclaredType : public ::testing::TestWithParam<KindCase> {};

TEST_P(DeclaredType, MapsToAKind)
{
    // The declared text is added to the message because a mismatch between two enum values would
    // not say which type failed.
    EXPECT_EQ(kindOfDeclaredType(QString::fromUtf8(GetParam().declared)), GetParam().kind) << GetParam().declared;
}

// Letter case and anything in parentheses make no difference: "nvarchar(max)" and "VARCHAR(10)"
// are both Text. MONEY has a kind apart from the Numeric of DECIMAL, and DATE one apart from
// DATETIME.
INSTANTIATE_TEST_SUITE_P(Types, DeclaredType, ::testing::Values(
    KindCase{"VARCHAR(10)", ColumnKind::Text}, KindCase{"nvarchar(max)", ColumnKind::Text},
    KindCase{"CHAR(4)", ColumnKind::Text}, KindCase{"TEXT", ColumnKind::Text},
    KindCase{"INTEGER", ColumnKind::Integer}, KindCase{"int", ColumnKind::Integer},
    KindCase{"SMALLINT", ColumnKind::Integer}, KindCase{"BIGINT", ColumnKind::Integer},
    KindCase{"MONEY", ColumnKind::Money}, KindCase{"DECIMAL(18,4)", ColumnKind::Numeric},
    KindCase{"NUMERIC", ColumnKind::Numeric}, KindCase{"FLOAT", ColumnKind::Real},
    KindCase{"REAL", ColumnKind::Real}, KindCase{"DOUBLE PRECISION", ColumnKind::Real},
    KindCase{"BIT", ColumnKind::Boolean}, KindCase{"BOOLEAN", ColumnKind::Boolean},
    KindCase{"DATETIME", ColumnKind::DateTime}, KindCase{"smalldatetime", ColumnKind::DateTime},
    KindCase{"DATE", ColumnKind::Date}, KindCase{"BLOB", ColumnKind::Blob}, KindCase{"", ColumnKind::Unknown}), CaseName<&KindCase::declared>());

TEST(SqliteSchemaInfo, ReadsTablesViewsAndAttachedDatabases)
{
    SqlTestDb db;
    db.exec(QString::fromUtf8(kTables));
    // The attached database deliberately has a T of its own, with a single column the main T
    // lacks, so the checks below can tell which of the two answered.
    db.exec("ATTACH ':memory:' AS ADMIN; CREATE TABLE ADMIN.CAJAS (IDCAJAS VARCHAR(4), ALTA DATETIME);"
            "CREATE TABLE ADMIN.T (OTRA INTEGER)");
    // The reader is built after the attach because it does not notice later changes until it is
    // refreshed.
    SqliteSchemaInfo schema(db.handle());
    // Tables and columns are found whatever the case of the name asked for.
    EXPECT_TRUE(schema.hasTable("t"));
    // The order is that of the CREATE TABLE. An INSERT with no column list depends on it to match
    // values to columns.
    EXPECT_EQ(schema.columns("T"), (QStringList{"F", "D", "N", "S", "M", "B"}));
    EXPECT_EQ(schema.columnKind("t", "f"), ColumnKind::DateTime);
    EXPECT_EQ(schema.columnKind("T", "M"), ColumnKind::Money);
    // An unknown column or table gives Unknown instead of raising an error.
    EXPECT_EQ(schema.columnKind("T", "NADA"), ColumnKind::Unknown);
    EXPECT_EQ(schema.columnKind("NADA", "F"), ColumnKind::Unknown);
    // A view's columns take the kinds of the columns they show.
    EXPECT_EQ(schema.columnKind("V_T", "FECHA"), ColumnKind::DateTime);
    EXPECT_EQ(schema.columnKind("V_T", "TEXTO"), ColumnKind::Text);
    // Attached tables answer by their plain name and by schema.name; the main database wins a plain name.
    EXPECT_EQ(schema.columnKind("CAJAS", "ALTA"), ColumnKind::DateTime);
    EXPECT_EQ(schema.columnKind("ADMIN.CAJAS", "IDCAJAS"), ColumnKind::Text);
    // Only the main T has a column B, so Boolean here proves that the plain name did not reach
    // ADMIN.T.
    EXPECT_EQ(schema.columnKind("T", "B"), ColumnKind::Boolean);
    EXPECT_EQ(schema.columns("ADMIN.T"), QStringList{"OTRA"});
    // SQLite's own catalogue table must not count as a user table.
    EXPECT_FALSE(schema.hasTable("sqlite_master"));
    // Read once: a later table is seen after refresh().
    db.exec("CREATE TABLE NUEVA (X DATETIME)");
    // The table already exists in the database at this point; the reader still answers from what
    // it read before.
    EXPECT_FALSE(schema.hasTable("NUEVA"));
    schema.refresh();
    EXPECT_EQ(schema.columnKind("NUEVA", "X"), ColumnKind::DateTime);
}

} // namespace

namespace {

// Any text, however broken, translates or raises RuntimeError; nothing else.
TEST(TranslatorRobustness, TokenSoupNeverCrashes)
{
    // The pieces are mostly valid words, so random sequences get past the first token and reach
    // deeper rules. Opening and closing words such as "(" and "END" are separate entries and often
    // end up unbalanced.
    static const char* const fragments[] = {
        "SELECT", "TOP", "1", "(", ")", "*", "FROM", "T", "WITH", "(nolock)", "WHERE", "F", "=", "'01/03/2026'",
        "+", "-", "N", "S", "AND", "OR", "NOT", "IN", "BETWEEN", "CASE", "WHEN", "THEN", "ELSE", "END", ",", ".",
        "UNION", "ALL", "ORDER", "BY", "GROUP", "IF", "EXISTS", "INSERT", "INTO", "VALUES", "UPDATE", "SET",
        "DELETE", "CONVERT", "int", "CAST", "AS", "varchar", "DATEADD", "day", "ISNULL", "@ADMIN_T", "[a b]",
        "dbo", ";", "LEFT", "JOIN", "ON", "LIKE", "'x'", "2.5", "GETDATE", "CHARINDEX", "\r\n", "IS", "NULL",
    };
    // This works because fragments is an array in this scope; a pointer would give the wrong
    // count.
    const int count = int(sizeof fragments / sizeof fragments[0]);
    SqlTestDb db;
    db.exec(QString::fromUtf8(kTables));
    db.refreshSchema();
    // Declared after db, so it is destroyed first and does not outlive the handle it was given.
    SqliteSchemaInfo schema(db.handle());
    Translator sqlite(Target::SQLite, &schema);
    // Both targets share one schema reader and get the same texts, so the Oracle side is held to
    // the same rule.
    Translator oracle(Target::Oracle, &schema);
    // The fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
    unsigned seed = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps by definition. The low bits
    // of such a sequence repeat quickly, so bits 16 to 30 are used, giving values from 0 to 32767.
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7fff; };
    int translated = 0;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Lengths run from 1 to 24 pieces.
        const int length = 1 + int(next() % 24);
        for (int i = 0; i < length; ++i) { text += QString::fromUtf8(fragments[next() % count]) + u' '; }
        for (Translator* t : {&sqlite, &oracle}) {
            try {
                t->translate(text);
                ++translated;
            } catch (const base::RuntimeError&) {
            } catch (...) {
                // The text goes into the message because it is the only trace of which random
                // input failed.
                ADD_FAILURE() << "unexpected exception for: " << text.toStdString();
            }
        }
    }
    // Without this check the test would also pass if the translator rejected everything.
    EXPECT_GT(translated, 0);
}

} // namespace

namespace {

TEST(TranslatorRobustness, DeepNestingIsAnErrorNotACrash)
{
    Translator t(Target::SQLite, nullptr);
    // A hundred levels must still work, so the depth limit cannot be set too low. The sum in the
    // middle proves that the innermost level is really translated: the type of a is unknown, so
    // tsql_add appears.
    const QString fine = "SELECT " + QString(100, u'(') + "1 + a" + QString(100, u')');
    EXPECT_TRUE(t.translate(fine).contains("tsql_add(1 , a)"));
    // The parentheses are balanced, so the error can come only from the depth and not from a
    // missing one.
    const QString deep = "SELECT " + QString(5000, u'(') + '1' + QString(5000, u')');
    try {
        t.translate(deep);
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.err().Number, 191);
    }
    QString cases = "SELECT ";
    // CASE nests without any parentheses, so the depth has to be limited on this path too. Each
    // CASE gets its END below, which rules out the missing END error.
    for (int i = 0; i < 3000; ++i) { cases += "CASE WHEN a = 1 THEN "; }
    cases += '1';
    for (int i = 0; i < 3000; ++i) { cases += " END"; }
    EXPECT_THROW(t.translate(cases), base::RuntimeError);
}

} // namespace
