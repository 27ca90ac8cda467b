// The program as its users run it: real processes of build/bin/lupario on one
// database file, driven through the program's test orders (app/OrdenesPrueba.h).
#include "platform/base/Cp1252.h"
#include "support/TestDb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

QString parametros(const QString& base)
{
    return q("@server=sqlite; @dbname=") + base + q("; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;");
}

// A program folder of the test's own (the program writes its lookup definitions there).
QString carpetaDelPrograma(const QString& dentro)
{
    const QString carpeta = dentro + q("/programa");
    QDir().mkpath(carpeta);
    const QString destino = carpeta + q("/lupario");
    if (::link(LUPARIO_PROGRAMA, QFile::encodeName(destino).constData()) != 0) {
        QFile::copy(QStringLiteral(LUPARIO_PROGRAMA), destino);
        QFile::setPermissions(destino, QFile::permissions(QStringLiteral(LUPARIO_PROGRAMA)));
    }
    return destino;
}

QString baseDemo(const QString& dentro)
{
    const QString base = dentro + q("/empresa.db");
    QProcess p;
    p.start(QStringLiteral(LUPARIO_DEMOGEN), {q("--schema"), testdb::schemaPath(), q("--out"), base, q("--seed"), q("5")});
    EXPECT_TRUE(p.waitForFinished(180000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return base;
}

// One running copy of the program and what it reports.
class Copia {
public:
    // antesDeEmpezar runs in the new process before the program starts.
    Copia(const QString& programa, const QString& argumento, const QProcessEnvironment& entorno,
          const std::function<void()>& antesDeEmpezar = {})
    {
        if (antesDeEmpezar) { m_proceso.setChildProcessModifier(antesDeEmpezar); }
        // Its log goes to a file: a pipe nobody reads would stop the program once full.
        static int copias = 0;
        m_errores = QFileInfo(programa).absolutePath() + QStringLiteral("/errores-%1.txt").arg(++copias);
        m_proceso.setStandardErrorFile(m_errores);
        m_proceso.setProcessEnvironment(entorno);
        m_proceso.start(programa, {argumento});
    }
    ~Copia()
    {
        if (m_proceso.state() == QProcess::NotRunning) { return; }
        m_proceso.closeWriteChannel();   // the end of the orders closes the window
        if (!m_proceso.waitForFinished(20000)) {
            m_proceso.kill();
            m_proceso.waitForFinished();
        }
    }

    // The next report that is not a message box; nullopt when none comes in time.
    std::optional<QJsonObject> siguiente(int ms = 120000)
    {
        QDeadlineTimer limite(ms);
        for (;;) {
            const qsizetype fin = m_leido.indexOf('\n');
            if (fin >= 0) {
                const QJsonObject o = QJsonDocument::fromJson(m_leido.left(fin)).object();
                m_leido.remove(0, fin + 1);
                if (o.contains(q("mensaje"))) {
                    mensajes << o.value(q("mensaje")).toObject();
                    continue;
                }
                return o;
            }
            if (limite.hasExpired() || m_proceso.state() == QProcess::NotRunning) {
                m_leido += m_proceso.readAllStandardOutput();
                if (m_leido.contains('\n')) { continue; }
                return std::nullopt;
            }
            m_proceso.waitForReadyRead(int(std::min<qint64>(limite.remainingTime(), 500)));
            m_leido += m_proceso.readAllStandardOutput();
        }
    }

    QJsonObject orden(const QJsonArray& orden)
    {
        m_proceso.write(QJsonDocument(orden).toJson(QJsonDocument::Compact) + '\n');
        const auto respuesta = siguiente();
        EXPECT_TRUE(respuesta) << "no answer to " << QJsonDocument(orden).toJson().toStdString();
        EXPECT_FALSE(respuesta && respuesta->contains(q("error"))) << respuesta->value(q("error")).toString().toStdString();
        return respuesta.value_or(QJsonObject());
    }

    // The list after F9, as the page file holds it.
    QString cargarLista()
    {
        const QString pagina = orden({q("F9")}).value(q("pagina")).toString();
        QFile f(pagina);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pagina.toStdString();
        return Cp1252::decode(f.readAll());
    }

    // Waits for the end of the process; its exit code, -1 when it crashed or did not end.
    int fin(int ms = 60000)
    {
        if (!m_proceso.waitForFinished(ms) || m_proceso.exitStatus() != QProcess::NormalExit) { return -1; }
        siguiente(0);   // the last reports
        return m_proceso.exitCode();
    }

    QString errores() const
    {
        QFile f(m_errores);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    QList<QJsonObject> mensajes;

private:
    QProcess m_proceso;
    QByteArray m_leido;
    QString m_errores;
};

// Another program working on the file while the copies wait for their users:
// it writes without waiting and folds the log back into the file, which it can
// only do when no copy holds a read of its own.
void escribirDesdeAfuera(const QString& base)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 0);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS AFUERA (X INTEGER); INSERT INTO AFUERA VALUES (1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class Programa : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        programa = carpetaDelPrograma(dir.path());
        runtime = dir.path() + q("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(q("LUPARIO_ORDENES_PRUEBA"), q("1"));
        entorno.insert(q("XDG_RUNTIME_DIR"), runtime);
        entorno.insert(q("HOME"), dir.path());
    }

    QTemporaryDir dir;
    QString programa;
    QString runtime;
    QProcessEnvironment entorno;
};

TEST_F(Programa, TwoCopiesOnOneFileKeepEachOthersChangesAndNeverBlockAnotherWriter)
{
    const QString base = baseDemo(dir.path());
    Copia a(programa, parametros(base), entorno);
    Copia b(programa, parametros(base), entorno);
    QString carpetas[2];
    int i = 0;
    for (Copia* c : {&a, &b}) {
        const auto listo = c->siguiente();
        ASSERT_TRUE(listo && listo->contains(q("listo"))) << "a copy did not show its window: " << c->errores().toStdString();
        carpetas[i++] = listo->value(q("listo")).toObject().value(q("carpeta")).toString();
    }
    // Each copy has its own private folder for its pages.
    EXPECT_NE(carpetas[0], carpetas[1]);
    for (const QString& c : carpetas) {
        EXPECT_TRUE(c.startsWith(runtime + q("/"))) << c.toStdString();
        EXPECT_EQ(QFileInfo(c).permissions() & 0x0077, 0) << c.toStdString();
    }
    escribirDesdeAfuera(base);

    // Two differences pending review, one for each copy.
    static const QRegularExpression pendiente(q("_CambioEstado_0(_TC_\\w+?_SUCURSAL_\\d{4}_NUMERO_\\d{8}_LETRA_\\w)_"));
    QStringList diferencias;
    const QString lista = a.cargarLista();
    for (auto m = pendiente.globalMatch(lista); m.hasNext() && diferencias.size() < 2;) {
        const QString d = m.next().captured(1);
        if (!diferencias.contains(d)) { diferencias << d; }
    }
    ASSERT_EQ(diferencias.size(), 2);
    EXPECT_TRUE(b.cargarLista().contains(q("_CambioEstado_0") + diferencias[1]));

    // Each copy moves its difference on to the next state, as a user does.
    for (auto [copia, d] : {std::pair{&a, diferencias[0]}, std::pair{&b, diferencias[1]}}) {
        copia->orden({q("clic"), q("_CambioEstado_0") + d + q("_")});
        copia->orden({q("boton"), q("CmdAceptar")});
    }

    // Both changes were kept, and each copy shows the other's after F9.
    QString paginas[2];
    i = 0;
    for (Copia* c : {&a, &b}) { paginas[i++] = c->cargarLista(); }
    escribirDesdeAfuera(base);
    for (const QString& pagina : paginas) {
        for (const QString& d : diferencias) {
            EXPECT_TRUE(pagina.contains(q("_CambioEstado_1") + d)) << d.toStdString();
            EXPECT_FALSE(pagina.contains(q("_CambioEstado_0") + d)) << d.toStdString();
        }
    }

    for (Copia* c : {&a, &b}) {
        c->orden({q("salir")});
        EXPECT_EQ(c->fin(), 0) << c->errores().toStdString();
        EXPECT_TRUE(c->mensajes.isEmpty()) << QJsonDocument(c->mensajes.value(0)).toJson().toStdString();
    }
    // Their folders went with them.
    for (const QString& c : carpetas) { EXPECT_FALSE(QFileInfo::exists(c)) << c.toStdString(); }
}

TEST_F(Programa, AStartThatCannotWorkSaysWhyOnceAndEndsWithItsCode)
{
    // A database file of another program, and an empty one.
    const QString ajena = dir.path() + q("/ajena.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ajena).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE agenda (nombre TEXT, telefono TEXT);", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QString vacia = dir.path() + q("/vacia.db");
    QFile(vacia).open(QIODevice::WriteOnly);
    // A temporary folder that cannot be made, not even by root: under a plain file.
    QProcessEnvironment sinTemporal = entorno;
    sinTemporal.insert(q("XDG_RUNTIME_DIR"), QString());
    sinTemporal.insert(q("TMPDIR"), ajena + q("/tmp"));

    struct Caso {
        const char* nombre;
        QString base;
        QProcessEnvironment entorno;
        int codigo;
        QString texto;
    };
    const Caso casos[] = {
        {"another program's file", ajena, entorno, 2, q("no tiene las tablas del programa: TA_CONFIGURACION, CONTROL_ACCESO")},
        {"an empty file", vacia, entorno, 2, q("no tiene las tablas del programa: TA_CONFIGURACION, CONTROL_ACCESO")},
        {"no temporary folder", baseDemo(dir.path()), sinTemporal, 3, ajena + q("/tmp")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Copia c(programa, parametros(caso.base), caso.entorno);
        EXPECT_EQ(c.fin(), caso.codigo);
        const QString errores = c.errores();
        EXPECT_FALSE(errores.contains(q("terminate called"))) << "never an abort";
        ASSERT_EQ(c.mensajes.size(), 1) << errores.toStdString();
        const QString texto = c.mensajes.first().value(q("texto")).toString();
        EXPECT_TRUE(texto.contains(caso.texto)) << texto.toStdString();
    }
    EXPECT_EQ(QFileInfo(vacia).size(), 0) << "the file is not changed";
}

// A company file the user may read but not write (another user's, or on a
// read-only share): the program says so in Spanish, naming the file and that
// nothing changed, lists what it can read, and the file stays as it was.
TEST_F(Programa, ADatabaseThatCanOnlyBeReadIsToldInSpanishAndStaysAsItWas)
{
    const QString base = baseDemo(dir.path());
    QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The owner's permissions do not bind root: then the program runs as "nobody",
    // for whom the folders are open and the file is someone else's.
    std::function<void()> comoOtro;
    if (::geteuid() == 0) {
        constexpr uid_t kNadie = 65534;
        for (const QString& d : {dir.path(), QFileInfo(programa).absolutePath()}) {
            QFile::setPermissions(d, QFileDevice::Permissions(0x7777));
        }
        const QString propio = dir.path() + q("/run-nadie");
        QDir().mkpath(propio);
        ASSERT_EQ(::chown(QFile::encodeName(propio).constData(), kNadie, kNadie), 0);
        entorno.insert(q("XDG_RUNTIME_DIR"), propio);
        entorno.insert(q("HOME"), propio);
        comoOtro = [] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNadie) != 0 || ::setuid(kNadie) != 0) { ::_exit(125); }
        };
    }
    auto bytes = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = bytes(base);

    Copia c(programa, parametros(base), entorno, comoOtro);
    const auto listo = c.siguiente();
    ASSERT_TRUE(listo && listo->contains(q("listo"))) << c.errores().toStdString();
    EXPECT_TRUE(c.cargarLista().contains(q("_CambioEstado_"))) << "what can be read is listed";
    c.orden({q("salir")});
    EXPECT_EQ(c.fin(), 0) << c.errores().toStdString();

    // Told at the start (the access log) and at the end (the exit time), each time in words.
    ASSERT_FALSE(c.mensajes.isEmpty());
    for (const QJsonObject& m : std::as_const(c.mensajes)) {
        const QString texto = m.value(q("texto")).toString();
        EXPECT_TRUE(texto.contains(q("La base de datos ") + base + q(" se puede leer pero no escribir (este usuario no tiene "
                                                                   "permiso para modificar el archivo): no se guardó ningún "
                                                                   "cambio y la base de datos queda como estaba.")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(q("readonly"))) << texto.toStdString();
    }
    EXPECT_EQ(bytes(base), antes) << "the file stays as it was";
}

} // namespace
