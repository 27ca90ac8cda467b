// Translation of SQL Server statements for SQLite and Oracle.
//
// The text is cut into tokens; a small recursive-descent reader walks the
// statement (queries, table sources, expressions by precedence) and records
// edits on the tokens: a replacement, a deletion, text put before or after.
// Inner parts are read before the outer ones that wrap them, so text added in
// front of a token by a later (outer) rule goes before what an inner rule put
// there, and text added after it goes after. Writing the tokens with their
// edits gives the translation; whatever no rule touches keeps its spacing.

#include "platform/sqldialect/Translator.h"

#include "platform/base/VbError.h"
#include "platform/sqldialect/SqlDateTime.h"
#include "platform/sqldialect/Tokenizer.h"

#include <QSet>

#include <algorithm>
#include <deque>

namespace sqldialect {

namespace {

struct Edit {
    QString pre;
    QString post;
    QString repl;
    bool replaced = false;
    bool deleted = false;
};

struct TableRef {
    QString alias;   // upper case: the alias, or the table's own name
    QString table;   // upper case; empty for a derived table
};

struct Scope {
    std::vector<TableRef> tables;
    const Scope* outer = nullptr;
};

// An expression read from the tokens: where it is and what it is.
struct Ex {
    enum What { Other, StringLit, NumberLit, NullLit, Column };
    int first = -1;   // positions in the list of significant tokens
    int last = -1;
    ColumnKind kind = ColumnKind::Unknown;
    What what = Other;
    bool primary = true;   // a literal, a name, a call, a parenthesis or a CASE
    bool valid() const { return first >= 0; }
};

bool isNumericKind(ColumnKind k)
{
    return k == ColumnKind::Integer || k == ColumnKind::Real || k == ColumnKind::Numeric || k == ColumnKind::Money
        || k == ColumnKind::Boolean;
}

bool isDateKind(ColumnKind k)
{
    return k == ColumnKind::DateTime || k == ColumnKind::Date;
}

bool isNumeric(const Ex& x)
{
    return x.what == Ex::NumberLit || isNumericKind(x.kind);
}

bool isTextual(const Ex& x)
{
    return x.what == Ex::StringLit || x.kind == ColumnKind::Text;
}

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

const QSet<QString>& tableHints()
{
    static const QSet<QString> hints = {
        QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("READCOMMITTEDLOCK"), QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"),
        QStringLiteral("HOLDLOCK"), QStringLiteral("UPDLOCK"), QStringLiteral("XLOCK"), QStringLiteral("ROWLOCK"),
        QStringLiteral("PAGLOCK"), QStringLiteral("TABLOCK"), QStringLiteral("TABLOCKX"), QStringLiteral("READPAST"),
        QStringLiteral("NOWAIT"), QStringLiteral("NOEXPAND"), QStringLiteral("FORCESEEK"), QStringLiteral("FORCESCAN"),
        QStringLiteral("FASTFIRSTROW"), QStringLiteral("SNAPSHOT"), QStringLiteral("KEEPIDENTITY"),
        QStringLiteral("KEEPDEFAULTS"), QStringLiteral("IGNORE_CONSTRAINTS"), QStringLiteral("IGNORE_TRIGGERS"),
    };
    return hints;
}

// What a function gives back.
enum class FnResult { Unknown, Text, Integer, Numeric, DateTime, FirstArgument };

FnResult functionResult(const QString& upperName)
{
    static const QHash<QString, FnResult> table = [] {
        QHash<QString, FnResult> t;
        for (const char* n : {"SUBSTRING", "SUBSTR", "LEFT", "RIGHT", "LTRIM", "RTRIM", "TRIM", "UPPER", "LOWER",
                              "REPLACE", "REPLICATE", "SPACE", "STR", "STUFF", "REVERSE", "CHAR", "NCHAR", "CONCAT",
                              "DATENAME", "QUOTENAME", "FORMAT"}) {
            t.insert(QString::fromLatin1(n), FnResult::Text);
        }
        for (const char* n : {"LEN", "DATALENGTH", "CHARINDEX", "PATINDEX", "DATEDIFF", "DATEPART", "YEAR", "MONTH",
                              "DAY", "COUNT", "COUNT_BIG", "ASCII", "UNICODE", "ROW_NUMBER", "LAST_INSERT_ROWID"}) {
            t.insert(QString::fromLatin1(n), FnResult::Integer);
        }
        for (const char* n : {"SUM", "AVG", "FLOOR", "CEILING", "POWER", "SQRT", "SIGN"}) {
            t.insert(QString::fromLatin1(n), FnResult::Numeric);
        }
        for (const char* n : {"GETDATE", "GETUTCDATE", "SYSDATETIME", "DATEADD", "FN_SOLO_FECHA", "EOMONTH"}) {
            t.insert(QString::fromLatin1(n), FnResult::DateTime);
        }
        for (const char* n : {"ISNULL", "COALESCE", "NULLIF", "MAX", "MIN", "ABS", "ROUND"}) {
            t.insert(QString::fromLatin1(n), FnResult::FirstArgument);
        }
        return t;
    }();
    return table.value(upperName, FnResult::Unknown);
}

// Oracle format of a CONVERT date style.
QString oracleDateFormat(int style)
{
    switch (style) {
    case 1: return QStringLiteral("MM/DD/YY");
    case 101: return QStringLiteral("MM/DD/YYYY");
    case 2: return QStringLiteral("YY.MM.DD");
    case 102: return QStringLiteral("YYYY.MM.DD");
    case 3: return QStringLiteral("DD/MM/YY");
    case 103: return QStringLiteral("DD/MM/YYYY");
    case 4: return QStringLiteral("DD.MM.YY");
    case 104: return QStringLiteral("DD.MM.YYYY");
    case 5: return QStringLiteral("DD-MM-YY");
    case 105: return QStringLiteral("DD-MM-YYYY");
    case 106: return QStringLiteral("DD MON YYYY");
    case 8: case 108: return QStringLiteral("HH24:MI:SS");
    case 110: return QStringLiteral("MM-DD-YYYY");
    case 111: return QStringLiteral("YYYY/MM/DD");
    case 112: return QStringLiteral("YYYYMMDD");
    case 20: case 120: case 21: case 121: return QStringLiteral("YYYY-MM-DD HH24:MI:SS");
    case 23: return QStringLiteral("YYYY-MM-DD");
    default: return QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    }
}

[[noreturn]] void unsupported(const QString& what, const Token& at, const QString& text)
{
    throw RuntimeError(102, QStringLiteral("Sintaxis incorrecta: %1 (posición %2, cerca de \"%3\").")
                                .arg(what)
                                .arg(at.pos + 1)
                                .arg(nearText(text, at.pos)));
}

class Rewriter {
public:
    Rewriter(const QString& text, Target target, const SchemaInfo* schema, const TranslateOptions& options)
        : m_text(text), m_target(target), m_schema(schema), m_options(options)
    {
    }

