/*
 * Turns a selection formula into an SQL condition with its parameters, and a list of sort entries
 * into the terms of an ORDER BY. tokenize() cuts the formula into tokens, and Parser goes down
 * through them from OR to AND to NOT to a single comparison, building the SQL text on the way
 * back. Literals and formula values do not enter that text: each leaves a "?" and joins the
 * parameter list, in the same order. Column names come from the caller's FieldResolver. Errors are
 * thrown, those of a formula with the position where they were found.
 */
#include "platform/report/SelectionFormula.h"

#include "platform/base/Anidamiento.h"
#include "platform/base/VbError.h"

#include <QDate>
#include <QDateTime>

namespace report {

namespace {

// Minus stands apart from Op because it is a sign before a number here; there is no arithmetic.
enum class Tok { End, Field, Formula, Text, Number, Ident, LParen, RParen, Comma, Minus, Op };

struct Token {
    Tok kind = Tok::End;
    QString text;      // field "TABLE.COLUMN", formula name, literal text, identifier, operator
    // Holds a qlonglong when written without a point and a double with one; integerArgument and
    // the sign in operand() go by that type.
    QVariant number;
    qsizetype pos = 0; // 1-based position in the formula
};

[[noreturn]] void fail(const QString& formula, qsizetype pos, const QString& what)
{
    throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                       QStringLiteral("Fórmula de selección no válida, posición %1: %2.\n%3").arg(pos).arg(what, formula),
                       QStringLiteral("ImpresorReportes"));
}

// The list ends with an End token placed one past the formula, so the parser finds a token to look
// at even in an empty formula, and an error at the end has a position.
QList<Token> tokenize(const QString& f)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = f.size();
    while (i < n) {
        const QChar c = f[i];
        if (c.isSpace()) { ++i; continue; }
        Token t;
        t.pos = i + 1;
        if (c == QLatin1Char('{')) {
            // Everything up to the first closing brace belongs to the name, blanks included.
            const qsizetype close = f.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0) { fail(f, t.pos, QStringLiteral("falta la llave de cierre")); }
            const QString inner = f.mid(i + 1, close - i - 1);
            if (inner.startsWith(QLatin1Char('@'))) {
                t.kind = Tok::Formula;
                t.text = inner.mid(1).trimmed();
            } else {
                t.kind = Tok::Field;
                t.text = inner;
            }
            i = close + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n) { fail(f, t.pos, QStringLiteral("falta la comilla de cierre")); }
                if (f[j] == c) {
                    // A doubled quote stands for one: 'it''s' gives it's. The other kind of quote
                    // needs no doubling, so "it's" gives the same.
                    if (j + 1 < n && f[j + 1] == c) {
                        text += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += f[j++];
            }
            t.kind = Tok::Text;
            t.text = text;
            i = j + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && f[i + 1].isDigit())) {
            qsizetype j = i;
            bool dot = false;
            // A second point ends the number: 1.2.3 is read as 1.2 and .3, and the parser then
            // stops at the second number.
            while (j < n && (f[j].isDigit() || (f[j] == QLatin1Char('.') && !dot))) {
                if (f[j] == QLatin1Char('.')) { dot = true; }
                ++j;
            }
            const QString digits = f.mid(i, j - i);
            t.kind = Tok::Number;
            bool ok = false;
            if (dot) {
                t.number = digits.toDouble(&ok);
            } else {
                t.number = digits.toLongLong(&ok);
            }
            // Whole numbers end at 9223372036854775807. The sign is a token of its own, so the
            // same limit holds for negative ones.
            if (!ok) { fail(f, t.pos, QStringLiteral("número fuera de rango")); }
            t.text = digits;
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (f[j].isLetterOrNumber() || f[j] == QLatin1Char('_'))) { ++j; }
            t.kind = Tok::Ident;
            t.text = f.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('(')) {
            t.kind = Tok::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = Tok::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.kind = Tok::Comma;
            ++i;
        } else if (c == QLatin1Char('-')) {
            t.kind = Tok::Minus;
            ++i;
        } else if (c == QLatin1Char('=')) {
            t.kind = Tok::Op;
            t.text = QStringLiteral("=");
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            t.kind = Tok::Op;
            t.text = c;
            // Both signs have to touch: "< =" makes two operators, and the parser refuses the
            // second. The six texts that can come out of here (=, <, >, <=, >=, <>) go into the
            // SQL as they are.
            if (i + 1 < n && (f[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && f[i + 1] == QLatin1Char('>')))) {
                t.text += f[i + 1];
                ++i;
            }
            ++i;
        } else {
            fail(f, t.pos, QStringLiteral("carácter inesperado «%1»").arg(c));
        }
        out.append(t);
    }
    Token end;
    end.pos = n + 1;
    out.append(end);
    return out;
}

