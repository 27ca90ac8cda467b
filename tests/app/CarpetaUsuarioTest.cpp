// The user's data folder of an installed program as a clerk's start meets it:
// the program in a prefix whose shared folder holds the installation's lookup
// definitions, started with a home of its own and driven through its test orders.
// Run by root (as CI runs), the program runs as "nobody", so that what the test
// makes as root is another account's to it.
#include "CopiaPrograma.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using prueba::accesos;
using prueba::Copia;
using prueba::parametros;

QString q(const char* s) { return QString::fromUtf8(s); }

bool comoRoot() { return ::geteuid() == 0; }

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

constexpr QFileDevice::Permissions kAbierta = QFileDevice::Permissions(0x7777);
constexpr uid_t kDaemon = 1;   // an account neither the clerk nor root

// Every entry under the folder with its kind, link target and size: what a write there would change.
QStringList inventario(const QString& carpeta)
{
    QStringList lineas;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        lineas << f.filePath() + QLatin1Char(' ') + f.symLinkTarget() + QLatin1Char(' ') + QString::number(f.size());
    }
    lineas.sort();
    return lineas;
}

class CarpetaUsuario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        raiz = dir.path();
        // Open to every account, as /tmp is (the sticky bit keeps each one's entries its own).
        ASSERT_EQ(::chmod(QFile::encodeName(raiz).constData(), 01777), 0);
        // The installed layout: the program in bin, the shared folder beside it.
        const QString bin = raiz + q("/prefijo/bin");
        const QString compartida = raiz + q("/prefijo/share/lupario");
        ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(compartida));
        programa = bin + q("/lupario");
        if (::link(LUPARIO_PROGRAMA, QFile::encodeName(programa).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(q(LUPARIO_PROGRAMA), programa));
            QFile::setPermissions(programa, QFile::permissions(q(LUPARIO_PROGRAMA)));
        }
        ASSERT_TRUE(QFile::copy(q(LUPARIO_CONSULTAS_QMX), compartida + q("/consultas.qmx")));
        QFile::setPermissions(compartida + q("/consultas.qmx"), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

        // The company's database and the clerk's home are the clerk's.
        const QString datos = raiz + q("/db");
        QDir().mkpath(datos);
        base = prueba::baseDemo(datos);
        casa = raiz + q("/casa");
        runtime = casa + q("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString& r : {datos, base, casa, runtime}) { delEmpleado(r); }

        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(q("LUPARIO_ORDENES_PRUEBA"), q("1"));
        entorno.insert(q("HOME"), casa);
        entorno.insert(q("XDG_RUNTIME_DIR"), runtime);
        entorno.remove(q("XDG_DATA_HOME"));
        entorno.remove(q("TMPDIR"));
        if (comoRoot()) { empleado = prueba::comoUsuario(prueba::kNadie); }
    }

    // Made the clerk's: "nobody"'s when the test runs as root, unless another account is the clerk.
    void delEmpleado(const QString& ruta) const
    {
        if (comoRoot()) { ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), uidEmpleado, gidEmpleado), 0) << ruta.toStdString(); }
    }

    // A start of the program with the data home given (none: the default), from the working folder given.
    std::unique_ptr<Copia> iniciar(const std::optional<QString>& datosUsuario, const QString& trabajo = QString())
    {
        QProcessEnvironment e = entorno;
        if (datosUsuario) { e.insert(q("XDG_DATA_HOME"), *datosUsuario); }
        auto c = std::make_unique<Copia>(programa, parametros(base), e, raiz, trabajo, empleado);
        const auto listo = c->siguiente();
        EXPECT_TRUE(listo && listo->contains(q("listo"))) << "the window did not show: " << c->errores().toStdString();
        return c;
    }

    QTemporaryDir dir;
    QString raiz;
    QString programa;
    QString base;
    QString casa;
    QString runtime;
    QProcessEnvironment entorno;
    std::function<void()> empleado;
    uid_t uidEmpleado = prueba::kNadie;
    gid_t gidEmpleado = prueba::kNadie;
};

