/*
 * Checks the free texts of a saved configuration before they go into SQL and answers with the
 * reason for refusal, empty when there is none. ProblemaCondicion splits the condition into
 * tokens, drops the blanks and hands the rest to Lector, which walks them once, left to right, by
 * recursive descent. Lector builds no tree and changes no text: it only moves its position, and
 * throws a QString at the first token that does not fit. ProblemaListaColumnas cuts its list at
 * the commas instead. Both settle names through EsColumna, so conditions and lists recognise a
 * column by the same rule.
 */
#include "analysis/CondicionLibre.h"

#include "platform/base/Anidamiento.h"
#include "platform/sqldialect/Tokenizer.h"

#include <exception>
#include <vector>

namespace analysis {

namespace {

using sqldialect::Token;
using sqldialect::TokenKind;

// Quotes a piece of the user's text for a message; beyond 30 characters it is cut and ends in an
// ellipsis.
QString entreComillas(const QString& texto)
{
    constexpr qsizetype kLargo = 30;
    const QString t = texto.size() > kLargo ? texto.left(kLargo) + QChar(0x2026) : texto;
    return QChar(0x00AB) + t + QChar(0x00BB);
}

// Words that are part of the grammar and never a column.
bool esReservada(const Token& t)
{
    // operando consults this list for plain words only, so a column called like one of them can
    // still be written in brackets, as [Case].
    for (const char* w : {"AND", "OR", "NOT", "LIKE", "IN", "BETWEEN", "IS", "NULL", "SELECT", "FROM", "WHERE", "ESCAPE",
                          "EXISTS", "UNION", "CASE", "WHEN", "THEN", "ELSE", "END"}) {
        if (t.is(w)) { return true; }
    }
    return false;
}

// Recursive descent over the tokens of one condition; throws the reason as text.
class Lector {
public:
    Lector(std::vector<Token> tokens, const QStringList& columnas) : m_t(std::move(tokens)), m_columnas(columnas) {}

    void leer()
    {
        if (m_t.empty()) { throw QStringLiteral("la condición está vacía"); }
        expresion();
        // A complete expression may end before the tokens do: in "A = 1 B = 2" expresion stops at
        // B, and without this check the rest would pass unread.
        if (m_i < m_t.size()) { throw QStringLiteral("sobra el texto desde %1").arg(entreComillas(m_t[m_i].text)); }
    }

private:
    // Null once the tokens run out, which lets es and esTipo answer false at the end instead of
    // reading past m_t.
    const Token* actual() const { return m_i < m_t.size() ? &m_t[m_i] : nullptr; }
    bool es(const char* palabra) const { return actual() && actual()->is(palabra); }
    bool esTipo(TokenKind k) const { return actual() && actual()->kind == k; }
    void avanzar() { ++m_i; }

    // Never returns, and operando relies on that: its null check on the current token ends here,
    // before the token is dereferenced.
    [[noreturn]] void esperado(const QString& que) const
    {
        if (!actual()) { throw QStringLiteral("falta %1 al final").arg(que); }
        throw QStringLiteral("se esperaba %1 en lugar de %2").arg(que, entreComillas(actual()->text));
    }

    void exigir(const char* palabra)
    {
        if (!es(palabra)) { esperado(QString::fromLatin1(palabra)); }
        avanzar();
    }

    // OR binds loosest, then AND, then NOT, one method for each: "A = 1 OR B = 2 AND C = 3" is
    // read as two conjunctions, the second with two comparisons.
    void expresion()
    {
        conjuncion();
        while (es("OR")) {
            avanzar();
            conjuncion();
        }
    }

    void conjuncion()
    {
        negacion();
        while (es("AND")) {
            avanzar();
            negacion();
        }
    }

    // Each NOT and each parenthesis is one more call: the stored text may nest
    // deeper than the stack would bear.
    void admitirNivel(const base::NivelAnidamiento& nivel) const
    {
        if (nivel.demasiado()) { throw QStringLiteral("la condición anida demasiados niveles (más de %1)").arg(base::kMaxAnidamiento); }
    }

