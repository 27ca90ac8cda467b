// Built twice: into the program (linked with libsqlite3) and, with
// LUPARIO_SQLITE_EXTENSION defined, into a loadable extension for SQLite tools.
// Only the sqlite3 API is used here, so both builds share every line.
#ifdef LUPARIO_SQLITE_EXTENSION
#include <sqlite3ext.h>
// Registers with a SQLite connection the CIRT collation and a table of functions that give SQL
// Server's results for text, numbers and dates. SQLite calls each function with a context and its
// argument values; the function converts those, computes, and leaves one result or one error in
// the context. Text work goes through code points (decode, change, encode), and comparing,
// searching, LIKE and lower case share foldCase, so they agree on which letters are equal. Date
// work passes through a DateTime and goes back as text in the storage form. No state is kept
// between calls, but registration must come before any statement that uses these names.
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

#include "platform/sqldialect/SqliteFunctions.h"
#include "platform/sqldialect/SqlDateTime.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Next code point of a UTF-8 text; invalid bytes come back one by one.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end)
{
    // Reads a byte before any check, so the caller must make sure that p is before end.
    const unsigned char c = *p++;
    if (c < 0x80) { return c; }
    int extra = 0;
    char32_t cp = 0;
    // The lead byte tells how many bytes follow and gives the high bits. For C3 B1, extra is 1 and
    // cp starts at 3; the loop then makes (3 << 6) | 0x31 = 0xF1, the letter ñ.
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { return c; }
    // A sequence cut off by the end of the text yields its lead byte alone, so the loop below
    // never reads past end.
    if (end - p < extra) { return c; }
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) { return c; }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // p moves over the continuation bytes only once all of them have been checked. After a broken
    // sequence it has advanced by one byte, and reading resumes right after the lead byte.
    p += extra;
    return cp;
}

} // namespace

// Maps one code point to exactly one, so folding a text leaves its length and its positions as
// they were; fnCharIndex relies on that. It covers ASCII, Latin-1, Latin Extended-A, basic Greek
// and Cyrillic, and anything else comes back as it is. Accents are kept: Á becomes á, not a.
char32_t sqldialect::foldCase(char32_t c)
{
    if (c < 0x80) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
    // 0xD7 is the multiplication sign, in the middle of the capital letters; adding 32 would turn
    // it into the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) { return c + 32; }
    if (c >= 0x100 && c <= 0x17F) {
        // These two have their lower case outside this block, so the even and odd rule below would
        // give a wrong letter: U+0130 is the dotted capital I, U+0178 the capital Y with
        // diaeresis.
        if (c == 0x130) { return 'i'; }
        if (c == 0x178) { return 0xFF; }
        // Pairs are (even upper, odd lower) except in 0x139..0x148 and 0x179..0x17E.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) { return (c % 2 == 1) ? c + 1 : c; }
        if (c == 0x149 || c == 0x138 || c == 0x17F) { return c; }
        return (c % 2 == 0) ? c + 1 : c;
    }
    // 0x3A2 is an unassigned hole in the Greek capitals, opposite the final sigma 0x3C2.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) { return c + 32; }
    if (c >= 0x410 && c <= 0x42F) { return c + 32; }
    // This row of Cyrillic capitals lies 80 below its small letters, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F) { return c + 80; }
    return c;
}

namespace {

// Upper case of the letters foldCase lowers.
char32_t luparioUpperCase(char32_t c)
{
    // Like foldCase this gives one code point for one, so a letter whose capital would take two,
    // such as ß (0xDF), stays as it is.
    if (c < 0x80) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) { return c - 32; }
    // The capital of ÿ is not 32 below it but in the next block, the reverse of the 0x178 case in
    // foldCase.
    if (c == 0xFF) { return 0x178; }
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) { return 'I'; }
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) { return (c % 2 == 0) ? c - 1 : c; }
        if (c == 0x149 || c == 0x138 || c == 0x17F || c == 0x130) { return c; }
        return (c % 2 == 1) ? c - 1 : c;
    }
    // 0x3C2, the final sigma, is left alone: 32 less is the unassigned 0x3A2.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) { return c - 32; }
    if (c >= 0x430 && c <= 0x44F) { return c - 32; }
    if (c >= 0x450 && c <= 0x45F) { return c - 80; }
    return c;
}

} // namespace

namespace {

// ASCII letters in lower case; every other byte as it is.
constexpr struct AsciiLower {
    // Indexed by the byte itself and filled at compile time, so compareCirt folds an ASCII byte
    // with one lookup instead of a call to foldCase.
    unsigned char of[256] = {};
    constexpr AsciiLower()
    {
        for (int c = 0; c < 256; ++c) { of[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c); }
    }
} kAsciiLower;

} // namespace

