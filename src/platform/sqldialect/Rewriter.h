#pragma once

// The statement reader behind Translator, shared by its parts: the pass over
// the tokens (RewriterPrePass.cpp), statements (RewriterStatements.cpp),
// queries (RewriterQueries.cpp), expressions and comparisons
// (RewriterExpressions.cpp), functions, conversions and dates
// (RewriterFunctions.cpp). Not for use outside this folder.
//
// The text is cut into tokens; a small recursive-descent reader walks the
// statement (queries, table sources, expressions by precedence) and records
// edits on the tokens: a replacement, a deletion, text put before or after.
// Inner parts are read before the outer ones that wrap them, so text added in
// front of a token by a later (outer) rule goes before what an inner rule put
// there, and text added after it goes after. Writing the tokens with their
// edits gives the translation; whatever no rule touches keeps its spacing.

#include "platform/base/VbError.h"
#include "platform/sqldialect/Tokenizer.h"
#include "platform/sqldialect/Translator.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

namespace sqldialect::rewriting {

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

inline bool isNumericKind(ColumnKind k)
{
    return k == ColumnKind::Integer || k == ColumnKind::Real || k == ColumnKind::Numeric || k == ColumnKind::Money
        || k == ColumnKind::Boolean;
}

inline bool isDateKind(ColumnKind k)
{
    return k == ColumnKind::DateTime || k == ColumnKind::Date;
}

inline bool isNumeric(const Ex& x)
{
    return x.what == Ex::NumberLit || isNumericKind(x.kind);
}

inline bool isTextual(const Ex& x)
{
    return x.what == Ex::StringLit || x.kind == ColumnKind::Text;
}

// Keywords that are never a name.
const QSet<QString>& reservedWords();

// Throws the syntax error (102) for a construct that cannot be translated.
[[noreturn]] void unsupported(const QString& what, const Token& at, const QString& text);

class Rewriter {
public:
    Rewriter(const QString& text, Target target, const SchemaInfo* schema, const TranslateOptions& options)
        : m_text(text), m_target(target), m_schema(schema), m_options(options)
    {
    }

    QString run();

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
    void indexSignificant();
    QString emitToken(int i) const;
    // The translated text of positions a..b (inclusive), with the blanks between them.
    QString emitRange(int a, int b) const;

    void prepend(int p, const QString& text) { ed(p).pre.prepend(text); }
    void append(int p, const QString& text) { ed(p).post.append(text); }
    void replace(int p, const QString& text)
    {
        ed(p).replaced = true;
        ed(p).repl = text;
    }

    // Removes positions a..b; a blank stays where the neighbours would otherwise
    // touch, unless the removed part is the joint of a dotted name.
    void deleteRange(int a, int b, bool keepApart = true);
    // Puts text in place of positions a..b; what was put around them stays.
    void replaceRange(int a, int b, const QString& text);
    // Ranges [begin, end) of the items of a comma list at this level.
    std::vector<std::pair<int, int>> items(int b, int e) const;
    // Next position in [b, e) at this level holding one of the words, or e.
    int findWord(int b, int e, std::initializer_list<const char*> words) const;
    bool startsQuery(int p, int e) const;

    // ---- pass over the tokens: names, hints, renamed functions (RewriterPrePass.cpp)

    bool isHintGroup(int open) const;
    void prePass();

    // ---- statements (RewriterStatements.cpp) -----------------------------------

    struct StmtInfo {
        enum Kind { Other, Select, InsertValues, InsertSelect, Update, Delete } kind = Other;
        int first = -1;
        int last = -1;
        int values = -1;                          // VALUES keyword
        std::vector<std::pair<int, int>> rows;    // parentheses of the VALUES rows
        int query = -1;                           // first position of the query of INSERT ... SELECT
        int where = -1;                           // WHERE keyword of UPDATE and DELETE
    };

    StmtInfo statement(int b, int e);
    void transactionStatement(int b, int e);
    // Session options of SQL Server that mean nothing to the other engine.
    void setStatement(int b, int e);
    // A table name at p (parts joined by dots); p moves past it.
    QString tableName(int& p, int e) const;
    ColumnKind kindIn(const QString& table, const QString& column) const;
    ColumnKind columnKind(const QStringList& parts, const Scope* sc) const;
    void insertStatement(int b, int e, StmtInfo& info);
    void updateStatement(int b, int e, StmtInfo& info);
    void deleteStatement(int b, int e, StmtInfo& info);
    // IF <condition> <statement>: the statement runs with the condition added to
    // its WHERE (an INSERT ... VALUES becomes INSERT ... SELECT ... WHERE).
    void ifStatement(int b, int e);