// Words of the language are plain identifiers told apart here, in any case; a quoted 'and' is a
// Text token and so stays a value.
bool isWord(const Token& t, const char* word)
{
    return t.kind == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Works through one formula, once. The functions passed in are held by reference and have to
// outlive it. The constructor already cuts up the whole formula, so an unclosed quote at its end
// is reported before a mistake in the order of the words.
class Parser {
public:
    Parser(const QString& formula, const FieldResolver& fields, const FormulaLookup& formulas)
        : m_formula(formula), m_tokens(tokenize(formula)), m_fields(fields), m_formulas(formulas) {}

    SqlFilter run()
    {
        SqlFilter out;
        // An empty or blank formula gives an empty condition, so the caller has no text to put
        // after a WHERE.
        if (peek().kind == Tok::End) { return out; }
        out.sql = orExpr();
        // Catches what is left after a complete condition, such as a closing bracket too many.
        if (peek().kind != Tok::End) { fail(m_formula, peek().pos, QStringLiteral("se esperaba AND, OR o el final")); }
        out.params = m_params;
        return out;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    // Stays on the End token once it is reached, so m_pos remains a valid index however often this
    // is called.
    Token next() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }

    void expect(Tok kind, const QString& what)
    {
        if (peek().kind != kind) { fail(m_formula, peek().pos, QStringLiteral("se esperaba %1").arg(what)); }
        next();
    }

    // Needs no brackets of its own in the SQL: AND binds tighter than OR there too, so A = 1 OR B
    // = 2 AND C = 3 groups the same way in both.
    QString orExpr()
    {
        QString sql = andExpr();
        while (isWord(peek(), "or")) {
            next();
            sql += QStringLiteral(" OR ") + andExpr();
        }
        return sql;
    }

    QString andExpr()
    {
        QString sql = notExpr();
        while (isWord(peek(), "and")) {
            next();
            sql += QStringLiteral(" AND ") + notExpr();
        }
        return sql;
    }

    // NOT takes the single condition after it: in NOT A = 1 AND B = 2 it covers A = 1. Brackets
    // group conditions and not values, so ({T.A}) = 1 is refused, and they are kept in the SQL.
    QString notExpr()
    {
        if (!isWord(peek(), "not") && peek().kind != Tok::LParen) { return comparison(); }
        // Each NOT and each bracket is a further recursive call, so the depth is checked before
        // going down; a long row of brackets would otherwise use up the stack.
        const base::NivelAnidamiento nivel(m_depth);
        if (nivel.demasiado()) {
            fail(m_formula, peek().pos, QStringLiteral("la fórmula anida demasiados niveles (más de %1)").arg(base::kMaxAnidamiento));
        }
        QString sql;
        if (next().kind == Tok::LParen) {
            const QString inner = orExpr();
            expect(Tok::RParen, QStringLiteral("«)»"));
            sql = QLatin1Char('(') + inner + QLatin1Char(')');
        } else {
            sql = QStringLiteral("NOT ") + notExpr();
        }
        return sql;
    }

    QString comparison()
    {
        // The two sides are read in statements of their own. Within one expression C++ may
        // evaluate them in either order, and the parameters could then be stored the wrong way
        // round for their "?".
        const QString left = operand();
        if (peek().kind != Tok::Op) {
            fail(m_formula, peek().pos, QStringLiteral("se esperaba un operador de comparación (=, <>, <, >, <=, >=)"));
        }
        const QString op = next().text;
        const QString right = operand();
        return left + QLatin1Char(' ') + op + QLatin1Char(' ') + right;
    }

    // The "?" are matched by position, so this has to be called in the order in which the values
    // appear in the SQL.
    QString bind(const QVariant& value)
    {
        m_params.append(value);
        return QStringLiteral("?");
    }

    int integerArgument()
    {
        bool negative = false;
        if (peek().kind == Tok::Minus) {
            next();
            negative = true;
        }
        const Token t = peek();
        // Goes by the type, not the value: 5.0 is refused although it is whole.
        if (t.kind != Tok::Number || t.number.typeId() != QMetaType::LongLong) {
            fail(m_formula, t.pos, QStringLiteral("se esperaba un número entero"));
        }
        next();
        const qlonglong v = t.number.toLongLong();
        return int(negative ? -v : v);
    }

    QString dateLiteral(const Token& name, bool withTime)
    {
        expect(Tok::LParen, QStringLiteral("«(» tras %1").arg(name.text));
        const int parts = withTime ? 6 : 3;
        // The zeros left for a plain date make midnight, a valid time, so one check below serves
        // both forms.
        int v[6] = {0, 0, 0, 0, 0, 0};
        for (int k = 0; k < parts; ++k) {
            if (k > 0) { expect(Tok::Comma, QStringLiteral("«,»")); }
            v[k] = integerArgument();
        }
        expect(Tok::RParen, QStringLiteral("«)»"));
        const QDate date(v[0], v[1], v[2]);
        const QTime time(v[3], v[4], v[5]);
        // Date(2023, 2, 29) has three good numbers and fails here; the position given is that of
        // the word, not of a number.
        if (!date.isValid() || !time.isValid()) { fail(m_formula, name.pos, QStringLiteral("fecha inexistente")); }
        return withTime ? bind(QDateTime(date, time)) : bind(date);
    }

    QString operand()
    {
        const Token t = next();
        switch (t.kind) {
        case Tok::Field: {
            // Split at the first point: {A.B.C} asks for column B.C of table A. What the resolver
            // returns goes into the SQL unchanged, so it has to be a column as SQL writes it.
            const qsizetype dot = t.text.indexOf(QLatin1Char('.'));
            if (dot <= 0 || dot == t.text.size() - 1) {
                fail(m_formula, t.pos, QStringLiteral("el campo {%1} no tiene la forma {TABLA.CAMPO}").arg(t.text));
            }
            return m_fields(t.text.left(dot).trimmed(), t.text.mid(dot + 1).trimmed());
        }
        case Tok::Formula: {
            // The value is bound as text, even when it looks like a number. Without a lookup
            // function a {@name} is an error.
            const std::optional<QString> v = m_formulas ? m_formulas(t.text) : std::nullopt;
            if (!v) { fail(m_formula, t.pos, QStringLiteral("la fórmula {@%1} no tiene valor").arg(t.text)); }
            return bind(*v);
        }
        case Tok::Text: return bind(t.text);
        case Tok::Number: return bind(t.number);
        case Tok::Minus: {
            const Token num = next();
            // The sign goes with a number directly after it: -5 is bound as -5, while -{T.A} and
            // --5 are refused.
            if (num.kind != Tok::Number) { fail(m_formula, num.pos, QStringLiteral("se esperaba un número tras «-»")); }
            return num.number.typeId() == QMetaType::LongLong ? bind(-num.number.toLongLong()) : bind(-num.number.toDouble());
        }
        case Tok::Ident:
            if (isWord(t, "date")) { return dateLiteral(t, false); }
            if (isWord(t, "datetime")) { return dateLiteral(t, true); }
            fail(m_formula, t.pos, QStringLiteral("palabra desconocida «%1»").arg(t.text));
        case Tok::End: fail(m_formula, t.pos, QStringLiteral("la fórmula termina antes de tiempo"));
        default: fail(m_formula, t.pos, QStringLiteral("se esperaba un campo o un valor"));
        }
    }

    QString m_formula;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    int m_depth = 0;
    const FieldResolver& m_fields;
    const FormulaLookup& m_formulas;
    QVariantList m_params;
};

} // namespace