    QString run()
    {
        m_tok = tokenize(m_text);
        m_edit.assign(m_tok.size(), Edit{});
        m_upper.resize(m_tok.size());
        for (std::size_t i = 0; i < m_tok.size(); ++i) {
            if (m_tok[i].kind == TokenKind::Word) { m_upper[i] = m_tok[i].text.toUpper(); }
        }
        indexSignificant();
        prePass();
        indexSignificant();
        const int n = count();
        int p = 0;
        while (p < n) {
            int e = p;
            while (e < n && tk(e).kind != TokenKind::Semicolon) {
                e = tk(e).kind == TokenKind::LParen ? m_match[std::size_t(e)] + 1 : e + 1;
            }
            statement(p, e);
            p = e + 1;
        }
        QString out;
        out.reserve(m_text.size() + 16);
        for (std::size_t i = 0; i < m_tok.size(); ++i) { out += emitToken(int(i)); }
        return out.trimmed();
    }

private:
    bool sqlite() const { return m_target == Target::SQLite; }
    bool oracle() const { return m_target == Target::Oracle; }

    // ---- tokens and edits ----------------------------------------------------

    int count() const { return int(m_s.size()); }
    const Token& tk(int p) const { return m_tok[std::size_t(m_s[std::size_t(p)])]; }
    Edit& ed(int p) { return m_edit[std::size_t(m_s[std::size_t(p)])]; }
    int close(int p) const { return m_match[std::size_t(p)]; }

    // Upper-case text of a word (empty for other tokens), for fast keyword tests.
    const QString& up(int p) const { return m_upper[std::size_t(m_s[std::size_t(p)])]; }
    bool isWord(int p, int e, const char* w) const { return p < e && up(p) == QLatin1String(w); }
    bool isKind(int p, int e, TokenKind k) const { return p < e && tk(p).kind == k; }
    bool isOp(int p, int e, const char* o) const
    {
        return p < e && tk(p).kind == TokenKind::Operator && tk(p).text == QLatin1String(o);
    }

    bool isReserved(int p) const
    {
        return tk(p).kind == TokenKind::Word && reservedWords().contains(up(p));
    }

    bool isAdminVariable(const Token& t) const
    {
        return t.kind == TokenKind::Variable && t.text.startsWith(QLatin1String("@ADMIN_"), Qt::CaseInsensitive);
    }

    // A name: a word that is no keyword, a quoted name or an "@ADMIN_" table.
    bool isName(int p, int e) const
    {
        if (p >= e) { return false; }
        const Token& t = tk(p);
        return (t.kind == TokenKind::Word && !isReserved(p)) || t.kind == TokenKind::Quoted || isAdminVariable(t);
    }

    QString nameOf(int p) const
    {
        const Token& t = tk(p);
        if (isAdminVariable(t)) {
            const QString table = t.text.mid(7);
            return m_options.adminSchema.isEmpty() ? table : m_options.adminSchema + u'.' + table;
        }
        return t.value();
    }

