// The collation and functions that give SQLite SQL Server's behaviour, called
// directly in SQLite's own dialect.

#include "SqlTestDb.h"

#include "platform/sqldialect/SqliteFunctions.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The expression doubles as the test's name and as its printed form, so it should tell the case
// apart from the others in its suite.
struct Case {
    const char* expression;   // SQLite expression
    const char* expected;     // text of the value; "NULL" for NULL; "ERROR" for an error
};

// Lets GoogleTest show the expression instead of the struct's bytes when a case fails; it is found
// through the namespace of Case.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.expression;
}

// GoogleTest builds a new fixture for each case, so every expression runs on its own empty
// database and nothing carries over between cases.
class Functions : public ::testing::TestWithParam<Case> {
protected:
    SqlTestDb db;
};

// The expression is put after SELECT and given to queryRows() on the raw handle, bypassing the
// translator. A failure here therefore points to the registered functions or the collation, not to
// the translation.
TEST_P(Functions, GiveSqlServersResult)
{
    const Case& c = GetParam();
    QString error;
    const Rows rows = queryRows(db.handle(), QStringLiteral("SELECT ") + QString::fromUtf8(c.expression), &error);
    // QLatin1String compares the characters, where == on the two pointers would compare addresses.
    // Any engine message satisfies an ERROR case, since the wording is not checked. The early
    // return is needed because the checks below demand a result without an error.
    if (QLatin1String(c.expected) == QLatin1String("ERROR")) {
        EXPECT_FALSE(error.isEmpty()) << "no error; gave " << (rows.empty() ? "" : rows[0].value(0).toStdString());
        return;
    }
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // This has to be an ASSERT: the next line indexes the first row and must not run when there is
    // none.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0), QString::fromUtf8(c.expected));
}

// The types of the operands choose the operation: two texts join, a number makes the text convert,
// and a text holding a date moves by days, so adding 0.5 to midnight gives 12:00. NULL on either
// side gives NULL. A sum past the 64-bit range continues as a floating value, which queryRows()
// prints with 15 digits. Conversion to int cuts toward zero, so -12.9 gives -12, while an empty
// text counts as 0.
INSTANTIATE_TEST_SUITE_P(Plus, Functions, ::testing::Values(
    Case{"tsql_add('A', 'B')", "AB"},
    Case{"tsql_add('12', '3')", "123"},               // two texts join even when they hold digits
    Case{"tsql_add(12, 3)", "15"},
    Case{"tsql_add('12', 3)", "15"},                  // the text becomes the other operand's number
    Case{"tsql_add(' 12 ', 3)", "15"},
    Case{"tsql_add(1.5, '2.25')", "3.75"},
    Case{"tsql_add('2.5', 1)", "ERROR"},              // '2.5' is no int
    Case{"tsql_add('abc', 1)", "ERROR"},
    Case{"tsql_add(NULL, 'x')", "NULL"},
    Case{"tsql_add('x', NULL)", "NULL"},
    Case{"tsql_add(9223372036854775807, 1)", "9.22337203685478e+18"},
    Case{"tsql_add('2026-02-28 10:30:00', 1)", "2026-03-01 10:30:00"},
    Case{"tsql_add(2, '2026-12-31 00:00:00')", "2027-01-02 00:00:00"},
    Case{"tsql_add('2026-03-01 00:00:00', 0.5)", "2026-03-01 12:00:00"},
    Case{"tsql_sub('2026-03-01 00:00:00', 1)", "2026-02-28 00:00:00"},
    Case{"tsql_sub(10, '4')", "6"},
    Case{"tsql_toint(' 0042 ')", "42"},
    Case{"tsql_toint(12.9)", "12"},
    Case{"tsql_toint(-12.9)", "-12"},
    Case{"tsql_toint('')", "0"},
    Case{"tsql_toint('12.5')", "ERROR"},             // varchar to int takes whole numbers only
    Case{"tsql_toint('A')", "ERROR"},
    Case{"tsql_toint(NULL)", "NULL"},
    Case{"tsql_tonumber('0001')", "1"},
    Case{"tsql_tonumber('12.5')", "12.5"},
    Case{"tsql_tonumber(7)", "7"},
    Case{"tsql_tonumber('X')", "ERROR"}), CaseName<&Case::expression>());

