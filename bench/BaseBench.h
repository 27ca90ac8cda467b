#pragma once

// What the benchmarks that build their own database share: their arguments
// (SCHEMA.sql WORKDIR [--repeat N]) and a new SQLite file with the program's connection
// open on it.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ado {
class Connection;
}

namespace bench {

struct Argumentos {
    QString esquema;
    QString carpeta;
    int repeticiones = 5;
};

// The arguments after the program's name; nothing (and the usage told) when they do not fit.
std::optional<Argumentos> leerArgumentos(const char* programa, const QStringList& args);

// Fixed regional settings and quiet logs; a new file named archivo in the work folder built
// from the schema, with cargar run on it; then the program's connection (suite::Conexion())
// opened on it. False, with the reason told, when a step fails.
bool prepararBase(const char* programa, const Argumentos& a, const QString& archivo,
                  const std::function<void(ado::Connection&)>& cargar);

// Fixed regional settings and quiet logs, and the program's connection opened on an existing
// SQLite file; false, with the reason told, when it cannot be opened.
bool conectar(const char* programa, const QString& base);

} // namespace bench