// Orders two UTF-8 texts by their folded code points, without regard to trailing blanks: "Abc  "
// equals "abc". The result is negative, zero or positive, and a text that is the beginning of the
// other sorts first. Indexes with the CIRT collation are stored in this order, so after any change
// here, or in foldCase, existing ones have to be rebuilt with REINDEX.
int sqldialect::compareCirt(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    // Blanks go first, before any length is compared; otherwise the equality test below and the
    // rule that the longer text is greater would count them.
    while (na > 0 && a[na - 1] == ' ') { --na; }
    while (nb > 0 && b[nb - 1] == ' ') { --nb; }
    // Most comparisons of an index's seek meet the same bytes (the station, the voucher).
    if (na == nb && (na == 0 || std::memcmp(a, b, std::size_t(na)) == 0)) { return 0; }
    // ASCII on both sides is compared byte by byte: a byte below 0x80 is a whole
    // character, so the two stay at the same character until the first other byte.
    const int n = na < nb ? na : nb;
    // i outlives the loop because the slower comparison below goes on from the same place.
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char ca = a[i];
        const unsigned char cb = b[i];
        // One non-ASCII byte on either side is enough to leave the loop, since the order then
        // depends on whole characters and not on single bytes.
        if ((ca | cb) >= 0x80) { break; }
        if (ca != cb && kAsciiLower.of[ca] != kAsciiLower.of[cb]) { return kAsciiLower.of[ca] < kAsciiLower.of[cb] ? -1 : 1; }
    }
    // The shorter text ended with no difference found, so only a longer remainder can decide: "ab"
    // against "abc" has n = 2 and nb > n, which gives -1.
    if (i == n) { return na > n ? 1 : nb > n ? -1 : 0; }
    const unsigned char* pa = a + i;
    const unsigned char* pb = b + i;
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    // Byte lengths say nothing about equality here: the two-byte U+0130 folds to the one-byte i.
    // Each side therefore moves at its own pace until one of them runs out.
    while (pa < ea && pb < eb) {
        const char32_t ca = sqldialect::foldCase(nextCodePoint(pa, ea));
        const char32_t cb = sqldialect::foldCase(nextCodePoint(pb, eb));
        if (ca != cb) { return ca < cb ? -1 : 1; }
    }
    if (pa < ea) { return 1; }
    if (pb < eb) { return -1; }
    return 0;
}

namespace {

// Adapter to the signature SQLite asks of a collation. The lengths are in bytes and the texts need
// no terminating zero.
int collateCirt(void*, int na, const void* a, int nb, const void* b)
{
    return sqldialect::compareCirt(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

// ---- text helpers -----------------------------------------------------------

std::u32string decode(const unsigned char* text, int bytes)
{
    std::u32string out;
    if (!text) { return out; }
    // A code point takes at least one byte, so the byte count is an upper bound and the string
    // does not grow while it is filled.
    out.reserve(std::size_t(bytes));
    const unsigned char* p = text;
    const unsigned char* end = text + bytes;
    while (p < end) { out.push_back(nextCodePoint(p, end)); }
    return out;
}

std::u32string valueCodePoints(sqlite3_value* v)
{
    // The text is asked for before its byte count: sqlite3_value_text may convert the value, and
    // the count has to be that of the converted text.
    const unsigned char* text = sqlite3_value_text(v);
    return decode(text, sqlite3_value_bytes(v));
}

// Writes a code point in one to four bytes, the reverse of nextCodePoint. A stray byte which that
// function returned as a code point is written as a proper sequence: 0xE9 alone becomes C3 A9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Writes count code points starting at from, stopping at the end of the text, so count may be
// larger than what is left. The sum from + count must not wrap around; the callers keep it within
// range.
std::string encode(const std::u32string& s, std::size_t from, std::size_t count)
{
    std::string out;
    const std::size_t end = from + count < s.size() ? from + count : s.size();
    for (std::size_t i = from; i < end; ++i) { appendUtf8(out, s[i]); }
    return out;
}

// Copies the value's text by its byte count. When SQLite gives no text the result is empty, so a
// caller that must tell NULL from '' checks the type first.
std::string valueText(sqlite3_value* v)
{
    const unsigned char* text = sqlite3_value_text(v);
    return text ? std::string(reinterpret_cast<const char*>(text), std::size_t(sqlite3_value_bytes(v))) : std::string();
}

void resultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because s is usually a
    // local string that is gone when the function returns.
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// Ends the call as an SQL error. The caller must return afterwards without setting a result, as
// that would take the error's place.
void resultError(sqlite3_context* ctx, const std::string& message)
{
    sqlite3_result_error(ctx, message.data(), int(message.size()));
}

// Many functions here start with this test, because one NULL argument makes their result NULL and
// the conversions that follow do not tell NULL from an empty text.
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) { return true; }
    }
    return false;
}

// Blobs count as text, so '+' joins them and the date functions try to read them.
bool isTextual(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_TEXT || t == SQLITE_BLOB;
}

// ---- dates ------------------------------------------------------------------

const char* const kDateConversionError =
    "Error de conversión al convertir una fecha u hora a partir de una cadena de caracteres.";
const char* const kDateTimeOverflow =
    "Error de desbordamiento aritmético al convertir una expresión al tipo de datos datetime.";
const char* const kIntOverflow = "Error de desbordamiento aritmético al convertir una expresión al tipo de datos int.";

// The storage form written by the program: 'YYYY-MM-DD[ HH:MM[:SS[.fff]]]'.
bool parseStored(std::string_view s, sqldialect::sqldate::DateTime& dt)
{
    // The size is tested before the two positions are read. Hyphens at 4 and 7 set '2024-05-03'
    // apart from '03-05-2024', which must not be read year first.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') { return false; }
    return sqldialect::sqldate::parse(s, sqldialect::sqldate::Order::YMD, dt);
}

