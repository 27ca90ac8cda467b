#pragma once

// Tokens of a T-SQL text, for the translator and the batch splitter.

#include <QString>

#include <vector>

namespace sqldialect {

enum class TokenKind {
    Space,        // blanks, line breaks and comments
    Word,         // identifier or keyword
    Quoted,       // [bracketed] or "quoted" identifier
    String,       // 'text'
    NString,      // N'text'
    Number,
    Variable,     // @name, @@IDENTITY
    Operator,     // + - * / % = < > <= >= <> != !< !> & | ^ ~ ? ...
    LParen,
    RParen,
    Comma,
    Dot,
    Semicolon,
};

struct Token {
    TokenKind kind = TokenKind::Space;
    int pos = 0;            // offset of the first character in the text
    QString text;           // the characters as written
    bool comment = false;   // a Space token that is a comment
    bool lineBreak = false; // a Space token holding a CR or LF (a block comment counts)

    // The name of an identifier without its brackets or quotes; the content of a
    // string literal without its quotes (doubled quotes undone).
    QString value() const;
    // Word with this text, ignoring case.
    bool is(const char* word) const;
};

// Splits a text into tokens. Throws RuntimeError (native error 102) for an
// unclosed quote, bracket or comment, unless 'lenient' is set: then the rest of
// the text becomes one token of the open kind.
std::vector<Token> tokenize(const QString& text, bool lenient = false);

// Up to 'length' characters of the text from pos, for error messages.
QString nearText(const QString& text, int pos, int length = 20);

} // namespace sqldialect
