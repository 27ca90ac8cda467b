// Splitting a batch into statements and recognising transaction commands.

#include "platform/sqldialect/Tokenizer.h"
#include "platform/sqldialect/Translator.h"

namespace sqldialect {

namespace {

bool isAnyOf(const Token& t, std::initializer_list<const char*> words)
{
    if (t.kind != TokenKind::Word) { return false; }
    for (const char* w : words) {
        if (t.is(w)) { return true; }
    }
    return false;
}

// Words that can open a statement. Some also occur inside one, such as SET in an UPDATE, and
// startsNew tells the cases apart. ELSE is not among them, so it stays with its IF.
bool isStatementKeyword(const Token& t)
{
    return isAnyOf(t, {"SELECT", "INSERT", "UPDATE", "DELETE", "BEGIN", "COMMIT", "ROLLBACK", "SAVE", "IF", "SET",
                       "DECLARE", "EXEC", "EXECUTE", "CREATE", "DROP", "ALTER", "TRUNCATE", "WITH", "MERGE", "PRINT"});
}

// A statement cannot end with these: what follows a line break after them continues it.
bool continuesAfter(const Token& t)
{
    switch (t.kind) {
    case TokenKind::Comma:
    case TokenKind::Operator:
    case TokenKind::LParen:
    case TokenKind::Dot:
        return true;
    case TokenKind::Word:
        // With UNION ALL at the end of a line, the SELECT on the next line belongs to the same
        // statement.
        return isAnyOf(t, {"AS", "UNION", "ALL", "EXCEPT", "INTERSECT", "AND", "OR", "NOT", "ON", "WHERE", "FROM",
                           "SELECT", "SET", "BY", "THEN", "ELSE", "WHEN", "IN", "EXISTS", "INTO", "VALUES", "JOIN",
                           "DISTINCT", "TOP", "CASE", "BETWEEN", "LIKE", "IS", "HAVING"});
    default:
        return false;
    }
}

// What the statement being read still expects, to tell a continuation from a new statement.
struct StatementState {
    QString first;                  // first keyword, upper case
    bool any = false;               // has a significant token
    bool needBody = false;          // IF or ELSE waiting for its statement
    bool sawSet = false;            // UPDATE has its SET
    bool sawSource = false;         // INSERT has its VALUES or SELECT
    bool cteMain = false;           // WITH has reached its statement
    // Points into the token vector of splitBatch, which must stay unchanged while the state is in
    // use.
    const Token* last = nullptr;    // last significant token

    void reset() { *this = StatementState{}; }

    // Whether t opens a statement although no semicolon came before it. splitBatch asks this only
    // after a line break outside parentheses: SELECT 1 and SELECT 2 on two lines are two
    // statements, on one line they stay together.
    bool startsNew(const Token& t, const Token* next) const
    {
        if (!any || !isStatementKeyword(t)) { return false; }
        if (last && continuesAfter(*last)) { return false; }
        // In IF @A = 1 with DELETE on the next line, the DELETE is the body of the IF.
        if (needBody) { return false; }
        // The first SET after UPDATE T continues it; a SET on a later line stands alone.
        if (t.is("SET") && first == QLatin1String("UPDATE") && !sawSet) { return false; }
        if (t.is("SELECT") && first == QLatin1String("INSERT") && !sawSource) { return false; }
        // The first of these words outside parentheses is the statement the WITH serves.
        if (first == QLatin1String("WITH") && !cteMain && isAnyOf(t, {"SELECT", "INSERT", "UPDATE", "DELETE"})) {
            return false;
        }
        if (t.is("WITH") && next && next->kind == TokenKind::LParen) { return false; }   // a table hint
        return true;
    }

