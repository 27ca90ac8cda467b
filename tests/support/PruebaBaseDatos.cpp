/*
 * Brings the program's shared state to a known start and opens the suite-wide connection on a new
 * database. SetUp() resets, builds the file with the fixture's rows and then connects; TearDown()
 * resets again, so a test leaves nothing to the next one. The fixture's SQL helpers all go through
 * that one connection and need it open.
 */
#include "PruebaBaseDatos.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Regional.h"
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
    base::Regional::set(base::RegionalSettings{});
    dialogs::MessageService& mensajes = dialogs::MessageService::instance();
    mensajes.clearAnswers();
    mensajes.clearShown();
    mensajes.setObserver({});
}

QString carpetaNueva()
{
    // Id128 gives 32 hexadecimal digits without braces or dashes, so the name is plain and does
    // not clash between calls.
    const QString ruta = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(ruta);
    return ruta;
}

QString nuevaBaseDatos(const QString& extra)
{
    const QString ruta = testdb::freshDatabaseFile(QStringLiteral("prueba.db"));
    if (!extra.isEmpty()) {
        // A connection of its own, local to this block: suite::Conexion() is not touched, and the
        // caller still has to call conectar().
        ado::Connection c;
        ado::ConnectionOptions o;
        o.engine = ado::Engine::SQLite;
        o.database = ruta;
        c.Open(o);
        testdb::run(c, extra);
    }
    return ruta;
}

void conectar(const QString& archivo, const QString& usuario, const QString& servidor)
{
    suite::ConexionBaseDatos& c = suite::Conexion();
    c.setServidor(servidor.isEmpty() ? testdb::servidorPrograma() : servidor);
    c.setBaseDatos(archivo);
    c.setUsuario(usuario);
    c.setClave(QString());
    QString texto;
    // A failed ASSERT leaves only this function. A caller that must not go on without a connection
    // has to check HasFatalFailure().
    ASSERT_TRUE(c.Conectar(false, 3, texto, true, false)) << c.ErrorConexion().Description.toStdString();
}

QByteArray leerBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString leerArchivo(const QString& ruta) { return base::Cp1252::decode(leerBytes(ruta)); }

void escribirBytes(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace prueba

void PruebaBaseDatos::SetUp()
{
    prueba::reiniciarTodo();
    m_archivo = testdb::freshDatabaseFile(QStringLiteral("prueba.db"), m_filas);
    prueba::conectar(m_archivo);
}

void PruebaBaseDatos::TearDown() { prueba::reiniciarTodo(); }

ado::Connection& PruebaBaseDatos::ado() { return suite::Conexion().ConexionAdo(); }

void PruebaBaseDatos::ejecutar(const QString& sql) { testdb::run(ado(), sql); }

void PruebaBaseDatos::ejecutarNativo(const QString& sql)
{
    // The guard lasts to the end of the function, so it covers this one statement only.
    testdb::SinRegistro sinRegistro;
    ado().ExecuteNative(sql);
}

QVariant PruebaBaseDatos::escalar(const QString& sql) { return testdb::scalar(ado(), sql); }

long PruebaBaseDatos::contar(const QString& tabla, const QString& condicion)
{
    // Both arguments go into the SQL as they stand. The default "1=1" keeps the WHERE valid and
    // counts every row of the table.
    return long(escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + condicion).toLongLong());
}
