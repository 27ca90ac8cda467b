// Expressions by precedence, SQL Server's '+', and what a comparison needs on
// the other engine (dates, collation, numbers).

#include "platform/sqldialect/Rewriter.h"

namespace sqldialect::rewriting {

// When b is invalid the result covers a alone, so callers can pass the right operand without
// checking it. The result is marked as not primary, which makes collate() put parentheses around
// it.
Ex Rewriter::span(const Ex& a, const Ex& b, ColumnKind kind)
{
    Ex x;
    x.first = a.first;
    x.last = b.valid() ? b.last : a.last;
    x.kind = kind;
    x.primary = false;
    return x;
}

// Like the other parse functions, it moves p past what it read, stops at e (exclusive), and
// returns an invalid Ex when no operand starts at p.
Ex Rewriter::parseOr(int& p, int e, const Scope* sc)
{
    // Parentheses, CASE branches and call arguments come back to this function, so the guard here
    // meets each of those nesting levels. The index is clamped because p may already be one past
    // the last token.
    const DepthGuard guard(m_depth, tk(std::min(p, count() - 1)), m_text);
    Ex l = parseAnd(p, e, sc);
    while (l.valid() && isWord(p, e, "OR")) {
        ++p;
        const Ex r = parseAnd(p, e, sc);
        l = span(l, r, ColumnKind::Boolean);
    }
    return l;
}

// Binds tighter than OR because parseOr() takes its operands from here: in a OR b AND c, the right
// side of OR is the whole b AND c.
Ex Rewriter::parseAnd(int& p, int e, const Scope* sc)
{
    Ex l = parseNot(p, e, sc);
    while (l.valid() && isWord(p, e, "AND")) {
        ++p;
        const Ex r = parseNot(p, e, sc);
        l = span(l, r, ColumnKind::Boolean);
    }
    return l;
}

Ex Rewriter::parseNot(int& p, int e, const Scope* sc)
{
    if (isWord(p, e, "NOT")) {
        const int at = p++;
        // The recursion takes a chain such as NOT NOT a. If no operand follows, the range is the
        // NOT alone.
        Ex x = parseNot(p, e, sc);
        Ex n;
        n.first = at;
        n.last = x.valid() ? x.last : at;
        n.kind = ColumnKind::Boolean;
        n.primary = false;
        return n;
    }
    return parsePredicate(p, e, sc);
}

// Reads one arithmetic operand and at most one predicate after it. Without a predicate it returns
// the operand itself, with its own kind, so plain values can also be read through parseOr().
Ex Rewriter::parsePredicate(int& p, int e, const Scope* sc)
{
    if (isWord(p, e, "EXISTS") && isKind(p + 1, e, TokenKind::LParen)) {
        const int c = close(p + 1);
        // The subquery is rewritten in place with sc passed along, and the result then covers
        // everything from EXISTS to the closing parenthesis.
        queryExpr(p + 2, c, sc, nullptr);
        Ex x;
        x.first = p;
        x.last = c;
        x.kind = ColumnKind::Boolean;
        p = c + 1;
        return x;
    }
    Ex l = parseArith(p, e, sc);
    if (!l.valid() || p >= e) { return l; }
    const Token& t = tk(p);
    static const QSet<QString> comparisons = {
        QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"), QStringLiteral(">"),
        QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!<"), QStringLiteral("!>"),
    };
    if (t.kind == TokenKind::Operator && comparisons.contains(t.text)) {
        ++p;
        if ((isWord(p, e, "ALL") || isWord(p, e, "ANY") || isWord(p, e, "SOME")) && isKind(p + 1, e, TokenKind::LParen)) {
            const int c = close(p + 1);
            queryExpr(p + 2, c, sc, nullptr);
            p = c + 1;
            return span(l, Ex{}, ColumnKind::Boolean);
        }
        Ex r = parseArith(p, e, sc);
        // Only now are both operands rewritten and their kinds known. compare() then adds its
        // edits around the ranges of l and r.
        if (r.valid()) { compare(l, {r}); }
        return span(l, r, ColumnKind::Boolean);
    }
    // q looks past a NOT while p stays where it is, so nothing is consumed unless BETWEEN, IN or
    // LIKE really follows.
    int q = p;
    if (isWord(q, e, "NOT")) { ++q; }
    if (isWord(q, e, "BETWEEN")) {
        p = q + 1;
        // The bounds are read with parseArith(), which stops at AND. parseOr() would take lo AND
        // hi as one logical expression and the separator would be lost.
        Ex lo = parseArith(p, e, sc);
        if (!isWord(p, e, "AND")) { return span(l, lo, ColumnKind::Boolean); }
        ++p;
        Ex hi = parseArith(p, e, sc);
        // Both bounds go into a single call because compare() may wrap l. One call per bound could
        // wrap it twice.
        if (lo.valid() && hi.valid()) { compare(l, {lo, hi}); }
        return span(l, hi, ColumnKind::Boolean);
    }
    if (isWord(q, e, "IN") && isKind(q + 1, e, TokenKind::LParen)) {
        const int open = q + 1;
        const int c = close(open);
        if (startsQuery(open + 1, c)) {
            queryExpr(open + 1, c, sc, nullptr);
            // The values of a subquery are not at hand as operands, so the decision rests on the
            // left side alone: a textual expression that is not a column gets the collation.
            if (sqlite() && needsCollation(l, {})) { collate(l); }
        } else {
            std::vector<Ex> list;
            for (const auto& [ib, ie] : items(open + 1, c)) {
                int r = ib;
                const Ex x = parseArith(r, ie, sc);
                // Picks up from where parseArith() stopped, so whatever is left of the item still
                // gets its rewriting.
                generic(r, ie, sc);
                if (x.valid()) { list.push_back(x); }
            }
            // The whole list is compared at once: a text column in col IN (1, 2) becomes
            // tsql_tonumber(col) IN (1, 2), wrapped a single time.
            compare(l, list);
        }
        p = c + 1;
        Ex x = span(l, Ex{}, ColumnKind::Boolean);
        // span() with an empty right side ends at l, so the end is moved to the closing
        // parenthesis of the list or subquery.
        x.last = c;
        return x;
    }
    if (isWord(q, e, "LIKE")) {
        p = q + 1;
        Ex r = parseArith(p, e, sc);
        if (isWord(p, e, "ESCAPE")) {
            ++p;
            // The escape character replaces the pattern as the right end, so the range covers the
            // ESCAPE clause too.
            r = parseArith(p, e, sc);
        }
        return span(l, r, ColumnKind::Boolean);
    }
    // This tests p and not q because here the NOT comes after IS. p moves only once NULL has been
    // found.
    if (isWord(p, e, "IS")) {
        int r = p + 1;
        if (isWord(r, e, "NOT")) { ++r; }
        if (isWord(r, e, "NULL")) {
            p = r + 1;
            Ex x = span(l, Ex{}, ColumnKind::Boolean);
            x.last = r;
            return x;
        }
    }
    return l;
}

// Folds from left to right, so each result is the left operand of the next operator: on SQLite 'a'
// + 'b' + 'c' becomes tsql_add(tsql_add('a','b'),'c').
Ex Rewriter::parseArith(int& p, int e, const Scope* sc)
{
    Ex l = parseMul(p, e, sc);
    while (l.valid() && p < e && tk(p).kind == TokenKind::Operator) {
        const QString op = tk(p).text;
        if (op != QLatin1String("+") && op != QLatin1String("-") && op != QLatin1String("&")
            && op != QLatin1String("|") && op != QLatin1String("^")) {
            break;
        }
        const int at = p++;
        const Ex r = parseMul(p, e, sc);
        if (!r.valid()) {
            // An operator without a right operand still belongs to the range, and the loop ends
            // there.
            l.last = at;
            break;
        }
        if (op == QLatin1String("+")) {
            l = plus(l, at, r);
        } else if (op == QLatin1String("-") && isDateKind(l.kind) && sqlite()) {
            // a date minus days
            prepend(l.first, QStringLiteral("tsql_sub("));
            replace(at, QStringLiteral(","));
            append(r.last, QStringLiteral(")"));
            l = span(l, r, ColumnKind::DateTime);
            // The text is now a function call, so a later COLLATE can follow it without extra
            // parentheses. The DateTime kind lets another subtraction wrap this one in turn.
            l.primary = true;
        } else {
            // A date on the left of '-' gets here only for Oracle, which subtracts days natively.
            // The text stays as it is and just the kind is recorded.
            l = span(l, r, op == QLatin1String("-") && isDateKind(l.kind) ? ColumnKind::DateTime : ColumnKind::Numeric);
        }
    }
    return l;
}

// Chooses the form of one '+' from the kinds of its operands; at is the token of the operator. Two
// numbers keep the plain '+': 1 + 2 stays Integer, 1 + 2.5 is Numeric.
Ex Rewriter::plus(const Ex& l, int at, const Ex& r)
{
    if (isNumeric(l) && isNumeric(r)) {
        const bool integer = (l.kind == ColumnKind::Integer || l.kind == ColumnKind::Boolean)
            && (r.kind == ColumnKind::Integer || r.kind == ColumnKind::Boolean);
        return span(l, r, integer ? ColumnKind::Integer : ColumnKind::Numeric);
    }
    // Two texts give text, a date on either side gives a date, and otherwise a number on either
    // side gives a number, so '5' + 1 is Numeric. Text with an unknown operand stays Unknown.
    ColumnKind kind = ColumnKind::Unknown;
    if (isTextual(l) && isTextual(r)) {
        kind = ColumnKind::Text;
    } else if (isDateKind(l.kind) || isDateKind(r.kind)) {
        kind = ColumnKind::DateTime;
    } else if (isNumeric(l) || isNumeric(r)) {
        kind = ColumnKind::Numeric;
    }
    if (sqlite()) {
        // Decided at run time by the values' types, as SQL Server decides by the columns'.
        prepend(l.first, QStringLiteral("tsql_add("));
        replace(at, QStringLiteral(","));
        append(r.last, QStringLiteral(")"));
        Ex x = span(l, r, kind);
        x.primary = true;
        return x;
    }
    // Oracle: '||' where an operand is known to be text (a literal or a text
    // column); a '+' between operands of unknown type stays a '+'.
    if (isTextual(l) || isTextual(r)) {
        // With a and b unknown, a + b + 'x' becomes a + b || 'x', while 'x' + a + b becomes 'x' ||
        // a || b, because the Text kind set here carries over to the next '+'.
        replace(at, QStringLiteral("||"));
        kind = ColumnKind::Text;
    }
    return span(l, r, kind);
}

Ex Rewriter::parseMul(int& p, int e, const Scope* sc)
{
    Ex l = parseUnary(p, e, sc);
    // A '*' counts as multiplication only after an operand. At the start of an operand, as in
    // COUNT(*), parsePrimary() takes it.
    while (l.valid() && (isOp(p, e, "*") || isOp(p, e, "/") || isOp(p, e, "%"))) {
        const int at = p++;
        const Ex r = parseUnary(p, e, sc);
        if (!r.valid()) {
            l.last = at;
            break;
        }
        l = span(l, r, ColumnKind::Numeric);
    }
    return l;
}

Ex Rewriter::parseUnary(int& p, int e, const Scope* sc)
{
    if (isOp(p, e, "-") || isOp(p, e, "+") || isOp(p, e, "~")) {
        const int at = p++;
        const Ex x = parseUnary(p, e, sc);
        Ex u;
        u.first = at;
        u.last = x.valid() ? x.last : at;
        u.kind = ColumnKind::Numeric;
        // A signed number still counts as a number literal, so comparing a text column with -1
        // triggers the number conversion in compare() just as 1 does.
        u.what = x.what == Ex::NumberLit ? Ex::NumberLit : Ex::Other;
        u.primary = false;
        return u;
    }
    Ex x = parsePrimary(p, e, sc);
    if (x.valid() && isWord(p, e, "COLLATE") && p + 1 < e) {
        const QString name = tk(p + 1).text;
        if (sqlite()) {
            // A name such as Latin1_General_CI_AS becomes CIRT, and Latin1_General_CS_AS becomes
            // BINARY.
            replace(p + 1, name.contains(QLatin1String("_CI"), Qt::CaseInsensitive) ? QStringLiteral("CIRT")
                                                                                     : QStringLiteral("BINARY"));
        } else {
            deleteRange(p, p + 1);
        }
        // The range includes the collation name even where it was deleted. x.what is kept, so a
        // string literal with COLLATE is still a StringLit but spans several tokens.
        x.last = p + 1;
        x.primary = false;
        p += 2;
    }
    return x;
}

// Returns an invalid Ex with p unmoved when the token cannot start an operand, which is how the
// callers learn that one is missing.
Ex Rewriter::parsePrimary(int& p, int e, const Scope* sc)
{
    Ex x;
    if (p >= e) { return x; }
    const Token& t = tk(p);
    x.first = x.last = p;
    switch (t.kind) {
    case TokenKind::String:
    case TokenKind::NString:
        x.what = Ex::StringLit;
        x.kind = ColumnKind::Text;
        ++p;
        return x;
    case TokenKind::Number:
        x.what = Ex::NumberLit;
        // A decimal point or an exponent makes the literal Numeric: 10 is Integer, 10.0 and 1e3
        // are Numeric.
        x.kind = t.text.contains(u'.') || t.text.contains(u'e') || t.text.contains(u'E') ? ColumnKind::Numeric
                                                                                      : ColumnKind::Integer;
        ++p;
        return x;
    case TokenKind::Variable:
        // An admin variable leaves the switch to be read as a name below, in line with prePass(),
        // which writes nameOf() in its place.
        if (isAdminVariable(t)) { break; }
        x.kind = t.text.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0 ? ColumnKind::Integer
                                                                                      : ColumnKind::Unknown;
        ++p;
        return x;
    case TokenKind::LParen: {
        const int c = close(p);
        if (startsQuery(p + 1, c)) {
            queryExpr(p + 1, c, sc, nullptr);
        } else {
            int q = p + 1;
            const Ex inner = parseOr(q, c, sc);
            generic(q, c, sc);
            // Only the kind passes through the parentheses, not what the operand is. ('true') is
            // therefore no longer a StringLit, and boolLiteral() and dateLiteral() leave it alone.
            x.kind = inner.kind;
        }
        x.last = c;
        p = c + 1;
        return x;
    }
    case TokenKind::Operator:
        if (t.text == QLatin1String("*")) {   // SELECT *, COUNT(*)
            ++p;
            return x;
        }
        if (t.text == QLatin1String("?")) {   // a bound value: an operand of unknown type
            ++p;
            return x;
        }
        return Ex{};
    case TokenKind::Word:
        if (t.is("CASE")) { return parseCase(p, e, sc); }
        if (t.is("NULL")) {
            x.what = Ex::NullLit;
            ++p;
            return x;
        }
        // LEFT and RIGHT are also join words, so only a following '(' makes them functions. An
        // EXISTS met here meets the same test in parsePredicate() and is consumed there at once.
        if ((t.is("LEFT") || t.is("RIGHT") || t.is("EXISTS")) && isKind(p + 1, e, TokenKind::LParen)) {
            if (t.is("EXISTS")) { return parsePredicate(p, e, sc); }
            const int open = p + 1;
            p = open;
            return call(x.first, x.first, open, sc, p);
        }
        // A keyword such as FROM ends the expression and is left for the caller to read.
        if (isReserved(p)) { return Ex{}; }
        break;
    case TokenKind::Quoted:
        break;
    default:
        return Ex{};
    }
    // A name, a qualified name or a call.
    QStringList parts;
    int lastName = p;
    // Collects the parts of a name such as a.b.c. A dot followed by neither a name nor '*' is not
    // consumed, and the range ends before it.
    while (isName(p, e)) {
        parts << nameOf(p);
        lastName = p;
        ++p;
        if (isKind(p, e, TokenKind::Dot)) {
            if (isOp(p + 1, e, "*")) {    // t.*
                p += 2;
                x.last = p - 1;
                return x;
            }
            if (isName(p + 1, e)) {
                ++p;
                continue;
            }
        }
        break;
    }
    if (parts.isEmpty()) { return Ex{}; }
    if (isKind(p, e, TokenKind::LParen)) {
        const int open = p;
        // The range starts at the first qualifier, so a call that gets replaced as a whole loses
        // its qualifier too, while the function is recognised by its last part.
        return call(x.first, lastName, open, sc, p);
    }
    x.last = p - 1;
    const QString upper = parts.last().toUpper();
    // Only an unqualified name is the current date; with a qualifier, as in t.SYSDATE, it is read
    // as a column.
    if (parts.size() == 1 && (upper == QLatin1String("GETDATE") || upper == QLatin1String("SYSDATE")
                              || upper == QLatin1String("CURRENT_TIMESTAMP"))) {
        x.kind = ColumnKind::DateTime;
        return x;
    }
    x.what = Ex::Column;
    x.kind = columnKind(parts, sc);
    return x;
}

// Handles both forms: with an input after CASE, each WHEN value is compared with it; without one,
// each WHEN holds a condition of its own.
Ex Rewriter::parseCase(int& p, int e, const Scope* sc)
{
    const int start = p++;
    Ex input;
    if (!isWord(p, e, "WHEN")) { input = parseOr(p, e, sc); }
    std::vector<ColumnKind> kinds;
    bool sawElse = false;
    while (p < e) {
        // After ELSE neither WHEN nor a second ELSE is accepted. The loop stops there and the
        // check for END reports it.
        if (isWord(p, e, "WHEN") && !sawElse) {
            ++p;
            const Ex w = parseOr(p, e, sc);
            if (input.valid() && w.valid()) { compare(input, {w}); }
            if (!isWord(p, e, "THEN")) { break; }
            ++p;
            kinds.push_back(parseOr(p, e, sc).kind);
        } else if (isWord(p, e, "ELSE") && !sawElse) {
            ++p;
            sawElse = true;
            kinds.push_back(parseOr(p, e, sc).kind);
        } else {
            break;
        }
    }
    if (!isWord(p, e, "END")) {
        unsupported(QStringLiteral("falta END del CASE"), tk(start), m_text);
    }
    Ex x;
    x.first = start;
    x.last = p++;
    // The type of the result: numbers win over texts, as in SQL Server.
    for (ColumnKind k : kinds) {
        if (k == ColumnKind::Unknown) { continue; }
        // The first known kind holds, except that a number replaces a text: 'a' then 1 gives
        // Integer, and so does 1 then 'a'. NULL branches have no kind and do not count.
        if (x.kind == ColumnKind::Unknown || (isNumericKind(k) && x.kind == ColumnKind::Text)) { x.kind = k; }
    }
    return x;
}

// True when at least one side is textual and none is a column, a number or a date. A column brings
// its own collation in SQLite, which an explicit COLLATE would override. An operand of unknown
// kind does not prevent it: ? = 'abc' gets the collation.
bool Rewriter::needsCollation(const Ex& l, const std::vector<Ex>& others)
{
    bool text = isTextual(l);
    if (l.what == Ex::Column || isNumeric(l) || isDateKind(l.kind)) { return false; }
    for (const Ex& o : others) {
        if (o.what == Ex::Column || isNumeric(o) || isDateKind(o.kind)) { return false; }
        text = text || isTextual(o);
    }
    return text;
}

// Collating the left operand is enough, since SQLite applies an explicit collation to the whole
// comparison. COLLATE binds tighter than other operators, so without the parentheses it would
// reach only the last part of a compound expression.
void Rewriter::collate(const Ex& l)
{
    if (l.primary) {
        append(l.last, QStringLiteral(" COLLATE CIRT"));
    } else {
        prepend(l.first, QStringLiteral("("));
        append(l.last, QStringLiteral(") COLLATE CIRT"));
    }
}

// Adjusts the operands of one comparison, in order: flags, dates, numbers, collation. Dates and
// numbers end the work, because neither is compared as case-insensitive text afterwards.
void Rewriter::compare(const Ex& l, const std::vector<Ex>& others)
{
    // One Boolean column on either side is enough to turn 'true' and 'false' into 1 and 0 in all
    // the operands.
    bool flags = l.kind == ColumnKind::Boolean && l.what == Ex::Column;
    for (const Ex& o : others) { flags = flags || (o.kind == ColumnKind::Boolean && o.what == Ex::Column); }
    if (flags) {
        boolLiteral(l);
        for (const Ex& o : others) { boolLiteral(o); }
    }
    bool dates = isDateKind(l.kind);
    for (const Ex& o : others) { dates = dates || isDateKind(o.kind); }
    if (dates) {
        dateLiteral(l);
        for (const Ex& o : others) { dateLiteral(o); }
        return;
    }
    if (!sqlite()) { return; }
    // SQL Server turns a text column compared with a number into a number;
    // SQLite would turn the number into text ('0001' = 1 is true only the first way).
    bool number = l.what == Ex::NumberLit;
    for (const Ex& o : others) { number = number || o.what == Ex::NumberLit; }
    if (number) {
        auto toNumber = [this](const Ex& x) {
            // Only text columns are wrapped; literals, parameters and columns of unknown kind stay
            // as written.
            if (x.what == Ex::Column && x.kind == ColumnKind::Text) {
                prepend(x.first, QStringLiteral("tsql_tonumber("));
                append(x.last, QStringLiteral(")"));
            }
        };
        toNumber(l);
        for (const Ex& o : others) { toNumber(o); }
        return;
    }
    if (needsCollation(l, others)) { collate(l); }
}

void Rewriter::boolLiteral(const Ex& x)
{
    // A StringLit can span several tokens when COLLATE follows it. Since replace() works on one
    // token, such a literal is left alone.
    if (x.what != Ex::StringLit || x.first != x.last) { return; }
    // Case and surrounding blanks do not matter: ' True ' becomes 1. Any other text stays as it
    // is.
    const QString value = tk(x.first).value().trimmed();
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        replace(x.first, QStringLiteral("1"));
    } else if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        replace(x.first, QStringLiteral("0"));
    }
}

} // namespace sqldialect::rewriting
