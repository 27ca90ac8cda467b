// The pass over the tokens before the statement is read: names, table hints,
// variables and the functions that only change their name.

#include "platform/sqldialect/Rewriter.h"

namespace sqldialect::rewriting {

namespace {

const QSet<QString>& tableHints()
{
    // Built once and held in upper case, so lookups must use upper case too. INDEX is absent
    // because it takes arguments and isHintGroup() treats it separately.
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

} // namespace

// True only if everything between the parentheses is a hint. A single other word makes it false,
// which protects ordinary lists and calls from being deleted.
bool Rewriter::isHintGroup(int open) const
{
    const int c = close(open);
    int q = open + 1;
    // Empty parentheses are not hints. Without this, the () of a call without arguments would
    // match the old hint form and be removed.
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
                // INDEX(a, b) is skipped up to its own closing parenthesis; INDEX = a is skipped
                // as the sign and one name.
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

// Records edits over the tokens and leaves the tokens themselves alone, so the parser later still
// sees the SQL Server names.
void Rewriter::prePass()
{
    const int n = count();
    for (int p = 0; p < n; ++p) {
        const Token& t = tk(p);
        // Earlier steps delete tokens further on, such as a hint group or the dot after dbo. Going
        // on with those would put text back into a deleted range.
        if (ed(p).deleted) { continue; }
        // Tells a function from a word of the same name: LEFT( is renamed, while the LEFT of LEFT
        // JOIN is not.
        const bool call = p + 1 < n && tk(p + 1).kind == TokenKind::LParen;
        switch (t.kind) {
        case TokenKind::NString:
            // SQLite has no N'...' strings, so the leading N is dropped.
            if (sqlite()) { replace(p, t.text.mid(1)); }
            break;
        case TokenKind::Quoted: {
            const QString name = t.value();
            if (name.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && p + 1 < n
                && tk(p + 1).kind == TokenKind::Dot) {
                deleteRange(p, p + 1, false);
            } else if (oracle()) {
                // Oracle folds unquoted names to upper case but takes quoted ones literally, so
                // [Clientes] becomes "CLIENTES" to match a table created without quotes.
                replace(p, u'"' + name.toUpper().replace(u'"', QLatin1String("\"\"")) + u'"');
            } else if (t.text.startsWith(u'[') && name.contains(u']')) {
                // SQLite accepts [name] but has no way to escape a ']' inside it, so [a]]b] is
                // written as "a]b".
                replace(p, u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"');
            }
            break;
        }
        case TokenKind::Variable: {
            const QString upper = t.text.toUpper();
            if (isAdminVariable(t)) {
                replace(p, nameOf(p));
            } else if (upper == QLatin1String("@@IDENTITY")) {
                // The parentheses are part of the new text because a variable has none.
                // SCOPE_IDENTITY() keeps its own, so only its name is replaced below.
                if (sqlite()) { replace(p, QStringLiteral("last_insert_rowid()")); }
            } else if (upper == QLatin1String("@@ROWCOUNT")) {
                if (sqlite()) { replace(p, QStringLiteral("changes()")); }
            } else if (sqlite()) {
                // A variable left at this point has no value in SQLite, so the statement stops
                // with error 137 and a position counted from 1.
                throw base::RuntimeError(137, QStringLiteral("Debe declarar la variable escalar \"%1\" (posición %2).")
                                            .arg(t.text)
                                            .arg(t.pos + 1));
            }
            break;
        }
        case TokenKind::Dot:
            // Of two dots in a row the first is deleted, so db..table becomes db.table.
            if (p + 1 < n && tk(p + 1).kind == TokenKind::Dot) { deleteRange(p, p, false); }   // db..table
            break;
        case TokenKind::LParen:
            // A name or variable must come before the group. After WITH, the group has already
            // been deleted together with that word.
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
                    // Oracle's SYSDATE is written without parentheses, so both are removed.
                    deleteRange(p + 1, p + 2);
                } else {
                    replace(p, QStringLiteral("getdate"));
                }
            } else if (!call && upper == QLatin1String("CURRENT_TIMESTAMP")) {
                // CURRENT_TIMESTAMP has no parentheses in the source, so the SQLite form brings
                // its own.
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

} // namespace sqldialect::rewriting