// A date argument as SQL Server converts it: a number counts days from
// 1900-01-01, a text is read in the session's day-month-year order.
bool dateArgument(sqlite3_context* ctx, sqlite3_value* v, int style, sqldialect::sqldate::DateTime& dt)
{
    // NULL has to be ruled out by the caller: its text is empty and would pass here as 1900-01-01.
    // On false the error is already in the context, so the caller only returns.
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        if (sqldialect::sqldate::fromSqlServerDays(sqlite3_value_double(v), dt)) { return true; }
        resultError(ctx, kDateTimeOverflow);
        return false;
    }
    const std::string text = valueText(v);
    // Blank means empty or made of spaces alone; a tab, for one, sends the text on to parse.
    bool blank = true;
    for (char c : text) { if (c != ' ') { blank = false; break; } }
    if (blank) {
        dt = sqldialect::sqldate::DateTime{};    // '' is 1900-01-01 for SQL Server
        return true;
    }
    if (sqldialect::sqldate::parse(text, sqldialect::sqldate::orderOfStyle(style), dt)) { return true; }
    resultError(ctx, kDateConversionError);
    return false;
}

// Turns the name of a date part into its enum value. As with dateArgument, false means that the
// error has been set and the caller must just return.
bool partArgument(sqlite3_context* ctx, sqlite3_value* v, sqldialect::sqldate::Part& part)
{
    const std::string name = valueText(v);
    part = sqldialect::sqldate::partFromName(name);
    if (part == sqldialect::sqldate::Part::Invalid) {
        resultError(ctx, "Parte de fecha no reconocida: '" + name + "'.");
        return false;
    }
    return true;
}

// The current local time to the second, in the storage form. Its result changes between calls, so
// the table registers it as not deterministic.
void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    sqldialect::sqldate::DateTime dt;
    // std::tm counts years from 1900 and months from 0, while DateTime holds both as they are
    // written.
    dt.year = local.tm_year + 1900;
    dt.month = local.tm_mon + 1;
    dt.day = local.tm_mday;
    dt.hour = local.tm_hour;
    dt.minute = local.tm_min;
    // tm_sec can be 60 in a leap second, which would not be a valid time in a DateTime.
    dt.second = local.tm_sec < 60 ? local.tm_sec : 59;
    resultText(ctx, sqldialect::sqldate::iso(dt));
}

// The arguments are part, amount and date, in that order. The part and the date are converted
// first, so their errors come before one about the amount.
void fnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    sqldialect::sqldate::Part part;
    sqldialect::sqldate::DateTime dt;
    if (!partArgument(ctx, argv[0], part) || !dateArgument(ctx, argv[2], -1, dt)) { return; }
    // The amount is an int to SQL Server.
    const double amount = std::trunc(sqlite3_value_double(argv[1]));
    // The fraction is already cut towards zero, so 2.9 adds 2 and -2.9 subtracts 2. Written as a
    // negated range, the test also catches NaN, for which every comparison is false, and it keeps
    // the conversion to an integer below within range.
    if (!(amount >= -2147483648.0 && amount <= 2147483647.0)) {
        resultError(ctx, kIntOverflow);
        return;
    }
    if (!sqldialect::sqldate::add(dt, part, std::int64_t(amount))) {
        resultError(ctx, "Se produjo un desbordamiento al sumar un valor a una fecha (DATEADD).");
        return;
    }
    resultText(ctx, sqldialect::sqldate::iso(dt));
}

// Arguments are part, first date and second date. The || chain stops at the first one that fails,
// so only one error is set.
void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    sqldialect::sqldate::Part part;
    sqldialect::sqldate::DateTime a;
    sqldialect::sqldate::DateTime b;
    if (!partArgument(ctx, argv[0], part) || !dateArgument(ctx, argv[1], -1, a) || !dateArgument(ctx, argv[2], -1, b)) {
        return;
    }
    sqlite3_result_int64(ctx, sqldialect::sqldate::diff(part, a, b));
}

void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    sqldialect::sqldate::Part part;
    sqldialect::sqldate::DateTime dt;
    if (!partArgument(ctx, argv[0], part) || !dateArgument(ctx, argv[1], -1, dt)) { return; }
    sqlite3_result_int(ctx, sqldialect::sqldate::part(part, dt));
}

// YEAR, MONTH, DAY: the part is in the function's user data.
void fnDateField(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    sqldialect::sqldate::DateTime dt;
    if (!dateArgument(ctx, argv[0], -1, dt)) { return; }
    // The part travels as an integer inside the user data pointer, as set in kFunctions; nothing
    // is ever read through that pointer.
    const auto part = static_cast<sqldialect::sqldate::Part>(reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx)));
    sqlite3_result_int(ctx, sqldialect::sqldate::part(part, dt));
}