// Positions count characters from 1, not bytes, so 'ñandú' has length 5. The start given to
// charindex limits the search but not the count: from 3, the C at position 2 of 'NCPE NCPE' is
// skipped and the answer is 7. tsql_substring spends its length on positions before the text as
// well: start -1 with length 3 covers -1, 0 and 1, and only 1 holds a character, giving 'a'. A
// start out of range is accepted, but a negative length is an error.
INSTANTIATE_TEST_SUITE_P(Strings, Functions, ::testing::Values(
    Case{"charindex('NCPE', 'NCPE')", "1"},
    Case{"charindex('nc', 'NCPE')", "1"},             // letter case ignored
    Case{"charindex('PE', 'NCPE', 1)", "3"},
    Case{"charindex('C', 'NCPE NCPE', 3)", "7"},
    Case{"charindex('C', 'NCPE', 0)", "2"},
    Case{"charindex('', 'NCPE')", "0"},               // an empty needle is nowhere
    Case{"charindex('', 'NCPE', 1)", "0"},
    Case{"charindex('X', 'NCPE')", "0"},
    Case{"charindex('E', 'NCPE', 9)", "0"},
    Case{"charindex(NULL, 'NCPE')", "NULL"},
    Case{"charindex('ñ', 'AÑO')", "2"},
    Case{"len('abc  ')", "3"},                        // trailing blanks do not count
    Case{"len('  abc')", "5"},
    Case{"len('')", "0"},
    Case{"len('ñandú')", "5"},
    Case{"len(NULL)", "NULL"},
    Case{"len(12345)", "5"},
    Case{"datalength('ab  ')", "4"},
    Case{"tsql_left('ñandú', 2)", "ña"},
    Case{"tsql_right('00000123', 3)", "123"},
    Case{"tsql_right('ab', 5)", "ab"},
    Case{"tsql_left('ab', -1)", "ERROR"},
    Case{"tsql_substring('000100000123A', 5, 8)", "00000123"},
    Case{"tsql_substring('000100000123A', 13, 1)", "A"},
    Case{"tsql_substring('abc', 0, 2)", "a"},             // position 0 is before the first character
    Case{"tsql_substring('abc', -1, 3)", "a"},
    Case{"tsql_substring('abc', 3, 10)", "c"},
    Case{"tsql_substring('abc', 4, 1)", ""},
    Case{"tsql_substring('ñandú', 2, 3)", "and"},
    Case{"tsql_substring('abc', 1, -1)", "ERROR"},
    Case{"tsql_substring(NULL, 1, 1)", "NULL"},
    Case{"tsql_upper('año ñandú ärger')", "AÑO ÑANDÚ ÄRGER"},
    Case{"tsql_lower('AÑO ÑANDÚ')", "año ñandú"},
    Case{"tsql_upper(NULL)", "NULL"},
    Case{"'fc  ' = 'FC' COLLATE CIRT", "1"},
    Case{"'año' = 'AÑO' COLLATE CIRT", "1"},
    Case{"'Ärger' = 'ärger' COLLATE CIRT", "1"},
    Case{"'A' = 'A ' COLLATE CIRT", "1"},
    Case{"' A' = 'A' COLLATE CIRT", "0"},              // leading blanks count
    Case{"'a' < 'B' COLLATE CIRT", "1"},
    Case{"'ab' > 'a' COLLATE CIRT", "1"}), CaseName<&Case::expression>());