TEST_F(CarpetaUsuario, TheUsersOwnFolderIsClosedTo0700AndARelativeDataHomeIsIgnored)
{
    const QString usuario = casa + q("/.local/share/Lupario");
    ASSERT_TRUE(QDir().mkpath(usuario));
    for (const QString& c : {casa + q("/.local"), casa + q("/.local/share"), usuario}) { delEmpleado(c); }
    QFile::setPermissions(usuario, kAbierta);
    // A relative value names no folder for the desktop's rules: the default is used.
    const QString trabajo = raiz + q("/trabajo");
    QDir().mkpath(trabajo);
    QFile::setPermissions(trabajo, kAbierta);

    struct Caso {
        const char* nombre;
        std::optional<QString> datosUsuario;
    };
    for (const Caso& caso : {Caso{"no data home", std::nullopt}, Caso{"a relative data home", q("datos")}}) {
        SCOPED_TRACE(caso.nombre);
        auto c = iniciar(caso.datosUsuario, trabajo);
        c->orden({q("salir")});
        EXPECT_EQ(c->fin(), 0) << c->errores().toStdString();
        EXPECT_TRUE(c->mensajes.isEmpty()) << QJsonDocument(c->mensajes.value(0)).toJson().toStdString();
        EXPECT_EQ(QFileInfo(usuario).permissions() & 0x0777, 0x0700) << "the user's folder is closed to others";
        EXPECT_FALSE(QFileInfo::exists(usuario + q("/consultas.qmx"))) << "the definitions the user never changed stay the installation's";
        EXPECT_EQ(QDir(trabajo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()) << "nothing under the working folder";
    }
}

// A data folder the program cannot trust or make: one message names it and why,
// the start goes on (window, list, access row and exit time), and nothing is
// written there, not even through a link the folder's owner planted.
TEST_F(CarpetaUsuario, AFolderThatIsNotTheUsersOwnIsToldAndTheStartGoesOnWithoutWritingThere)
{
    const QString compartidaLocal = casa + q("/.local/share");
    const QString usuario = compartidaLocal + q("/Lupario");
    const QString planeado = casa + q("/creado.qmx");   // where the planted link points, in the clerk's home
    const QString cerrada = raiz + q("/cerrada");
    const QString abierta = raiz + q("/abierta");
    const QString larga = raiz + q("/") + QString(300, QLatin1Char('x'));
    const QString dejaEscribir = q(", que la contiene, deja escribir en ella a otros usuarios (permisos 0777)");

    struct Caso {
        const char* nombre;
        bool soloRoot;                         // another account needs root to make
        std::function<void()> preparar;
        std::optional<QString> datosUsuario;
        QString carpeta;                       // what the message names
        QString motivo;                        // and why
        std::optional<QString> inicio = {};    // another home
    };
    const Caso casos[] = {
        {"another account's folder with a link it planted", true,
         [&] {
             QDir().mkpath(usuario);
             for (const QString& c : {casa + q("/.local"), compartidaLocal}) { delEmpleado(c); }
             QFile::setPermissions(usuario, kAbierta);
             ASSERT_TRUE(QFile::link(planeado, usuario + q("/consultas.qmx")));
         },
         std::nullopt, usuario, q("es del usuario root, no de nobody")},
        {"a parent of another account's", true,
         [&] {
             QDir().mkpath(compartidaLocal);
             delEmpleado(casa + q("/.local"));
             ASSERT_EQ(::chown(QFile::encodeName(compartidaLocal).constData(), kDaemon, kDaemon), 0);
         },
         std::nullopt, usuario, q("la carpeta ") + compartidaLocal + q(", que la contiene, es del usuario daemon, no de nobody")},
        {"a data home the clerk cannot write in", false,
         [&] {
             QDir().mkpath(cerrada);
             delEmpleado(cerrada);
             QFile::setPermissions(cerrada, QFileDevice::Permissions(0x5555));
         },
         cerrada, cerrada + q("/Lupario"), q("no se pudo crear (permiso denegado)")},
        {"an over-long data home", false, [] {}, larga, larga + q("/Lupario"), q("no se pudo crear (el nombre es demasiado largo)")},
        // Another account could put its own folder in the user's place at any time.
        {"a parent others can write in", false,
         [&] {
             QDir().mkpath(compartidaLocal);
             for (const QString& c : {casa + q("/.local"), compartidaLocal}) { delEmpleado(c); }
             QFile::setPermissions(compartidaLocal, kAbierta);
         },
         std::nullopt, usuario, q("la carpeta ") + compartidaLocal + dejaEscribir},
        {"a data home others can write in", false,
         [&] {
             QDir().mkpath(abierta);
             delEmpleado(abierta);
             QFile::setPermissions(abierta, kAbierta);
         },
         abierta, abierta + q("/Lupario"), q("la carpeta ") + abierta + dejaEscribir},
        // A data home at the root (a service account, a container): the root is the
        // top of the folders checked, and the clerk cannot make one there.
        {"a data home at the root", false, [] {}, q("/datos"), q("/datos/Lupario"), q("no se pudo crear (permiso denegado)")},
        {"a home at the root", false, [] {}, std::nullopt, q("/.local/share/Lupario"), q("no se pudo crear (permiso denegado)"), q("/")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.soloRoot && !comoRoot()) { continue; }   // another account's folder needs root to make
        QDir(casa + q("/.local")).removeRecursively();
        caso.preparar();
        const QStringList antes = inventario(raiz + q("/casa/.local"));
        const QStringList accesosAntes = accesos(base);

        const QProcessEnvironment comun = entorno;
        if (caso.inicio) { entorno.insert(q("HOME"), *caso.inicio); }
        auto c = iniciar(caso.datosUsuario);
        entorno = comun;
        EXPECT_TRUE(c->cargarLista().contains(q("_CambioEstado_"))) << "the list works";
        c->orden({q("salir")});
        EXPECT_EQ(c->fin(), 0) << c->errores().toStdString();

        ASSERT_EQ(c->mensajes.size(), 1) << c->errores().toStdString();
        const QString texto = c->mensajes.first().value(q("texto")).toString();
        EXPECT_TRUE(texto.startsWith(q("No se usa la carpeta de datos del programa ") + caso.carpeta + q(": ") + caso.motivo + q(".")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(q("lee los archivos de la instalación y no guarda nada en esa carpeta"))) << texto.toStdString();
        EXPECT_TRUE(c->errores().contains(caso.motivo)) << "the log says it too";

        const QStringList filas = accesos(base);
        ASSERT_EQ(filas.size(), accesosAntes.size() + 1) << "the access is recorded";
        EXPECT_TRUE(filas.constLast().endsWith(q("|egreso"))) << "and its exit";
        EXPECT_FALSE(QFileInfo::exists(planeado)) << "nothing made through the planted link";
        EXPECT_EQ(inventario(raiz + q("/casa/.local")), antes) << "nothing written in the folder";
        EXPECT_FALSE(QFileInfo::exists(cerrada + q("/Lupario")));
        EXPECT_FALSE(QFileInfo::exists(abierta + q("/Lupario")));
    }
}

// Another account puts things in the clerk's folders while they are open (the
// data folder and the temporary folder left 0777): pipes where the program's
// files go, or a link and a hard link to its own files in place of the lookup
// definitions (a definition carries SQL). The start closes the folders, sets each
// of those aside and says so, reads none of them (a pipe would hold the program
// for ever), writes the clerk's own definitions, and SIGTERM ends the run as the
// window's close does.
TEST_F(CarpetaUsuario, WhatOthersPutInTheFoldersWhileTheyWereOpenIsSetAsideToldAndNeverRead)
{
    const QString usuario = casa + q("/.local/share/Lupario");
    const QString temporal = runtime + q("/lupario");
    const QString otro = raiz + q("/otro");
    QDir().mkpath(otro);
    const QByteArray definicionAjena = QByteArray(1202, ' ').replace(700, 9, "1=1 OR 1=");
    const QByteArray anchosAjenos = "\"V_AJENA\",\"1|\"\r\n";

    struct Caso {
        const char* nombre;
        QStringList tuberias;     // in the data folder
        bool enlaces;             // the definitions a link, their widths a hard link
        QStringList apartados;    // what the message names
    };
    const Caso casos[] = {
        {"pipes", {q("consultas.qmx"), q("CONSULTASLEN.AUX"), q("ComandosI.txt"), q("fotos/5.png"), q("fotos/thumbs5/5.bmp")}, false,
         {q("consultas.qmx es una tubería con nombre"), q("CONSULTASLEN.AUX es una tubería con nombre"),
          q("ComandosI.txt es una tubería con nombre"), q("fotos/5.png es una tubería con nombre"),
          q("fotos/thumbs5/5.bmp es una tubería con nombre")}},
        {"links", {}, true,
         {q("consultas.qmx es un enlace a ") + otro + q("/consultas.qmx"), q("CONSULTASLEN.QMX ")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QDir(casa + q("/.local")).removeRecursively();
        QDir(temporal).removeRecursively();
        for (const QString& c : {usuario + q("/fotos/thumbs5"), temporal}) { ASSERT_TRUE(QDir().mkpath(c)); }
        for (const QString& c : {casa + q("/.local"), casa + q("/.local/share"), usuario, usuario + q("/fotos"),
                                 usuario + q("/fotos/thumbs5"), temporal}) {
            delEmpleado(c);
            QFile::setPermissions(c, kAbierta);
        }
        QFile::setPermissions(casa + q("/.local"), QFileDevice::Permissions(0x7700));
        QFile::setPermissions(casa + q("/.local/share"), QFileDevice::Permissions(0x7700));
        // What the other account leaves (the test's own files: root's when CI runs it).
        for (const QString& t : caso.tuberias) { ASSERT_EQ(::mkfifo(QFile::encodeName(usuario + q("/") + t).constData(), 0666), 0); }
        ASSERT_EQ(::mkfifo(QFile::encodeName(temporal + q("/QMERR.LOG")).constData(), 0666), 0);
        if (caso.enlaces) {
            QFile::remove(otro + q("/consultas.qmx"));
            QFile::remove(otro + q("/anchos"));
            for (const auto& [ruta, datos] : {std::pair{otro + q("/consultas.qmx"), definicionAjena}, std::pair{otro + q("/anchos"), anchosAjenos}}) {
                QFile f(ruta);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(datos);
            }
            ASSERT_TRUE(QFile::link(otro + q("/consultas.qmx"), usuario + q("/consultas.qmx")));
            ASSERT_EQ(::link(QFile::encodeName(otro + q("/anchos")).constData(), QFile::encodeName(usuario + q("/CONSULTASLEN.QMX")).constData()), 0);
        }
        const QStringList accesosAntes = accesos(base);

        auto c = iniciar(std::nullopt);
        ASSERT_EQ(c->mensajes.size(), 2) << c->errores().toStdString();
        const QString carpeta = c->mensajes.at(0).value(q("texto")).toString();
        EXPECT_TRUE(carpeta.startsWith(q("En la carpeta de datos del programa ") + usuario + q(" había archivos que no son del usuario ")))
            << carpeta.toStdString();
        for (const QString& a : caso.apartados) {
            const QString nombre = a.section(QLatin1Char(' '), 0, 0);
            EXPECT_TRUE(carpeta.contains(q("\n- ") + a)) << a.toStdString() << "\n" << carpeta.toStdString();
            EXPECT_TRUE(carpeta.contains(q("quedó como ") + nombre + q(".apartado"))) << carpeta.toStdString();
        }
        const QString registro = c->mensajes.at(1).value(q("texto")).toString();
        EXPECT_TRUE(registro.startsWith(q("El registro de errores ") + temporal + q("/QMERR.LOG es una tubería con nombre, no un archivo propio")))
            << registro.toStdString();
        EXPECT_TRUE(c->cargarLista().contains(q("_CambioEstado_"))) << "the list works";

        // The folders are closed, what was set aside is as it was left, and the
        // definitions are the installation's, read from it.
        EXPECT_EQ(QFileInfo(usuario).permissions() & 0x0777, 0x0700);
        EXPECT_EQ(QFileInfo(temporal).permissions() & 0x0777, 0x0700);
        EXPECT_FALSE(QFileInfo::exists(usuario + q("/consultas.qmx")) || QFileInfo(usuario + q("/consultas.qmx")).isSymLink());
        for (const QString& t : caso.tuberias) {
            struct stat st {};
            EXPECT_EQ(::lstat(QFile::encodeName(usuario + q("/") + t + q(".apartado")).constData(), &st), 0) << t.toStdString();
            EXPECT_TRUE(S_ISFIFO(st.st_mode)) << t.toStdString();
        }
        if (caso.enlaces) {
            EXPECT_TRUE(QFileInfo(usuario + q("/consultas.qmx.apartado")).isSymLink());
            EXPECT_EQ(leer(otro + q("/consultas.qmx")), definicionAjena);
            EXPECT_EQ(leer(otro + q("/anchos")), anchosAjenos);
            EXPECT_FALSE(QFileInfo::exists(usuario + q("/CONSULTASLEN.QMX")));
        }

        ASSERT_EQ(::kill(pid_t(c->pid()), SIGTERM), 0);
        EXPECT_EQ(c->fin(), 0) << c->errores().toStdString();
        const QStringList filas = accesos(base);
        ASSERT_EQ(filas.size(), accesosAntes.size() + 1);
        EXPECT_TRUE(filas.constLast().endsWith(q("|egreso")));
    }
}

// Group write judged by the accounts in the group, at every level from the data
// folder up to the home (or, for a data home outside it, up to the root): a group
// of the clerk alone is the clerk's (umask 002 with a group for each account); one
// that holds another account, as a member or as its primary group, is not; a
// folder open to all with the sticky bit (as /tmp) keeps the next level in place.
TEST_F(CarpetaUsuario, GroupWriteIsJudgedByTheAccountsInTheGroup)
{
    if (!comoRoot()) { GTEST_SKIP() << "accounts and groups need root"; }
    prueba::Cuentas cuentas;
    const gid_t proyecto = cuentas.grupo(q("lupp"));
    const gid_t deOtra = cuentas.grupo(q("lupg"));
    ASSERT_NE(proyecto, gid_t(-1)) << cuentas.error().toStdString();
    ASSERT_NE(deOtra, gid_t(-1)) << cuentas.error().toStdString();
    const uid_t ana = cuentas.cuenta(q("lupa"), QString(), {q("lupp")});
    ASSERT_NE(ana, uid_t(-1)) << cuentas.error().toStdString();
    ASSERT_NE(cuentas.cuenta(q("lupb"), q("lupg"), {q("lupp")}), uid_t(-1)) << cuentas.error().toStdString();
    const passwd* pw = ::getpwuid(ana);
    ASSERT_TRUE(pw);
    uidEmpleado = ana;
    gidEmpleado = pw->pw_gid;
    for (const QString& r : {raiz + q("/db"), base, casa, runtime}) { delEmpleado(r); }
    empleado = prueba::comoUsuario(ana);

    const QString local = casa + q("/.local");
    const QString usuario = local + q("/share/Lupario");
    const QString proyectoComun = raiz + q("/proyecto");
    const QString abiertaATodos = raiz + q("/comun");
    const auto carpeta = [](const QString& ruta, uid_t uid, gid_t gid, mode_t modo) {
        ASSERT_TRUE(QDir().mkpath(ruta));
        ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), uid, gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0);
    };
    const QString otra = q(", que también tiene a ") + cuentas.nombre(q("lupb"));
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::optional<QString> datosUsuario;
        QString carpeta;
        QString motivo;   // empty: the folder is used
    };
    const Caso casos[] = {
        {"umask 002, a group of the clerk alone",
         [&] {
             carpeta(local, ana, gidEmpleado, 0775);
             carpeta(local + q("/share"), ana, gidEmpleado, 0775);
         },
         std::nullopt, usuario, QString()},
        {"a home in a group of two", [&] { carpeta(casa, ana, proyecto, 02775); }, std::nullopt, usuario,
         q("la carpeta ") + casa + q(", que la contiene, deja escribir en ella al grupo ") + cuentas.nombre(q("lupp")) + otra
             + q(" (permisos 2775)")},
        {"a data home in a project folder of a group of two",
         [&] {
             carpeta(proyectoComun, 0, proyecto, 02775);
             carpeta(proyectoComun + q("/ana"), ana, gidEmpleado, 0700);
         },
         proyectoComun + q("/ana"), proyectoComun + q("/ana/Lupario"),
         q("la carpeta ") + proyectoComun + q(", que la contiene, deja escribir en ella al grupo ") + cuentas.nombre(q("lupp")) + otra
             + q(" (permisos 2775)")},
        {"a group that is another account's primary group", [&] { carpeta(local, ana, deOtra, 0775); }, std::nullopt, usuario,
         q("la carpeta ") + local + q(", que la contiene, deja escribir en ella al grupo ") + cuentas.nombre(q("lupg")) + otra
             + q(" (permisos 0775)")},
        {"a folder open to all with the sticky bit",
         [&] {
             carpeta(abiertaATodos, 0, 0, 01777);
             carpeta(abiertaATodos + q("/ana"), ana, gidEmpleado, 0700);
         },
         abiertaATodos + q("/ana"), abiertaATodos + q("/ana/Lupario"), QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QDir(local).removeRecursively();
        QDir(proyectoComun).removeRecursively();
        QDir(abiertaATodos).removeRecursively();
        carpeta(casa, ana, gidEmpleado, 0755);
        caso.preparar();

        auto c = iniciar(caso.datosUsuario);
        c->orden({q("salir")});
        EXPECT_EQ(c->fin(), 0) << c->errores().toStdString();
        if (caso.motivo.isEmpty()) {
            EXPECT_TRUE(c->mensajes.isEmpty()) << QJsonDocument(c->mensajes.value(0)).toJson().toStdString();
            EXPECT_TRUE(QFileInfo(caso.carpeta).isDir());
            EXPECT_EQ(QFileInfo(caso.carpeta).ownerId(), ana);
            EXPECT_EQ(QFileInfo(caso.carpeta).permissions() & 0x0777, 0x0700);
        } else {
            ASSERT_EQ(c->mensajes.size(), 1) << c->errores().toStdString();
            const QString texto = c->mensajes.first().value(q("texto")).toString();
            EXPECT_TRUE(texto.startsWith(q("No se usa la carpeta de datos del programa ") + caso.carpeta + q(": ") + caso.motivo + q(".")))
                << texto.toStdString();
            EXPECT_FALSE(QFileInfo::exists(caso.carpeta));
        }
    }
}

// A data folder only the clerk could ever write in, holding the clerk's own link
// (the pictures on a bigger disk) and the clerk's definitions with a second name (a
// backup made with ln). The program neither follows a link nor writes a file with
// two names there, so both are set aside as they are; the message says what each
// is, where it went and that the installation's definitions are in use, and calls
// none of them another user's.
TEST_F(CarpetaUsuario, TheClerksOwnLinksAreToldForWhatTheyAreNotAsAnotherUsers)
{
    const QString usuario = casa + q("/.local/share/Lupario");
    const QString grande = raiz + q("/grande/imagenes");
    const QString respaldo = casa + q("/respaldo.qmx");
    ASSERT_TRUE(QDir().mkpath(usuario) && QDir().mkpath(grande));
    for (const QString& c : {casa + q("/.local"), casa + q("/.local/share"), usuario, raiz + q("/grande"), grande}) { delEmpleado(c); }
    QFile::setPermissions(usuario, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    {
        QFile foto(grande + q("/1.png"));
        ASSERT_TRUE(foto.open(QIODevice::WriteOnly));
        foto.write("foto");
    }
    ASSERT_TRUE(QFile::link(grande, usuario + q("/IMAGENES")));
    const QByteArray propias = QByteArray(1200, ' ').replace(0, 8, "CLIENTES").replace(100, 11, "VT_CLIENTES") + "\r\n";
    {
        QFile f(usuario + q("/consultas.qmx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(propias);
    }
    ASSERT_EQ(::link(QFile::encodeName(usuario + q("/consultas.qmx")).constData(), QFile::encodeName(respaldo).constData()), 0);
    if (comoRoot()) {
        ASSERT_EQ(::lchown(QFile::encodeName(usuario + q("/IMAGENES")).constData(), uidEmpleado, gidEmpleado), 0);
        delEmpleado(usuario + q("/consultas.qmx"));
    }
    const passwd* pw = ::getpwuid(comoRoot() ? uidEmpleado : ::geteuid());
    ASSERT_TRUE(pw);

    auto c = iniciar(std::nullopt);
    EXPECT_TRUE(c->cargarLista().contains(q("_CambioEstado_"))) << "the list works";
    c->orden({q("salir")});
    EXPECT_EQ(c->fin(), 0) << c->errores().toStdString();

    ASSERT_EQ(c->mensajes.size(), 1) << c->errores().toStdString();
    const QString texto = c->mensajes.first().value(q("texto")).toString();
    EXPECT_FALSE(texto.contains(q("otro usuario"))) << texto.toStdString();
    const QString esperado =
        q("En la carpeta de datos del programa %1 había lo que el programa no lee ni escribe allí: lo apartó sin cambiarlo.\n\n"
          "- IMAGENES es un enlace a %2; quedó como IMAGENES.apartado\n"
          "- consultas.qmx es un archivo con dos nombres (un enlace duro); quedó como consultas.qmx.apartado, y en su lugar se usa "
          "el de la instalación, %3\n\n"
          "Lo apartado del usuario %4 (enlaces, archivos con más de un nombre) queda como estaba, con lo que señala; ")
            .arg(usuario, grande, raiz + q("/prefijo/share/lupario/consultas.qmx"), QFile::decodeName(pw->pw_name));
    EXPECT_TRUE(texto.startsWith(esperado)) << texto.toStdString();

    EXPECT_EQ(QFileInfo(usuario + q("/IMAGENES.apartado")).symLinkTarget(), grande);
    EXPECT_EQ(leer(grande + q("/1.png")), QByteArray("foto"));
    EXPECT_EQ(leer(usuario + q("/consultas.qmx.apartado")), propias);
    EXPECT_EQ(leer(respaldo), propias);
    EXPECT_FALSE(QFileInfo::exists(usuario + q("/consultas.qmx")));
}

// Another program holds the lock on the clerk's data folder all along (a copy
// stuck, or another account that opened it while it was open): the start waits a
// few seconds, says what it waited on and goes on without writing the
// definitions; asked to end while it waits (SIGTERM), it ends there and then.
TEST_F(CarpetaUsuario, AFolderAnotherProgramHoldsIsWaitedOnAFewSecondsAndASignalEndsTheWait)
{
    const QString usuario = casa + q("/.local/share/Lupario");
    ASSERT_TRUE(QDir().mkpath(usuario));
    for (const QString& c : {casa + q("/.local"), casa + q("/.local/share"), usuario}) { delEmpleado(c); }
    // The installation ships no definitions: the start writes the defaults in the folder.
    ASSERT_TRUE(QFile::remove(raiz + q("/prefijo/share/lupario/consultas.qmx")));
    QProcess otro;
    otro.start(q("flock"), {usuario, q("-c"), q("echo tomado; exec sleep 600")});
    ASSERT_TRUE(otro.waitForReadyRead(20000));
    ASSERT_TRUE(otro.readAllStandardOutput().startsWith("tomado"));
    {
        SCOPED_TRACE("held all along");
        auto c = iniciar(std::nullopt);
        c->orden({q("salir")});
        EXPECT_EQ(c->fin(), 0) << c->errores().toStdString();
        ASSERT_EQ(c->mensajes.size(), 1) << c->errores().toStdString();
        const QString texto = c->mensajes.at(0).value(q("texto")).toString();
        EXPECT_TRUE(texto.contains(q("No se guardaron las definiciones de las consultas. No se escribió el archivo ") + usuario
                                   + q("/consultas.qmx: otro programa (quizás otra copia de este que no responde) tiene tomada la carpeta ")
                                   + usuario + q(" y se esperó 5 segundos")))
            << texto.toStdString();
        EXPECT_FALSE(QFileInfo::exists(usuario + q("/consultas.qmx")));
    }
    {
        SCOPED_TRACE("a signal while it waits");
        Copia c(programa, parametros(base), entorno, raiz, QString(), empleado);
        // Waiting: its main thread sleeps between tries, seen asleep three times running.
        const QString espera = q("/proc/%1/wchan").arg(c.pid());
        QDeadlineTimer limite(60000);
        for (int dormida = 0; dormida < 3 && !limite.hasExpired(); QThread::msleep(20)) {
            dormida = leer(espera).contains("nanosleep") ? dormida + 1 : 0;
        }
        ASSERT_EQ(::kill(pid_t(c.pid()), SIGTERM), 0);
        EXPECT_EQ(c.fin(30000), 0) << c.errores().toStdString();
        EXPECT_TRUE(c.mensajes.isEmpty()) << QJsonDocument(c.mensajes.value(0)).toJson().toStdString();
        EXPECT_EQ(QDir(runtime + q("/lupario")).entryList({QString::number(c.pid()) + q("-*")}, QDir::Dirs), QStringList());
    }
    otro.kill();
    otro.waitForFinished(10000);
}

// A run killed (SIGKILL) leaves its temporary folder, and a write by rename it was
// doing leaves its new file beside the name: the next start removes them, and
// leaves alone the folder of a copy still running and the clerk's own files.
TEST_F(CarpetaUsuario, WhatAKilledRunLeftIsRemovedByTheNextStartButNotWhatARunningCopyHas)
{
    const QString usuario = casa + q("/.local/share/Lupario");
    const auto arrancar = [this](std::unique_ptr<Copia>& c) {
        c = std::make_unique<Copia>(programa, parametros(base), entorno, raiz, QString(), empleado);
        const auto listo = c->siguiente();
        EXPECT_TRUE(listo && listo->contains(q("listo"))) << c->errores().toStdString();
        return listo ? listo->value(q("listo")).toObject().value(q("carpeta")).toString() : QString();
    };
    std::unique_ptr<Copia> viva;
    std::unique_ptr<Copia> muerta;
    const QString deLaViva = arrancar(viva);
    const QString deLaMuerta = arrancar(muerta);
    ASSERT_TRUE(QFileInfo(deLaViva).isDir() && QFileInfo(deLaMuerta).isDir()) << deLaViva.toStdString() << " " << deLaMuerta.toStdString();
    ASSERT_EQ(::kill(pid_t(muerta->pid()), SIGKILL), 0);
    EXPECT_EQ(muerta->fin(), -1);
    ASSERT_TRUE(QFileInfo(deLaMuerta).isDir());
    // The new definitions file the killed run was writing, and a file of the clerk's own.
    const QString aMedias = usuario + q("/.consultas.qmx.Ab12Cd");
    const QString propio = usuario + q("/.notas.txt");
    for (const QString& r : {aMedias, propio}) {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a medio escribir");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.close();
        delEmpleado(r);
    }

    std::unique_ptr<Copia> siguiente;
    const QString deLaSiguiente = arrancar(siguiente);
    EXPECT_TRUE(QFileInfo(deLaSiguiente).isDir());
    EXPECT_FALSE(QFileInfo::exists(deLaMuerta)) << deLaMuerta.toStdString();
    EXPECT_TRUE(QFileInfo(deLaViva).isDir()) << "a running copy keeps its folder";
    EXPECT_FALSE(QFileInfo::exists(aMedias));
    EXPECT_EQ(leer(propio), QByteArray("a medio escribir"));
    EXPECT_TRUE(siguiente->mensajes.isEmpty()) << QJsonDocument(siguiente->mensajes.value(0)).toJson().toStdString();
    for (Copia* c : {viva.get(), siguiente.get()}) {
        c->orden({q("salir")});
        EXPECT_EQ(c->fin(), 0) << c->errores().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(deLaViva));
}

} // namespace
