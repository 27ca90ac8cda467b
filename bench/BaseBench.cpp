/*
 * Reads a benchmark's command line, builds a fresh SQLite database for it and leaves the program's
 * shared connection open on that file. The database is filled through a private connection, which
 * is closed before conectar opens the shared one. Failures are told on stderr under the
 * benchmark's name and returned as false or an empty optional, so the caller picks the exit code.
 */
#include "BaseBench.h"

#include "platform/ado/Ado.h"
#include "platform/base/Regional.h"
#include "suite/Instancias.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>

namespace bench {

std::optional<Argumentos> leerArgumentos(const char* programa, const QStringList& args)
{
    Argumentos a;
    bool bien = args.size() >= 3;
    // Starts after the program, schema and folder. The first argument that does not fit clears
    // bien, which also stops the loop.
    for (int i = 3; bien && i < args.size(); ++i) {
        if (args[i] == QLatin1String("--repeat") && i + 1 < args.size()) {
            a.repeticiones = std::max(1, args[++i].toInt());
        } else {
            bien = false;
        }
    }
    if (!bien) {
        std::fprintf(stderr, "usage: %s SCHEMA.sql WORKDIR [--repeat N]\n", programa);
        return std::nullopt;
    }
    a.esquema = args[1];
    a.carpeta = args[2];
    return a;
}

bool prepararBase(const char* programa, const Argumentos& a, const QString& archivo,
                  const std::function<void(ado::Connection&)>& cargar)
{
    base::Regional::set(base::RegionalSettings{});
    QLoggingCategory::setFilterRules(QStringLiteral("lupario.*.debug=false\nlupario.*.info=false"));
    QDir().mkpath(a.carpeta);
    const QString base = a.carpeta + QLatin1Char('/') + archivo;
    QFile::remove(base);
    QFile esquema(a.esquema);
    if (!esquema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read %s\n", programa, qPrintable(a.esquema));
        return false;
    }
    try {
        // Lives just inside the try block. An exception from the schema or from cargar destroys it
        // on the way to the handler.
        ado::Connection c;
        ado::ConnectionOptions o;
        o.database = base;
        o.createIfMissing = true;
        c.Open(o);
        c.ExecuteNative(QStringLiteral("BEGIN;\n") + QString::fromUtf8(esquema.readAll()) + QStringLiteral("\nCOMMIT;"));
        cargar(c);
        c.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", programa, e.what());
        return false;
    }
    return conectar(programa, base);
}

bool conectar(const char* programa, const QString& base)
{
    base::Regional::set(base::RegionalSettings{});
    QLoggingCategory::setFilterRules(QStringLiteral("lupario.*.debug=false\nlupario.*.info=false"));
    // A reference to the suite's own object, so the connection stays open for the benchmark after
    // this function returns.
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    conexion.setServidor(QStringLiteral("sqlite"));
    conexion.setBaseDatos(base);
    QString texto;
    if (!conexion.Conectar(false, suite::MotorAutomatico, texto, true, false)) {
        std::fprintf(stderr, "%s: %s\n", programa, qPrintable(conexion.ErrorConexion().Description));
        return false;
    }
    return true;
}

} // namespace bench