// SQLite evaluates the LIKE operator through a function that a connection can replace, which is
// why plain LIKE syntax reaches the dialect's matcher. Blanks are treated unevenly: those ending
// the value are dropped, those ending the pattern must match. '%ab_' checks that the matcher goes
// back: the first 'ab' of 'abcabd' leaves text over after the '_', so the match has to be found at
// the second one. Four a's cannot be found in 'aaa', however the % signs are spread.
INSTANTIATE_TEST_SUITE_P(Like, Functions, ::testing::Values(
    Case{"'TRANSPORTES' LIKE '%port%'", "1"},
    Case{"'AÑO' LIKE 'año'", "1"},                     // all letters fold
    Case{"'Ánimo' LIKE 'á%'", "1"},
    Case{"'animo' LIKE 'á%'", "0"},                    // accents still count
    Case{"'FC  ' LIKE 'FC'", "1"},                      // the value's trailing blanks are ignored
    Case{"'FC' LIKE 'FC '", "0"},
    Case{"'B12' LIKE '[abc]%'", "1"},
    Case{"'D12' LIKE '[abc]%'", "0"},
    Case{"'m' LIKE '[a-z]'", "1"},
    Case{"'M' LIKE '[a-z]'", "1"},
    Case{"'5' LIKE '[a-z]'", "0"},
    Case{"'x' LIKE '[^x]'", "0"},
    Case{"'y' LIKE '[^x]'", "1"},
    Case{"'abc' LIKE 'a_c'", "1"},
    Case{"'ac' LIKE 'a_c'", "0"},
    Case{"'a[b' LIKE 'a[b'", "1"},                     // an unclosed set is a plain '['
    Case{"'50%' LIKE '50[%]'", "1"},
    Case{"'500' LIKE '50[%]'", "0"},
    Case{"'10_5' LIKE '10!_5' ESCAPE '!'", "1"},
    Case{"'1025' LIKE '10!_5' ESCAPE '!'", "0"},
    Case{"'abcabd' LIKE '%ab_'", "1"},
    Case{"'aaa' LIKE '%a%a%a%a'", "0"},
    Case{"NULL LIKE 'a'", "NULL"},
    Case{"'a' NOT LIKE 'b'", "1"}), CaseName<&Case::expression>());