    void negacion()
    {
        if (es("NOT")) {
            // The level object stays in scope during the recursive call, and parentheses use the
            // same m_nivel, so "NOT (NOT (A = 1))" nests four deep.
            const base::NivelAnidamiento nivel(m_nivel);
            admitirNivel(nivel);
            avanzar();
            negacion();
            return;
        }
        predicado();
    }

    void predicado()
    {
        // A parenthesis here opens a whole condition, not a value: "(A = 1)" passes, while "(A) =
        // 1" is refused because a comparison is expected after A.
        if (esTipo(TokenKind::LParen)) {
            const base::NivelAnidamiento nivel(m_nivel);
            admitirNivel(nivel);
            avanzar();
            // SELECT is reserved and operando would refuse it anyway; testing it here gives the
            // user the real reason.
            if (es("SELECT")) { throw QStringLiteral("no se admiten consultas dentro de la condición"); }
            expresion();
            if (!esTipo(TokenKind::RParen)) { esperado(QStringLiteral("«)»")); }
            avanzar();
            return;
        }
        // Either side of a comparison may be a column or a literal, so "5 < Total" is as good as
        // "Total > 5".
        operando();
        if (es("IS")) {
            avanzar();
            if (es("NOT")) { avanzar(); }
            exigir("NULL");
            return;
        }
        if (es("NOT")) {
            avanzar();
            // This NOT follows the operand, as in "A NOT LIKE 'x%'"; the one before a predicate is
            // taken by negacion. "A NOT = 1" stops here.
            if (!es("LIKE") && !es("IN") && !es("BETWEEN")) { esperado(QStringLiteral("LIKE, IN o BETWEEN")); }
        }
        if (es("LIKE")) {
            avanzar();
            operando();
            return;
        }
        if (es("IN")) {
            avanzar();
            if (!esTipo(TokenKind::LParen)) { esperado(QStringLiteral("«(»")); }
            avanzar();
            // A value is required first and again after each comma, so "IN ()" and "IN (1,)" are
            // both refused, and so is a column inside the list.
            for (;;) {
                literal();
                if (esTipo(TokenKind::Comma)) {
                    avanzar();
                    continue;
                }
                break;
            }
            if (!esTipo(TokenKind::RParen)) { esperado(QStringLiteral("«)»")); }
            avanzar();
            return;
        }
        if (es("BETWEEN")) {
            avanzar();
            operando();
            // BETWEEN takes its own AND here, before conjuncion can see it: in "A BETWEEN 1 AND 5
            // AND B = 2" only the second AND joins two conditions.
            exigir("AND");
            operando();
            return;
        }
        if (esTipo(TokenKind::Operator)) {
            static const QStringList comparaciones = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                                      QStringLiteral("<"), QStringLiteral(">"),  QStringLiteral("<="),
                                                      QStringLiteral(">=")};
            // Arithmetic is not part of the grammar: in "A + 1 = 2" the plus sign is an operator
            // but no comparison, and the condition is refused.
            if (comparaciones.contains(actual()->text)) {
                avanzar();
                operando();
                return;
            }
        }
        esperado(QStringLiteral("una comparación"));
    }

    // A literal: a text, a number, a signed number or NULL.
    bool intentarLiteral()
    {
        if (esTipo(TokenKind::String) || esTipo(TokenKind::NString) || esTipo(TokenKind::Number) || es("NULL")) {
            avanzar();
            return true;
        }
        // The sign and the number are two tokens, taken together only when the number follows
        // directly; a sign before a column is not a literal.
        if (esTipo(TokenKind::Operator) && (actual()->text == QLatin1String("-") || actual()->text == QLatin1String("+"))
            && m_i + 1 < m_t.size() && m_t[m_i + 1].kind == TokenKind::Number) {
            m_i += 2;
            return true;
        }
        return false;
    }

    void literal()
    {
        if (!intentarLiteral()) { esperado(QStringLiteral("un valor")); }
    }

