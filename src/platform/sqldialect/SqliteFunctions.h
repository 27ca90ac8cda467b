#pragma once

// The collation and functions that give an SQLite database SQL Server's
// behaviour. The same code builds into the program and into a loadable
// extension for the sqlite3 shell (".load ./lupario_sqlite").

struct sqlite3;

#ifdef __cplusplus
extern "C" {
#endif

// Collation "CIRT": letter case (all letters, not only ASCII) and trailing
// blanks ignored. Functions, with SQL Server's meaning:
//   tsql_add(a, b), tsql_sub(a, b)   '+' (two texts join, else numbers add; a stored
//                                    date plus days) and '-' on a stored date
//   tsql_toint(x), tsql_tonumber(x)  CONVERT(int, x) and a text read as a number,
//                                    with SQL Server's conversion errors
//   charindex(needle, text[, start]) 0 for an empty needle, letter case ignored
//   len, datalength, tsql_left, tsql_right, tsql_substring, tsql_upper, tsql_lower
//   getdate()                        local time as 'YYYY-MM-DD HH:MM:SS'
//   dateadd('day', n, d), datediff('month', a, b), datepart('year', d), year, month, day
//   tsql_convert(value, style)       CONVERT(varchar, value, style)
//   tsql_todate(value, style[, date only]), tsql_date(text)   CONVERT(datetime, ...)
//   fn_solo_fecha(d)                 the date at midnight
//   like(pattern, value[, escape])   LIKE folding all letters, with [abc], [a-z], [^x]
// Dates come back in the storage form 'YYYY-MM-DD HH:MM:SS'.
// Returns SQLITE_OK or an SQLite error code.
int lupario_register_sqlite(sqlite3* db);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
namespace sqldialect {

// Lower case of the letters of the Latin, Greek and Cyrillic blocks; other code points unchanged.
char32_t foldCase(char32_t c);
// The order of collation CIRT of two UTF-8 texts: negative, zero or positive.
int compareCirt(const unsigned char* a, int na, const unsigned char* b, int nb);

} // namespace sqldialect
#endif