// A text with slashes is read day first unless style 101 says month first, so '03/05/2026' is 5
// March only there. Adding months or years stops at the end of a shorter month: 31 January plus
// one month is 28 February. datediff counts the boundaries crossed, so two minutes around midnight
// make one day. Day 64 of the year is 31 + 28 + 5. Two-digit years split between 49, read as 2049,
// and 50, read as 1950. A time without a date falls on 1900-01-01.
INSTANTIATE_TEST_SUITE_P(Dates, Functions, ::testing::Values(
    Case{"length(getdate())", "19"},
    Case{"dateadd('day', 1, '2026-02-28 10:00:00')", "2026-03-01 10:00:00"},
    Case{"dateadd('dd', -1, '01/03/2026')", "2026-02-28 00:00:00"},        // a day-first text, as the session reads it
    Case{"dateadd('month', 1, '2026-01-31 00:00:00')", "2026-02-28 00:00:00"},
    Case{"dateadd('yy', 1, '2024-02-29 00:00:00')", "2025-02-28 00:00:00"},
    Case{"dateadd('hh', 25, '2026-03-01 00:00:00')", "2026-03-02 01:00:00"},
    Case{"dateadd('mi', -1, '2026-03-01 00:00:00')", "2026-02-28 23:59:00"},
    Case{"dateadd('week', 1, '2026-03-01 00:00:00')", "2026-03-08 00:00:00"},
    Case{"dateadd('day', 1, NULL)", "NULL"},
    Case{"dateadd('fortnight', 1, '2026-03-01')", "ERROR"},
    Case{"dateadd('day', 1, '31/02/2026')", "ERROR"},
    Case{"datediff('day', '01/03/2026', '05/03/2026')", "4"},
    Case{"datediff('day', '2026-03-01 23:59:00', '2026-03-02 00:01:00')", "1"},   // boundaries, not hours
    Case{"datediff('month', '2026-01-31 00:00:00', '2026-02-01 00:00:00')", "1"},
    Case{"datediff('yyyy', '2025-12-31 00:00:00', '2026-01-01 00:00:00')", "1"},
    Case{"datediff('week', '2026-03-07 00:00:00', '2026-03-08 00:00:00')", "1"},  // Saturday to Sunday
    Case{"datediff('hour', '2026-03-01 10:59:00', '2026-03-01 11:00:00')", "1"},
    Case{"datediff('day', '2026-03-05 00:00:00', '2026-03-01 00:00:00')", "-4"},
    Case{"datepart('year', '2026-03-05 14:07:09')", "2026"},
    Case{"datepart('qq', '2026-03-05 14:07:09')", "1"},
    Case{"datepart('dy', '2026-03-05 14:07:09')", "64"},
    Case{"datepart('dw', '2026-03-01 00:00:00')", "1"},   // a Sunday
    Case{"datepart('wk', '2026-01-04 00:00:00')", "2"},   // the first Sunday starts week 2
    Case{"datepart('mi', '2026-03-05 14:07:09')", "7"},
    Case{"year('05/03/2026')", "2026"},
    Case{"month('2026-03-05 14:07:09')", "3"},
    Case{"day('2026-03-05 14:07:09')", "5"},
    Case{"year(0)", "1900"},                               // a number counts days from 1900-01-01
    Case{"dateadd('day', 0, 45000)", "2023-03-17 00:00:00"},
    Case{"fn_solo_fecha('2026-03-05 14:07:09')", "2026-03-05 00:00:00"},
    Case{"tsql_todate('05/03/2026', 103)", "2026-03-05 00:00:00"},
    Case{"tsql_todate('03/05/2026', 101)", "2026-03-05 00:00:00"},
    Case{"tsql_todate('05.03.2026', 104)", "2026-03-05 00:00:00"},
    Case{"tsql_todate('05-03-26', 5)", "2026-03-05 00:00:00"},
    Case{"tsql_todate('20260305', 112)", "2026-03-05 00:00:00"},
    Case{"tsql_todate('2026-03-05 14:07:09', 120)", "2026-03-05 14:07:09"},
    Case{"tsql_todate('2026-03-05 14:07:09.250', 121)", "2026-03-05 14:07:09"},
    Case{"tsql_todate('05/03/2026 2:07 PM', -1)", "2026-03-05 14:07:00"},
    Case{"tsql_todate('05/03/49', -1)", "2049-03-05 00:00:00"},
    Case{"tsql_todate('05/03/50', -1)", "1950-03-05 00:00:00"},
    Case{"tsql_todate('2026-03-05 14:07:09', -1, 1)", "2026-03-05 00:00:00"},
    Case{"tsql_todate('', -1)", "1900-01-01 00:00:00"},
    Case{"tsql_todate('14:30', -1)", "1900-01-01 14:30:00"},
    Case{"tsql_todate('31/02/2026', 103)", "ERROR"},
    Case{"tsql_todate('hoy', -1)", "ERROR"},
    Case{"tsql_todate('05/03/2026 25:00', -1)", "ERROR"},
    Case{"tsql_date('01/03/2026')", "2026-03-01 00:00:00"},
    Case{"tsql_convert('2026-03-05 14:07:09', 3)", "05/03/26"},
    Case{"tsql_convert('2026-03-05 14:07:09', 103)", "05/03/2026"},
    Case{"tsql_convert('2026-03-05 14:07:09', 1)", "03/05/26"},
    Case{"tsql_convert('2026-03-05 14:07:09', 101)", "03/05/2026"},
    Case{"tsql_convert('2026-03-05 14:07:09', 104)", "05.03.2026"},
    Case{"tsql_convert('2026-03-05 14:07:09', 105)", "05-03-2026"},
    Case{"tsql_convert('2026-03-05 14:07:09', 108)", "14:07:09"},
    Case{"tsql_convert('2026-03-05 14:07:09', 112)", "20260305"},
    Case{"tsql_convert('2026-03-05 14:07:09', 120)", "2026-03-05 14:07:09"},
    Case{"tsql_convert('2026-03-05 14:07:09', 121)", "2026-03-05 14:07:09.000"},
    Case{"tsql_convert('2026-03-05 14:07:09', 0)", "Mar  5 2026  2:07PM"},
    Case{"tsql_convert('2026-03-05 00:00:00', 106)", "05 Mar 2026"},
    Case{"tsql_convert('2026-03-05 14:07:09', 999)", "ERROR"},
    Case{"tsql_convert('ABC', 103)", "ABC"},                 // not a date: the text as it is
    Case{"tsql_convert(254.5, 103)", "254.5"},
    Case{"tsql_convert(NULL, 103)", "NULL"}), CaseName<&Case::expression>());

