// Function calls, CAST and CONVERT, the date functions and date literals.

#include "platform/sqldialect/Rewriter.h"

#include "platform/sqldialect/SqlDateTime.h"

#include <QHash>

#include <algorithm>

namespace sqldialect::rewriting {

namespace {

// What a function gives back.
enum class FnResult { Unknown, Text, Integer, Numeric, DateTime, FirstArgument };

// Expects the name in upper case as the source wrote it. prePass() may already have renamed the
// call in the output, but the token still says ISNULL or SUBSTRING. Names not listed give Unknown.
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
        // These return one of their arguments or a value of the same type, so call() takes the
        // first argument whose kind is known: ISNULL(?, 0) is Integer.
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
    // For styles 1 to 5, adding 100 turns a two-digit year into four digits: 3 is DD/MM/YY and 103
    // is DD/MM/YYYY.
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
    // These four share one format because an Oracle DATE holds no fraction of a second.
    case 20: case 120: case 21: case 121: return QStringLiteral("YYYY-MM-DD HH24:MI:SS");
    case 23: return QStringLiteral("YYYY-MM-DD");
    // Style 0 and numbers not listed end up here, with the day first.
    default: return QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    }
}

} // namespace

// Reads a type such as DECIMAL(10, 2) and leaves p after it. If no word or quoted name is at p,
// the result is not valid and p does not move.
Rewriter::TypeName Rewriter::typeName(int& p, int e) const
{
    TypeName t;
    if (p >= e || (tk(p).kind != TokenKind::Word && tk(p).kind != TokenKind::Quoted)) { return t; }
    const int start = p;
    t.name = tk(p).value().toUpper();
    ++p;
    // The second word is skipped but stays out of the name: DOUBLE PRECISION is known as DOUBLE,
    // the name convert() tests for.
    if (isWord(p, e, "PRECISION") || isWord(p, e, "VARYING")) { ++p; }
    if (isKind(p, e, TokenKind::LParen)) {
        const int c = close(p);
        for (int q = p + 1; q < c; ++q) {
            // Commas are dropped, so DECIMAL(10, 2) gives the arguments 10 and 2, and VARCHAR(MAX)
            // gives MAX.
            if (tk(q).kind != TokenKind::Comma) { t.args << tk(q).text.toUpper(); }
        }
        p = c + 1;
    }
    // The type as it will be written, arguments included. convert() uses it for types it has no
    // special form for.
    t.text = emitRange(start, p - 1);
    t.valid = true;
    return t;
}