// tsql_todate(value, style[, date only]): CONVERT(datetime, value, style) in the storage form.
void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // A missing or NULL style becomes -1, the session's own order. tsql_date is registered with
    // one argument and takes this path.
    const int style = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? sqlite3_value_int(argv[1]) : -1;
    sqldialect::sqldate::DateTime dt;
    const std::string text = isTextual(argv[0]) ? valueText(argv[0]) : std::string();
    // The storage form is tried before the style, so a stored date is read year first whatever
    // style is asked for. A number leaves text empty, which parseStored refuses for its size, and
    // dateArgument then converts it as days.
    if (!parseStored(text, dt) && !dateArgument(ctx, argv[0], style, dt)) { return; }
    // SQLite reads NULL as 0 here, so a NULL third argument keeps the time.
    if (argc > 2 && sqlite3_value_int(argv[2]) != 0) {
        dt.hour = dt.minute = dt.second = dt.millisecond = 0;
    }
    resultText(ctx, sqldialect::sqldate::iso(dt));
}

// FN_SOLO_FECHA(date): the date at midnight (the suite's database function).
void fnDateOnly(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    sqldialect::sqldate::DateTime dt;
    const std::string text = isTextual(argv[0]) ? valueText(argv[0]) : std::string();
    if (!parseStored(text, dt) && !dateArgument(ctx, argv[0], -1, dt)) { return; }
    dt.hour = dt.minute = dt.second = dt.millisecond = 0;
    resultText(ctx, sqldialect::sqldate::iso(dt));
}

// tsql_convert(value, style): CONVERT(varchar, value, style). Stored dates are
// written in the style; any other value comes back as its text.
void fnConvert(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const int style = sqlite3_value_type(argv[1]) == SQLITE_NULL ? 0 : sqlite3_value_int(argv[1]);
    const std::string text = valueText(argv[0]);
    sqldialect::sqldate::DateTime dt;
    // SQLite has no date type, so the form of the text alone decides: '2024-05-03' is written in
    // the style, while a number or any other text skips this block.
    if (type == SQLITE_TEXT && parseStored(text, dt)) {
        std::string out;
        if (!sqldialect::sqldate::format(dt, style, out)) {
            resultError(ctx, std::to_string(style) + " no es un estilo válido para convertir una fecha en texto.");
            return;
        }
        resultText(ctx, out);
        return;
    }
    resultText(ctx, text);
}

// ---- SQL Server's '+' -------------------------------------------------------

enum class NumberForm { None, Integer, Decimal };

// Classifies a text as a whole number, a decimal or neither, after dropping blanks and tabs at
// both ends. "42" gives Integer with i and d both 42; "12.50" gives Decimal with only d set; "12a"
// gives None.
NumberForm readNumberText(const std::string& text, std::int64_t& i, double& d)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) { ++b; }
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) { --e; }
    // Only i is set here; d keeps what the caller put in it, and the callers start it at 0.
    if (b == e) { i = 0; return NumberForm::Integer; }   // '' converts to 0
    const std::string s = text.substr(b, e - b);
    const char* start = s.c_str();
    char* end = nullptr;
    errno = 0;
    const long long li = std::strtoll(start, &end, 10);
    // The whole text must have been consumed. "12.50" stops at the point and "1e3" at the e, so
    // both go on as decimals; a number too large for 64 bits sets errno and does the same.
    if (end && *end == '\0' && errno == 0) { i = li; d = double(li); return NumberForm::Integer; }
    // Decimal forms only: no hexadecimal, infinity or NaN texts.
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
            return NumberForm::None;
        }
    }
    errno = 0;
    const double dv = std::strtod(start, &end);
    // The characters alone do not make a number: "-" or "1e5e" passes the loop above but leaves
    // strtod before the end. A value out of double's range is refused through errno.
    if (end && *end == '\0' && errno == 0) { d = dv; return NumberForm::Decimal; }
    return NumberForm::None;
}

// A numeric operand; a text is converted to the other operand's type as SQL Server does.
bool numericOperand(sqlite3_context* ctx, sqlite3_value* v, bool otherIsInteger, bool& isInteger, std::int64_t& i,
                    double& d)
{
    // Here d is set beside i for an integer too, because addNumbers works in doubles as soon as
    // the other operand is not an integer.
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER) { isInteger = true; i = sqlite3_value_int64(v); d = double(i); return true; }
    if (type == SQLITE_FLOAT) { isInteger = false; d = sqlite3_value_double(v); return true; }
    const std::string text = valueText(v);
    const NumberForm form = readNumberText(text, i, d);
    if (form == NumberForm::Integer) { isInteger = true; return true; }
    // The other operand's type decides: '12.5' with the integer 1 is an error, as the text would
    // have to become an int, while '12.5' with 1.0 is accepted and adds to 13.5.
    if (form == NumberForm::Decimal && !otherIsInteger) { isInteger = false; return true; }
    resultError(ctx, "Error de conversión al convertir el valor varchar '" + text + "' al tipo de datos "
                     + (otherIsInteger ? "int." : "numeric."));
    return false;
}

