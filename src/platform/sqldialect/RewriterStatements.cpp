// Statements: INSERT, UPDATE, DELETE, IF, transactions and session options.

#include "platform/sqldialect/Rewriter.h"

#include <algorithm>

namespace sqldialect::rewriting {

// Dispatches on the leading token and returns the token positions of the parts ifStatement has to
// edit. Kinds that no handler sets stay at the StmtInfo default, and an empty range returns that
// default unchanged.
Rewriter::StmtInfo Rewriter::statement(int b, int e)
{
    StmtInfo info;
    if (b >= e) { return info; }
    info.first = b;
    info.last = e - 1;
    const Token& t = tk(b);
    if (startsQuery(b, e)) {
        queryExpr(b, e, nullptr, nullptr);
        info.kind = StmtInfo::Select;
    } else if (t.is("INSERT")) {
        insertStatement(b, e, info);
    } else if (t.is("UPDATE")) {
        updateStatement(b, e, info);
    } else if (t.is("DELETE")) {
        deleteStatement(b, e, info);
    } else if (t.is("IF")) {
        ifStatement(b, e);
    } else if (t.is("BEGIN") || t.is("COMMIT") || t.is("ROLLBACK") || t.is("SAVE")) {
        transactionStatement(b, e);
    } else if (t.is("SET")) {
        setStatement(b, e);
    } else if (t.is("TRUNCATE") && isWord(b + 1, e, "TABLE")) {
        // SQLite has no TRUNCATE, so TRUNCATE TABLE t becomes DELETE FROM t.
        if (sqlite()) {
            replaceRange(b, b + 1, QStringLiteral("DELETE FROM"));
        }
        generic(b + 2, e, nullptr);
    } else {
        generic(b, e, nullptr);
    }
    return info;
}

// Replaces the whole command, including an optional transaction name, with the target's own form:
// SAVE TRAN p1 becomes SAVEPOINT p1, and BEGIN TRAN becomes BEGIN TRANSACTION for SQLite and
// nothing for Oracle.
void Rewriter::transactionStatement(int b, int e)
{
    const Token& t = tk(b);
    int p = b + 1;
    if (t.is("BEGIN") && isWord(p, e, "DISTRIBUTED")) { ++p; }
    const bool tran = isWord(p, e, "TRAN") || isWord(p, e, "TRANSACTION");
    // A BEGIN without TRAN or TRANSACTION opens a statement block, not a transaction.
    if (t.is("BEGIN") && !tran) {
        unsupported(QStringLiteral("los bloques BEGIN ... END no se pueden traducir"), t, m_text);
    }
    if (tran || isWord(p, e, "WORK")) { ++p; }
    int name = -1;
    if (tran && (isName(p, e) || isKind(p, e, TokenKind::Variable))) { name = p++; }
    QString command;
    if (t.is("BEGIN")) {
        // Oracle opens a transaction by itself at the first change.
        command = sqlite() ? QStringLiteral("BEGIN TRANSACTION") : QString();
    } else if (t.is("SAVE")) {
        if (name < 0) { return; }
        command = QStringLiteral("SAVEPOINT ") + tk(name).text;
    } else {
        command = t.is("COMMIT") ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK");
    }
    replaceRange(b, p - 1, command);
    // SQL Server reads a statement written right after the command as the next one.
    if (p < e) {
        // The targets need a separator that SQL Server does not: BEGIN TRAN DELETE FROM t becomes
        // BEGIN TRANSACTION; DELETE FROM t. With an empty command nothing precedes the statement,
        // so no semicolon is written.
        if (!command.isEmpty()) { append(p - 1, QStringLiteral(";")); }
        statement(p, e);
    }
}

void Rewriter::setStatement(int b, int e)
{
    static const QSet<QString> options = {
        QStringLiteral("DATEFORMAT"), QStringLiteral("NOCOUNT"), QStringLiteral("ANSI_NULLS"),
        QStringLiteral("ANSI_WARNINGS"), QStringLiteral("ANSI_PADDING"), QStringLiteral("ANSI_NULL_DFLT_ON"),
        QStringLiteral("QUOTED_IDENTIFIER"), QStringLiteral("ARITHABORT"),
        QStringLiteral("CONCAT_NULL_YIELDS_NULL"), QStringLiteral("LANGUAGE"), QStringLiteral("LOCK_TIMEOUT"),
        QStringLiteral("TRANSACTION"), QStringLiteral("XACT_ABORT"), QStringLiteral("DEADLOCK_PRIORITY"),
        QStringLiteral("TEXTSIZE"), QStringLiteral("DATEFIRST"), QStringLiteral("IMPLICIT_TRANSACTIONS"),
    };
    if (b + 1 < e && tk(b + 1).kind == TokenKind::Word && options.contains(tk(b + 1).text.toUpper())) {
        // These session options are SQL Server settings and the statement is blanked out. SET
        // TRANSACTION is the exception for Oracle, which has a statement of that name.
        if (sqlite() || !tk(b + 1).is("TRANSACTION")) { replaceRange(b, e - 1, QString()); }
        return;
    }
    generic(b + 1, e, nullptr);
}

// Moves p past a dotted name and returns it in upper case, so dbo.Clients gives DBO.CLIENTS. The
// result is empty when no name stands at p.
QString Rewriter::tableName(int& p, int e) const
{
    QStringList parts;
    while (isName(p, e)) {
        parts << nameOf(p).toUpper();
        ++p;
        if (isKind(p, e, TokenKind::Dot) && isName(p + 1, e)) {
            ++p;
        } else {
            break;
        }
    }
    return parts.join(u'.');
}

ColumnKind Rewriter::kindIn(const QString& table, const QString& column) const
{
    if (!m_schema || table.isEmpty()) { return ColumnKind::Unknown; }
    ColumnKind k = m_schema->columnKind(table, column);
    const qsizetype dot = table.lastIndexOf(u'.');
    // The schema may list tables without their owner, so DBO.CLIENTS is tried in full and then as
    // CLIENTS.
    if (k == ColumnKind::Unknown && dot >= 0) { k = m_schema->columnKind(table.mid(dot + 1), column); }
    return k;
}

// Looks a column up from the innermost scope outwards. An unqualified name takes the first table
// that knows it, while a qualified name stops at the first table its qualifier matches, even when
// the kind there is Unknown.
ColumnKind Rewriter::columnKind(const QStringList& parts, const Scope* sc) const
{
    if (!m_schema || parts.isEmpty()) { return ColumnKind::Unknown; }
    const QString column = parts.last().toUpper();
    if (parts.size() == 1) {
        for (const Scope* s = sc; s; s = s->outer) {
            for (const TableRef& t : s->tables) {
                const ColumnKind k = kindIn(t.table, column);
                if (k != ColumnKind::Unknown) { return k; }
            }
        }
        return ColumnKind::Unknown;
    }
    const QString qualifier = parts.mid(0, parts.size() - 1).join(u'.').toUpper();
    // For dbo.clients.name the full qualifier is DBO.CLIENTS and the last part CLIENTS; either may
    // match an alias or a table.
    const QString lastQualifier = parts.at(parts.size() - 2).toUpper();
    for (const Scope* s = sc; s; s = s->outer) {
        for (const TableRef& t : s->tables) {
            const QString plain = t.table.mid(t.table.lastIndexOf(u'.') + 1);
            if (t.alias == qualifier || t.alias == lastQualifier || t.table == qualifier || plain == lastQualifier) {
                return kindIn(t.table, column);
            }
        }
    }
    // No table in scope matched, so the qualifier itself is tried as a table name.
    return kindIn(qualifier, column);
}

// Builds the list of column kinds first, because literals in VALUES and in a source SELECT are
// matched to columns by position.
void Rewriter::insertStatement(int b, int e, StmtInfo& info)
{
    int p = b + 1;
    if (isWord(p, e, "INTO")) { ++p; }
    const QString table = tableName(p, e);
    QStringList columns;
    // A parenthesis after the table name is a column list unless it opens a query.
    if (isKind(p, e, TokenKind::LParen) && !startsQuery(p + 1, close(p))) {
        const int c = close(p);
        for (const auto& [ib, ie] : items(p + 1, c)) {
            if (ie - ib >= 1) { columns << nameOf(ie - 1).toUpper(); }
        }
        p = c + 1;
    } else if (m_schema) {
        // With no column list the values follow the table's own column order, so the schema must
        // return its columns in that order.
        columns = m_schema->columns(table);
    }
    std::vector<ColumnKind> kinds;
    for (const QString& c : columns) { kinds.push_back(kindIn(table, c)); }

    if (isWord(p, e, "VALUES")) {
        info.kind = StmtInfo::InsertValues;
        info.values = p;
        ++p;
        while (isKind(p, e, TokenKind::LParen)) {
            const int c = close(p);
            std::size_t i = 0;
            for (const auto& [ib, ie] : items(p + 1, c)) {
                int q = ib;
                const Ex x = parseOr(q, ie, nullptr);
                generic(q, ie, nullptr);
                // A value beyond the known columns is still rewritten, but has no kind to adapt
                // its literal to.
                if (i < kinds.size()) { storedLiteral(x, kinds[i]); }
                ++i;
            }
            // The positions of both parentheses are kept so that ifStatement can turn each row
            // into a SELECT.
            info.rows.emplace_back(p, c);
            p = c + 1;
            if (isKind(p, e, TokenKind::Comma)) { ++p; } else { break; }
        }
        generic(p, e, nullptr);
    } else if (startsQuery(p, e)) {
        info.kind = StmtInfo::InsertSelect;
        info.query = p;
        queryExpr(p, e, nullptr, &kinds);
    } else {
        generic(p, e, nullptr);
    }
}

// Registers the target and the FROM tables before the assignments, whose columns are looked up
// among them.
void Rewriter::updateStatement(int b, int e, StmtInfo& info)
{
    info.kind = StmtInfo::Update;
    Scope& sc = newScope(nullptr);
    int p = b + 1;
    const QString table = tableName(p, e);
    sc.tables.push_back({table.mid(table.lastIndexOf(u'.') + 1), table});
    const int set = findWord(p, e, {"SET"});
    const int from = findWord(set, e, {"FROM"});
    const int where = findWord(set, e, {"WHERE"});
    const int setEnd = std::min(from, where);
    if (from < e) { tableSources(from + 1, where, sc, nullptr); }
    if (set < e) {
        for (const auto& [ib, ie] : items(set + 1, setEnd)) {
            int q = ib;
            QStringList parts;
            while (isName(q, ie)) {
                parts << nameOf(q);
                ++q;
                if (isKind(q, ie, TokenKind::Dot)) { ++q; } else { break; }
            }
            // Anything but a plain assignment, such as a += b, is rewritten as loose text from its
            // first token.
            if (!isOp(q, ie, "=")) {
                generic(ib, ie, &sc);
                continue;
            }
            ++q;
            const Ex x = parseOr(q, ie, &sc);
            generic(q, ie, &sc);
            // The kind of the column on the left decides how a literal on the right is written.
            storedLiteral(x, columnKind(parts, &sc));
        }
    }
    if (where < e) {
        info.where = where;
        int q = where + 1;
        parseOr(q, e, &sc);
        generic(q, e, &sc);
    }
}

void Rewriter::deleteStatement(int b, int e, StmtInfo& info)
{
    info.kind = StmtInfo::Delete;
    Scope& sc = newScope(nullptr);
    int p = b + 1;
    if (isWord(p, e, "FROM")) {
        ++p;
    } else if (p < e) {
        // SQL Server lets FROM be left out: DELETE t becomes DELETE FROM t.
        prepend(p, QStringLiteral("FROM "));
    }
    const QString table = tableName(p, e);
    sc.tables.push_back({table.mid(table.lastIndexOf(u'.') + 1), table});
    const int where = findWord(p, e, {"WHERE"});
    generic(p, where, &sc);
    if (where < e) {
        info.where = where;
        int q = where + 1;
        parseOr(q, e, &sc);
        generic(q, e, &sc);
    }
}

// Folds IF into the single statement it guards by making the condition a WHERE. Thus IF @n > 0
// DELETE FROM t WHERE a = 1 becomes DELETE FROM t WHERE (@n > 0) AND (a = 1). Statement blocks and
// ELSE have no such form and are reported.
void Rewriter::ifStatement(int b, int e)
{
    const int body = findWord(b + 1, e, {"SELECT", "INSERT", "UPDATE", "DELETE", "BEGIN", "SET", "EXEC", "EXECUTE",
                                         "PRINT", "RETURN", "DECLARE", "IF", "WITH"});
    // A body directly after IF means the condition is empty.
    if (body >= e || body == b + 1) {
        unsupported(QStringLiteral("falta la sentencia de IF"), tk(b), m_text);
    }
    if (tk(body).is("BEGIN") && !isWord(body + 1, e, "TRAN") && !isWord(body + 1, e, "TRANSACTION")) {
        unsupported(QStringLiteral("los bloques BEGIN ... END de IF no se pueden traducir"), tk(body), m_text);
    }
    const int elsePos = findWord(body, e, {"ELSE"});
    if (elsePos < e) {
        unsupported(QStringLiteral("IF ... ELSE no se puede traducir en una sola sentencia"), tk(elsePos), m_text);
    }
    int q = b + 1;
    parseOr(q, body, nullptr);
    generic(q, body, nullptr);
    const StmtInfo info = statement(body, e);
    // The condition's text is collected after its rewriting and before its tokens are deleted;
    // either other order would lose one of the two.
    const QString cond = emitRange(b + 1, body - 1).trimmed();
    deleteRange(b, body - 1);
    const QString dual = oracle() ? QStringLiteral(" FROM dual") : QString();
    switch (info.kind) {
    case StmtInfo::InsertValues:
        // VALUES cannot carry a WHERE, so each row becomes a SELECT with its own copy of the
        // condition: VALUES (1), (2) turns into SELECT 1 WHERE c UNION ALL SELECT 2 WHERE c.
        // Oracle also gets FROM dual before each WHERE.
        replace(info.values, QStringLiteral("SELECT"));
        for (std::size_t i = 0; i < info.rows.size(); ++i) {
            const auto [open, closePos] = info.rows[i];
            replace(open, QStringLiteral(" "));
            replace(closePos, QString());
            append(closePos, dual + QStringLiteral(" WHERE ") + cond);
            if (i + 1 < info.rows.size() && tk(closePos + 1).kind == TokenKind::Comma) {
                replace(closePos + 1, QStringLiteral(" UNION ALL SELECT"));
            }
        }
        break;
    case StmtInfo::InsertSelect:
        // Wrapping leaves the query's own WHERE, GROUP BY and ORDER BY untouched.
        prepend(info.query, QStringLiteral("SELECT * FROM ("));
        append(info.last, QStringLiteral(") WHERE ") + cond);
        break;
    case StmtInfo::Select:
        prepend(info.first, QStringLiteral("SELECT * FROM ("));
        append(info.last, QStringLiteral(") WHERE ") + cond);
        break;
    case StmtInfo::Update:
    case StmtInfo::Delete:
        if (info.where >= 0 && info.where + 1 <= info.last) {
            // Both sides are parenthesised so that an OR in either one cannot escape the AND.
            prepend(info.where + 1, u'(' + cond + QStringLiteral(") AND ("));
            append(info.last, QStringLiteral(")"));
        } else {
            append(info.last, QStringLiteral(" WHERE ") + cond);
        }
        break;
    case StmtInfo::Other:
        unsupported(QStringLiteral("esta sentencia de IF no se puede traducir"), tk(body), m_text);
    }
}

} // namespace sqldialect::rewriting