// What leaves SQL Server's ranges is an overflow error, never a wrapped number or an unchanged date.
INSTANTIATE_TEST_SUITE_P(Overflow, Functions, ::testing::Values(
    Case{"dateadd('day', 1e19, '01/03/2026')", "ERROR"},                  // DATEADD's amount is an int
    Case{"dateadd('year', 9223372036854775807, '01/03/2026')", "ERROR"},
    Case{"dateadd('ms', -9223372036854775807, '01/03/2026')", "ERROR"},
    Case{"dateadd('day', 2147483647, '01/03/2026')", "ERROR"},            // an int, but past year 9999
    Case{"dateadd('ms', 2147483647, '2026-03-01 00:00:00')", "2026-03-25 20:31:23"},
    Case{"tsql_add('2026-03-01 00:00:00', 1e300)", "ERROR"},
    Case{"tsql_sub('2026-03-01 00:00:00', 1e12)", "ERROR"},
    Case{"tsql_add('2026-03-01 00:00:00', 1.5)", "2026-03-02 12:00:00"},
    Case{"tsql_todate(2958466, -1)", "ERROR"},                            // past 9999-12-31
    Case{"tsql_todate(2958463.5, -1)", "9999-12-31 12:00:00"},
    Case{"tsql_todate(-53690, -1)", "1753-01-01 00:00:00"},               // datetime's first day
    Case{"tsql_todate(-53691, -1)", "ERROR"},
    Case{"fn_solo_fecha(-1e300)", "ERROR"},
    Case{"datediff('day', 1e300, '2026-03-01 00:00:00')", "ERROR"},
    Case{"year(1e300)", "ERROR"},
    Case{"tsql_substring('abc', 2, 9223372036854775807)", "bc"},
    Case{"tsql_substring('abc', 9223372036854775807, 9223372036854775807)", ""},
    Case{"tsql_substring('abc', -9223372036854775807, 9223372036854775807)", ""}), CaseName<&Case::expression>());