// Reads the arguments first, which rewrites any calls nested in them, and only then replaces the
// call itself, so the new text is built from arguments already in the other dialect.
Ex Rewriter::call(int nameFirst, int nameLast, int open, const Scope* sc, int& p)
{
    const int c = close(open);
    const QString name = tk(nameLast).value().toUpper();
    Ex x;
    x.first = nameFirst;
    x.last = c;
    // Set before anything is read, so p is past the closing parenthesis on every return. The
    // reading inside uses its own index q.
    p = c + 1;

    if (name == QLatin1String("CAST")) {
        int q = open + 1;
        const Ex value = parseOr(q, c, sc);
        if (value.valid() && isWord(q, c, "AS")) {
            ++q;
            const TypeName type = typeName(q, c);
            // The type must reach right up to the closing parenthesis. Otherwise the CAST stays
            // and generic() handles what remains.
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
                // The style is kept as text because it may be an expression. The Oracle branch of
                // convert() later checks whether it is a number.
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
    // These must leave before the common argument loop, which would read the date part, a bare
    // word such as day, as a column.
    if (name == QLatin1String("DATEADD") || name == QLatin1String("DATEDIFF") || name == QLatin1String("DATEPART")
        || name == QLatin1String("DATENAME")) {
        return datePartCall(x, name, open, c, sc);
    }

    std::vector<Ex> args;
    int q = open + 1;
    // In COUNT(DISTINCT x) the first word is not part of the argument, so the list starts after
    // it.
    if (isWord(q, c, "DISTINCT") || isWord(q, c, "ALL")) { ++q; }
    for (const auto& [ib, ie] : items(q, c)) {
        int r = ib;
        // An argument that could not be read is stored as well, as an invalid Ex, so that
        // positions in args match those in the call.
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
        // INSTR takes the text first and the searched string second, the reverse of CHARINDEX:
        // CHARINDEX('a', col, 3) becomes INSTR(col, 'a', 3).
        QString text = QStringLiteral("INSTR(") + emitRange(args[1].first, args[1].last).trimmed() + QStringLiteral(", ")
            + emitRange(args[0].first, args[0].last).trimmed();
        if (args.size() == 3 && args[2].valid()) {
            text += QStringLiteral(", ") + emitRange(args[2].first, args[2].last).trimmed();
        }
        replaceRange(nameFirst, c, text + u')');
    }
    return x;
}

Ex Rewriter::datePartCall(Ex x, const QString& name, int open, int c, const Scope* sc)
{
    const auto args = items(open + 1, c);
    std::vector<Ex> values;
    // Starts at the second argument because the first is the date part. Indexes are therefore one
    // lower than in the call: in DATEADD(day, 5, f), values[0] is 5 and values[1] is f.
    for (std::size_t i = 1; i < args.size(); ++i) {
        int r = args[i].first;
        values.push_back(parseOr(r, args[i].second, sc));
        generic(r, args[i].second, sc);
    }
    // The kind is set before the early returns, so the surrounding expression knows it even when
    // the call is left as written.
    x.kind = name == QLatin1String("DATEADD") ? ColumnKind::DateTime
        : name == QLatin1String("DATENAME")   ? ColumnKind::Text
                                              : ColumnKind::Integer;
    // A date part is exactly one token; with anything longer the call stays as it is.
    if (args.empty() || args[0].second - args[0].first != 1) { return x; }
    const int partPos = args[0].first;
    const QString partText = tk(partPos).value();
    const sqldialect::sqldate::Part part = sqldialect::sqldate::partFromName(partText.toStdString());
    if (part == sqldialect::sqldate::Part::Invalid) {
        unsupported(QStringLiteral("\"%1\" no es una parte de fecha válida").arg(partText), tk(partPos), m_text);
    }
    const QString canonical = QString::fromLatin1(sqldialect::sqldate::partName(part));
    if (sqlite()) {
        // SQLite would take a bare word for a column name, so the part is passed as a string in
        // its canonical spelling. The function name itself is not changed here.
        replace(partPos, u'\'' + canonical + u'\'');
        return x;
    }
    // Oracle: the common cases in its own terms; others stay as written.
    auto text = [&](std::size_t i) { return emitRange(values[i].first, values[i].last).trimmed(); };
    const bool ok = std::all_of(values.begin(), values.end(), [](const Ex& v) { return v.valid(); });
    // The forms below are built from the text of every value, so each one needs a valid range.
    if (!ok) { return x; }
    // Date strings must be converted before the new text is built, since text() reads the edits
    // made so far. For DATEADD the first value is a count, not a date, and is skipped.
    for (std::size_t i = name == QLatin1String("DATEADD") ? 1 : 0; i < values.size(); ++i) { dateLiteral(values[i]); }
    if (name == QLatin1String("DATEADD") && values.size() == 2) {
        QString out;
        if (part == sqldialect::sqldate::Part::Day) {
            // Adding a number to an Oracle date adds days: DATEADD(day, 5, f) becomes (f + 5). The
            // parentheses keep the sum together inside a larger expression.
            out = u'(' + text(1) + QStringLiteral(" + ") + text(0) + u')';
        } else if (part == sqldialect::sqldate::Part::Month) {
            out = QStringLiteral("ADD_MONTHS(") + text(1) + QStringLiteral(", ") + text(0) + u')';
        } else if (part == sqldialect::sqldate::Part::Year) {
            // Years are added as months: 2 becomes 12 * (2), which is 24. The inner parentheses
            // matter for a count such as n + 1.
            out = QStringLiteral("ADD_MONTHS(") + text(1) + QStringLiteral(", 12 * (") + text(0) + QStringLiteral("))");
        }
        if (!out.isEmpty()) { replaceRange(x.first, c, out); }
    } else if (name == QLatin1String("DATEDIFF") && values.size() == 2 && part == sqldialect::sqldate::Part::Day) {
        // DATEDIFF counts the midnights crossed, not periods of 24 hours. Cutting off the times
        // first gives 1 from 23:00 to 01:00 of the next day, where a plain difference would give a
        // fraction.
        replaceRange(x.first, c, QStringLiteral("(TRUNC(") + text(1) + QStringLiteral(") - TRUNC(") + text(0) + QStringLiteral("))"));
    } else if (name == QLatin1String("DATEPART") && values.size() == 1
               && (part == sqldialect::sqldate::Part::Year || part == sqldialect::sqldate::Part::Month || part == sqldialect::sqldate::Part::Day)) {
        replaceRange(x.first, c, QStringLiteral("EXTRACT(") + canonical.toUpper() + QStringLiteral(" FROM ") + text(0) + u')');
    }
    return x;
}

// Replaces the tokens from first to last, the whole CAST or CONVERT, with the form the engine
// understands, and returns the kind of the result for the call.
ColumnKind Rewriter::convert(int first, int last, const Ex& value, const TypeName& type, const QString& style)
{
    // Taken before the range is replaced, so v already holds the edits made inside the value.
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
    // Empty when there is no length or it is MAX; in both cases the text is not cut.
    const QString length = !type.args.isEmpty() && type.args.first() != QLatin1String("MAX") ? type.args.first() : QString();
    // DECIMAL(10, 2) gives 2. Without a second argument the scale is 0, as in SQL Server, and the
    // value is rounded to a whole number.
    const QString scale = type.args.size() > 1 ? type.args.at(1) : QStringLiteral("0");
    QString out;
    ColumnKind kind = ColumnKind::Unknown;
    if (sqlite()) {
        // SQLite's CAST reads 'abc' as 0; SQL Server refuses it.
        if (integer) {
            out = QStringLiteral("tsql_toint(%1)").arg(v);
            kind = ColumnKind::Integer;
        } else if (t == QLatin1String("BIT")) {
            // A BIT is 1 for any number other than zero: 5 becomes (tsql_tonumber(5) <> 0), which
            // is 1.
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
            // A date needs tsql_convert() even without a style, because its text form depends on
            // one; style 0 is passed then.
            if (hasStyle || isDateKind(value.kind)) {
                out = QStringLiteral("tsql_convert(%1, %2)").arg(v, hasStyle ? style : QStringLiteral("0"));
            } else {
                out = QStringLiteral("CAST(%1 AS TEXT)").arg(v);
            }
            // The cut comes after the conversion: VARCHAR(10) with style 103 gives
            // substr(tsql_convert(v, 103), 1, 10).
            if (!length.isEmpty()) { out = QStringLiteral("substr(%1, 1, %2)").arg(out, length); }
            kind = ColumnKind::Text;
        } else if (datetime) {
            // A style of -1 tells that none was given, and the third argument is added only for
            // DATE. All values go into one arg() call, so a %2 inside v, as in '%2', is not taken
            // for a placeholder.
            out = QStringLiteral("tsql_todate(%1, %2%3)").arg(v, hasStyle ? style : QStringLiteral("-1"),
                                                              date ? QStringLiteral(", 1") : QString());
            kind = ColumnKind::DateTime;
        } else {
            out = QStringLiteral("CAST(%1 AS %2)").arg(v, type.text);
        }
    } else {
        bool styleOk = false;
        // A style that is not a plain number, such as an expression, leaves styleOk false.
        const int styleNumber = style.toInt(&styleOk);
        if (integer) {
            out = QStringLiteral("CAST(%1 AS INTEGER)").arg(v);
            kind = ColumnKind::Integer;
        } else if (t == QLatin1String("BIT")) {
            out = QStringLiteral("CAST(%1 AS NUMBER(1))").arg(v);
            kind = ColumnKind::Boolean;
        } else if (decimal) {
            // Without arguments the precision is 18, SQL Server's default; otherwise precision and
            // scale are copied, as in NUMBER(10,2).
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
                // A date without a style is written in the format of style 120, year first with
                // the time.
                out = QStringLiteral("TO_CHAR(%1, '%2')").arg(v, oracleDateFormat(hasStyle ? styleNumber : 120));
            } else {
                out = QStringLiteral("TO_CHAR(%1)").arg(v);
            }
            if (!length.isEmpty()) { out = QStringLiteral("SUBSTR(%1, 1, %2)").arg(out, length); }
            kind = ColumnKind::Text;
        } else if (datetime) {
            if (isDateKind(value.kind)) {
                // A value already known to be a date is not parsed again. TRUNC drops the time for
                // DATE, and the other date types take the value unchanged.
                out = date ? QStringLiteral("TRUNC(%1)").arg(v) : v;
            } else {
                // Text without a usable numeric style is read as style 103, day first, the same
                // order dateLiteral() uses.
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

// Chooses the literal's form by the kind passed in, not by the kind of x itself. With kinds other
// than dates and Boolean the value stays as it is.
void Rewriter::storedLiteral(const Ex& x, ColumnKind kind)
{
    if (isDateKind(kind)) {
        dateLiteral(x);
    } else if (kind == ColumnKind::Boolean) {
        boolLiteral(x);
    }
}

// Rewrites a string literal as a date the engine can compare. It reads the source token and not
// its edit, so calling it twice for the same literal gives the same result.
void Rewriter::dateLiteral(const Ex& x)
{
    if (x.what != Ex::StringLit || x.first != x.last) { return; }
    const Token& t = tk(x.first);
    const QString value = t.value();
    sqldialect::sqldate::DateTime dt;
    // Day comes before month, so 03/04 is 3 April. A blank string is not parsed and leaves dt at
    // its default value; other text that is no date raises error 241.
    if (!value.trimmed().isEmpty() && !sqldialect::sqldate::parse(value.toStdString(), sqldialect::sqldate::Order::DMY, dt)) {
        throw base::RuntimeError(241, QStringLiteral("Error de conversión al convertir la cadena '%1' en una fecha "
                                               "(posición %2): no es una fecha válida.")
                                    .arg(value)
                                    .arg(t.pos + 1));
    }
    const QString iso = QString::fromStdString(sqldialect::sqldate::iso(dt));
    if (sqlite()) {
        // Year, month and day in falling order make the text sort by time, so SQLite can compare
        // dates as strings.
        replace(x.first, u'\'' + iso + u'\'');
    } else {
        replace(x.first, QStringLiteral("TO_DATE('%1', 'YYYY-MM-DD HH24:MI:SS')").arg(iso));
    }
}

} // namespace sqldialect::rewriting