    // Positions of the significant tokens that are left, and matching parentheses.
    void indexSignificant()
    {
        m_s.clear();
        for (std::size_t i = 0; i < m_tok.size(); ++i) {
            if (m_tok[i].kind != TokenKind::Space && !m_edit[i].deleted) { m_s.push_back(int(i)); }
        }
        m_match.assign(m_s.size(), -1);
        std::vector<int> open;
        for (int p = 0; p < count(); ++p) {
            if (tk(p).kind == TokenKind::LParen) {
                open.push_back(p);
            } else if (tk(p).kind == TokenKind::RParen) {
                if (open.empty()) {
                    throw RuntimeError(102, QStringLiteral("Sintaxis incorrecta: paréntesis de cierre sin apertura en "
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
            const Token& t = tk(open.back());
            throw RuntimeError(102, QStringLiteral("Sintaxis incorrecta: falta el paréntesis de cierre del que se abre "
                                                   "en la posición %1, cerca de \"%2\".")
                                        .arg(t.pos + 1)
                                        .arg(nearText(m_text, t.pos)));
        }
    }

    QString emitToken(int i) const
    {
        const Token& t = m_tok[std::size_t(i)];
        const Edit& e = m_edit[std::size_t(i)];
        QString core;
        if (!e.deleted) {
            if (e.replaced) {
                core = e.repl;
            } else if (t.kind == TokenKind::Space && t.comment) {
                core = QStringLiteral(" ");
            } else {
                core = t.text;
            }
        }
        if (e.pre.isEmpty() && e.post.isEmpty()) { return core; }
        return e.pre + core + e.post;
    }

    // The translated text of positions a..b (inclusive), with the blanks between them.
    QString emitRange(int a, int b) const
    {
        QString out;
        for (int i = m_s[std::size_t(a)]; i <= m_s[std::size_t(b)]; ++i) { out += emitToken(i); }
        return out;
    }

    void prepend(int p, const QString& text) { ed(p).pre.prepend(text); }
    void append(int p, const QString& text) { ed(p).post.append(text); }
    void replace(int p, const QString& text)
    {
        ed(p).replaced = true;
        ed(p).repl = text;
    }

    // Removes positions a..b; a blank stays where the neighbours would otherwise
    // touch, unless the removed part is the joint of a dotted name.
    void deleteRange(int a, int b, bool keepApart = true)
    {
        const int first = m_s[std::size_t(a)];
        const int last = m_s[std::size_t(b)];
        for (int i = first; i <= last; ++i) {
            Edit& e = m_edit[std::size_t(i)];
            e.deleted = true;
            if (i != first) { e.pre.clear(); }
            if (i != last) { e.post.clear(); }
        }
        const bool spaceBefore = first == 0 || m_tok[std::size_t(first - 1)].kind == TokenKind::Space;
        const bool spaceAfter = last + 1 >= int(m_tok.size()) || m_tok[std::size_t(last + 1)].kind == TokenKind::Space;
        if (keepApart && !spaceBefore && !spaceAfter) { m_edit[std::size_t(first)].pre.prepend(u' '); }
    }

    // Puts text in place of positions a..b; what was put around them stays.
    void replaceRange(int a, int b, const QString& text)
    {
        const int first = m_s[std::size_t(a)];
        const int last = m_s[std::size_t(b)];
        for (int i = first + 1; i <= last; ++i) {
            Edit& e = m_edit[std::size_t(i)];
            e.deleted = true;
            e.replaced = false;
            e.pre.clear();
            if (i != last) { e.post.clear(); }
        }
        Edit& e = m_edit[std::size_t(first)];
        e.replaced = true;
        e.deleted = false;
        e.repl = text;
        if (first != last) {
            e.post.clear();
        }
    }

    // Ranges [begin, end) of the items of a comma list at this level.
    std::vector<std::pair<int, int>> items(int b, int e) const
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
        if (start < e || !out.empty()) { out.emplace_back(start, e); }
        return out;
    }

    // Next position in [b, e) at this level holding one of the words, or e.
    int findWord(int b, int e, std::initializer_list<const char*> words) const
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

    bool startsQuery(int p, int e) const
    {
        if (p >= e) { return false; }
        if (up(p) == QLatin1String("SELECT") || up(p) == QLatin1String("WITH")) { return true; }
        return tk(p).kind == TokenKind::LParen && startsQuery(p + 1, close(p));
    }

    // ---- pass over the tokens: names, hints, renamed functions ----------------

    bool isHintGroup(int open) const
    {
        const int c = close(open);
        int q = open + 1;
        if (q >= c) { return false; }
        while (q < c) {
            const Token& t = tk(q);
            if (t.kind == TokenKind::Comma) {
                ++q;
            } else if (t.kind == TokenKind::Word && tableHints().contains(t.text.toUpper())) {
                ++q;
            } else if (t.is("INDEX")) {
                ++q;
                if (isKind(q, c, TokenKind::LParen)) {
                    q = close(q) + 1;
                } else if (isOp(q, c, "=")) {
                    q += 2;
                } else {
                    return false;
                }
            } else {
                return false;
            }
        }
        return true;
    }

    void prePass()
    {
        const int n = count();
        for (int p = 0; p < n; ++p) {
            const Token& t = tk(p);
            if (ed(p).deleted) { continue; }
            const bool call = p + 1 < n && tk(p + 1).kind == TokenKind::LParen;
            switch (t.kind) {
            case TokenKind::NString:
                if (sqlite()) { replace(p, t.text.mid(1)); }
                break;
            case TokenKind::Quoted: {
                const QString name = t.value();
                if (name.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && p + 1 < n
                    && tk(p + 1).kind == TokenKind::Dot) {
                    deleteRange(p, p + 1, false);
                } else if (oracle()) {
                    replace(p, u'"' + name.toUpper().replace(u'"', QLatin1String("\"\"")) + u'"');
                } else if (t.text.startsWith(u'[') && name.contains(u']')) {
                    replace(p, u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"');
                }
                break;
            }
            case TokenKind::Variable: {
                const QString upper = t.text.toUpper();
                if (isAdminVariable(t)) {
                    replace(p, nameOf(p));
                } else if (upper == QLatin1String("@@IDENTITY")) {
                    if (sqlite()) { replace(p, QStringLiteral("last_insert_rowid()")); }
                } else if (upper == QLatin1String("@@ROWCOUNT")) {
                    if (sqlite()) { replace(p, QStringLiteral("changes()")); }
                } else if (sqlite()) {
                    throw RuntimeError(137, QStringLiteral("Debe declarar la variable escalar \"%1\" (posición %2).")
                                                .arg(t.text)
                                                .arg(t.pos + 1));
                }
                break;
            }
            case TokenKind::Dot:
                if (p + 1 < n && tk(p + 1).kind == TokenKind::Dot) { deleteRange(p, p, false); }   // db..table
                break;
            case TokenKind::LParen:
                if (p > 0 && isHintGroup(p) && !tk(p - 1).is("WITH")
                    && (isName(p - 1, n) || tk(p - 1).kind == TokenKind::Variable)) {
                    deleteRange(p, close(p));   // old form: table (nolock)
                }
                break;
            case TokenKind::Word: {
                const QString upper = t.text.toUpper();
                if (upper == QLatin1String("DBO") && p + 1 < n && tk(p + 1).kind == TokenKind::Dot) {
                    deleteRange(p, p + 1, false);
                } else if (upper == QLatin1String("WITH") && call && isHintGroup(p + 1)) {
                    deleteRange(p, close(p + 1));
                } else if (call && upper == QLatin1String("ISNULL")) {
                    replace(p, sqlite() ? QStringLiteral("IFNULL") : QStringLiteral("NVL"));
                } else if (call && upper == QLatin1String("LEN") && oracle()) {
                    replace(p, QStringLiteral("LENGTH"));
                } else if (call && upper == QLatin1String("SUBSTRING")) {
                    replace(p, oracle() ? QStringLiteral("SUBSTR") : QStringLiteral("tsql_substring"));
                } else if (call && sqlite() && (upper == QLatin1String("UPPER") || upper == QLatin1String("LOWER"))) {
                    replace(p, upper == QLatin1String("UPPER") ? QStringLiteral("tsql_upper") : QStringLiteral("tsql_lower"));
                } else if (call && sqlite() && (upper == QLatin1String("LEFT") || upper == QLatin1String("RIGHT"))) {
                    replace(p, upper == QLatin1String("LEFT") ? QStringLiteral("tsql_left") : QStringLiteral("tsql_right"));
                } else if (call && (upper == QLatin1String("GETDATE") || upper == QLatin1String("SYSDATETIME"))
                           && close(p + 1) == p + 2) {
                    if (oracle()) {
                        replace(p, QStringLiteral("SYSDATE"));
                        deleteRange(p + 1, p + 2);
                    } else {
                        replace(p, QStringLiteral("getdate"));
                    }
                } else if (!call && upper == QLatin1String("CURRENT_TIMESTAMP")) {
                    replace(p, sqlite() ? QStringLiteral("getdate()") : QStringLiteral("SYSDATE"));
                } else if (call && upper == QLatin1String("SCOPE_IDENTITY") && sqlite()) {
                    replace(p, QStringLiteral("last_insert_rowid"));
                }
                break;
            }
            default:
                break;
            }
        }
    }

    // ---- statements ------------------------------------------------------------

    struct StmtInfo {
        enum Kind { Other, Select, InsertValues, InsertSelect, Update, Delete } kind = Other;
        int first = -1;
        int last = -1;
        int values = -1;                          // VALUES keyword
        std::vector<std::pair<int, int>> rows;    // parentheses of the VALUES rows
        int query = -1;                           // first position of the query of INSERT ... SELECT
        int where = -1;                           // WHERE keyword of UPDATE and DELETE
    };

    StmtInfo statement(int b, int e)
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
            if (sqlite()) {
                replaceRange(b, b + 1, QStringLiteral("DELETE FROM"));
            }
            generic(b + 2, e, nullptr);
        } else {
            generic(b, e, nullptr);
        }
        return info;
    }

    void transactionStatement(int b, int e)
    {
        const Token& t = tk(b);
        const bool tran = isWord(b + 1, e, "TRAN") || isWord(b + 1, e, "TRANSACTION") || isWord(b + 1, e, "WORK");
        if (t.is("BEGIN")) {
            const int k = isWord(b + 1, e, "DISTRIBUTED") ? b + 2 : b + 1;
            if (!isWord(k, e, "TRAN") && !isWord(k, e, "TRANSACTION")) {
                unsupported(QStringLiteral("los bloques BEGIN ... END no se pueden traducir"), t, m_text);
            }
            // Oracle opens a transaction by itself at the first change.
            replaceRange(b, e - 1, sqlite() ? QStringLiteral("BEGIN TRANSACTION") : QString());
        } else if (t.is("SAVE")) {
            if (tran && b + 2 < e) { replaceRange(b, e - 1, QStringLiteral("SAVEPOINT ") + tk(b + 2).text); }
        } else if (tran || b + 1 == e) {
            replaceRange(b, e - 1, t.is("COMMIT") ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        }
    }

    // Session options of SQL Server that mean nothing to the other engine.
    void setStatement(int b, int e)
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
            if (sqlite() || !tk(b + 1).is("TRANSACTION")) { replaceRange(b, e - 1, QString()); }
            return;
        }
        generic(b + 1, e, nullptr);
    }

    // A table name at p (parts joined by dots); p moves past it.
    QString tableName(int& p, int e) const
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

    ColumnKind kindIn(const QString& table, const QString& column) const
    {
        if (!m_schema || table.isEmpty()) { return ColumnKind::Unknown; }
        ColumnKind k = m_schema->columnKind(table, column);
        const qsizetype dot = table.lastIndexOf(u'.');
        if (k == ColumnKind::Unknown && dot >= 0) { k = m_schema->columnKind(table.mid(dot + 1), column); }
        return k;
    }

    ColumnKind columnKind(const QStringList& parts, const Scope* sc) const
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
        const QString lastQualifier = parts.at(parts.size() - 2).toUpper();
        for (const Scope* s = sc; s; s = s->outer) {
            for (const TableRef& t : s->tables) {
                const QString plain = t.table.mid(t.table.lastIndexOf(u'.') + 1);
                if (t.alias == qualifier || t.alias == lastQualifier || t.table == qualifier || plain == lastQualifier) {
                    return kindIn(t.table, column);
                }
            }
        }
        return kindIn(qualifier, column);
    }

