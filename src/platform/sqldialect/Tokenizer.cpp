/*
 * Cuts a T-SQL text into tokens in a single left-to-right pass. The first characters at the
 * current position choose a branch, which stores one token and moves on to its end. Blanks and
 * comments become tokens too, so the token texts joined in order give back the input exactly.
 * Tokens keep their raw spelling and offset; quotes and doubled characters are undone only when
 * value() is called. An unclosed construct throws, or in lenient mode runs to the end of the text.
 */
#include "platform/sqldialect/Tokenizer.h"

#include "platform/base/VbError.h"

namespace sqldialect {

namespace {

bool isWordStart(QChar c)
{
    // Digits, $ and @ may continue a word but not begin one; # may begin it, so #tmp is a single
    // Word.
    return c.isLetter() || c == u'_' || c == u'#';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@';
}

[[noreturn]] void fail(const QString& text, int pos, const QString& what)
{
    // Offsets count from 0 inside the tokenizer, but the message shows them from 1.
    throw base::RuntimeError(102, QStringLiteral("Sintaxis incorrecta: %1 que empieza en la posición %2, cerca de \"%3\".")
                                .arg(what)
                                .arg(pos + 1)
                                .arg(nearText(text, pos)));
}

} // namespace

QString Token::value() const
{
    switch (kind) {
    case TokenKind::Quoted: {
        if (text.size() < 2) { return text; }
        const QChar close = text.front() == u'[' ? u']' : u'"';
        QString inner = text.mid(1, text.size() - 2);
        // Halves doubled closing characters only: [a]]b] gives a]b, while a doubled [ stays as
        // written.
        inner.replace(QString(2, close), QString(close));
        return inner;
    }
    case TokenKind::String:
    case TokenKind::NString: {
        // The opening is two characters for N'...' and one for '...'. The size check below covers
        // a lenient token that holds nothing but its opening.
        const int start = kind == TokenKind::NString ? 2 : 1;
        if (text.size() < start + 1) { return {}; }
        QString inner = text.mid(start, text.size() - start - 1);
        inner.replace(QStringLiteral("''"), QStringLiteral("'"));
        return inner;
    }
    default:
        return text;
    }
}

bool Token::is(const char* word) const
{
    // Only Word tokens match, so a bracketed [select] is never taken for the keyword.
    return kind == TokenKind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString nearText(const QString& text, int pos, int length)
{
    QString near = text.mid(pos, length);
    // Line breaks become blanks to keep the error message on one line.
    near.replace(u'\r', u' ').replace(u'\n', u' ');
    return near;
}

std::vector<Token> tokenize(const QString& text, bool lenient)
{
    std::vector<Token> tokens;
    // A guess of one token per three characters; it affects allocation only, not the result.
    tokens.reserve(std::size_t(text.size() / 3 + 4));
    const int n = int(text.size());
    int i = 0;
    auto push = [&](TokenKind kind, int start, int end) {
        Token t;
        t.kind = kind;
        t.pos = start;
        t.text = text.mid(start, end - start);
        tokens.push_back(std::move(t));
    };
    auto pushSpace = [&](int start, int end, bool comment) {
        Token t;
        t.kind = TokenKind::Space;
        t.pos = start;
        t.text = text.mid(start, end - start);
        t.comment = comment;
        // A -- comment stops before its line end, so the break is flagged on the blank token after
        // it.
        t.lineBreak = t.text.contains(u'\r') || t.text.contains(u'\n');
        tokens.push_back(std::move(t));
    };
    // A quoted run from i (the opening character); a doubled closing character stays inside.
    auto quoted = [&](int start, int from, QChar close, TokenKind kind, const char* what) {
        // Returns the offset just past the token, which becomes the caller's new i. For 'a''b' the
        // pair at offsets 2 and 3 is skipped, the quote at 5 closes, and 6 is returned.
        int j = from;
        while (true) {
            if (j >= n) {
                if (!lenient) { fail(text, start, QString::fromUtf8(what)); }
                push(kind, start, n);
                return n;
            }
            if (text[j] == close) {
                if (j + 1 < n && text[j + 1] == close) { j += 2; continue; }
                push(kind, start, j + 1);
                return j + 1;
            }
            ++j;
        }
    };

    while (i < n) {
        const QChar c = text[i];
        // At the last character next is a null QChar, so the two-character tests below fail
        // without reading past the end.
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c.isSpace()) {
            int j = i + 1;
            while (j < n && text[j].isSpace()) { ++j; }
            pushSpace(i, j, false);
            i = j;
        } else if (c == u'-' && next == u'-') {
            // Tested ahead of the operators, which would otherwise yield two minus signs.
            int j = i + 2;
            while (j < n && text[j] != u'\r' && text[j] != u'\n') { ++j; }
            pushSpace(i, j, true);
            i = j;
        } else if (c == u'/' && next == u'*') {
            // Block comments nest in T-SQL.
            int depth = 1;
            int j = i + 2;
            while (j < n && depth > 0) {
                if (text[j] == u'/' && j + 1 < n && text[j + 1] == u'*') { ++depth; j += 2; }
                else if (text[j] == u'*' && j + 1 < n && text[j + 1] == u'/') { --depth; j += 2; }
                else { ++j; }
            }
            if (depth > 0 && !lenient) { fail(text, i, QStringLiteral("falta el cierre */ del comentario")); }
            pushSpace(i, j, true);
            i = j;
        } else if (c == u'\'') {
            i = quoted(i, i + 1, u'\'', TokenKind::String, "falta la comilla de cierre de la cadena");
        } else if ((c == u'N' || c == u'n') && next == u'\'') {
            // Must come before the word branch, which would split N'x' into a Word and a String.
            i = quoted(i, i + 2, u'\'', TokenKind::NString, "falta la comilla de cierre de la cadena");
        } else if (c == u'[') {
            i = quoted(i, i + 1, u']', TokenKind::Quoted, "falta el corchete de cierre del nombre");
        } else if (c == u'"') {
            i = quoted(i, i + 1, u'"', TokenKind::Quoted, "faltan las comillas de cierre del nombre");
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            // A sign is not part of the number: -5 gives an Operator and a Number. For .5 the
            // first digit loop takes nothing and the dot test carries on.
            int j = i;
            if (c == u'0' && (next == u'x' || next == u'X')) {
                j += 2;
                while (j < n && (text[j].isDigit() || QStringLiteral("abcdefABCDEF").contains(text[j]))) { ++j; }
            } else {
                while (j < n && text[j].isDigit()) { ++j; }
                if (j < n && text[j] == u'.') {
                    ++j;
                    while (j < n && text[j].isDigit()) { ++j; }
                }
                if (j < n && (text[j] == u'e' || text[j] == u'E')) {
                    // k looks ahead and j moves only once a digit is found. So 1e-3 is one Number,
                    // while 1e gives the Number 1 and the Word e.
                    int k = j + 1;
                    if (k < n && (text[k] == u'+' || text[k] == u'-')) { ++k; }
                    if (k < n && text[k].isDigit()) {
                        j = k;
                        while (j < n && text[j].isDigit()) { ++j; }
                    }
                }
            }
            push(TokenKind::Number, i, j);
            i = j;
        } else if (c == u'@' && (isWordChar(next))) {
            // @ counts as a word character, so @@IDENTITY stays whole; a lone @ ends up as an
            // Operator.
            int j = i + 1;
            while (j < n && isWordChar(text[j])) { ++j; }
            push(TokenKind::Variable, i, j);
            i = j;
        } else if (isWordStart(c)) {
            int j = i + 1;
            while (j < n && isWordChar(text[j])) { ++j; }
            push(TokenKind::Word, i, j);
            i = j;
        } else if (c == u'(') {
            push(TokenKind::LParen, i, i + 1);
            ++i;
        } else if (c == u')') {
            push(TokenKind::RParen, i, i + 1);
            ++i;
        } else if (c == u',') {
            push(TokenKind::Comma, i, i + 1);
            ++i;
        } else if (c == u'.') {
            // Reached only when no digit follows, since .5 was already taken as a Number; db..t
            // gives two Dots.
            push(TokenKind::Dot, i, i + 1);
            ++i;
        } else if (c == u';') {
            push(TokenKind::Semicolon, i, i + 1);
            ++i;
        } else {
            // Catches whatever no other branch took, so an unexpected character becomes a
            // one-character Operator instead of an error. Pairs not tested here are split: +=
            // gives + and =.
            int len = 1;
            if ((c == u'<' && (next == u'=' || next == u'>')) || (c == u'>' && next == u'=')
                || (c == u'!' && (next == u'=' || next == u'<' || next == u'>')) || (c == u'|' && next == u'|')) {
                len = 2;
            }
            push(TokenKind::Operator, i, i + len);
            i += len;
        }
    }
    return tokens;
}

} // namespace sqldialect