    // Adds t to the current statement. Only words outside parentheses change the flags, so the
    // SELECT inside a WITH's parentheses does not count as its main statement.
    void take(const Token& t, int depth)
    {
        if (!any) {
            any = true;
            first = t.kind == TokenKind::Word ? t.text.toUpper() : QString();
            needBody = first == QLatin1String("IF");
            last = &t;
            // Leaving here keeps the opening IF, itself a statement keyword, from clearing the
            // needBody it has just set.
            return;
        }
        if (depth == 0 && t.kind == TokenKind::Word) {
            if (needBody && isStatementKeyword(t)) { needBody = false; }
            if (t.is("ELSE")) { needBody = true; }
            if (t.is("SET")) { sawSet = true; }
            if (isAnyOf(t, {"VALUES", "SELECT", "EXEC", "EXECUTE", "DEFAULT"})) { sawSource = true; }
            if (isAnyOf(t, {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE"})) { cteMain = true; }
        }
        last = &t;
    }
};

const Token* nextSignificant(const std::vector<Token>& tokens, std::size_t from)
{
    for (std::size_t k = from; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Space) { return &tokens[k]; }
    }
    return nullptr;
}

} // namespace

// Goes through the tokens once and cuts the batch at their positions, so each statement keeps its
// own wording and inner blanks. A statement ends at a semicolon outside parentheses, or before a
// keyword on a new line that startsNew accepts.
QStringList splitBatch(const QString& batch)
{
    const std::vector<Token> tokens = tokenize(batch, true);
    QStringList statements;
    StatementState state;
    int start = 0;
    int depth = 0;
    bool afterBreak = false;
    // Adds the text from start up to end and clears the state; moving start is left to the loop.
    // Where no token was taken nothing is added, so ";;" gives no empty statements.
    auto finish = [&](int end) {
        if (state.any) {
            const QString s = batch.mid(start, end - start).trimmed();
            if (!s.isEmpty()) { statements.append(s); }
        }
        state.reset();
    };
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Space) {
            if (t.lineBreak && depth == 0) { afterBreak = true; }
            continue;
        }
        if (t.kind == TokenKind::Semicolon && depth == 0) {
            finish(t.pos);
            // The semicolon belongs to neither statement.
            start = t.pos + 1;
            afterBreak = false;
            continue;
        }
        if (afterBreak && depth == 0 && state.startsNew(t, nextSignificant(tokens, k + 1))) {
            finish(t.pos);
            // Unlike a semicolon, this token is part of the next statement, so start does not skip
            // it.
            start = t.pos;
        }
        // A break counts only for the first token after it.
        afterBreak = false;
        if (t.kind == TokenKind::LParen) {
            ++depth;
        } else if (t.kind == TokenKind::RParen && depth > 0) {
            // The check above keeps an unmatched closing parenthesis from taking depth below 0,
            // where the next semicolon would not split.
            --depth;
        }
        state.take(t, t.kind == TokenKind::LParen ? depth - 1 : depth);
    }
    // The last statement needs no semicolon.
    finish(int(batch.size()));
    return statements;
}

// Recognises a statement that is a transaction command and nothing more. k moves over the words
// that may follow and must end at n: BEGIN TRAN T1 gives Begin, while BEGIN alone, which opens a
// block, and COMMIT with other text after it give None.
TxCommand transactionCommand(const QString& statement)
{
    std::vector<const Token*> words;
    std::vector<Token> tokens;
    try {
        tokens = tokenize(statement, true);
    } catch (...) {
        // Text that cannot be split into tokens counts as no command, and the exception goes no
        // further.
        return TxCommand::None;
    }
    // words holds pointers into tokens, so tokens must not change from here on.
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Space && t.kind != TokenKind::Semicolon) { words.push_back(&t); }
    }
    if (words.empty()) { return TxCommand::None; }
    auto tranWord = [](const Token* t) { return t->is("TRAN") || t->is("TRANSACTION"); };
    auto nameOk = [](const Token* t) { return t->kind == TokenKind::Word || t->kind == TokenKind::Variable; };
    const Token* w0 = words[0];
    const std::size_t n = words.size();
    if (w0->is("BEGIN")) {
        std::size_t k = 1;
        if (k < n && words[k]->is("DISTRIBUTED")) { ++k; }
        if (k >= n || !tranWord(words[k])) { return TxCommand::None; }
        ++k;
        if (k < n && nameOk(words[k])) { ++k; }
        return k == n ? TxCommand::Begin : TxCommand::None;
    }
    if (w0->is("COMMIT") || w0->is("ROLLBACK")) {
        std::size_t k = 1;
        if (k < n && (tranWord(words[k]) || words[k]->is("WORK"))) {
            const bool work = words[k]->is("WORK");
            ++k;
            // A name may follow TRAN but not WORK: COMMIT TRAN T1 is Commit, COMMIT WORK T1 is
            // None.
            if (!work && k < n && nameOk(words[k])) { ++k; }
        }
        if (k != n) { return TxCommand::None; }
        return w0->is("COMMIT") ? TxCommand::Commit : TxCommand::Rollback;
    }
    return TxCommand::None;
}

} // namespace sqldialect
