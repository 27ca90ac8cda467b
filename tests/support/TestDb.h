#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#ifdef LUPARIO_HAVE_ADO
#include "platform/ado/Ado.h"
#endif

namespace testdb {

// The project's source folder and the db/schema.sql file in it.
QString sourceDir();
QString schemaPath();

// A scratch folder that lives as long as the test process.
QString scratchDir();

// A demo company as lupario-demogen writes it with the given options (--seed,
// --scale, --year ...), made once per test process; a test that writes to it
// takes a copy of its own (demoCompanyCopy).
QString demoCompany(const QStringList& options);
QString demoCompanyCopy(const QStringList& options);

#ifdef LUPARIO_HAVE_ADO
// Path of a new SQLite file in the scratch folder, with the statements of
// nativeSql (SQLite's own SQL) run on it.
QString sqliteFile(const QString& nativeSql, const QString& name = QStringLiteral("test.db"));
// Path of a new SQLite file built from db/schema.sql, with the rows of
// nativeRows (SQLite's own SQL) written in the same transaction.
QString freshDatabaseFile(const QString& name = QStringLiteral("test.db"), const QString& nativeRows = {});
// An open connection to a new database built from db/schema.sql, with the
// statements of extraSql (a batch) run on it.
std::unique_ptr<ado::Connection> freshDatabase(const QString& extraSql = {});
// Runs a batch and fails the test on the first engine error.
void run(ado::Connection& conn, const QString& batch);
// First column of the first row of a query, or a null QVariant.
QVariant scalar(ado::Connection& conn, const QString& sql);
#endif

} // namespace testdb