// The collation's comparison before ASCII texts took their own path, kept as the
// reference: code point by code point, letters folded, trailing blanks ignored.
char32_t codigoSiguiente(const unsigned char*& p, const unsigned char* end)
{
    // The caller must make sure that p is before end, as one byte is always consumed. That also
    // guarantees progress on broken input, so the loop in cirtComoAntes() ends.
    const unsigned char c = *p++;
    if (c < 0x80) { return c; }
    int extra = 0;
    char32_t cp = 0;
    // The lead byte tells how many bytes follow and gives the top bits. For ñ, bytes C3 B1, C3
    // leaves 3 and one byte to come; 3 shifted by six bits plus 31 hex is F1, the code of ñ.
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { return c; }
    // A sequence cut off by the end counts as single bytes: E2 82 at the end gives E2, and the
    // next call gives 82.
    if (end - p < extra) { return c; }
    for (int i = 0; i < extra; ++i) {
        // p still stands just after the lead byte here, because it moves over the rest only once
        // all of it has been checked. The bytes that follow are then read again on their own.
        if ((p[i] & 0xC0) != 0x80) { return c; }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += extra;
    return cp;
}

int cirtComoAntes(const QByteArray& x, const QByteArray& y)
{
    const auto* a = reinterpret_cast<const unsigned char*>(x.constData());
    const auto* b = reinterpret_cast<const unsigned char*>(y.constData());
    int na = int(x.size());
    int nb = int(y.size());
    // Trimming bytes is enough, since in UTF-8 the value of a blank never occurs inside a longer
    // character. A text of blanks alone shrinks to nothing and equals the empty one.
    while (na > 0 && a[na - 1] == ' ') { --na; }
    while (nb > 0 && b[nb - 1] == ' ') { --nb; }
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    while (a < ea && b < eb) {
        // Each side advances by one character per turn, whatever its length in bytes, and the
        // first folded codes that differ decide the order.
        const char32_t ca = sqldialect::foldCase(codigoSiguiente(a, ea));
        const char32_t cb = sqldialect::foldCase(codigoSiguiente(b, eb));
        if (ca != cb) { return ca < cb ? -1 : 1; }
    }
    // Everything up to the shorter end was equal, so the text with characters left sorts after:
    // 'ab' comes after 'a', but 'a ' equals 'a' because its blank was trimmed.
    if (a < ea) { return 1; }
    if (b < eb) { return -1; }
    return 0;
}

// Every pair of a large sample (plain codes, padded, mixed case, accented, other
// scripts, broken UTF-8) compares as it did, and the engine sorts by it.
TEST(Cirt, OrdersEveryTextAsBeforeOverALargeSample)
{
    // The pieces with hex escapes are a lone continuation byte and sequences missing their end.
    // Joined at random they can also complete each other: C3 followed by 80 decodes as one
    // character.
    const QList<QByteArray> piezas = {"a", "A", "z", "Z", "0", "9", " ", "  ", "-", "_", "~", "ñ", "Ñ", "á", "Á", "ü", "ÿ", "Ÿ",
                                      "ß", "Ω", "ω", "Ж", "ж", "€", "😀", "İ", "ı", "\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98",
                                      "ABC", "abc", "0001", "NCPE", "ncpe"};
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing pair
    // comes back on every run. Taking remainders avoids the library's distributions, whose results
    // may differ between implementations.
    std::mt19937 azar(29);
    auto texto = [&] {
        QByteArray t;
        // Zero pieces is possible, so empty texts are part of the sample. About one text in three
        // then gets up to three more blanks, to exercise the trimming.
        const int n = int(azar() % 6);
        for (int k = 0; k < n; ++k) { t += piezas[qsizetype(azar() % piezas.size())]; }
        if (azar() % 3 == 0) { t += QByteArray(int(azar() % 4), ' '); }
        return t;
    };
    std::vector<QByteArray> muestra;
    for (int i = 0; i < 2000; ++i) { muestra.push_back(texto()); }
    long comparados = 0;
    for (const QByteArray& x : muestra) {
        for (int k = 0; k < 100; ++k) {
            // Half the partners share a beginning with x, so the comparison runs past it.
            QByteArray y = muestra[azar() % muestra.size()];
            // The cut falls on any byte from 0 to the full length, so it may split a character and
            // produce more broken input. The + 1 allows the whole of x and keeps the divisor above
            // zero when x is empty.
            if (k % 2 == 0) { y = x.left(qsizetype(azar() % (x.size() + 1))) + y; }
            const int esperado = cirtComoAntes(x, y);
            // The results must be equal, not just of the same sign, so compareCirt has to return
            // exactly -1, 0 or 1. The first mismatch ends the test.
            ASSERT_EQ(sqldialect::compareCirt(reinterpret_cast<const unsigned char*>(x.constData()), int(x.size()),
                                         reinterpret_cast<const unsigned char*>(y.constData()), int(y.size())),
                      esperado)
                << x.toStdString() << " | " << y.toStdString();
            ++comparados;
        }
    }
    // 2000 texts with 100 partners each; the count shows that no part of the loop was skipped.
    EXPECT_EQ(comparados, 200000);

    SqlTestDb db;
    QString error;
    queryRows(db.handle(), QStringLiteral("CREATE TABLE T (X TEXT COLLATE CIRT)"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QList<QByteArray> validos;
    for (const QByteArray& x : muestra) {
        // Invalid bytes become replacement characters in a QString, so only well-formed UTF-8
        // survives the round trip and goes into the table.
        if (QString::fromUtf8(x).toUtf8() == x) { validos.append(x); }
    }
    for (const QByteArray& x : validos) {
        // The bytes travel as a hex literal, which needs no quoting: 'ña' is written
        // CAST(X'c3b161' AS TEXT). The cast makes the value text, since collations do not apply to
        // blobs.
        queryRows(db.handle(), QStringLiteral("INSERT INTO T VALUES (%1)").arg(QString::fromUtf8(x.toHex()).prepend(QStringLiteral("CAST(X'")).append(QStringLiteral("' AS TEXT)"))), &error);
    }
    std::stable_sort(validos.begin(), validos.end(), [](const QByteArray& x, const QByteArray& y) { return cirtComoAntes(x, y) < 0; });
    // ORDER BY X sorts the stored column by its declared collation, while hex() brings the exact
    // bytes back past the text conversion in queryRows().
    const Rows filas = queryRows(db.handle(), QStringLiteral("SELECT hex(X) FROM T ORDER BY X"), &error);
    // The insert errors are not looked at one by one; a row that failed to go in shows up here as
    // a wrong count.
    ASSERT_EQ(filas.size(), size_t(validos.size()));
    // Checking neighbours is enough for the whole order. A result of 0 is allowed because texts
    // differing only in case or trailing blanks tie, and SQL leaves the order of ties open.
    for (size_t i = 1; i < filas.size(); ++i) {
        const QByteArray antes = QByteArray::fromHex(filas[i - 1].value(0).toLatin1());
        const QByteArray ahora = QByteArray::fromHex(filas[i].value(0).toLatin1());
        EXPECT_LE(cirtComoAntes(antes, ahora), 0) << antes.toStdString() << " | " << ahora.toStdString();
    }
}

} // namespace