SqlFilter selectionToSql(const QString& formula, const FieldResolver& fields, const FormulaLookup& formulas)
{
    return Parser(formula, fields, formulas).run();
}

// The first entry sorts first; no sign means ascending and blank entries are skipped. With nothing
// to sort by the result is empty, and the words ORDER BY are not part of it.
QString sortToSql(const QStringList& entries, const FieldResolver& fields)
{
    QStringList parts;
    for (const QString& raw : entries) {
        QString e = raw.trimmed();
        if (e.isEmpty()) { continue; }
        QString direction = QStringLiteral(" ASC");
        if (e.startsWith(QLatin1Char('+')) || e.startsWith(QLatin1Char('-'))) {
            if (e.startsWith(QLatin1Char('-'))) { direction = QStringLiteral(" DESC"); }
            e = e.mid(1).trimmed();
        }
        const qsizetype dot = e.indexOf(QLatin1Char('.'));
        // The point needs a character on both sides within the braces: {A.B} just passes, with the
        // point at 2 and a size of 5, while {.B} and {A.} fail.
        if (!e.startsWith(QLatin1Char('{')) || !e.endsWith(QLatin1Char('}')) || dot < 2 || dot >= e.size() - 2) {
            throw base::RuntimeError(base::ErrNumber::InvalidProcedureCall,
                               QStringLiteral("Orden de reporte no válido: «%1»; se esperaba +{TABLA.CAMPO} o -{TABLA.CAMPO}.")
                                   .arg(raw),
                               QStringLiteral("ImpresorReportes"));
        }
        // For {T.COL}, size 7 and point at 2, the table is the 1 character from 1 and the column
        // the 7 - 2 - 2 = 3 characters from 3.
        parts << fields(e.mid(1, dot - 1).trimmed(), e.mid(dot + 1, e.size() - dot - 2).trimmed()) + direction;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace report
