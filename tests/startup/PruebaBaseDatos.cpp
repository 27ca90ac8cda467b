/*
 * Gives each database test a new SQLite file and opens the program-wide connection on it. SetUp
 * resets the shared state, builds the file and connects, in that order, because the connection,
 * session and message boxes outlive a single test; TearDown resets them again. The query helpers
 * all work through that one connection.
 */
#include "PruebaBaseDatos.h"

#include "platform/base/Cp1252.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace prueba {

void reiniciarTodo()
{
    startup::reiniciarSesion();
    suite::LiberarInstancias();
    ui::MessageService::instance().clearAnswers();
    ui::MessageService::instance().clearShown();
}

QString carpetaNueva()
{
    // A random id names the folder, so files of different tests don't meet.
    const QString ruta = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(ruta);
    return ruta;
}

QString nuevaBaseDatos(const QString& extra)
{
    const QString ruta = carpetaNueva() + QStringLiteral("/prueba.db");
    QFile esquema(testdb::schemaPath());
    // The function returns a value, so a fatal ASSERT can't be used here. The failure is recorded
    // and the path is returned although no database was created there.
    if (!esquema.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << testdb::schemaPath().toStdString();
        return ruta;
    }
    ado::Connection c;
    ado::ConnectionOptions o;
    o.engine = ado::Engine::SQLite;
    o.database = ruta;
    o.createIfMissing = true;
    c.Open(o);
    // One transaction: a statement each would sync the file once per table.
    c.ExecuteNative(QStringLiteral("BEGIN;\n") + QString::fromUtf8(esquema.readAll()) + QStringLiteral("\nCOMMIT;"));
    if (!extra.isEmpty()) { testdb::run(c, extra); }
    // This private connection is closed before conectar opens the same file through the suite.
    c.Close();
    return ruta;
}

void conectar(const QString& archivo, const QString& usuario)
{
    suite::ConexionBaseDatos& c = suite::Conexion();
    c.setServidor(QStringLiteral("sqlite"));
    c.setBaseDatos(archivo);
    c.setUsuario(usuario);
    c.setClave(QString());
    QString texto;
    // When this fails during SetUp, GoogleTest skips the test body, so no test runs on a closed
    // connection.
    ASSERT_TRUE(c.Conectar(false, 3, texto, true, false)) << c.ErrorConexion().Description.toStdString();
}

QByteArray leerBytes(const QString& ruta)
{
    QFile f(ruta);
    // A file that can't be opened gives the same result as an empty one; a test that cares has to
    // check that it exists.
    if (!f.open(QIODevice::ReadOnly)) { return {}; }
    return f.readAll();
}

QString leerArchivo(const QString& ruta) { return Cp1252::decode(leerBytes(ruta)); }

} // namespace prueba

void PruebaBaseDatos::SetUp()
{
    prueba::reiniciarTodo();
    m_archivo = prueba::nuevaBaseDatos();
    prueba::conectar(m_archivo);
}

void PruebaBaseDatos::TearDown() { prueba::reiniciarTodo(); }

ado::Connection& PruebaBaseDatos::ado() { return suite::Conexion().ConexionAdo(); }

void PruebaBaseDatos::ejecutar(const QString& sql) { testdb::run(ado(), sql); }

QVariant PruebaBaseDatos::escalar(const QString& sql) { return testdb::scalar(ado(), sql); }

long PruebaBaseDatos::contar(const QString& tabla, const QString& condicion)
{
    // The condition is placed directly after WHERE, so it must not be empty; the default "1=1"
    // counts all rows.
    return long(escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + condicion).toLongLong());
}
