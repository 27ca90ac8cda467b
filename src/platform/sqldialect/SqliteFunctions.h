#pragma once

// The collation and functions that give an SQLite database SQL Server's
// behaviour. The same code builds into the program and into a loadable
// extension for the sqlite3 shell (".load ./lupario_sqlite").

struct sqlite3;

#ifdef __cplusplus
extern "C" {
#endif

// Collation "CIRT": letter case (all letters, not only ASCII) and trailing
// blanks ignored. Functions: tsql_add (SQL Server's '+': text joins, numbers
// add), CHARINDEX, LEN, DATALENGTH, GETDATE, DATEADD, DATEDIFF, DATEPART,
// tsql_convert_date (CONVERT with date styles), tsql_date (a 'dd/mm/yyyy'
// literal as ISO text), and LIKE folding all letters and knowing [...] sets.
// Returns SQLITE_OK or an SQLite error code.
int lupario_register_sqlite(sqlite3* db);

#ifdef __cplusplus
}
#endif
