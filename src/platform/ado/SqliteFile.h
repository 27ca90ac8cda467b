#pragma once

// The database file of the SQLite back end as the disk has it: whether it can be
// written, made beside, or grown, and the texts that tell the user so.

#include <QString>

#include <optional>

struct sqlite3;

namespace ado::sqlitefile {

// The URI that opens the file with the given parameters ("mode=rw").
QString uri(const QString& file, const char* query);

// Throws when the file is missing (unless it may be made), not a file or not readable.
void check(const QString& path, bool mayCreate);

// The first read of a WAL-mode file failed because its WAL index could not be
// made (SQLite tells it so when the file is read-only, and as a file it cannot
// open otherwise).
bool cannotMakeWalIndex(int rc);

// Whether files can be made beside the database: not on a read-only medium or
// share, nor in another user's folder, where SQLite cannot make the WAL index it
// reads a WAL-mode file through.
bool folderWritable(const QString& file);

// On a disk that nothing writes, whatever path reaches it (a CD or DVD image,
// squashfs, EROFS). A read-only mount alone is not one: the same folder may be
// written through another mount or from another machine.
bool onUnchangingMedium(const QString& file);

// Changes kept in a WAL or journal beside the file, which cannot be read where
// nothing can be written: reading without them would show the database as it
// was before them.
std::optional<QString> pendingChangesText(const QString& file);

// The file is read as it was when opened (a copy of its own): others' later
// changes are not seen.
QString snapshotText(const QString& file);

// The file kept changing while it was copied, attempts times.
QString changingText(const QString& file, int attempts);

// A write refused because the file can only be read, told with the file, why
// when it can be seen, and that nothing was changed.
QString readOnlyText(sqlite3* db);

// A write that found no room for the file, its journal or its WAL index, or for
// the engine's temporary files, told as such instead of as the engine's "disk
// I/O error" (which reads like a damaged file). Nothing when the failure is
// another one.
std::optional<QString> noRoomText(sqlite3* db, int extended);

} // namespace ado::sqlitefile