// Adds or subtracts two values that are not NULL. Each operand is converted in view of the other's
// SQL type, not of what its text turns out to hold: between the texts '7.5' and '2' neither counts
// as an integer, so the difference is 5.5.
void addNumbers(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b, bool subtract)
{
    const bool aInt = sqlite3_value_type(a) == SQLITE_INTEGER;
    const bool bInt = sqlite3_value_type(b) == SQLITE_INTEGER;
    bool ia = false;
    bool ib = false;
    std::int64_t xa = 0;
    std::int64_t xb = 0;
    double da = 0;
    double db = 0;
    if (!numericOperand(ctx, a, bInt, ia, xa, da) || !numericOperand(ctx, b, aInt, ib, xb, db)) { return; }
    if (ia && ib) {
        std::int64_t r = 0;
        // Signed overflow is undefined in C++, so the builtins report it instead. On overflow the
        // sum is made again below as a double, giving an approximate result rather than an error.
        const bool overflow = subtract ? __builtin_sub_overflow(xa, xb, &r) : __builtin_add_overflow(xa, xb, &r);
        if (!overflow) { sqlite3_result_int64(ctx, r); return; }
    }
    sqlite3_result_double(ctx, subtract ? da - db : da + db);
}

// A stored date plus (or minus) a number of days, as for a datetime in SQL Server.
bool dateArithmetic(sqlite3_context* ctx, sqlite3_value* date, sqlite3_value* days, bool subtract)
{
    // False means that this is not date arithmetic and nothing has been set, so the caller goes
    // on. True means that the context already holds a result or an error.
    if (sqlite3_value_type(date) != SQLITE_TEXT) { return false; }
    const int t = sqlite3_value_type(days);
    if (t != SQLITE_INTEGER && t != SQLITE_FLOAT) { return false; }
    sqldialect::sqldate::DateTime dt;
    if (!parseStored(valueText(date), dt)) { return false; }
    double amount = sqlite3_value_double(days);
    if (subtract) { amount = -amount; }
    // The number becomes a datetime first: beyond 10,000 years of days it cannot be one.
    if (!(std::fabs(amount) < 3652500.0)) {
        resultError(ctx, kDateTimeOverflow);
        return true;
    }
    // Days become milliseconds, so fractions move the time: 1.5 days are 129,600,000. Rounding to
    // the nearest keeps a product that falls just short of a whole second from losing it. The
    // limit above keeps the product near 3.2e14 at most, well inside 64 bits.
    if (!sqldialect::sqldate::add(dt, sqldialect::sqldate::Part::Millisecond, std::llround(amount * 86400000.0))) {
        resultError(ctx, "Se produjo un desbordamiento al sumar un valor a una fecha.");
        return true;
    }
    resultText(ctx, sqldialect::sqldate::iso(dt));
    return true;
}

// tsql_add(a, b): SQL Server's '+'. Two texts join; otherwise the values add,
// a text turned into the other operand's number (an error when it is none);
// a stored date plus a number moves by days. NULL gives NULL.
void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    if (sqlite3_value_type(a) == SQLITE_NULL || sqlite3_value_type(b) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // This comes before any reading of numbers or dates, so '2' + '3' is '23' and a stored date
    // plus a text is joined too.
    if (isTextual(a) && isTextual(b)) {
        std::string s = valueText(a);
        s += valueText(b);
        resultText(ctx, s);
        return;
    }
    // The date may stand on either side. The second call runs only if the first set nothing, and
    // addNumbers only if neither did.
    if (dateArithmetic(ctx, a, b, false) || dateArithmetic(ctx, b, a, false)) { return; }
    addNumbers(ctx, a, b, false);
}

// tsql_sub(a, b): '-' where a can be a stored date (minus days).
void fnSub(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Only the left side is tried as a date, since a number minus a date is not a move by days.
    // Two dates fall through to addNumbers, which cannot read them as numbers and sets the
    // conversion error.
    if (dateArithmetic(ctx, argv[0], argv[1], true)) { return; }
    addNumbers(ctx, argv[0], argv[1], true);
}

// tsql_toint(x): CONVERT(int, x). A number loses its fraction; a text must hold
// a whole number (blank is 0), or it is a conversion error as in SQL Server.
void fnToInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    if (type == SQLITE_INTEGER) { sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return; }
    if (type == SQLITE_FLOAT) {
        const double d = std::trunc(sqlite3_value_double(argv[0]));
        // The bounds lie a little inside the 64-bit range, about 9.223e18, so the cast below is
        // always defined; the negated form also refuses NaN.
        if (!(d >= -9.2e18 && d <= 9.2e18)) {
            resultError(ctx, kIntOverflow);
            return;
        }
        sqlite3_result_int64(ctx, std::int64_t(d));
        return;
    }
    const std::string text = valueText(argv[0]);
    std::int64_t i = 0;
    double d = 0;
    // A decimal text is refused although a decimal number is cut: '2.9' is an error, 2.9 gives 2.
    if (readNumberText(text, i, d) != NumberForm::Integer) {
        resultError(ctx, "Error de conversión al convertir el valor varchar '" + text + "' al tipo de datos int.");
        return;
    }
    sqlite3_result_int64(ctx, i);
}

// tsql_tonumber(x): a text read as a number (blank is 0), or a conversion error.
void fnToNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Anything that is not text, NULL included, goes back with its own type and value.
    if (type != SQLITE_TEXT && type != SQLITE_BLOB) { sqlite3_result_value(ctx, argv[0]); return; }
    const std::string text = valueText(argv[0]);
    std::int64_t i = 0;
    double d = 0;
    switch (readNumberText(text, i, d)) {
    case NumberForm::Integer: sqlite3_result_int64(ctx, i); return;
    case NumberForm::Decimal: sqlite3_result_double(ctx, d); return;
    case NumberForm::None: break;
    }
    resultError(ctx, "Error de conversión al convertir el valor varchar '" + text + "' al tipo de datos numeric.");
}

