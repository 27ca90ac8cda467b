// Cutting a batch into statements and telling the transaction commands.

#include "SqlTestDb.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace sqldialect;

namespace {

// One case of splitting: the batch as a program would send it and the statements expected from it,
// in order.
struct SplitCase {
    // Also becomes the name of the GoogleTest case, so it must be unique within the table and made
    // of letters, digits or underscores.
    const char* name;
    const char* batch;
    // Each text is expected without the separators and blanks around it, but with the line breaks
    // inside it unchanged. An empty list means that the batch holds no statement.
    std::vector<const char*> statements;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SplitBatch : public ::testing::TestWithParam<SplitCase> {};

// Compares whole lists, so a missing, extra or reordered statement fails as surely as a wrong
// text.
TEST_P(SplitBatch, GivesTheStatements)
{
    const SplitCase& c = GetParam();
    QStringList expected;
    for (const char* s : c.statements) { expected << QString::fromUtf8(s); }
    EXPECT_EQ(splitBatch(QString::fromUtf8(c.batch)), expected);
}

// A line break alone does not end a statement; what comes before and after it decides. In UPDATE
// t, SET a = 1, WHERE b = 2, SET NOCOUNT ON, on four lines, the first SET still belongs to the
// UPDATE and the second starts a new statement. Likewise a SELECT continues INSERT INTO t (a) but
// not INSERT INTO t VALUES (1), which is already complete. Keywords inside quotes, brackets or
// parentheses start nothing, and an unclosed quote keeps the rest of the batch in one piece.
INSTANTIATE_TEST_SUITE_P(Batches, SplitBatch, ::testing::Values(
    SplitCase{"LoneCarriageReturns",
              "BEGIN TRANSACTION \r\r\rINSERT INTO t (a) VALUES ('x')\r",
              {"BEGIN TRANSACTION", "INSERT INTO t (a) VALUES ('x')"}},
    SplitCase{"CrLfAndCrMixed",
              "BEGIN TRANSACTION\r\nDELETE FROM t WHERE a = 1\r\n\r\rINSERT INTO t VALUES (1)\r\rUPDATE t SET a = 2\r\n",
              {"BEGIN TRANSACTION", "DELETE FROM t WHERE a = 1", "INSERT INTO t VALUES (1)", "UPDATE t SET a = 2"}},
    SplitCase{"LineFeedsOnly", "select 'x'\nselect 'y'\nselect 'z'", {"select 'x'", "select 'y'", "select 'z'"}},
    SplitCase{"StatementSpreadOverLines", "SELECT a\r\nFROM t\r\nWHERE x = 1\r\nORDER BY a",
              {"SELECT a\r\nFROM t\r\nWHERE x = 1\r\nORDER BY a"}},
    SplitCase{"UpdateWithItsSetOnTheNextLine", "UPDATE t\r\nSET a = 1\r\nWHERE b = 2\r\nSET NOCOUNT ON",
              {"UPDATE t\r\nSET a = 1\r\nWHERE b = 2", "SET NOCOUNT ON"}},
    SplitCase{"InsertWithItsSelectOnTheNextLine", "INSERT INTO t (a)\nSELECT a FROM u\nDELETE FROM u",
              {"INSERT INTO t (a)\nSELECT a FROM u", "DELETE FROM u"}},
    SplitCase{"InsertValuesThenSelect", "INSERT INTO t VALUES (1)\nSELECT a FROM u",
              {"INSERT INTO t VALUES (1)", "SELECT a FROM u"}},
    SplitCase{"UnionOnItsOwnLine", "SELECT a FROM t\nUNION\nSELECT a FROM u", {"SELECT a FROM t\nUNION\nSELECT a FROM u"}},
    SplitCase{"UnionAllAtTheEndOfALine", "SELECT a FROM t UNION ALL\nSELECT a FROM u",
              {"SELECT a FROM t UNION ALL\nSELECT a FROM u"}},
    SplitCase{"SubqueryOnItsOwnLine", "SELECT a FROM t WHERE b IN (\nSELECT b FROM u)\nSELECT 2",
              {"SELECT a FROM t WHERE b IN (\nSELECT b FROM u)", "SELECT 2"}},
    SplitCase{"IfWithItsStatementOnTheNextLine",
              "IF NOT EXISTS (SELECT * FROM t WHERE a = 1)\r\nINSERT INTO t VALUES (1)\r\nSELECT 2",
              {"IF NOT EXISTS (SELECT * FROM t WHERE a = 1)\r\nINSERT INTO t VALUES (1)", "SELECT 2"}},
    SplitCase{"LineBreakInsideAText", "INSERT INTO t VALUES ('a\r\nSELECT b')\r\nSELECT 1",
              {"INSERT INTO t VALUES ('a\r\nSELECT b')", "SELECT 1"}},
    SplitCase{"LineBreakInsideABracketedName", "SELECT [a\nSELECT] FROM t\nSELECT 1",
              {"SELECT [a\nSELECT] FROM t", "SELECT 1"}},
    SplitCase{"Semicolons", "SELECT 1; SELECT 2;;", {"SELECT 1", "SELECT 2"}},
    SplitCase{"SemicolonInsideAText", "INSERT INTO t VALUES ('a;b')", {"INSERT INTO t VALUES ('a;b')"}},
    SplitCase{"HintOnItsOwnLine", "SELECT * FROM t\r\nWITH (NOLOCK) WHERE a = 1", {"SELECT * FROM t\r\nWITH (NOLOCK) WHERE a = 1"}},
    SplitCase{"CommonTableExpression", "WITH c AS (SELECT 1 AS x)\nSELECT x FROM c\nSELECT 2",
              {"WITH c AS (SELECT 1 AS x)\nSELECT x FROM c", "SELECT 2"}},
    SplitCase{"ViewBody", "CREATE VIEW v AS\nSELECT 1 AS a\nDROP VIEW w", {"CREATE VIEW v AS\nSELECT 1 AS a", "DROP VIEW w"}},
    SplitCase{"ListContinuesAfterAComma", "SELECT a,\nb FROM t", {"SELECT a,\nb FROM t"}},
    SplitCase{"BlankBatch", "\r\n\r\n  \r", {}},
    SplitCase{"CommentLinesStayWithTheirStatement", "-- encabezado\r\nSELECT 1\r\n/* fin */",
              {"-- encabezado\r\nSELECT 1\r\n/* fin */"}},
    SplitCase{"UnclosedQuoteKeepsTheRest", "SELECT 'a\nSELECT 2", {"SELECT 'a\nSELECT 2"}}), [](const auto& info) { return std::string(info.param.name); });

// One text and the transaction command it should be taken for, with None for any other text.
struct TxCase {
    const char* text;
    TxCommand command;
};

// The quotes make trailing blanks and the empty text visible in a failure message.
void PrintTo(const TxCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class TransactionCommand : public ::testing::TestWithParam<TxCase> {};

// Hands the text over unsplit, so a case may hold more than one statement.
TEST_P(TransactionCommand, IsRecognised)
{
    EXPECT_EQ(transactionCommand(QString::fromUtf8(GetParam().text)), GetParam().command);
}

// The whole text has to be the command. Letter case, extra blanks, a final semicolon and a leading
// comment do not matter, and one transaction name may follow, as in BEGIN TRAN GrabaAsiento. A
// second word after TRANSACTION gives None, and so does a COMMIT followed by a SELECT, because
// treating that text as a plain commit would lose the SELECT. BEGIN alone is None too, since in
// T-SQL it opens a block, whereas COMMIT and ROLLBACK are complete by themselves.
INSTANTIATE_TEST_SUITE_P(Texts, TransactionCommand, ::testing::Values(
    TxCase{"BEGIN TRANSACTION", TxCommand::Begin},
    TxCase{"BEGIN TRANSACTION ", TxCommand::Begin},
    TxCase{"begin tran", TxCommand::Begin},
    TxCase{"  Begin  Transaction  ;", TxCommand::Begin},
    TxCase{"BEGIN TRAN GrabaAsiento", TxCommand::Begin},
    TxCase{"BEGIN DISTRIBUTED TRANSACTION", TxCommand::Begin},
    TxCase{"BEGIN", TxCommand::None},
    TxCase{"BEGIN TRANSACTION a b", TxCommand::None},
    TxCase{"COMMIT TRANSACTION", TxCommand::Commit},
    TxCase{"commit", TxCommand::Commit},
    TxCase{"COMMIT TRAN", TxCommand::Commit},
    TxCase{"COMMIT WORK", TxCommand::Commit},
    TxCase{"COMMIT TRANSACTION GrabaAsiento", TxCommand::Commit},
    TxCase{"ROLLBACK TRANSACTION", TxCommand::Rollback},
    TxCase{"rollback", TxCommand::Rollback},
    TxCase{"Rollback Tran", TxCommand::Rollback},
    TxCase{"ROLLBACK WORK", TxCommand::Rollback},
    TxCase{"-- deshacer\r\nROLLBACK TRANSACTION", TxCommand::Rollback},
    TxCase{"SELECT 1", TxCommand::None},
    TxCase{"COMMIT TRANSACTION\r\nSELECT 1", TxCommand::None},
    TxCase{"", TxCommand::None}), CaseName<&TxCase::text>());

} // namespace
