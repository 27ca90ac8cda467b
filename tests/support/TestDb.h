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

// While one lives, the statement record (see TestMain) leaves out what runs:
// the tests' own rows and checks are not the program's statements.
class SinRegistro {
public:
    SinRegistro();
    ~SinRegistro();
    SinRegistro(const SinRegistro&) = delete;
    SinRegistro& operator=(const SinRegistro&) = delete;
    static bool activo();
};

// The ODBC engine that stands in for SQL Server in tests: SQLite's ODBC driver
// with the dialect's extension. Switched on for the life of the object.
class ConOdbcSuplente {
public:
    ConOdbcSuplente();
    ~ConOdbcSuplente();
    ConOdbcSuplente(const ConOdbcSuplente&) = delete;
    ConOdbcSuplente& operator=(const ConOdbcSuplente&) = delete;
};
// Options of an SQL Server connection that the stand-in opens on file.
ado::ConnectionOptions opcionesOdbc(const QString& file);

// A test binary run with "--motor=odbc" runs the program's connections on the
// stand-in: the end-to-end tests start the program through these.
void setConOdbc(bool odbc);
bool conOdbc();
// The server value of the parameter text: "sqlite", or a server for the stand-in.
QString servidorPrograma();
// The parameter text that starts the program on the database file base.
QString parametrosPrograma(const QString& base);
// Options of a connection to file on the engine the program runs on.
ado::ConnectionOptions opcionesPrograma(const QString& file);
#endif

} // namespace testdb