// ---- strings ----------------------------------------------------------------

// CHARINDEX(needle, haystack[, start]): 1-based position ignoring letter case,
// 0 when absent or when the needle is empty.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::u32string needle = valueCodePoints(argv[0]);
    std::u32string hay = valueCodePoints(argv[1]);
    std::int64_t start = 1;
    if (argc > 2) {
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
        start = sqlite3_value_int64(argv[2]);
        if (start < 1) { start = 1; }
    }
    // A start past the end gives 0, and so does an empty text to search. The test also keeps the
    // offset given to find inside the text.
    if (needle.empty() || std::size_t(start - 1) >= hay.size()) { sqlite3_result_int(ctx, 0); return; }
    for (char32_t& c : needle) { c = sqldialect::foldCase(c); }
    for (char32_t& c : hay) { c = sqldialect::foldCase(c); }
    const std::size_t found = hay.find(needle, std::size_t(start - 1));
    // The position counts from the beginning of the text, not from start: 'a' in 'banana' from 3
    // is searched from offset 2, found at offset 3 and returned as 4.
    sqlite3_result_int64(ctx, found == std::u32string::npos ? 0 : std::int64_t(found) + 1);
}

// LEN(x): characters without the trailing blanks.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // Counted in code points, so 'año  ' gives 3 although its letters take four bytes. A number is
    // measured by its text.
    std::u32string s = valueCodePoints(argv[0]);
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == U' ') { --n; }
    sqlite3_result_int64(ctx, std::int64_t(n));
}

// DATALENGTH(x): characters of a text (trailing blanks count), bytes of the rest.
void fnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    // SQLite's integers and floats have no declared width, so fixed sizes stand for them: 4 for an
    // integer, 8 for a float, whatever the value.
    case SQLITE_INTEGER: sqlite3_result_int(ctx, 4); return;
    case SQLITE_FLOAT: sqlite3_result_int(ctx, 8); return;
    case SQLITE_BLOB: sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0])); return;
    default: sqlite3_result_int64(ctx, std::int64_t(valueCodePoints(argv[0]).size())); return;
    }
}

// tsql_left / tsql_right (LEFT, RIGHT): the first or last n characters.
void fnLeftRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(2, argv)) { sqlite3_result_null(ctx); return; }
    // One function serves both names; the table gives tsql_right a user data of 1, which arrives
    // as a non-null pointer.
    const bool right = sqlite3_user_data(ctx) != nullptr;
    const std::int64_t n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        resultError(ctx, std::string("Se pasó un parámetro de longitud no válido a la función ") + (right ? "RIGHT." : "LEFT."));
        return;
    }
    const std::u32string s = valueCodePoints(argv[0]);
    // n is capped at the length, which keeps the subtraction for RIGHT from wrapping below zero.
    // RIGHT of 'mañana' with 3 starts at 6 - 3 = 3 and gives 'ana'.
    const std::size_t count = std::size_t(n) < s.size() ? std::size_t(n) : s.size();
    resultText(ctx, encode(s, right ? s.size() - count : 0, count));
}

// tsql_substring(text, start, length): SUBSTRING, counting positions before the
// first character (start 0 or below) as SQL Server does; a negative length is an error.
void fnSubstring(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) { sqlite3_result_null(ctx); return; }
    const std::int64_t start = sqlite3_value_int64(argv[1]);
    const std::int64_t length = sqlite3_value_int64(argv[2]);
    if (length < 0) {
        resultError(ctx, "Se pasó un parámetro de longitud no válido a la función substring.");
        return;
    }
    // Positions before the first use up length without giving characters, so the end is computed
    // from the original start. With 'abcdef', start -1 and length 4, from is 1 and to is 3, which
    // gives 'ab'.
    const std::int64_t from = start < 1 ? 1 : start;
    std::int64_t to = 0;   // first position not taken
    // length is not negative here, so the sum can only overflow upwards, and the largest value
    // then stands for the end of the text.
    if (__builtin_add_overflow(start, length, &to)) { to = INT64_MAX; }
    // A report asks this of every row, mostly of codes: a text of ASCII alone is cut
    // as its bytes, without decoding it.
    const unsigned char* text = sqlite3_value_text(argv[0]);
    const int bytes = text ? sqlite3_value_bytes(argv[0]) : 0;
    // When SQLite gives no text, bytes is 0 and the empty range passes this test; from > bytes
    // then yields an empty result.
    if (std::all_of(text, text + bytes, [](unsigned char c) { return c < 0x80; })) {
        if (to <= from || from > bytes) { resultText(ctx, std::string()); return; }
        const std::int64_t end = std::min<std::int64_t>(to, std::int64_t(bytes) + 1);
        // Positions start at 1 and offsets at 0, hence from - 1. For 'abcdef', start 2 and length
        // 3, end is 5: three bytes from offset 1, 'bcd'.
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(text) + (from - 1), int(end - from), SQLITE_TRANSIENT);
        return;
    }
    const std::u32string s = decode(text, bytes);
    if (to <= from || from > std::int64_t(s.size())) { resultText(ctx, std::string()); return; }
    // to may lie far past the end of the text; encode stops at the last character.
    resultText(ctx, encode(s, std::size_t(from - 1), std::size_t(to - from)));
}

