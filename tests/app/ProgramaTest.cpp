// The program as its users run it: real processes of build/bin/lupario on one
// database file, driven through the program's test orders (app/OrdenesPrueba.h).
#include "CopiaPrograma.h"
#include "platform/sqldialect/SqliteFunctions.h"
#include "support/MontajePrivado.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using prueba::accesos;
using prueba::baseDemo;
using prueba::Copia;
using prueba::parametros;

QString q(const char* s) { return QString::fromUtf8(s); }

// A program folder of the test's own (the program writes its lookup definitions there).
QString carpetaDelPrograma(const QString& dentro, const QString& origen = QStringLiteral(LUPARIO_PROGRAMA))
{
    const QString carpeta = dentro + q("/programa");
    QDir().mkpath(carpeta);
    const QString destino = carpeta + QLatin1Char('/') + QFileInfo(origen).fileName();
    if (::link(QFile::encodeName(origen).constData(), QFile::encodeName(destino).constData()) != 0) {
        QFile::copy(origen, destino);
        QFile::setPermissions(destino, QFile::permissions(origen));
    }
    return destino;
}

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

QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a query gives on a database file (with the program's collation), joined
// by "|"; the engine's error when it fails.
QString consultar(const QString& base, const char* sql)
{
    QStringList filas;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && lupario_register_sqlite(db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) { filas << QString::fromUtf8(sqlite3_errmsg(db)); }
        while (st && sqlite3_step(st) == SQLITE_ROW) { filas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return filas.join(QLatin1Char('|'));
}

// A difference pending review on the list: the part of its state-change link that names it.
QString pendienteEn(const QString& lista)
{
    static const QRegularExpression pendiente(QStringLiteral("_CambioEstado_0_TC_\\w+?_SUCURSAL_\\d{4}_NUMERO_\\d{8}_LETRA_\\w_"));
    return pendiente.match(lista).captured(0);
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

    // The owner's permissions do not bind root: then the program runs as "nobody",
    // for whom the test's folders are open and its files are someone else's.
    // The hook for Copia that does it; none for another user.
    std::function<void()> comoOtroUsuario()
    {
        if (::geteuid() != 0) { return {}; }
        using prueba::kNadie;
        for (const QString& d : {dir.path(), QFileInfo(programa).absolutePath()}) {
            QFile::setPermissions(d, QFileDevice::Permissions(0x7777));
        }
        const QString propio = dir.path() + q("/run-nadie");
        QDir().mkpath(propio);
        EXPECT_EQ(::chown(QFile::encodeName(propio).constData(), kNadie, kNadie), 0);
        entorno.insert(q("XDG_RUNTIME_DIR"), propio);
        entorno.insert(q("HOME"), propio);
        return prueba::comoUsuario(kNadie);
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

// A desktop logout (SIGTERM), a lost terminal (SIGHUP) or Ctrl-C (SIGINT) closes either program
// as its window's close does: the exit is recorded, the run's folder goes, and
// so does the folder made for the run when the usual one could not be trusted.
TEST_F(Programa, ASignalToEndClosesTheProgramAsItsWindowsCloseDoes)
{
    const QString base = baseDemo(dir.path());
    const QString analisis = carpetaDelPrograma(dir.path(), QStringLiteral(LUPARIO_ANALISIS));
    // A user folder that cannot be trusted (a plain file in its place): the run makes another one.
    const QString temporal = dir.path() + q("/tmp");
    QDir().mkpath(temporal);
    QFile(temporal + q("/lupario-%1").arg(::geteuid())).open(QIODevice::WriteOnly);
    QProcessEnvironment sinRuntime = entorno;
    sinRuntime.insert(q("XDG_RUNTIME_DIR"), QString());
    sinRuntime.insert(q("TMPDIR"), temporal);

    struct Caso {
        const char* nombre;
        QString programa;
        int senal;
        QProcessEnvironment entorno;
        QString carpetaUsuario;   // where the run's folder is made
        bool dialogo = false;     // the state-change dialog waits for the user
    };
    const Caso casos[] = {
        {"differences, SIGTERM", programa, SIGTERM, entorno, runtime + q("/lupario")},
        {"differences, SIGTERM with a dialog open", programa, SIGTERM, entorno, runtime + q("/lupario"), true},
        {"differences, SIGHUP, untrusted user folder", programa, SIGHUP, sinRuntime, temporal},
        {"differences, SIGINT (Ctrl-C)", programa, SIGINT, entorno, runtime + q("/lupario")},
        {"analysis, SIGTERM", analisis, SIGTERM, entorno, runtime + q("/lupario")},
        {"analysis, SIGHUP, untrusted user folder", analisis, SIGHUP, sinRuntime, temporal},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QStringList antes = accesos(base);
        const QStringList nuestras{q("lupario-*")};
        const QStringList antesEnTemporal = QDir(temporal).entryList(nuestras, QDir::AllEntries | QDir::NoDotAndDotDot);
        Copia c(caso.programa, parametros(base), caso.entorno);
        // Running: its access row is written and its window shows (the analysis program has no test orders).
        QString carpeta;
        if (caso.programa == programa) {
            const auto listo = c.siguiente();
            ASSERT_TRUE(listo && listo->contains(q("listo"))) << c.errores().toStdString();
            carpeta = listo->value(q("listo")).toObject().value(q("carpeta")).toString();
            if (caso.dialogo) {
                static const QRegularExpression cambio(q("_CambioEstado_0_TC_\\w+?_SUCURSAL_\\d{4}_NUMERO_\\d{8}_LETRA_\\w_"));
                const auto m = cambio.match(c.cargarLista());
                ASSERT_TRUE(m.hasMatch());
                c.orden({q("clic"), m.captured(0)});
                QThread::msleep(1500);   // the link's dialog opens once the page hands the click over
            }
        } else {
            QDeadlineTimer limite(120000);
            while (accesos(base).size() == antes.size() && !limite.hasExpired()) { QThread::msleep(100); }
            QThread::msleep(1000);
            QDirIterator it(caso.carpetaUsuario, {QString::number(c.pid()) + q("-*")}, QDir::Dirs, QDirIterator::Subdirectories);
            if (it.hasNext()) { carpeta = it.next(); }
        }
        ASSERT_EQ(accesos(base).size(), antes.size() + 1) << c.errores().toStdString();
        ASSERT_TRUE(carpeta.startsWith(caso.carpetaUsuario)) << carpeta.toStdString();
        ASSERT_TRUE(QFileInfo(carpeta).isDir()) << carpeta.toStdString();

        ASSERT_EQ(::kill(pid_t(c.pid()), caso.senal), 0);
        EXPECT_EQ(c.fin(), 0) << c.errores().toStdString();
        EXPECT_TRUE(accesos(base).constLast().endsWith(q("|egreso"))) << accesos(base).join(q(", ")).toStdString();
        EXPECT_FALSE(QFileInfo::exists(carpeta)) << carpeta.toStdString();
        EXPECT_EQ(QDir(temporal).entryList(nuestras, QDir::AllEntries | QDir::NoDotAndDotDot).join(q(", ")).toStdString(),
                  antesEnTemporal.join(q(", ")).toStdString());
    }
}

// A company file the user may read but not write (another user's, or on a
// read-only share): the program says so in Spanish, naming the file and that
// nothing changed, lists what it can read, and the file stays as it was.
TEST_F(Programa, ADatabaseThatCanOnlyBeReadIsToldInSpanishAndStaysAsItWas)
{
    const QString base = baseDemo(dir.path());
    QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const std::function<void()> comoOtro = comoOtroUsuario();
    const QByteArray antes = contenido(base);

    Copia c(programa, parametros(base), entorno, QString(), QString(), comoOtro);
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
    EXPECT_EQ(contenido(base), antes) << "the file stays as it was";
}

// A company file the user may only read, where SQLite cannot make its WAL
// index beside it: a read-only file in another account's folder, and a file on
// a read-only medium (a read-only mount of its folder, made for the program
// alone). It opens read-only, the list and its links work, and every write
// (the access row, a state change, the exit time) is refused with the
// program's read-only message; nothing is written there, not even WAL files.
// Its owner may write the file meanwhile (in its folder, or through another
// mount of the same folder), so the start first says that it shows the file as
// it was when opened.
TEST_F(Programa, AFileWhereNothingCanBeWrittenOpensReadOnlyAndRefusesEveryWrite)
{
    struct Caso {
        const char* nombre;
        const char* carpeta;
        bool montada;
        const char* porque;
    };
    const Caso casos[] = {
        {"a read-only file in another account's folder", "ajena", false, " (este usuario no tiene permiso para modificar el archivo)"},
        {"a read-only medium", "compartida", true, " (el disco donde está solo permite leer)"},
    };
    const QString sinMontajes = prueba::MontajePrivado::NoDisponible();
    const QProcessEnvironment inicial = entorno;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.montada && !sinMontajes.isEmpty()) { continue; }
        entorno = inicial;
        const QString carpeta = dir.path() + QLatin1Char('/') + QLatin1String(caso.carpeta);
        QDir().mkpath(carpeta);
        const QString base = baseDemo(carpeta);
        prueba::MontajePrivado montaje;
        std::function<void()> entrar;
        if (caso.montada) {
            ASSERT_TRUE(montaje.SoloLectura(carpeta)) << montaje.Error().toStdString();
            entrar = montaje.Entrar();
        } else {
            entrar = comoOtroUsuario();
            QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        }
        const QByteArray antes = contenido(base);

        Copia c(programa, parametros(base), entorno, QString(), QString(), entrar);
        const auto listo = c.siguiente();
        ASSERT_TRUE(listo && listo->contains(q("listo"))) << c.errores().toStdString()
                                                           << QJsonDocument(c.mensajes.value(0)).toJson().toStdString();
        const QString diferencia = pendienteEn(c.cargarLista());
        ASSERT_FALSE(diferencia.isEmpty()) << "what can be read is listed";
        c.orden({q("clic"), diferencia});
        c.orden({q("boton"), q("CmdAceptar")});
        EXPECT_TRUE(c.cargarLista().contains(diferencia)) << "the difference keeps its state";
        // What is read is a copy in the run's own temporary folder, gone when the program ends.
        const auto copias = [&] {
            QStringList halladas;
            QDirIterator it(entorno.value(q("XDG_RUNTIME_DIR")), {q("empresa.db.copia-*")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) { halladas << QFileInfo(it.next()).dir().dirName(); }
            return halladas;
        };
        const QStringList mientras = copias();
        ASSERT_EQ(mientras.size(), 1);
        EXPECT_TRUE(mientras[0].startsWith(QString::number(c.pid()) + QLatin1Char('-'))) << mientras[0].toStdString();
        c.orden({q("salir")});
        EXPECT_EQ(c.fin(), 0) << c.errores().toStdString();
        EXPECT_EQ(copias(), QStringList());

        QList<QJsonObject> rechazos = c.mensajes;
        ASSERT_FALSE(rechazos.isEmpty());
        const QString aviso = rechazos.takeFirst().value(q("texto")).toString();
        EXPECT_TRUE(aviso.startsWith(q("La base de datos ") + base + q(" se muestra como estaba al abrirla: en la carpeta ") + carpeta
                                     + q(" este usuario no puede crear los archivos con que se siguen los cambios de otros programas")))
            << aviso.toStdString();
        ASSERT_EQ(rechazos.size(), 3);
        EXPECT_TRUE(rechazos[1].value(q("texto")).toString().endsWith(q("\r\nNo se pudo realizar la modificacion")));
        for (const QJsonObject& m : std::as_const(rechazos)) {
            const QString texto = m.value(q("texto")).toString();
            EXPECT_TRUE(texto.contains(q("La base de datos ") + base + q(" se puede leer pero no escribir") + q(caso.porque)
                                       + q(": no se guardó ningún cambio y la base de datos queda como estaba.")))
                << texto.toStdString();
        }
        EXPECT_EQ(contenido(base), antes) << "the file stays as it was";
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{q("empresa.db")});
    }
    if (!sinMontajes.isEmpty()) { GTEST_SKIP() << "the read-only medium: " << sinMontajes.toStdString(); }
}

// A file in another account's folder while its owner works on it: the owner's
// program made the files with which SQLite follows changes, so the program
// reads what the owner commits meanwhile, and says nothing of a snapshot.
TEST_F(Programa, AFileItsOwnerHasOpenIsReadAsTheOwnerChangesIt)
{
    const QString carpeta = dir.path() + q("/ajena");
    QDir().mkpath(carpeta);
    const QString base = baseDemo(carpeta);
    const std::function<void()> comoOtro = comoOtroUsuario();
    QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                       | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    sqlite3* duenio = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(base).constData(), &duenio, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> cierre(duenio, &sqlite3_close);
    ASSERT_EQ(lupario_register_sqlite(duenio), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(duenio, "PRAGMA journal_mode=WAL; SELECT count(*) FROM MV_ASIENTOS;", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(duenio);

    Copia c(programa, parametros(base), entorno, QString(), QString(), comoOtro);
    const auto listo = c.siguiente();
    ASSERT_TRUE(listo && listo->contains(q("listo"))) << c.errores().toStdString();
    const QString diferencia = pendienteEn(c.cargarLista());
    ASSERT_FALSE(diferencia.isEmpty());
    static const QRegularExpression partes(q("_TC_(\\w+?)_SUCURSAL_(\\d{4})_NUMERO_(\\d{8})_LETRA_(\\w)_"));
    const auto p = partes.match(diferencia);
    const QByteArray revisar = q("UPDATE MV_ASIENTOS SET ESTADO = 2 WHERE TC = '%1' AND SUCURSAL = '%2' AND NUMERO = '%3' AND LETRA = '%4'")
                                   .arg(p.captured(1), p.captured(2), p.captured(3), p.captured(4))
                                   .toUtf8();
    ASSERT_EQ(sqlite3_exec(duenio, revisar.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(duenio);

    const QString despues = c.cargarLista();
    EXPECT_FALSE(despues.contains(diferencia)) << "the owner's change is seen";
    EXPECT_TRUE(despues.contains(QString(diferencia).replace(q("_CambioEstado_0_"), q("_CambioEstado_2_"))));
    c.orden({q("salir")});
    EXPECT_EQ(c.fin(), 0) << c.errores().toStdString();
    for (const QJsonObject& m : std::as_const(c.mensajes)) {
        const QString texto = m.value(q("texto")).toString();
        EXPECT_TRUE(texto.contains(q(" se puede leer pero no escribir"))) << texto.toStdString();
    }
}

// A copy whose last changes still wait in its WAL, on a read-only medium: read
// without them it would show what they changed as it was before, so the start
// says why it cannot read the file and ends.
TEST_F(Programa, ADatabaseOnAReadOnlyMediumWithChangesLeftInItsWalIsNotReadWithoutThem)
{
    if (const QString no = prueba::MontajePrivado::NoDisponible(); !no.isEmpty()) { GTEST_SKIP() << no.toStdString(); }
    const QString origen = baseDemo(dir.path());
    const QString copiada = dir.path() + q("/copiada");
    QDir().mkpath(copiada);
    const QString base = copiada + q("/empresa.db");
    {
        // Copied while another program had written and not yet folded its WAL back into the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(origen).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; CREATE TABLE AFUERA (X INTEGER);", nullptr, nullptr, nullptr);
        ASSERT_GT(QFileInfo(origen + q("-wal")).size(), 0);
        ASSERT_TRUE(QFile::copy(origen, base));
        ASSERT_TRUE(QFile::copy(origen + q("-wal"), base + q("-wal")));
        sqlite3_close(db);
    }
    prueba::MontajePrivado montaje;
    ASSERT_TRUE(montaje.SoloLectura(copiada)) << montaje.Error().toStdString();

    Copia c(programa, parametros(base), entorno, QString(), QString(), montaje.Entrar());
    EXPECT_EQ(c.fin(), 2);
    ASSERT_EQ(c.mensajes.size(), 1) << c.errores().toStdString();
    const QString texto = c.mensajes.first().value(q("texto")).toString();
    EXPECT_TRUE(texto.contains(q("La base de datos ") + base + q(" tiene cambios que todavía están en ") + base
                               + q("-wal y la carpeta ") + copiada + q(" solo permite leer")))
        << texto.toStdString();
}

// The disk that holds the company file fills up (a small tmpfs of the
// program's own): at the start, and again while the program waits for the
// user before a state change. Each time the user is told, in Spanish, that
// the database's disk is full and nothing changed, never "disk I/O error"
// (which reads like a damaged file); the file stays sound and the difference
// keeps its state.
TEST_F(Programa, AFullDiskIsToldAtTheStartAndOnAStateChangeAndTheFileStaysSound)
{
    if (const QString no = prueba::MontajePrivado::NoDisponible(); !no.isEmpty()) { GTEST_SKIP() << no.toStdString(); }
    const QString origen = baseDemo(dir.path());
    const QString disco = dir.path() + q("/disco");
    QDir().mkpath(disco);
    prueba::MontajePrivado montaje;
    ASSERT_TRUE(montaje.Tmpfs(disco, int(QFileInfo(origen).size() / 1024) + 2048)) << montaje.Error().toStdString();
    const QString base = disco + q("/empresa.db");
    ASSERT_TRUE(QFile::copy(origen, montaje.Ruta(base)));
    const QString lleno = q("El disco donde está la base de datos ") + base + q(" está lleno (no queda espacio en el disco de la carpeta ")
                          + disco + q("): no se cambió nada y la base de datos queda como estaba.");
    auto enPalabras = [&](const QList<QJsonObject>& mensajes) {
        for (const QJsonObject& m : mensajes) {
            const QString texto = m.value(q("texto")).toString();
            EXPECT_TRUE(texto.contains(lleno)) << texto.toStdString();
            EXPECT_FALSE(texto.contains(q("disk"))) << texto.toStdString();
        }
    };

    {
        SCOPED_TRACE("at the start");
        ASSERT_TRUE(montaje.Llenar(disco)) << montaje.Error().toStdString();
        Copia c(programa, parametros(base), entorno, QString(), QString(), montaje.Entrar());
        EXPECT_EQ(c.fin(), 2) << "the program cannot read the file, so it ends";
        ASSERT_EQ(c.mensajes.size(), 1) << c.errores().toStdString();
        enPalabras(c.mensajes);
        ASSERT_TRUE(montaje.Vaciar(disco));
    }

    SCOPED_TRACE("on a state change");
    Copia c(programa, parametros(base), entorno, QString(), QString(), montaje.Entrar());
    const auto listo = c.siguiente();
    ASSERT_TRUE(listo && listo->contains(q("listo"))) << c.errores().toStdString();
    const QString diferencia = pendienteEn(c.cargarLista());
    ASSERT_FALSE(diferencia.isEmpty());
    ASSERT_TRUE(c.mensajes.isEmpty()) << QJsonDocument(c.mensajes.value(0)).toJson().toStdString();
    ASSERT_TRUE(montaje.Llenar(disco)) << montaje.Error().toStdString();
    c.orden({q("clic"), diferencia});
    c.orden({q("boton"), q("CmdAceptar")});
    EXPECT_TRUE(c.cargarLista().contains(diferencia)) << "the difference keeps its state";
    ASSERT_EQ(c.mensajes.size(), 1);
    EXPECT_TRUE(c.mensajes.first().value(q("texto")).toString().endsWith(q("\r\nNo se pudo realizar la modificacion")));
    enPalabras(c.mensajes);
    // With room again the program ends as usual.
    ASSERT_TRUE(montaje.Vaciar(disco));
    c.orden({q("salir")});
    EXPECT_EQ(c.fin(), 0) << c.errores().toStdString();
    EXPECT_EQ(c.mensajes.size(), 1);

    // The file, read outside: sound, the difference as it was, the exit recorded.
    const QString copia = dir.path() + q("/copia.db");
    for (const char* parte : {"", "-wal"}) {
        if (QFileInfo::exists(montaje.Ruta(base + QLatin1String(parte)))) {
            ASSERT_TRUE(QFile::copy(montaje.Ruta(base + QLatin1String(parte)), copia + QLatin1String(parte)));
        }
    }
    EXPECT_EQ(consultar(copia, "PRAGMA integrity_check"), q("ok"));
    static const QRegularExpression partes(q("_TC_(\\w+?)_SUCURSAL_(\\d{4})_NUMERO_(\\d{8})_LETRA_(\\w)_"));
    const auto p = partes.match(diferencia);
    const QByteArray estado = q("SELECT DISTINCT ifnull(ESTADO, 0) FROM MV_ASIENTOS WHERE TC = '%1' AND SUCURSAL = '%2' AND NUMERO = '%3' "
                                "AND LETRA = '%4'")
                                  .arg(p.captured(1), p.captured(2), p.captured(3), p.captured(4))
                                  .toUtf8();
    EXPECT_EQ(consultar(copia, estado.constData()), q("0"));
    EXPECT_TRUE(accesos(copia).constLast().endsWith(q("|egreso"))) << accesos(copia).join(q(", ")).toStdString();
}

// For Copia: the new process's files may not grow past that many KB (ulimit -f).
std::function<void()> limiteDeArchivo(rlim_t kb)
{
    return [kb] {
        const rlimit r{kb * 1024, kb * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) { ::_exit(125); }
    };
}

// A session whose files may not grow past 1200 KB (ulimit -f 1200): room for
// what the page engine makes, but not for the list's page of a demo company
// three times the usual size (the usual one's is about 440 KB), so its write fails. The program says
// so in its own words and goes on, instead of being ended by the system's
// signal where it stands; its exit is recorded as usual.
TEST_F(Programa, AFileSizeLimitIsToldAndTheProgramGoesOn)
{
    const QString base = baseDemo(dir.path(), 3);
    Copia c(programa, parametros(base), entorno, QString(), QString(), limiteDeArchivo(1200));
    const auto listo = c.siguiente();
    ASSERT_TRUE(listo && listo->contains(q("listo"))) << c.errores().toStdString();
    c.orden({q("F9")});
    c.orden({q("salir")});
    EXPECT_EQ(c.fin(), 0) << c.errores().toStdString();
    ASSERT_EQ(c.mensajes.size(), 1) << c.errores().toStdString();
    const QString texto = c.mensajes.first().value(q("texto")).toString();
    EXPECT_TRUE(texto.contains(q("ViviDIRI.htm: superó el tamaño máximo que se permite a un archivo en la carpeta "))) << texto.toStdString();
    EXPECT_TRUE(accesos(base).constLast().endsWith(q("|egreso"))) << accesos(base).join(q(", ")).toStdString();
}

// A limit below what the page engine needs (ulimit -f 100): the engine would end
// the program where it stands the first time it sizes a file of its own. The
// program says so before the engine starts, with the limit and what it needs,
// writes it to QMERR.LOG as every failure, and ends with its code, having
// opened nothing: no access is left without its exit.
TEST_F(Programa, AFileSizeLimitBelowThePageEnginesNeedIsToldBeforeItStarts)
{
    const QString base = baseDemo(dir.path());
    const QStringList antes = accesos(base);
    Copia c(programa, parametros(base), entorno, QString(), QString(), limiteDeArchivo(100));
    EXPECT_EQ(c.fin(), 5) << c.errores().toStdString();
    ASSERT_EQ(c.mensajes.size(), 1) << c.errores().toStdString();
    const QString texto = c.mensajes.first().value(q("texto")).toString();
    EXPECT_TRUE(texto.startsWith(q("La sesión no permite archivos de más de 100 KB (ulimit -f 100), y el programa necesita que puedan "
                                   "llegar al menos a 1024 KB")))
        << texto.toStdString();
    EXPECT_TRUE(QString::fromUtf8(contenido(runtime + q("/lupario/QMERR.LOG"))).contains(texto.left(60)));
    EXPECT_EQ(accesos(base), antes);
}

} // namespace
