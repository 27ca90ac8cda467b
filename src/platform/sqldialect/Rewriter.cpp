// The reader's tokens and edits, and the walk over a statement text.

#include "platform/sqldialect/Rewriter.h"

namespace sqldialect::rewriting {

// Entries must be upper case, because isReserved looks them up with the upper-case text from up().
// A word listed here is no longer accepted by isName unless it is written quoted.
const QSet<QString>& reservedWords()
{
    static const QSet<QString> words = {
        QStringLiteral("ADD"), QStringLiteral("ALL"), QStringLiteral("ALTER"), QStringLiteral("AND"),
        QStringLiteral("ANY"), QStringLiteral("APPLY"), QStringLiteral("AS"), QStringLiteral("ASC"),
        QStringLiteral("BEGIN"), QStringLiteral("BETWEEN"), QStringLiteral("BY"), QStringLiteral("CASE"),
        QStringLiteral("CHECK"), QStringLiteral("COLLATE"), QStringLiteral("COMMIT"), QStringLiteral("CONSTRAINT"),
        QStringLiteral("CREATE"), QStringLiteral("CROSS"), QStringLiteral("DEFAULT"), QStringLiteral("DELETE"),
        QStringLiteral("DESC"), QStringLiteral("DISTINCT"), QStringLiteral("DROP"), QStringLiteral("ELSE"),
        QStringLiteral("END"), QStringLiteral("ESCAPE"), QStringLiteral("EXCEPT"), QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"), QStringLiteral("EXISTS"), QStringLiteral("FOR"), QStringLiteral("FOREIGN"),
        QStringLiteral("FROM"), QStringLiteral("FULL"), QStringLiteral("GROUP"), QStringLiteral("HAVING"),
        QStringLiteral("IF"), QStringLiteral("IN"), QStringLiteral("INNER"), QStringLiteral("INSERT"),
        QStringLiteral("INTERSECT"), QStringLiteral("INTO"), QStringLiteral("IS"), QStringLiteral("JOIN"),
        QStringLiteral("LEFT"), QStringLiteral("LIKE"), QStringLiteral("NOT"), QStringLiteral("NULL"),
        QStringLiteral("ON"), QStringLiteral("OPTION"), QStringLiteral("OR"), QStringLiteral("ORDER"),
        QStringLiteral("OUTER"), QStringLiteral("PERCENT"), QStringLiteral("PRIMARY"), QStringLiteral("PROCEDURE"),
        QStringLiteral("REFERENCES"), QStringLiteral("RIGHT"), QStringLiteral("ROLLBACK"), QStringLiteral("SELECT"),
        QStringLiteral("SET"), QStringLiteral("SOME"), QStringLiteral("TABLE"), QStringLiteral("THEN"),
        QStringLiteral("TOP"), QStringLiteral("TRAN"), QStringLiteral("TRANSACTION"), QStringLiteral("TRUNCATE"),
        QStringLiteral("UNION"), QStringLiteral("UNIQUE"), QStringLiteral("UPDATE"), QStringLiteral("VALUES"),
        QStringLiteral("VIEW"), QStringLiteral("WHEN"), QStringLiteral("WHERE"), QStringLiteral("WITH"),
    };
    return words;
}

[[noreturn]] void unsupported(const QString& what, const Token& at, const QString& text)
{
    throw base::RuntimeError(102, QStringLiteral("Sintaxis incorrecta: %1 (posición %2, cerca de \"%3\").")
                                .arg(what)
                                .arg(at.pos + 1)
                                .arg(nearText(text, at.pos)));
}

// m_tok, m_edit and m_upper run in parallel, one entry per token; m_s lists the tokens that
// matter, and the readers' positions are indexes into it. The reading only records edits, and the
// text is written once at the end.
QString Rewriter::run()
{
    m_tok = tokenize(m_text);
    m_edit.assign(m_tok.size(), Edit{});
    m_upper.resize(m_tok.size());
    // Other tokens keep an empty entry, so a quoted name or a text literal never passes for a
    // keyword.
    for (std::size_t i = 0; i < m_tok.size(); ++i) {
        if (m_tok[i].kind == TokenKind::Word) { m_upper[i] = m_tok[i].text.toUpper(); }
    }
    indexSignificant();
    prePass();
    // Tokens the pass marked as deleted must drop out of m_s, which shifts the positions and the
    // parenthesis matches behind them.
    indexSignificant();
    const int n = count();
    int p = 0;
    while (p < n) {
        int e = p;
        while (e < n && tk(e).kind != TokenKind::Semicolon) {
            // Jumps past the matching parenthesis, so only a semicolon at the outer level ends a
            // statement. The match is there because indexSignificant throws on unbalanced text.
            e = tk(e).kind == TokenKind::LParen ? m_match[std::size_t(e)] + 1 : e + 1;
        }
        // Two semicolons in a row give an empty range here, with p equal to e.
        statement(p, e);
        p = e + 1;
    }
    QString out;
    out.reserve(m_text.size() + 16);
    // Goes over all tokens, not just those in m_s, so the blanks between them are written too.
    for (std::size_t i = 0; i < m_tok.size(); ++i) { out += emitToken(int(i)); }
    return out.trimmed();
}

// Rebuilds m_s and m_match from the current deletions. Positions obtained before a call may point
// to other tokens afterwards. deleteRange and replaceRange do not call it, so positions hold while
// edits are being recorded.
void Rewriter::indexSignificant()
{
    m_s.clear();
    for (std::size_t i = 0; i < m_tok.size(); ++i) {
        if (m_tok[i].kind != TokenKind::Space && !m_edit[i].deleted) { m_s.push_back(int(i)); }
    }
    // Parallel to m_s, -1 where there is no parenthesis. For "f(a)" entry 1 holds 3 and entry 3
    // holds 1.
    m_match.assign(m_s.size(), -1);
    std::vector<int> open;
    for (int p = 0; p < count(); ++p) {
        if (tk(p).kind == TokenKind::LParen) {
            open.push_back(p);
        } else if (tk(p).kind == TokenKind::RParen) {
            if (open.empty()) {
                throw base::RuntimeError(102, QStringLiteral("Sintaxis incorrecta: paréntesis de cierre sin apertura en "
                                                       "la posición %1, cerca de \"%2\".")
                                            .arg(tk(p).pos + 1)
                                            .arg(nearText(m_text, tk(p).pos)));
            }
            m_match[std::size_t(open.back())] = p;
            m_match[std::size_t(p)] = open.back();
            open.pop_back();
        }
    }
    if (!open.empty()) {
        // The last parenthesis still open is the one reported: for "((a)" that is the first, since
        // the second found its partner.
        const Token& t = tk(open.back());
        throw base::RuntimeError(102, QStringLiteral("Sintaxis incorrecta: falta el paréntesis de cierre del que se abre "
                                               "en la posición %1, cerca de \"%2\".")
                                    .arg(t.pos + 1)
                                    .arg(nearText(m_text, t.pos)));
    }
}

QString Rewriter::emitToken(int i) const
{
    const Token& t = m_tok[std::size_t(i)];
    const Edit& e = m_edit[std::size_t(i)];
    QString core;
    // A deletion wins over a replacement, but the text before and after is still written below.
    // deleteRange relies on this for its blank, and both range edits for the outer text they keep.
    if (!e.deleted) {
        if (e.replaced) {
            core = e.repl;
        } else if (t.kind == TokenKind::Space && t.comment) {
            // A comment shrinks to one blank, so the words on either side of it do not run
            // together.
            core = QStringLiteral(" ");
        } else {
            core = t.text;
        }
    }
    if (e.pre.isEmpty() && e.post.isEmpty()) { return core; }
    return e.pre + core + e.post;
}

// Reflects the edits recorded so far, so the inner parts have to be read before their text is
// taken. Both positions must exist in m_s, which rules out an empty range.
QString Rewriter::emitRange(int a, int b) const
{
    QString out;
    for (int i = m_s[std::size_t(a)]; i <= m_s[std::size_t(b)]; ++i) { out += emitToken(i); }
    return out;
}

void Rewriter::deleteRange(int a, int b, bool keepApart)
{
    const int first = m_s[std::size_t(a)];
    const int last = m_s[std::size_t(b)];
    for (int i = first; i <= last; ++i) {
        Edit& e = m_edit[std::size_t(i)];
        e.deleted = true;
        // Text put around inner tokens goes with them; only what stands before the first and after
        // the last survives, as it may belong to an enclosing rule.
        if (i != first) { e.pre.clear(); }
        if (i != last) { e.post.clear(); }
    }
    const bool spaceBefore = first == 0 || m_tok[std::size_t(first - 1)].kind == TokenKind::Space;
    const bool spaceAfter = last + 1 >= int(m_tok.size()) || m_tok[std::size_t(last + 1)].kind == TokenKind::Space;
    // Deleting [b] from "a[b]c" leaves "a c". The start and the end of the text count as blanks.
    if (keepApart && !spaceBefore && !spaceAfter) { m_edit[std::size_t(first)].pre.prepend(u' '); }
}

void Rewriter::replaceRange(int a, int b, const QString& text)
{
    const int first = m_s[std::size_t(a)];
    const int last = m_s[std::size_t(b)];
    // The first token carries the new text and the others, blanks included, are deleted. The last
    // one still writes what was put after it.
    for (int i = first + 1; i <= last; ++i) {
        Edit& e = m_edit[std::size_t(i)];
        e.deleted = true;
        e.replaced = false;
        e.pre.clear();
        if (i != last) { e.post.clear(); }
    }
    Edit& e = m_edit[std::size_t(first)];
    e.replaced = true;
    // Undoes an earlier deletion of this token, without which emitToken would drop the new text.
    e.deleted = false;
    e.repl = text;
    // In a longer range the text after the first token lies inside the replaced part; with a
    // single token it is the outer text and stays.
    if (first != last) {
        e.post.clear();
    }
}

// For "a, f(b, c), d" the ranges are [0,1), [2,8) and [9,10): the comma inside the call is jumped
// over with its parentheses.
std::vector<std::pair<int, int>> Rewriter::items(int b, int e) const
{
    std::vector<std::pair<int, int>> out;
    int start = b;
    int p = b;
    while (p < e) {
        if (tk(p).kind == TokenKind::LParen) {
            p = close(p) + 1;
        } else if (tk(p).kind == TokenKind::Comma) {
            out.emplace_back(start, p);
            start = ++p;
        } else {
            ++p;
        }
    }
    // An empty list gives no items, but a trailing comma gives an empty last one: "a," yields
    // [0,1) and [2,2).
    if (start < e || !out.empty()) { out.emplace_back(start, e); }
    return out;
}

// The words must be given in upper case. Parentheses are jumped over whole, so the WHERE of a
// subquery is not taken for that of the statement around it.
int Rewriter::findWord(int b, int e, std::initializer_list<const char*> words) const
{
    int p = b;
    while (p < e) {
        if (tk(p).kind == TokenKind::LParen) { p = close(p) + 1; continue; }
        for (const char* w : words) {
            if (up(p) == QLatin1String(w)) { return p; }
        }
        ++p;
    }
    return e;
}

bool Rewriter::startsQuery(int p, int e) const
{
    if (p >= e) { return false; }
    if (up(p) == QLatin1String("SELECT") || up(p) == QLatin1String("WITH")) { return true; }
    // Looks through any number of opening parentheses, so "((SELECT 1))" counts as a query; "()"
    // ends in an empty range and does not.
    return tk(p).kind == TokenKind::LParen && startsQuery(p + 1, close(p));
}

} // namespace sqldialect::rewriting