    void operando()
    {
        if (intentarLiteral()) { return; }
        const Token* t = actual();
        if (!t) { esperado(QStringLiteral("una columna o un valor")); }
        // Brackets are the only quoting accepted for a name; a token quoted in another way falls
        // through to the refusal at the end.
        if ((t->kind == TokenKind::Word && !esReservada(*t)) || (t->kind == TokenKind::Quoted && t->text.startsWith(u'['))) {
            // Looking one token ahead comes before the column check, so "LEFT(A, 2)" is reported
            // as a function and not as an unknown column.
            if (m_i + 1 < m_t.size() && m_t[m_i + 1].kind == TokenKind::LParen) {
                throw QStringLiteral("no se admiten funciones (%1)").arg(entreComillas(t->text));
            }
            if (m_i + 1 < m_t.size() && m_t[m_i + 1].kind == TokenKind::Dot) {
                throw QStringLiteral("no se admiten nombres calificados (%1)").arg(entreComillas(t->text));
            }
            if (!EsColumna(t->value(), m_columnas)) {
                throw QStringLiteral("%1 no es una columna de la vista").arg(entreComillas(t->value()));
            }
            avanzar();
            return;
        }
        if (t->kind == TokenKind::Variable) { throw QStringLiteral("no se admiten variables (%1)").arg(entreComillas(t->text)); }
        esperado(QStringLiteral("una columna o un valor"));
    }

    std::vector<Token> m_t;
    // Held by reference: the caller's list must outlive the reader, as it does in
    // ProblemaCondicion, where the reader is a temporary.
    const QStringList& m_columnas;
    size_t m_i = 0;
    int m_nivel = 0;
};

} // namespace

bool EsColumna(const QString& nombre, const QStringList& columnas)
{
    const QString n = nombre.trimmed();
    // A blank name is refused even if the column list itself held an empty entry.
    if (n.isEmpty()) { return false; }
    for (const QString& c : columnas) {
        if (c.compare(n, Qt::CaseInsensitive) == 0) { return true; }
    }
    return false;
}

QString ProblemaCondicion(const QString& condicion, const QStringList& columnas)
{
    std::vector<Token> tokens;
    try {
        for (Token& t : sqldialect::tokenize(condicion)) {
            if (t.kind == TokenKind::Space) {
                // Comments arrive as tokens of kind Space, so they must be caught before the
                // blanks are skipped or they would go unnoticed.
                if (t.comment) { return QStringLiteral("no se admiten comentarios"); }
                continue;
            }
            if (t.kind == TokenKind::Semicolon) { return QStringLiteral("no se admite «;»: la condición es una sola expresión"); }
            tokens.push_back(std::move(t));
        }
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    try {
        // Blanks are gone by now, so a blank condition reaches the reader without tokens and is
        // refused as empty, unlike a blank list in ProblemaListaColumnas.
        Lector(std::move(tokens), columnas).leer();
    } catch (const QString& motivo) {
        return motivo;
    }
    return {};
}

QString ProblemaListaColumnas(const QString& lista, const QStringList& columnas, FormaLista forma)
{
    if (lista.trimmed().isEmpty()) { return {}; }
    for (const QString& item : lista.split(QLatin1Char(','))) {
        // Runs of blanks become one, so "B   desc" splits at its last blank into B and its
        // direction.
        QString nombre = item.simplified();
        if (forma == FormaLista::Orden) {
            const qsizetype blanco = nombre.lastIndexOf(QLatin1Char(' '));
            // A lone "DESC" has no blank and is checked as a column name. A last word other than
            // ASC or DESC stays part of the name.
            if (blanco > 0) {
                const QString sentido = nombre.mid(blanco + 1);
                if (sentido.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0
                    || sentido.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
                    nombre = nombre.left(blanco);
                }
            }
        }
        // The split keeps empty pieces, so "A,,B" and "A," both end here.
        if (nombre.isEmpty()) { return QStringLiteral("la lista %1 tiene un nombre vacío").arg(entreComillas(lista)); }
        if (!EsColumna(nombre, columnas)) { return QStringLiteral("%1 no es una columna de la vista").arg(entreComillas(nombre)); }
    }
    return {};
}

} // namespace analysis