    void insertStatement(int b, int e, StmtInfo& info)
    {
        int p = b + 1;
        if (isWord(p, e, "INTO")) { ++p; }
        const QString table = tableName(p, e);
        QStringList columns;
        if (isKind(p, e, TokenKind::LParen) && !startsQuery(p + 1, close(p))) {
            const int c = close(p);
            for (const auto& [ib, ie] : items(p + 1, c)) {
                if (ie - ib >= 1) { columns << nameOf(ie - 1).toUpper(); }
            }
            p = c + 1;
        } else if (m_schema) {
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
                    if (i < kinds.size()) { storedLiteral(x, kinds[i]); }
                    ++i;
                }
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

    void updateStatement(int b, int e, StmtInfo& info)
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
                if (!isOp(q, ie, "=")) {
                    generic(ib, ie, &sc);
                    continue;
                }
                ++q;
                const Ex x = parseOr(q, ie, &sc);
                generic(q, ie, &sc);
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

    void deleteStatement(int b, int e, StmtInfo& info)
    {
        info.kind = StmtInfo::Delete;
        Scope& sc = newScope(nullptr);
        int p = b + 1;
        if (isWord(p, e, "FROM")) {
            ++p;
        } else if (p < e) {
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

    // IF <condition> <statement>: the statement runs with the condition added to
    // its WHERE (an INSERT ... VALUES becomes INSERT ... SELECT ... WHERE).
    void ifStatement(int b, int e)
    {
        const int body = findWord(b + 1, e, {"SELECT", "INSERT", "UPDATE", "DELETE", "BEGIN", "SET", "EXEC", "EXECUTE",
                                             "PRINT", "RETURN", "DECLARE", "IF", "WITH"});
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
        const QString cond = emitRange(b + 1, body - 1).trimmed();
        deleteRange(b, body - 1);
        const QString dual = oracle() ? QStringLiteral(" FROM dual") : QString();
        switch (info.kind) {
        case StmtInfo::InsertValues:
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

    // ---- queries ---------------------------------------------------------------

    Scope& newScope(const Scope* outer)
    {
        m_scopes.emplace_back();
        m_scopes.back().outer = outer;
        return m_scopes.back();
    }

    struct CoreInfo {
        int select = -1;
        int end = -1;          // past the last position of this SELECT
        int topFirst = -1;
        int topLast = -1;
        QString limit;
        bool distinct = false;
        bool grouped = false;
        int where = -1;
        int whereEnd = -1;
        int fromEnd = -1;      // past the table sources (where ROWNUM can go)
        Scope* scope = nullptr;
    };

    // [WITH ...] SELECT ... [UNION ... SELECT ...] [ORDER BY ...] in [b, e).
    void queryExpr(int b, int e, const Scope* outer, const std::vector<ColumnKind>* targetKinds)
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
            const Scope* sc = members.empty() || !members.front().scope ? outer : members.front().scope;
            for (const auto& [ib, ie] : items(p + 2, end)) {
                int q = ib;
                parseOr(q, ie, sc);
                generic(q, ie, sc);
            }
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

    void applyTop(std::vector<CoreInfo>& members, bool ordered, int last)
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
                if (alone && !ordered && !m.distinct && !m.grouped) {
                    if (m.where >= 0) {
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

    CoreInfo selectCore(int b, int e, const Scope* outer, const std::vector<ColumnKind>* targetKinds)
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

    void selectItem(int b, int e, const Scope* sc, ColumnKind target)
    {
        if (b >= e) { return; }
        const Token& t = tk(b);
        const bool aliasFirst = e - b >= 3 && isOp(b + 1, e, "=")
            && ((t.kind == TokenKind::Word && !isReserved(b)) || t.kind == TokenKind::Quoted
                || t.kind == TokenKind::String);
        if (aliasFirst) {
            // select alias = expression
            int q = b + 2;
            parseOr(q, e, sc);
            generic(q, e, sc);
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
        if (q + 1 == e && (isName(q, e) || tk(q).kind == TokenKind::String)) { return; }
        generic(q, e, sc);
    }

    // Table sources of a FROM clause in [b, e): names and aliases go into the scope.
    void tableSources(int b, int e, Scope& sc, const Scope* outer)
    {
        int p = b;
        while (p < e) {
            if (tk(p).kind == TokenKind::LParen) {
                const int c = close(p);
                if (startsQuery(p + 1, c)) {
                    queryExpr(p + 1, c, outer, nullptr);
                    p = c + 1;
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
                    if (isWord(p, e, "APPLY")) { ++p; next = true; }
                } else {
                    break;
                }
            }
            if (!next) { break; }
        }
        generic(p, e, &sc);
    }

    // [AS] alias after a table source; Oracle takes no AS there.
    QString tableAlias(int& p, int e)
    {
        if (isWord(p, e, "AS") && isName(p + 1, e)) {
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

    // Reads what it can as expressions and looks into parentheses, for the parts
    // of a statement no rule above describes.
    void generic(int b, int e, const Scope* sc)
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
                if (q > p) {
                    p = q;
                    continue;
                }
            }
            ++p;
        }
    }

    // ---- expressions -----------------------------------------------------------

    static Ex span(const Ex& a, const Ex& b, ColumnKind kind)
    {
        Ex x;
        x.first = a.first;
        x.last = b.valid() ? b.last : a.last;
        x.kind = kind;
        x.primary = false;
        return x;
    }

    // SQL Server refuses texts nested too deeply; so do we, before the stack does.
    struct DepthGuard {
        DepthGuard(int& depth, const Token& at, const QString& text) : m_depth(depth)
        {
            if (++m_depth > 400) {
                --m_depth;
                throw RuntimeError(191, QStringLiteral("Parte de la instrucción SQL está anidada a demasiada "
                                                       "profundidad (posición %1, cerca de \"%2\").")
                                            .arg(at.pos + 1)
                                            .arg(nearText(text, at.pos)));
            }
        }
        ~DepthGuard() { --m_depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        int& m_depth;
    };

    Ex parseOr(int& p, int e, const Scope* sc)
    {
        const DepthGuard guard(m_depth, tk(std::min(p, count() - 1)), m_text);
        Ex l = parseAnd(p, e, sc);
        while (l.valid() && isWord(p, e, "OR")) {
            ++p;
            const Ex r = parseAnd(p, e, sc);
            l = span(l, r, ColumnKind::Boolean);
        }
        return l;
    }

    Ex parseAnd(int& p, int e, const Scope* sc)
    {
        Ex l = parseNot(p, e, sc);
        while (l.valid() && isWord(p, e, "AND")) {
            ++p;
            const Ex r = parseNot(p, e, sc);
            l = span(l, r, ColumnKind::Boolean);
        }
        return l;
    }

    Ex parseNot(int& p, int e, const Scope* sc)
    {
        if (isWord(p, e, "NOT")) {
            const int at = p++;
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

    Ex parsePredicate(int& p, int e, const Scope* sc)
    {
        if (isWord(p, e, "EXISTS") && isKind(p + 1, e, TokenKind::LParen)) {
            const int c = close(p + 1);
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
            if (r.valid()) { compare(l, {r}); }
            return span(l, r, ColumnKind::Boolean);
        }
        int q = p;
        if (isWord(q, e, "NOT")) { ++q; }
        if (isWord(q, e, "BETWEEN")) {
            p = q + 1;
            Ex lo = parseArith(p, e, sc);
            if (!isWord(p, e, "AND")) { return span(l, lo, ColumnKind::Boolean); }
            ++p;
            Ex hi = parseArith(p, e, sc);
            if (lo.valid() && hi.valid()) { compare(l, {lo, hi}); }
            return span(l, hi, ColumnKind::Boolean);
        }
        if (isWord(q, e, "IN") && isKind(q + 1, e, TokenKind::LParen)) {
            const int open = q + 1;
            const int c = close(open);
            if (startsQuery(open + 1, c)) {
                queryExpr(open + 1, c, sc, nullptr);
                if (sqlite() && needsCollation(l, {})) { collate(l); }
            } else {
                std::vector<Ex> list;
                for (const auto& [ib, ie] : items(open + 1, c)) {
                    int r = ib;
                    const Ex x = parseArith(r, ie, sc);
                    generic(r, ie, sc);
                    if (x.valid()) { list.push_back(x); }
                }
                compare(l, list);
            }
            p = c + 1;
            Ex x = span(l, Ex{}, ColumnKind::Boolean);
            x.last = c;
            return x;
        }
        if (isWord(q, e, "LIKE")) {
            p = q + 1;
            Ex r = parseArith(p, e, sc);
            if (isWord(p, e, "ESCAPE")) {
                ++p;
                r = parseArith(p, e, sc);
            }
            return span(l, r, ColumnKind::Boolean);
        }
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

    Ex parseArith(int& p, int e, const Scope* sc)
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
                l.primary = true;
            } else {
                l = span(l, r, op == QLatin1String("-") && isDateKind(l.kind) ? ColumnKind::DateTime : ColumnKind::Numeric);
            }
        }
        return l;
    }

    // SQL Server's '+': numbers add, texts join, decided by the operands' types.
    Ex plus(const Ex& l, int at, const Ex& r)
    {
        if (isNumeric(l) && isNumeric(r)) {
            const bool integer = (l.kind == ColumnKind::Integer || l.kind == ColumnKind::Boolean)
                && (r.kind == ColumnKind::Integer || r.kind == ColumnKind::Boolean);
            return span(l, r, integer ? ColumnKind::Integer : ColumnKind::Numeric);
        }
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
            replace(at, QStringLiteral("||"));
            kind = ColumnKind::Text;
        }
        return span(l, r, kind);
    }

    Ex parseMul(int& p, int e, const Scope* sc)
    {
        Ex l = parseUnary(p, e, sc);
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

    Ex parseUnary(int& p, int e, const Scope* sc)
    {
        if (isOp(p, e, "-") || isOp(p, e, "+") || isOp(p, e, "~")) {
            const int at = p++;
            const Ex x = parseUnary(p, e, sc);
            Ex u;
            u.first = at;
            u.last = x.valid() ? x.last : at;
            u.kind = ColumnKind::Numeric;
            u.what = x.what == Ex::NumberLit ? Ex::NumberLit : Ex::Other;
            u.primary = false;
            return u;
        }
        Ex x = parsePrimary(p, e, sc);
        if (x.valid() && isWord(p, e, "COLLATE") && p + 1 < e) {
            const QString name = tk(p + 1).text;
            if (sqlite()) {
                replace(p + 1, name.contains(QLatin1String("_CI"), Qt::CaseInsensitive) ? QStringLiteral("CIRT")
                                                                                         : QStringLiteral("BINARY"));
            } else {
                deleteRange(p, p + 1);
            }
            x.last = p + 1;
            x.primary = false;
            p += 2;
        }
        return x;
    }

    Ex parsePrimary(int& p, int e, const Scope* sc)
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
            x.kind = t.text.contains(u'.') || t.text.contains(u'e') || t.text.contains(u'E') ? ColumnKind::Numeric
                                                                                          : ColumnKind::Integer;
            ++p;
            return x;
        case TokenKind::Variable:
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
            return Ex{};
        case TokenKind::Word:
            if (t.is("CASE")) { return parseCase(p, e, sc); }
            if (t.is("NULL")) {
                x.what = Ex::NullLit;
                ++p;
                return x;
            }
            if ((t.is("LEFT") || t.is("RIGHT") || t.is("EXISTS")) && isKind(p + 1, e, TokenKind::LParen)) {
                if (t.is("EXISTS")) { return parsePredicate(p, e, sc); }
                const int open = p + 1;
                p = open;
                return call(x.first, x.first, open, sc, p);
            }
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
            return call(x.first, lastName, open, sc, p);
        }
        x.last = p - 1;
        const QString upper = parts.last().toUpper();
        if (parts.size() == 1 && (upper == QLatin1String("GETDATE") || upper == QLatin1String("SYSDATE")
                                  || upper == QLatin1String("CURRENT_TIMESTAMP"))) {
            x.kind = ColumnKind::DateTime;
            return x;
        }
        x.what = Ex::Column;
        x.kind = columnKind(parts, sc);
        return x;
    }

    Ex parseCase(int& p, int e, const Scope* sc)
    {
        const int start = p++;
        Ex input;
        if (!isWord(p, e, "WHEN")) { input = parseOr(p, e, sc); }
        std::vector<ColumnKind> kinds;
        bool sawElse = false;
        while (p < e) {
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
            if (x.kind == ColumnKind::Unknown || (isNumericKind(k) && x.kind == ColumnKind::Text)) { x.kind = k; }
        }
        return x;
    }

    struct TypeName {
        QString name;          // upper case
        QStringList args;      // length, precision, scale
        QString text;          // as written
        bool valid = false;
    };

    TypeName typeName(int& p, int e) const
    {
        TypeName t;
        if (p >= e || (tk(p).kind != TokenKind::Word && tk(p).kind != TokenKind::Quoted)) { return t; }
        const int start = p;
        t.name = tk(p).value().toUpper();
        ++p;
        if (isWord(p, e, "PRECISION") || isWord(p, e, "VARYING")) { ++p; }
        if (isKind(p, e, TokenKind::LParen)) {
            const int c = close(p);
            for (int q = p + 1; q < c; ++q) {
                if (tk(q).kind != TokenKind::Comma) { t.args << tk(q).text.toUpper(); }
            }
            p = c + 1;
        }
        t.text = emitRange(start, p - 1);
        t.valid = true;
        return t;
    }

    // A call of a function: name at nameFirst..nameLast, '(' at open. p moves past ')'.
    Ex call(int nameFirst, int nameLast, int open, const Scope* sc, int& p)
    {
        const int c = close(open);
        const QString name = tk(nameLast).value().toUpper();
        Ex x;
        x.first = nameFirst;
        x.last = c;
        p = c + 1;

        if (name == QLatin1String("CAST")) {
            int q = open + 1;
            const Ex value = parseOr(q, c, sc);
            if (value.valid() && isWord(q, c, "AS")) {
                ++q;
                const TypeName type = typeName(q, c);
                if (type.valid && q == c) {
                    x.kind = convert(nameFirst, c, value, type, QString());
                    return x;
                }
            }
            generic(q, c, sc);
            return x;
        }
        if (name == QLatin1String("CONVERT") || name == QLatin1String("TRY_CONVERT")) {
            int q = open + 1;
            const TypeName type = typeName(q, c);
            if (type.valid && isKind(q, c, TokenKind::Comma)) {
                ++q;
                const Ex value = parseOr(q, c, sc);
                QString style;
                if (isKind(q, c, TokenKind::Comma)) {
                    ++q;
                    const Ex s = parseArith(q, c, sc);
                    if (s.valid()) { style = emitRange(s.first, s.last).trimmed(); }
                }
                if (value.valid() && q == c) {
                    x.kind = convert(nameFirst, c, value, type, style);
                    return x;
                }
            }
            generic(open + 1, c, sc);
            return x;
        }
        if (name == QLatin1String("DATEADD") || name == QLatin1String("DATEDIFF") || name == QLatin1String("DATEPART")
            || name == QLatin1String("DATENAME")) {
            return datePartCall(x, name, open, c, sc);
        }

        std::vector<Ex> args;
        int q = open + 1;
        if (isWord(q, c, "DISTINCT") || isWord(q, c, "ALL")) { ++q; }
        for (const auto& [ib, ie] : items(q, c)) {
            int r = ib;
            args.push_back(parseOr(r, ie, sc));
            generic(r, ie, sc);
        }
        switch (functionResult(name)) {
        case FnResult::Text: x.kind = ColumnKind::Text; break;
        case FnResult::Integer: x.kind = ColumnKind::Integer; break;
        case FnResult::Numeric: x.kind = ColumnKind::Numeric; break;
        case FnResult::DateTime: x.kind = ColumnKind::DateTime; break;
        case FnResult::FirstArgument:
            for (const Ex& a : args) {
                if (a.kind != ColumnKind::Unknown) { x.kind = a.kind; break; }
            }
            break;
        case FnResult::Unknown: break;
        }
        if (oracle() && name == QLatin1String("CHARINDEX") && (args.size() == 2 || args.size() == 3)
            && args[0].valid() && args[1].valid()) {
            QString text = QStringLiteral("INSTR(") + emitRange(args[1].first, args[1].last).trimmed() + QStringLiteral(", ")
                + emitRange(args[0].first, args[0].last).trimmed();
            if (args.size() == 3 && args[2].valid()) {
                text += QStringLiteral(", ") + emitRange(args[2].first, args[2].last).trimmed();
            }
            replaceRange(nameFirst, c, text + u')');
        }
        return x;
    }

    // DATEADD(part, n, date), DATEDIFF(part, a, b), DATEPART(part, date): the part
    // becomes a text argument of the registered functions.
    Ex datePartCall(Ex x, const QString& name, int open, int c, const Scope* sc)
    {
        const auto args = items(open + 1, c);
        std::vector<Ex> values;
        for (std::size_t i = 1; i < args.size(); ++i) {
            int r = args[i].first;
            values.push_back(parseOr(r, args[i].second, sc));
            generic(r, args[i].second, sc);
        }
        x.kind = name == QLatin1String("DATEADD") ? ColumnKind::DateTime
            : name == QLatin1String("DATENAME")   ? ColumnKind::Text
                                                  : ColumnKind::Integer;
        if (args.empty() || args[0].second - args[0].first != 1) { return x; }
        const int partPos = args[0].first;
        const QString partText = tk(partPos).value();
        const sqldate::Part part = sqldate::partFromName(partText.toStdString());
        if (part == sqldate::Part::Invalid) {
            unsupported(QStringLiteral("\"%1\" no es una parte de fecha válida").arg(partText), tk(partPos), m_text);
        }
        const QString canonical = QString::fromLatin1(sqldate::partName(part));
        if (sqlite()) {
            replace(partPos, u'\'' + canonical + u'\'');
            return x;
        }
        // Oracle: the common cases in its own terms; others stay as written.
        auto text = [&](std::size_t i) { return emitRange(values[i].first, values[i].last).trimmed(); };
        const bool ok = std::all_of(values.begin(), values.end(), [](const Ex& v) { return v.valid(); });
        if (!ok) { return x; }
        for (std::size_t i = name == QLatin1String("DATEADD") ? 1 : 0; i < values.size(); ++i) { dateLiteral(values[i]); }
        if (name == QLatin1String("DATEADD") && values.size() == 2) {
            QString out;
            if (part == sqldate::Part::Day) {
                out = u'(' + text(1) + QStringLiteral(" + ") + text(0) + u')';
            } else if (part == sqldate::Part::Month) {
                out = QStringLiteral("ADD_MONTHS(") + text(1) + QStringLiteral(", ") + text(0) + u')';
            } else if (part == sqldate::Part::Year) {
                out = QStringLiteral("ADD_MONTHS(") + text(1) + QStringLiteral(", 12 * (") + text(0) + QStringLiteral("))");
            }
            if (!out.isEmpty()) { replaceRange(x.first, c, out); }
        } else if (name == QLatin1String("DATEDIFF") && values.size() == 2 && part == sqldate::Part::Day) {
            replaceRange(x.first, c, QStringLiteral("(TRUNC(") + text(1) + QStringLiteral(") - TRUNC(") + text(0) + QStringLiteral("))"));
        } else if (name == QLatin1String("DATEPART") && values.size() == 1
                   && (part == sqldate::Part::Year || part == sqldate::Part::Month || part == sqldate::Part::Day)) {
            replaceRange(x.first, c, QStringLiteral("EXTRACT(") + canonical.toUpper() + QStringLiteral(" FROM ") + text(0) + u')');
        }
        return x;
    }

    // CAST and CONVERT: the target type decides the form.
    ColumnKind convert(int first, int last, const Ex& value, const TypeName& type, const QString& style)
    {
        const QString v = emitRange(value.first, value.last).trimmed();
        const QString& t = type.name;
        const bool hasStyle = !style.isEmpty();
        const bool integer = t == QLatin1String("INT") || t == QLatin1String("INTEGER") || t == QLatin1String("SMALLINT")
            || t == QLatin1String("TINYINT") || t == QLatin1String("BIGINT");
        const bool decimal = t == QLatin1String("DECIMAL") || t == QLatin1String("NUMERIC") || t == QLatin1String("DEC");
        const bool money = t == QLatin1String("MONEY") || t == QLatin1String("SMALLMONEY");
        const bool real = t == QLatin1String("FLOAT") || t == QLatin1String("REAL") || t == QLatin1String("DOUBLE");
        const bool text = t == QLatin1String("VARCHAR") || t == QLatin1String("NVARCHAR") || t == QLatin1String("CHAR")
            || t == QLatin1String("NCHAR") || t == QLatin1String("TEXT") || t == QLatin1String("NTEXT")
            || t == QLatin1String("SYSNAME") || t == QLatin1String("CHARACTER");
        const bool date = t == QLatin1String("DATE");
        const bool datetime = date || t == QLatin1String("DATETIME") || t == QLatin1String("SMALLDATETIME")
            || t == QLatin1String("DATETIME2") || t == QLatin1String("DATETIMEOFFSET");
        const QString length = !type.args.isEmpty() && type.args.first() != QLatin1String("MAX") ? type.args.first() : QString();
        const QString scale = type.args.size() > 1 ? type.args.at(1) : QStringLiteral("0");
        QString out;
        ColumnKind kind = ColumnKind::Unknown;
        if (sqlite()) {
            // SQLite's CAST reads 'abc' as 0; SQL Server refuses it.
            if (integer) {
                out = QStringLiteral("tsql_toint(%1)").arg(v);
                kind = ColumnKind::Integer;
            } else if (t == QLatin1String("BIT")) {
                out = QStringLiteral("(tsql_tonumber(%1) <> 0)").arg(v);
                kind = ColumnKind::Boolean;
            } else if (decimal) {
                out = QStringLiteral("round(tsql_tonumber(%1), %2)").arg(v, scale);
                kind = ColumnKind::Numeric;
            } else if (money) {
                out = QStringLiteral("round(tsql_tonumber(%1), 4)").arg(v);
                kind = ColumnKind::Money;
            } else if (real) {
                out = QStringLiteral("CAST(tsql_tonumber(%1) AS REAL)").arg(v);
                kind = ColumnKind::Real;
            } else if (text) {
                if (hasStyle || isDateKind(value.kind)) {
                    out = QStringLiteral("tsql_convert(%1, %2)").arg(v, hasStyle ? style : QStringLiteral("0"));
                } else {
                    out = QStringLiteral("CAST(%1 AS TEXT)").arg(v);
                }
                if (!length.isEmpty()) { out = QStringLiteral("substr(%1, 1, %2)").arg(out, length); }
                kind = ColumnKind::Text;
            } else if (datetime) {
                out = QStringLiteral("tsql_todate(%1, %2%3)").arg(v, hasStyle ? style : QStringLiteral("-1"),
                                                                  date ? QStringLiteral(", 1") : QString());
                kind = ColumnKind::DateTime;
            } else {
                out = QStringLiteral("CAST(%1 AS %2)").arg(v, type.text);
            }
        } else {
            bool styleOk = false;
            const int styleNumber = style.toInt(&styleOk);
            if (integer) {
                out = QStringLiteral("CAST(%1 AS INTEGER)").arg(v);
                kind = ColumnKind::Integer;
            } else if (t == QLatin1String("BIT")) {
                out = QStringLiteral("CAST(%1 AS NUMBER(1))").arg(v);
                kind = ColumnKind::Boolean;
            } else if (decimal) {
                out = QStringLiteral("CAST(%1 AS NUMBER(%2))").arg(v, type.args.isEmpty() ? QStringLiteral("18") : type.args.join(u','));
                kind = ColumnKind::Numeric;
            } else if (money) {
                out = QStringLiteral("CAST(%1 AS NUMBER(19,4))").arg(v);
                kind = ColumnKind::Money;
            } else if (real) {
                out = QStringLiteral("CAST(%1 AS FLOAT)").arg(v);
                kind = ColumnKind::Real;
            } else if (text) {
                if ((hasStyle && styleOk) || isDateKind(value.kind)) {
                    out = QStringLiteral("TO_CHAR(%1, '%2')").arg(v, oracleDateFormat(hasStyle ? styleNumber : 120));
                } else {
                    out = QStringLiteral("TO_CHAR(%1)").arg(v);
                }
                if (!length.isEmpty()) { out = QStringLiteral("SUBSTR(%1, 1, %2)").arg(out, length); }
                kind = ColumnKind::Text;
            } else if (datetime) {
                if (isDateKind(value.kind)) {
                    out = date ? QStringLiteral("TRUNC(%1)").arg(v) : v;
                } else {
                    out = QStringLiteral("TO_DATE(%1, '%2')").arg(v, oracleDateFormat(hasStyle && styleOk ? styleNumber : 103));
                }
                kind = ColumnKind::DateTime;
            } else {
                out = QStringLiteral("CAST(%1 AS %2)").arg(v, type.text);
            }
        }
        replaceRange(first, last, out);
        return kind;
    }

    // ---- comparisons -----------------------------------------------------------

    // Whether SQLite would compare text here without a column's collation: then
    // the comparison needs ours to ignore case and trailing blanks.
    static bool needsCollation(const Ex& l, const std::vector<Ex>& others)
    {
        bool text = isTextual(l);
        if (l.what == Ex::Column || isNumeric(l) || isDateKind(l.kind)) { return false; }
        for (const Ex& o : others) {
            if (o.what == Ex::Column || isNumeric(o) || isDateKind(o.kind)) { return false; }
            text = text || isTextual(o);
        }
        return text;
    }

    void collate(const Ex& l)
    {
        if (l.primary) {
            append(l.last, QStringLiteral(" COLLATE CIRT"));
        } else {
            prepend(l.first, QStringLiteral("("));
            append(l.last, QStringLiteral(") COLLATE CIRT"));
        }
    }

    // l compared with others (=, <, BETWEEN, IN ...): a date text against a date
    // becomes a date in the target's form; texts compare as SQL Server's collation does.
    void compare(const Ex& l, const std::vector<Ex>& others)
    {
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

    // 'True' and 'False' meant for a bit column, which SQL Server reads as 1 and 0.
    void boolLiteral(const Ex& x)
    {
        if (x.what != Ex::StringLit || x.first != x.last) { return; }
        const QString value = tk(x.first).value().trimmed();
        if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            replace(x.first, QStringLiteral("1"));
        } else if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            replace(x.first, QStringLiteral("0"));
        }
    }

    // A value written into a column of this kind.
    void storedLiteral(const Ex& x, ColumnKind kind)
    {
        if (isDateKind(kind)) {
            dateLiteral(x);
        } else if (kind == ColumnKind::Boolean) {
            boolLiteral(x);
        }
    }

    // A text literal meant as a date ('dd/mm/yyyy [hh:mm[:ss]]' as the session reads it).
    void dateLiteral(const Ex& x)
    {
        if (x.what != Ex::StringLit || x.first != x.last) { return; }
        const Token& t = tk(x.first);
        const QString value = t.value();
        sqldate::DateTime dt;
        if (!value.trimmed().isEmpty() && !sqldate::parse(value.toStdString(), sqldate::Order::DMY, dt)) {
            throw RuntimeError(241, QStringLiteral("Error de conversión al convertir la cadena '%1' en una fecha "
                                                   "(posición %2): no es una fecha válida.")
                                        .arg(value)
                                        .arg(t.pos + 1));
        }
        const QString iso = QString::fromStdString(sqldate::iso(dt));
        if (sqlite()) {
            replace(x.first, u'\'' + iso + u'\'');
        } else {
            replace(x.first, QStringLiteral("TO_DATE('%1', 'YYYY-MM-DD HH24:MI:SS')").arg(iso));
        }
    }

    const QString& m_text;
    Target m_target;
    const SchemaInfo* m_schema;
    const TranslateOptions& m_options;
    std::vector<Token> m_tok;
    std::vector<Edit> m_edit;
    std::vector<QString> m_upper;
    std::vector<int> m_s;
    std::vector<int> m_match;
    std::deque<Scope> m_scopes;
    int m_depth = 0;
};

} // namespace

Translator::Translator(Target target, const SchemaInfo* schema, TranslateOptions options)
    : m_target(target), m_schema(schema), m_options(std::move(options))
{
}

Translator::~Translator() = default;

QString Translator::translate(const QString& statement)
{
    const auto it = m_cache.constFind(statement);
    if (it != m_cache.constEnd()) {
        ++m_hits;
        return it.value();
    }
    QString out = translateUncached(statement);
    m_cache.insert(statement, out);
    return out;
}

void Translator::clearCache()
{
    m_cache.clear();
    m_hits = 0;
}

qsizetype Translator::cacheSize() const
{
    return m_cache.size();
}

qsizetype Translator::cacheHits() const
{
    return m_hits;
}

QString Translator::translateUncached(const QString& statement) const
{
    Rewriter rewriter(statement, m_target, m_schema, m_options);
    return rewriter.run();
}

} // namespace sqldialect