// tsql_upper / tsql_lower (UPPER, LOWER) for all letters, not only ASCII.
void fnChangeCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const bool upper = sqlite3_user_data(ctx) != nullptr;
    std::u32string s = valueCodePoints(argv[0]);
    for (char32_t& c : s) { c = upper ? luparioUpperCase(c) : sqldialect::foldCase(c); }
    resultText(ctx, encode(s, 0, s.size()));
}

// ---- LIKE -------------------------------------------------------------------

struct PatternItem {
    // Literal matches c, One any single character, Set one character by its ranges, and Any a run
    // of characters of any length, even none. c is used by Literal alone; negated and ranges by
    // Set alone.
    enum Kind { Literal, One, Any, Set } kind = Literal;
    char32_t c = 0;
    bool negated = false;
    // Both ends belong to the range, and a single character is stored as a range from itself to
    // itself.
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

// Turns a LIKE pattern into a list of items with its letters already folded, so that matching
// compares plain code points. The value has to be folded too before it meets them.
std::vector<PatternItem> compilePattern(const std::u32string& p, char32_t escape, bool hasEscape)
{
    std::vector<PatternItem> items;
    for (std::size_t i = 0; i < p.size(); ++i) {
        PatternItem item;
        const char32_t c = p[i];
        // The escape is tested first so that it can make %, _ or [ a literal. As the last
        // character of the pattern it has nothing to escape and is read like any other.
        if (hasEscape && c == escape && i + 1 < p.size()) {
            item.c = sqldialect::foldCase(p[++i]);
        } else if (c == U'%') {
            item.kind = PatternItem::Any;
        } else if (c == U'_') {
            item.kind = PatternItem::One;
        } else if (c == U'[') {
            std::size_t close = p.find(U']', i + 2);   // "[]" is no set: a ']' right after '[' belongs to it
            if (close == std::u32string::npos) {
                // With no closing bracket the '[' stands for itself, and the characters after it
                // are read as usual.
                item.c = c;
            } else {
                item.kind = PatternItem::Set;
                std::size_t j = i + 1;
                if (p[j] == U'^') { item.negated = true; ++j; }
                while (j < close) {
                    const char32_t lo = sqldialect::foldCase(p[j]);
                    // A hyphen makes a range only with a character on both sides inside the set:
                    // [a-z] is one range, while in [a-] both a and the hyphen stand for
                    // themselves.
                    if (j + 2 < close && p[j + 1] == U'-') {
                        item.ranges.emplace_back(lo, sqldialect::foldCase(p[j + 2]));
                        j += 3;
                    } else {
                        item.ranges.emplace_back(lo, lo);
                        ++j;
                    }
                }
                // i stops on the closing bracket, and the loop's own step moves past it.
                i = close;
            }
        } else {
            item.c = sqldialect::foldCase(c);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Tests one folded character against one item. Any is not decided here, since it may take no
// character or many; likeMatch handles it.
bool matchesOne(const PatternItem& item, char32_t c)
{
    switch (item.kind) {
    case PatternItem::Literal: return item.c == c;
    case PatternItem::One: return true;
    case PatternItem::Set: {
        bool in = false;
        for (const auto& r : item.ranges) {
            if (c >= r.first && c <= r.second) { in = true; break; }
        }
        return in != item.negated;
    }
    case PatternItem::Any: break;
    }
    return false;
}

// Walks the value and the items together without recursion. Only the latest % is remembered: when
// a later item fails, that % takes one more character and matching resumes after it. Earlier ones
// need no second try, because giving them more characters only leaves less of the value for the
// rest.
bool likeMatch(const std::vector<PatternItem>& items, const std::u32string& value)
{
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t starItem = std::size_t(-1);
    std::size_t starValue = 0;
    while (i < value.size()) {
        if (j < items.size() && items[j].kind != PatternItem::Any && matchesOne(items[j], value[i])) {
            ++i;
            ++j;
        } else if (j < items.size() && items[j].kind == PatternItem::Any) {
            starItem = j++;
            starValue = i;
        } else if (starItem != std::size_t(-1)) {
            // With '%ab' on 'aab', the first a matches and b then fails on the second a. i goes
            // back to 1, the % now covers one character, and 'ab' matches the rest.
            j = starItem + 1;
            i = ++starValue;
        } else {
            return false;
        }
    }
    // The value is used up, so the items left can only match if all of them are %, each covering
    // nothing.
    while (j < items.size() && items[j].kind == PatternItem::Any) { ++j; }
    return j == items.size();
}

// like(pattern, value[, escape]): SQL Server's LIKE, ignoring the case of all
// letters and the value's trailing blanks, with [abc], [a-z] and [^x] sets.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) { sqlite3_result_null(ctx); return; }
    char32_t escape = 0;
    bool hasEscape = false;
    if (argc > 2) {
        const std::u32string e = valueCodePoints(argv[2]);
        // An empty escape is refused like a longer one; the length is in characters, so a single
        // non-ASCII letter is accepted.
        if (e.size() != 1) {
            resultError(ctx, "El carácter de escape de LIKE debe ser un único carácter.");
            return;
        }
        escape = e[0];
        hasEscape = true;
    }
    // The pattern is the first argument because SQLite turns "x LIKE y" into like(y, x), and
    // passes ESCAPE as a third argument.
    const std::vector<PatternItem> items = compilePattern(valueCodePoints(argv[0]), escape, hasEscape);
    std::u32string value = valueCodePoints(argv[1]);
    while (!value.empty() && value.back() == U' ') { value.pop_back(); }
    for (char32_t& c : value) { c = sqldialect::foldCase(c); }
    sqlite3_result_int(ctx, likeMatch(items, value) ? 1 : 0);
}

// ---- registration -----------------------------------------------------------

struct FunctionDef {
    const char* name;
    // SQLite picks a function by name and argument count, so a function with an optional argument
    // needs one row for each count.
    int args;
    // True promises the same result for the same arguments, which lets SQLite reuse a result and
    // accept the function in an index. A function that depends on the clock must have false.
    bool deterministic;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    // Reaches the function through sqlite3_user_data and lets one body serve several names.
    std::intptr_t userData;
};

// Adding a function takes a row here and nothing else. The like rows replace SQLite's built-in
// like on the connection, so the LIKE operator itself runs fnLike.
const FunctionDef kFunctions[] = {
    {"tsql_add", 2, true, fnAdd, 0},
    {"tsql_sub", 2, true, fnSub, 0},
    {"tsql_toint", 1, true, fnToInt, 0},
    {"tsql_tonumber", 1, true, fnToNumber, 0},
    {"charindex", 2, true, fnCharIndex, 0},
    {"charindex", 3, true, fnCharIndex, 0},
    {"len", 1, true, fnLen, 0},
    {"datalength", 1, true, fnDataLength, 0},
    {"tsql_left", 2, true, fnLeftRight, 0},
    {"tsql_right", 2, true, fnLeftRight, 1},
    {"tsql_substring", 3, true, fnSubstring, 0},
    {"tsql_upper", 1, true, fnChangeCase, 1},
    {"tsql_lower", 1, true, fnChangeCase, 0},
    {"getdate", 0, false, fnGetDate, 0},
    {"dateadd", 3, true, fnDateAdd, 0},
    {"datediff", 3, true, fnDateDiff, 0},
    {"datepart", 2, true, fnDatePart, 0},
    {"year", 1, true, fnDateField, std::intptr_t(sqldialect::sqldate::Part::Year)},
    {"month", 1, true, fnDateField, std::intptr_t(sqldialect::sqldate::Part::Month)},
    {"day", 1, true, fnDateField, std::intptr_t(sqldialect::sqldate::Part::Day)},
    {"tsql_convert", 2, true, fnConvert, 0},
    {"tsql_todate", 2, true, fnToDate, 0},
    {"tsql_todate", 3, true, fnToDate, 0},
    {"tsql_date", 1, true, fnToDate, 0},
    {"fn_solo_fecha", 1, true, fnDateOnly, 0},
    {"like", 2, true, fnLike, 0},
    {"like", 3, true, fnLike, 0},
};

} // namespace

// Registers the collation and then each row of the table on one connection; every connection needs
// its own call. Returns SQLITE_OK or the first error, after which the remaining functions are not
// registered, while those before it stay.
extern "C" int lupario_register_sqlite(sqlite3* db)
{
    int rc = sqlite3_create_collation_v2(db, "CIRT", SQLITE_UTF8, nullptr, collateCirt, nullptr);
    for (const FunctionDef& f : kFunctions) {
        if (rc != SQLITE_OK) { break; }
        // Deterministic functions are also marked innocuous, which lets views, triggers and
        // indexes of a schema call them even under SQLite's stricter settings; getdate gets
        // neither flag.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : 0);
        rc = sqlite3_create_function_v2(db, f.name, f.args, flags, reinterpret_cast<void*>(f.userData), f.fn, nullptr,
                                        nullptr, nullptr);
    }
    return rc;
}

#ifdef LUPARIO_SQLITE_EXTENSION
// Entry point that SQLite looks up by a name derived from the library's file name. It does the
// same registration as the program's build.
extern "C" int sqlite3_lupariosqlite_init(sqlite3* db, char** errmsg, const sqlite3_api_routines* api)
{
    // In this build each sqlite3 call goes through the table of pointers in api, so this must run
    // before any of them.
    SQLITE_EXTENSION_INIT2(api);
    const int rc = lupario_register_sqlite(db);
    // SQLite releases the message with sqlite3_free, so it has to come from sqlite3_mprintf.
    if (rc != SQLITE_OK && errmsg) { *errmsg = sqlite3_mprintf("lupario_sqlite: registration failed (%d)", rc); }
    return rc;
}

// The generic entry point SQLite tries when it is given none, so the library also loads after its
// file has been renamed.
extern "C" int sqlite3_extension_init(sqlite3* db, char** errmsg, const sqlite3_api_routines* api)
{
    return sqlite3_lupariosqlite_init(db, errmsg, api);
}
#endif
