// Queries: SELECT with its TOP, table sources, select list and clauses.

#include "platform/sqldialect/Rewriter.h"

#include <algorithm>

namespace sqldialect::rewriting {

// Callers keep the returned reference, and pointers to it in outer and CoreInfo::scope, while
// nested queries add more scopes. The container behind m_scopes must leave existing elements in
// place as it grows, as std::deque does and std::vector does not.
Scope& Rewriter::newScope(const Scope* outer)
{
    m_scopes.emplace_back();
    m_scopes.back().outer = outer;
    return m_scopes.back();
}

// Works on the half-open token range [b, e). Each member SELECT is rewritten as it is met, but its
// TOP is only recorded, because the place of the limit depends on the number of members and on a
// later ORDER BY. targetKinds, when given, holds the column kinds an INSERT expects, by position.
void Rewriter::queryExpr(int b, int e, const Scope* outer, const std::vector<ColumnKind>* targetKinds)
{
    const DepthGuard guard(m_depth, tk(std::min(b, count() - 1)), m_text);
    int p = b;
    if (isWord(p, e, "WITH")) {
        ++p;
        while (isName(p, e)) {
            ++p;
            if (isKind(p, e, TokenKind::LParen)) { p = close(p) + 1; }
            if (isWord(p, e, "AS")) { ++p; }
            if (isKind(p, e, TokenKind::LParen)) {
                queryExpr(p + 1, close(p), outer, nullptr);
                p = close(p) + 1;
            }
            if (isKind(p, e, TokenKind::Comma)) { ++p; } else { break; }
        }
        // A WITH can also lead an INSERT, UPDATE or DELETE, so anything but SELECT goes back to
        // statement().
        if (p < e && !tk(p).is("SELECT")) {
            statement(p, e);
            return;
        }
    }
    std::vector<CoreInfo> members;
    while (p < e) {
        if (tk(p).kind == TokenKind::LParen && startsQuery(p + 1, close(p))) {
            const int c = close(p);
            queryExpr(p + 1, c, outer, targetKinds);
            // SQLite takes no bare parenthesised SELECT as a member of a UNION, so (SELECT a FROM
            // t) becomes SELECT * FROM (SELECT a FROM t).
            if (sqlite()) { prepend(p, QStringLiteral("SELECT * FROM ")); }
            CoreInfo member;
            member.select = p;
            member.end = c + 1;
            members.push_back(member);
            p = c + 1;
        } else if (tk(p).is("SELECT")) {
            members.push_back(selectCore(p, e, outer, targetKinds));
            p = members.back().end;
        } else {
            break;
        }
        if (isWord(p, e, "UNION") || isWord(p, e, "EXCEPT") || isWord(p, e, "INTERSECT")) {
            ++p;
            if (isWord(p, e, "ALL")) { ++p; }
            continue;
        }
        break;
    }
    bool ordered = false;
    int last = e - 1;
    if (isWord(p, e, "ORDER") && isWord(p + 1, e, "BY")) {
        ordered = true;
        const int end = findWord(p + 2, e, {"OPTION", "FOR"});
        // Sort columns are looked up in the tables of the first member, or in outer when that
        // member has no scope of its own.
        const Scope* sc = members.empty() || !members.front().scope ? outer : members.front().scope;
        for (const auto& [ib, ie] : items(p + 2, end)) {
            int q = ib;
            // parseOr moves q past what it can read as an expression and generic takes the rest,
            // here a word such as ASC or DESC. Conditions below use the same pair of calls.
            parseOr(q, ie, sc);
            generic(q, ie, sc);
        }
        // A LIMIT must follow the sort but precede an OPTION or FOR tail, so last stops at the
        // final ORDER BY token.
        last = end - 1;
        p = end;
    } else {
        last = p - 1;
    }
    if (p < e) {
        if (isWord(p, e, "OPTION")) { deleteRange(p, e - 1); } else { generic(p, e, outer); }
    }
    applyTop(members, ordered, last);
}

// Turns each recorded TOP into LIMIT for SQLite or a ROWNUM test for Oracle. With SQLite, SELECT
// TOP 5 a FROM t ORDER BY a ends in LIMIT 5; inside a UNION the member is wrapped first, so that
// the limit binds to it and not to the whole union.
void Rewriter::applyTop(std::vector<CoreInfo>& members, bool ordered, int last)
{
    for (CoreInfo& m : members) {
        if (m.topFirst < 0) { continue; }
        const bool alone = members.size() == 1;
        const int memberLast = alone ? last : m.end - 1;
        deleteRange(m.topFirst, m.topLast);
        if (sqlite()) {
            if (alone) {
                append(memberLast, QStringLiteral(" LIMIT ") + m.limit);
            } else {
                prepend(m.select, QStringLiteral("SELECT * FROM ("));
                append(memberLast, QStringLiteral(" LIMIT ") + m.limit + u')');
            }
        } else {
            const QString rownum = QStringLiteral("ROWNUM <= ") + m.limit;
            // Oracle numbers rows before it sorts, removes duplicates or groups, so ROWNUM can
            // join the member's own WHERE only when none of these happens.
            if (alone && !ordered && !m.distinct && !m.grouped) {
                if (m.where >= 0) {
                    // The parentheses keep an OR together: WHERE a = 1 OR b = 2 becomes WHERE (a =
                    // 1 OR b = 2) AND ROWNUM <= 5.
                    prepend(m.where + 1, QStringLiteral("("));
                    append(m.whereEnd - 1, QStringLiteral(") AND ") + rownum);
                } else {
                    append(m.fromEnd - 1, QStringLiteral(" WHERE ") + rownum);
                }
            } else {
                prepend(m.select, QStringLiteral("SELECT * FROM ("));
                append(memberLast, QStringLiteral(") WHERE ") + rownum);
            }
        }
    }
}

// Finds the clause boundaries first, then rewrites FROM before the select list, since column kinds
// can be looked up only once the tables are in the scope. The returned token positions are what
// applyTop needs later.
Rewriter::CoreInfo Rewriter::selectCore(int b, int e, const Scope* outer, const std::vector<ColumnKind>* targetKinds)
{
    CoreInfo core;
    core.select = b;
    int p = b + 1;
    if (isWord(p, e, "ALL")) {
        ++p;
    } else if (isWord(p, e, "DISTINCT")) {
        core.distinct = true;
        ++p;
    }
    if (isWord(p, e, "TOP")) {
        core.topFirst = p;
        ++p;
        if (isKind(p, e, TokenKind::LParen)) {
            const int c = close(p);
            int q = p + 1;
            parseOr(q, c, outer);
            // The limit text is taken after parseOr has run, so it carries the rewritten
            // expression.
            core.limit = c > p + 1 ? u'(' + emitRange(p + 1, c - 1).trimmed() + u')' : QString();
            p = c + 1;
        } else if (p < e) {
            core.limit = tk(p).text;
            ++p;
        }
        if (isWord(p, e, "PERCENT") || (isWord(p, e, "WITH") && isWord(p + 1, e, "TIES"))) {
            unsupported(QStringLiteral("TOP ... PERCENT y TOP ... WITH TIES no se pueden traducir"), tk(p), m_text);
        }
        core.topLast = p - 1;
    }
    const int listBegin = p;
    const int into = findWord(p, e, {"INTO", "FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT",
                                      "INTERSECT", "OPTION", "FOR"});
    // The list ends at INTO, which keeps the target table from being parsed as a select item.
    int listEnd = into;
    int q = into;
    if (isWord(q, e, "INTO")) { q = findWord(q + 1, e, {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION",
                                                        "EXCEPT", "INTERSECT", "OPTION", "FOR"}); }
    Scope& sc = newScope(outer);
    core.scope = &sc;
    const int coreEnd = findWord(q, e, {"ORDER", "UNION", "EXCEPT", "INTERSECT", "OPTION", "FOR"});
    const int from = isWord(q, e, "FROM") ? q : coreEnd;
    const int where = findWord(q, coreEnd, {"WHERE"});
    const int group = findWord(q, coreEnd, {"GROUP"});
    const int having = findWord(q, coreEnd, {"HAVING"});
    // A missing clause is reported as the end of the searched range, so the smallest position is
    // where FROM really stops.
    const int fromEnd = std::min({where, group, having, coreEnd});
    if (from < coreEnd) { tableSources(from + 1, fromEnd, sc, outer); }

    // The select list, now that its tables are known.
    std::size_t index = 0;
    for (const auto& [ib, ie] : items(listBegin, listEnd)) {
        selectItem(ib, ie, &sc, targetKinds && index < targetKinds->size() ? (*targetKinds)[index] : ColumnKind::Unknown);
        ++index;
    }
    if (oracle() && from >= coreEnd && listEnd > listBegin) {
        append(listEnd - 1, QStringLiteral(" FROM dual"));
    }
    if (where < coreEnd) {
        core.where = where;
        core.whereEnd = std::min({group, having, coreEnd});
        // applyTop puts a parenthesis before the first condition token and another after the last,
        // so at least one must exist.
        if (where + 1 >= core.whereEnd) {
            unsupported(QStringLiteral("falta la condición de WHERE"), tk(where), m_text);
        }
        int w = where + 1;
        parseOr(w, core.whereEnd, &sc);
        generic(w, core.whereEnd, &sc);
    }
    if (group < coreEnd) {
        core.grouped = true;
        const int groupEnd = std::min(having, coreEnd);
        const int start = isWord(group + 1, groupEnd, "BY") ? group + 2 : group + 1;
        for (const auto& [ib, ie] : items(start, groupEnd)) {
            int g = ib;
            parseOr(g, ie, &sc);
            generic(g, ie, &sc);
        }
    }
    if (having < coreEnd) {
        int h = having + 1;
        parseOr(h, coreEnd, &sc);
        generic(h, coreEnd, &sc);
    }
    core.fromEnd = from < coreEnd ? fromEnd : listEnd;
    core.end = coreEnd;
    return core;
}

void Rewriter::selectItem(int b, int e, const Scope* sc, ColumnKind target)
{
    if (b >= e) { return; }
    const Token& t = tk(b);
    // Needs at least alias, equals sign and one expression token. Thus total = price * 2 becomes
    // price * 2 AS total.
    const bool aliasFirst = e - b >= 3 && isOp(b + 1, e, "=")
        && ((t.kind == TokenKind::Word && !isReserved(b)) || t.kind == TokenKind::Quoted
            || t.kind == TokenKind::String);
    if (aliasFirst) {
        // select alias = expression
        int q = b + 2;
        parseOr(q, e, sc);
        generic(q, e, sc);
        // The alias text must be read before its tokens are deleted.
        QString alias = emitRange(b, b);
        if (t.kind == TokenKind::String && oracle()) { alias = u'"' + t.value() + u'"'; }
        deleteRange(b, b + 1);
        append(e - 1, QStringLiteral(" AS ") + alias);
        return;
    }
    int q = b;
    const Ex x = parseOr(q, e, sc);
    storedLiteral(x, target);
    if (isWord(q, e, "AS")) { ++q; }
    // A single trailing name or string is the column's alias; generic would treat it as an
    // expression.
    if (q + 1 == e && (isName(q, e) || tk(q).kind == TokenKind::String)) { return; }
    generic(q, e, sc);
}

// Registers each table in sc as it walks the joins, so an ON condition sees the tables named
// before it. Parenthesised joins recurse with the same sc, which keeps their tables visible
// outside.
void Rewriter::tableSources(int b, int e, Scope& sc, const Scope* outer)
{
    int p = b;
    while (p < e) {
        if (tk(p).kind == TokenKind::LParen) {
            const int c = close(p);
            if (startsQuery(p + 1, c)) {
                queryExpr(p + 1, c, outer, nullptr);
                p = c + 1;
                // The empty table name makes columnKind stop at this alias with Unknown instead of
                // trying the alias as a schema table.
                sc.tables.push_back({tableAlias(p, e), QString()});
            } else {
                tableSources(p + 1, c, sc, outer);
                p = c + 1;
            }
        } else if (isName(p, e)) {
            const QString table = tableName(p, e);
            if (isKind(p, e, TokenKind::LParen)) {    // a table-valued function
                generic(p + 1, close(p), &sc);
                p = close(p) + 1;
            }
            QString alias = tableAlias(p, e);
            // Without an alias the last name part serves: DBO.CLIENTS answers to CLIENTS.
            if (alias.isEmpty()) { alias = table.mid(table.lastIndexOf(u'.') + 1); }
            sc.tables.push_back({alias, table});
        } else {
            break;
        }
        bool next = false;
        while (p < e && !next) {
            if (isWord(p, e, "ON")) {
                int q = p + 1;
                parseOr(q, e, &sc);
                p = q;
            } else if (tk(p).kind == TokenKind::Comma) {
                ++p;
                next = true;
            } else if (isWord(p, e, "JOIN")) {
                ++p;
                next = true;
            } else if (isWord(p, e, "INNER") || isWord(p, e, "LEFT") || isWord(p, e, "RIGHT")
                       || isWord(p, e, "FULL") || isWord(p, e, "CROSS") || isWord(p, e, "OUTER")) {
                ++p;
                // CROSS APPLY and OUTER APPLY have no JOIN word, so APPLY itself announces the
                // next source.
                if (isWord(p, e, "APPLY")) { ++p; next = true; }
            } else {
                break;
            }
        }
        if (!next) { break; }
    }
    generic(p, e, &sc);
}

// Moves p past the alias and returns it in upper case, the form columnKind compares; the result is
// empty when there is none.
QString Rewriter::tableAlias(int& p, int e)
{
    if (isWord(p, e, "AS") && isName(p + 1, e)) {
        // Oracle rejects AS before a table alias.
        if (oracle()) { deleteRange(p, p); }
        ++p;
    }
    if (isName(p, e) && tk(p).kind != TokenKind::Variable) {
        const QString alias = nameOf(p).toUpper();
        ++p;
        return alias;
    }
    return {};
}

// Fallback walk for text with no dedicated handler: it descends into parentheses, sends nested
// queries to queryExpr and tries an expression wherever one can start.
void Rewriter::generic(int b, int e, const Scope* sc)
{
    if (b >= e) { return; }
    const DepthGuard guard(m_depth, tk(b), m_text);
    int p = b;
    while (p < e) {
        if (tk(p).kind == TokenKind::LParen) {
            const int c = close(p);
            if (startsQuery(p + 1, c)) {
                queryExpr(p + 1, c, sc, nullptr);
            } else {
                generic(p + 1, c, sc);
            }
            p = c + 1;
            continue;
        }
        const TokenKind k = tk(p).kind;
        if (k == TokenKind::String || k == TokenKind::NString || k == TokenKind::Number || isName(p, e)
            || tk(p).is("CASE")) {
            int q = p;
            parseOr(q, e, sc);
            // parseOr may consume nothing; stepping one token in that case keeps the loop moving.
            if (q > p) {
                p = q;
                continue;
            }
        }
        ++p;
    }
}

} // namespace sqldialect::rewriting
