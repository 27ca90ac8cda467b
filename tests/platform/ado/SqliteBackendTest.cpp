// SQLite files under disk faults, opened by another process of the database
// layer (lupario-abrir-sqlite) in a mount namespace of its own: an
// administrative file on a read-only medium, and a full temporary folder.
#include "support/MontajePrivado.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Makes a database file with the given statements.
void crear(const QString& ruta, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// What lupario-abrir-sqlite reported, one object a line, run inside the mount
// namespace on the file, the administrative file and the statements.
QList<QJsonObject> abrir(const prueba::MontajePrivado& montaje, const QStringList& argumentos,
                         const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setChildProcessModifier(montaje.Entrar());
    p.setProcessEnvironment(entorno);
    p.start(q(LUPARIO_ABRIR_SQLITE), argumentos);
    EXPECT_TRUE(p.waitForFinished(60000));
    QList<QJsonObject> informes;
    for (const QByteArray& linea : p.readAllStandardOutput().split('\n')) {
        if (!linea.isEmpty()) { informes << QJsonDocument::fromJson(linea).object(); }
    }
    EXPECT_FALSE(informes.isEmpty()) << p.readAllStandardError().toStdString();
    return informes;
}

class SqliteEnDisco : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString no = prueba::MontajePrivado::NoDisponible(); !no.isEmpty()) { GTEST_SKIP() << no.toStdString(); }
        ASSERT_TRUE(dir.isValid());
        base = dir.filePath(q("empresa.db"));
        crear(base, "CREATE TABLE CAJAS (IDCAJAS TEXT, DESCRIPCION TEXT); INSERT INTO CAJAS VALUES ('1', 'empresa');");
    }

    QTemporaryDir dir;
    QString base;
};

// The administrative file in WAL mode on a read-only medium is handled as the
// company file is: read as it is (nothing can change it there), every write
// refused with the read-only message in Spanish, and a file whose last changes
// wait in its WAL not read without them.
TEST_F(SqliteEnDisco, AnAdministrativeFileOnAReadOnlyMediumIsReadAsTheCompanyFileIs)
{
    const QString carpeta = dir.filePath(q("admin"));
    QDir().mkpath(carpeta);
    const QString admin = carpeta + q("/admin.db");
    crear(admin, "PRAGMA journal_mode=WAL; CREATE TABLE CAJAS (IDCAJAS TEXT, DESCRIPCION TEXT); INSERT INTO CAJAS VALUES ('1', 'admin');");
    prueba::MontajePrivado montaje;
    ASSERT_TRUE(montaje.SoloLectura(carpeta)) << montaje.Error().toStdString();

    const QList<QJsonObject> informes =
        abrir(montaje, {base, admin, q("SELECT DESCRIPCION FROM @Admin_CAJAS"), q("UPDATE @Admin_CAJAS SET DESCRIPCION = 'otra'"),
                        q("UPDATE CAJAS SET DESCRIPCION = 'otra'"), q("SELECT DESCRIPCION FROM CAJAS")});
    ASSERT_EQ(informes.size(), 5) << QJsonDocument(informes.first()).toJson().toStdString();
    EXPECT_EQ(informes[0].value(q("aviso")).toString(), QString()) << "nothing can change it: nothing to say";
    EXPECT_EQ(informes[1].value(q("filas")).toArray(), QJsonArray{q("admin")});
    EXPECT_EQ(informes[2].value(q("error")).toString(),
              q("La base de datos ") + admin
                  + q(" se puede leer pero no escribir (el disco donde está solo permite leer): no se guardó ningún cambio y la base "
                      "de datos queda como estaba."));
    EXPECT_EQ(informes[4].value(q("filas")).toArray(), QJsonArray{q("otra")}) << "the company file is written as before";
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{q("admin.db")});

    // A copy whose last changes are still in its WAL.
    prueba::MontajePrivado otro;
    const QString copiada = dir.filePath(q("copiada"));
    QDir().mkpath(copiada);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(admin).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; INSERT INTO CAJAS VALUES ('2', 'nueva');", nullptr, nullptr, nullptr);
        ASSERT_TRUE(QFile::copy(admin, copiada + q("/admin.db")));
        ASSERT_TRUE(QFile::copy(admin + q("-wal"), copiada + q("/admin.db-wal")));
        sqlite3_close(db);
    }
    ASSERT_TRUE(otro.SoloLectura(copiada)) << otro.Error().toStdString();
    const QList<QJsonObject> pendiente = abrir(otro, {base, copiada + q("/admin.db")});
    ASSERT_EQ(pendiente.size(), 1);
    EXPECT_TRUE(pendiente[0].value(q("error")).toString().startsWith(q("La base de datos ") + copiada + q("/admin.db tiene cambios que "
                                                                                                         "todavía están en ")))
        << pendiente[0].value(q("error")).toString().toStdString();
}

