#pragma once

// An in-memory SQLite database with the program's schema, our SQL functions and
// collation, for the harnesses whose output runs on SQLite.

#include "FuzzSupport.h"

#include "platform/sqldialect/SqliteFunctions.h"

#include <QFile>

#include <sqlite3.h>

namespace fuzz {

// The schema, then the statements of extra (SQLite's own SQL).
inline sqlite3* schemaDatabase(const char* extra = "")
{
    sqlite3* db = nullptr;
    FUZZ_CHECK(sqlite3_open(":memory:", &db) == SQLITE_OK);
    FUZZ_CHECK(lupario_register_sqlite(db) == SQLITE_OK);
    QFile f(QStringLiteral(LUPARIO_SOURCE_DIR "/db/schema.sql"));
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    const QByteArray ddl = f.readAll() + extra;
    FUZZ_CHECK(sqlite3_exec(db, ddl.constData(), nullptr, nullptr, nullptr) == SQLITE_OK);
    return db;
}

} // namespace fuzz
