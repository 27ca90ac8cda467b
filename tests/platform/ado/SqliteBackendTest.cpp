// SQLite files under disk faults, opened by another process of the database
// layer (lupario-abrir-sqlite) in a mount namespace of its own or as another
// account: an administrative file on a read-only medium, a full temporary
// folder, and a file another program writes while it is read where nothing can
// be made beside it.
#include "support/ImprimirQString.h"
#include "support/MontajePrivado.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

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

// A running lupario-abrir-sqlite that keeps its connection open and runs each
// statement handed to it (its reports, one a statement).
class Lector {
public:
    Lector(const std::function<void()>& entrar, const QStringList& argumentos, const QProcessEnvironment& entorno)
    {
        m_proceso.setChildProcessModifier(entrar);
        m_proceso.setProcessEnvironment(entorno);
        m_proceso.start(q(LUPARIO_ABRIR_SQLITE), argumentos + QStringList{q("-")});
    }
    ~Lector()
    {
        m_proceso.closeWriteChannel();
        if (!m_proceso.waitForFinished(30000)) { m_proceso.kill(); }
    }
    QJsonObject siguiente()
    {
        while (!m_leido.contains('\n') && m_proceso.waitForReadyRead(60000)) { m_leido += m_proceso.readAllStandardOutput(); }
        m_leido += m_proceso.readAllStandardOutput();
        const qsizetype fin = m_leido.indexOf('\n');
        if (fin < 0) { return {{q("error"), q("no answer: ") + QString::fromLocal8Bit(m_proceso.readAllStandardError())}}; }
        const QByteArray linea = m_leido.left(fin);
        m_leido.remove(0, fin + 1);
        return QJsonDocument::fromJson(linea).object();
    }
    // The first column of the statement's rows, or its error.
    QString correr(const QString& sentencia)
    {
        m_proceso.write(sentencia.toUtf8() + '\n');
        const QJsonObject o = siguiente();
        if (o.contains(q("error"))) { return q("error: ") + o.value(q("error")).toString(); }
        QStringList filas;
        for (const QJsonValue& v : o.value(q("filas")).toArray()) { filas << v.toString(); }
        return filas.join(QLatin1Char(','));
    }
    bool terminar()
    {
        m_proceso.closeWriteChannel();
        return m_proceso.waitForFinished(30000) && m_proceso.exitCode() == 0;
    }

private:
    QProcess m_proceso;
    QByteArray m_leido;
};

// Runs statements on a file as its owner's program does.
void escribir(const QString& ruta, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

constexpr uid_t kNadie = 65534;

class SqliteEnDisco : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString no = prueba::MontajePrivado::NoDisponible(); !no.isEmpty()) { GTEST_SKIP() << no.toStdString(); }
        ASSERT_TRUE(dir.isValid());
        base = dir.filePath(q("empresa.db"));
        crear(base, "CREATE TABLE CAJAS (IDCAJAS TEXT, DESCRIPCION TEXT); INSERT INTO CAJAS VALUES ('1', 'empresa');");
    }

    // A WAL file of that many rows of 1 KB in the folder "montada", which the
    // reader sees through a read-only mount and the test writes as it is; empty
    // when the mount cannot be made.
    QString enMontajeDeSoloLectura(prueba::MontajePrivado& montaje, int filas)
    {
        const QString carpeta = dir.filePath(q("montada"));
        QDir().mkpath(carpeta);
        const QString empresa = carpeta + q("/empresa.db");
        const QByteArray sql = QByteArrayLiteral("PRAGMA journal_mode=WAL; CREATE TABLE T (X BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                 "SELECT i + 1 FROM n WHERE i < ")
                               + QByteArray::number(filas) + ") INSERT INTO T SELECT randomblob(1000) FROM n;";
        crear(empresa, sql.constData());
        const bool montada = montaje.SoloLectura(carpeta);
        EXPECT_TRUE(montada) << montaje.Error().toStdString();
        return montada ? empresa : QString();
    }

    QTemporaryDir dir;
    QString base;
};

// The administrative file in WAL mode on a read-only medium is handled as the
// company file is: shown as it was when opened (a read-only mount does not keep
// its owner from writing it through another path), and said so; every write
// refused with the read-only message in Spanish, naming the file and not the
// copy read; and a file whose last changes wait in its WAL not read without them.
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
    EXPECT_TRUE(informes[0].value(q("aviso")).toString().startsWith(q("La base de datos ") + admin + q(" se muestra como estaba al abrirla")))
        << informes[0].value(q("aviso")).toString().toStdString();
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