// The engine's temporary folder is full while it sorts more than it keeps in
// memory: the disk named is the temporary folder's, not the database's, which
// has room.
TEST_F(SqliteEnDisco, AFullTemporaryFolderIsNamedAndNotTheDatabasesDisk)
{
    crear(base, "CREATE TABLE GRANDE (X TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                "INSERT INTO GRANDE SELECT printf('%08d', (i * 7919) % 30000) || hex(randomblob(100)) FROM n;");
    const QString temporal = dir.filePath(q("temporal"));
    QDir().mkpath(temporal);
    prueba::MontajePrivado montaje;
    ASSERT_TRUE(montaje.Tmpfs(temporal, 16 * 1024)) << montaje.Error().toStdString();
    ASSERT_TRUE(montaje.Llenar(temporal)) << montaje.Error().toStdString();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(q("SQLITE_TMPDIR"), temporal);

    const QList<QJsonObject> informes = abrir(montaje, {base, QString(), q("SELECT X FROM GRANDE ORDER BY X DESC")}, entorno);
    ASSERT_EQ(informes.size(), 2);
    EXPECT_EQ(informes[1].value(q("error")).toString(),
              q("No queda espacio en el disco de la carpeta temporal ") + temporal
                  + q(", donde el motor de la base de datos ordena y agrupa lo que lee (el disco de la base de datos ") + base
                  + q(" no está lleno): no se cambió nada y la base de datos queda como estaba."));

    // With room again the same query runs.
    ASSERT_TRUE(montaje.Vaciar(temporal));
    const QList<QJsonObject> conLugar = abrir(montaje, {base, QString(), q("SELECT count(*) FROM (SELECT X FROM GRANDE ORDER BY X DESC)")}, entorno);
    ASSERT_EQ(conLugar.size(), 2);
    EXPECT_EQ(conLugar[1].value(q("filas")).toArray(), QJsonArray{q("30000")}) << conLugar[1].value(q("error")).toString().toStdString();
}

// Under a file-size limit (ulimit -f) the engine's temporary file, where it sorts
// more than it keeps in memory, reaches the limit: that file is named (by its
// folder: it has no name of its own), not the database, which is only read.
TEST(SqliteLimiteArchivo, ATemporaryFileAtTheSizeLimitIsNamedAndNotTheDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(q("empresa.db"));
    crear(base, "PRAGMA journal_mode=WAL; CREATE TABLE GRANDE (X TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < 30000) INSERT INTO GRANDE SELECT printf('%08d', (i * 7919) % 30000) || hex(randomblob(100)) FROM n;");
    const QString temporal = dir.filePath(q("temporal"));
    QDir().mkpath(temporal);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(q("SQLITE_TMPDIR"), temporal);
    QProcess p;
    p.setChildProcessModifier([] {
        const rlimit limite{256 * 1024, 256 * 1024};
        ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) { ::_exit(125); }
    });
    p.setProcessEnvironment(entorno);
    p.start(q(LUPARIO_ABRIR_SQLITE), {base, QString(), q("SELECT X FROM GRANDE ORDER BY X DESC")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QList<QByteArray> lineas = p.readAllStandardOutput().split('\n');
    ASSERT_GE(lineas.size(), 2) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(lineas[1]).object().value(q("error")).toString(),
              q("Un archivo temporal del motor de la base de datos, en la carpeta ") + temporal
                  + q(" (donde ordena y agrupa lo que lee), llegó al tamaño máximo que se permite a un archivo: no se cambió nada y la "
                      "base de datos ")
                  + base + q(" queda como estaba."));
}

} // namespace