    // ---- queries (RewriterQueries.cpp) -----------------------------------------

    Scope& newScope(const Scope* outer);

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
    void queryExpr(int b, int e, const Scope* outer, const std::vector<ColumnKind>* targetKinds);
    void applyTop(std::vector<CoreInfo>& members, bool ordered, int last);
    CoreInfo selectCore(int b, int e, const Scope* outer, const std::vector<ColumnKind>* targetKinds);
    void selectItem(int b, int e, const Scope* sc, ColumnKind target);
    // Table sources of a FROM clause in [b, e): names and aliases go into the scope.
    void tableSources(int b, int e, Scope& sc, const Scope* outer);
    // [AS] alias after a table source; Oracle takes no AS there.
    QString tableAlias(int& p, int e);
    // Reads what it can as expressions and looks into parentheses, for the parts
    // of a statement no rule above describes.
    void generic(int b, int e, const Scope* sc);

    // ---- expressions (RewriterExpressions.cpp) ---------------------------------

    static Ex span(const Ex& a, const Ex& b, ColumnKind kind);

    // SQL Server refuses texts nested too deeply; so do we, before the stack does.
    struct DepthGuard {
        DepthGuard(int& depth, const Token& at, const QString& text) : m_depth(depth)
        {
            if (++m_depth > 400) {
                --m_depth;
                throw base::RuntimeError(191, QStringLiteral("Parte de la instrucción SQL está anidada a demasiada "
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

    Ex parseOr(int& p, int e, const Scope* sc);
    Ex parseAnd(int& p, int e, const Scope* sc);
    Ex parseNot(int& p, int e, const Scope* sc);
    Ex parsePredicate(int& p, int e, const Scope* sc);
    Ex parseArith(int& p, int e, const Scope* sc);
    // SQL Server's '+': numbers add, texts join, decided by the operands' types.
    Ex plus(const Ex& l, int at, const Ex& r);
    Ex parseMul(int& p, int e, const Scope* sc);
    Ex parseUnary(int& p, int e, const Scope* sc);
    Ex parsePrimary(int& p, int e, const Scope* sc);
    Ex parseCase(int& p, int e, const Scope* sc);

    // Whether SQLite would compare text here without a column's collation: then
    // the comparison needs ours to ignore case and trailing blanks.
    static bool needsCollation(const Ex& l, const std::vector<Ex>& others);
    void collate(const Ex& l);
    // l compared with others (=, <, BETWEEN, IN ...): a date text against a date
    // becomes a date in the target's form; texts compare as SQL Server's collation does.
    void compare(const Ex& l, const std::vector<Ex>& others);
    // 'True' and 'False' meant for a bit column, which SQL Server reads as 1 and 0.
    void boolLiteral(const Ex& x);

    // ---- functions, conversions and dates (RewriterFunctions.cpp) ---------------

    struct TypeName {
        QString name;          // upper case
        QStringList args;      // length, precision, scale
        QString text;          // as written
        bool valid = false;
    };

    TypeName typeName(int& p, int e) const;
    // A call of a function: name at nameFirst..nameLast, '(' at open. p moves past ')'.
    Ex call(int nameFirst, int nameLast, int open, const Scope* sc, int& p);
    // DATEADD(part, n, date), DATEDIFF(part, a, b), DATEPART(part, date): the part
    // becomes a text argument of the registered functions.
    Ex datePartCall(Ex x, const QString& name, int open, int c, const Scope* sc);
    // CAST and CONVERT: the target type decides the form.
    ColumnKind convert(int first, int last, const Ex& value, const TypeName& type, const QString& style);
    // A value written into a column of this kind.
    void storedLiteral(const Ex& x, ColumnKind kind);
    // A text literal meant as a date ('dd/mm/yyyy [hh:mm[:ss]]' as the session reads it).
    void dateLiteral(const Ex& x);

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

} // namespace sqldialect::rewriting