// A WAL file where this user can make no side files, opened while its owner's
// program is not running, and then written by the owner through another path:
// another account's folder, and a read-only mount of a folder its owner writes
// elsewhere. The reader shows the file as it was when opened (a copy of its
// own, in its temporary folder, removed when it ends), and says so: 2,000 rows
// updated from 1 to 2 and folded back into the file total 2,000, never a mix
// of cached old pages and new ones; after the owner deletes half and rebuilds
// the file, it still reads whole and sound.
TEST_F(SqliteEnDisco, AFileItsOwnerWritesMeanwhileIsShownAsItWasWhenOpened)
{
    struct Caso {
        const char* nombre;
        bool otraCuenta;
    };
    for (const Caso caso : {Caso{"another account's folder", true}, Caso{"a read-only mount of a folder written elsewhere", false}}) {
        SCOPED_TRACE(caso.nombre);
        const QString carpeta = dir.filePath(q(caso.otraCuenta ? "ajena" : "montada"));
        const QString temporal = dir.filePath(q(caso.otraCuenta ? "temporal-ajena" : "temporal-montada"));
        QDir().mkpath(carpeta);
        QDir().mkpath(temporal);
        const QString empresa = carpeta + q("/empresa.db");
        crear(empresa, "PRAGMA journal_mode=WAL; CREATE TABLE T (ID INTEGER PRIMARY KEY, X INTEGER, RELLENO TEXT);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                       "INSERT INTO T SELECT i, 1, hex(randomblob(150)) FROM n;");
        ASSERT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{q("empresa.db")}) << "no side files";

        prueba::MontajePrivado montaje;
        std::function<void()> entrar;
        if (caso.otraCuenta) {
            QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
            QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                               | QFileDevice::ExeOther);
            QFile::setPermissions(empresa, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
            ASSERT_EQ(::chown(QFile::encodeName(temporal).constData(), kNadie, kNadie), 0);
            entrar = [] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNadie) != 0 || ::setuid(kNadie) != 0) { ::_exit(125); }
            };
        } else {
            ASSERT_TRUE(montaje.SoloLectura(carpeta)) << montaje.Error().toStdString();
            entrar = montaje.Entrar();
        }
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(q("TMPDIR"), temporal);
        entorno.remove(q("XDG_RUNTIME_DIR"));

        {
            Lector lector(entrar, {empresa, QString()}, entorno);
            const QJsonObject abierta = lector.siguiente();
            ASSERT_FALSE(abierta.contains(q("error"))) << abierta.value(q("error")).toString().toStdString();
            EXPECT_TRUE(abierta.value(q("aviso")).toString().startsWith(q("La base de datos ") + empresa
                                                                         + q(" se muestra como estaba al abrirla")))
                << abierta.value(q("aviso")).toString().toStdString();
            // Half the rows read first: their pages are what a reader keeps in memory.
            EXPECT_EQ(lector.correr(q("SELECT sum(X) FROM T WHERE ID <= 1000")), q("1000"));

            escribir(empresa, "UPDATE T SET X = 2; PRAGMA wal_checkpoint(TRUNCATE);");
            EXPECT_EQ(lector.correr(q("SELECT sum(X) FROM T")), q("2000")) << "one state: the file as it was when opened";
            EXPECT_EQ(lector.correr(q("PRAGMA quick_check")), q("ok"));

            escribir(empresa, "DELETE FROM T WHERE ID % 2 = 0; VACUUM; PRAGMA wal_checkpoint(TRUNCATE);");
            EXPECT_EQ(lector.correr(q("SELECT count(*) FROM T")), q("2000"));
            EXPECT_EQ(lector.correr(q("SELECT sum(X) FROM T")), q("2000"));
            EXPECT_EQ(lector.correr(q("PRAGMA quick_check")), q("ok"));
            EXPECT_TRUE(lector.terminar());
        }
        EXPECT_EQ(QDir(temporal).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
            << "the copy goes when the reader ends";
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{q("empresa.db")}) << "nothing made beside it";
    }
}

// The copy read in place of such a file does not fit in the temporary folder:
// the start says so, naming that folder and the database, and leaves nothing
// of the copy behind.
TEST_F(SqliteEnDisco, ACopyThatDoesNotFitInTheTemporaryFolderIsToldAsSuch)
{
    const QString temporal = dir.filePath(q("temporal"));
    QDir().mkpath(temporal);
    prueba::MontajePrivado montaje;
    const QString empresa = enMontajeDeSoloLectura(montaje, 3000);
    ASSERT_FALSE(empresa.isEmpty());
    ASSERT_TRUE(montaje.Tmpfs(temporal, 1024)) << montaje.Error().toStdString();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(q("TMPDIR"), temporal);

    const QList<QJsonObject> informes = abrir(montaje, {empresa, QString()}, entorno);
    ASSERT_EQ(informes.size(), 1);
    const QString texto = informes[0].value(q("error")).toString();
    EXPECT_TRUE(texto.startsWith(q("No queda espacio en el disco de la carpeta temporal ") + temporal
                                 + q(" para la copia de la base de datos ") + empresa + q(" (")))
        << texto.toStdString();
    EXPECT_EQ(QDir(montaje.Ruta(temporal)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A file that another program keeps writing while each copy is taken is not
// shown from a copy that may hold some of its writes and not others: after a
// few tries the start refuses it and says why.
TEST_F(SqliteEnDisco, AFileThatKeepsChangingWhileItIsCopiedIsRefused)
{
    prueba::MontajePrivado montaje;
    const QString empresa = enMontajeDeSoloLectura(montaje, 64000);
    ASSERT_FALSE(empresa.isEmpty());
    const QString carpeta = QFileInfo(empresa).absolutePath();
    // The writer: every write stamps the file's times, as these do.
    std::atomic<bool> seguir{true};
    std::thread escritor([&] {
        const QByteArray ruta = QFile::encodeName(empresa);
        while (seguir) { ::utimensat(AT_FDCWD, ruta.constData(), nullptr, 0); }
    });
    const QList<QJsonObject> informes = abrir(montaje, {empresa, QString()});
    seguir = false;
    escritor.join();
    ASSERT_EQ(informes.size(), 1);
    EXPECT_EQ(informes[0].value(q("error")).toString(),
              q("No se pudo abrir la base de datos ") + empresa
                  + q(": otro programa la estaba modificando cada vez que se tomaba la copia con que se lee (se intentó 3 veces), y "
                      "en la carpeta ")
                  + carpeta
                  + q(" este usuario no puede crear los archivos con que se siguen esos cambios. Vuelva a intentarlo cuando no se "
                      "esté modificando, o ábrala como un usuario que pueda escribir en esa carpeta."));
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
