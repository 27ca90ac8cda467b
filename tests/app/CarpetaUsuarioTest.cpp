// The user's data folder of an installed program as a clerk's start meets it:
// the program in a prefix whose shared folder holds the installation's lookup
// definitions, started with a home of its own and driven through its test orders.
// Run by root (as CI runs), the program runs as "nobody", so that what the test
// makes as root is another account's to it.
#include "CopiaPrograma.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using prueba::accesos;
using prueba::Copia;
using prueba::parametros;

QString q(const char* s) { return QString::fromUtf8(s); }

bool comoRoot() { return ::geteuid() == 0; }

constexpr QFileDevice::Permissions kAbierta = QFileDevice::Permissions(0x7777);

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
        QFile::setPermissions(raiz, kAbierta);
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

    // Made the clerk's: "nobody"'s when the test runs as root.
    static void delEmpleado(const QString& ruta)
    {
        if (comoRoot()) { ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), prueba::kNadie, prueba::kNadie), 0) << ruta.toStdString(); }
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
        const QFileInfo consultas(usuario + q("/consultas.qmx"));
        EXPECT_TRUE(consultas.isFile() && !consultas.isSymLink());
        EXPECT_EQ(consultas.size(), 11 * 1202);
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
    const QString larga = raiz + q("/") + QString(300, QLatin1Char('x'));

    struct Caso {
        const char* nombre;
        bool soloRoot;                         // another account needs root to make
        std::function<void()> preparar;
        std::optional<QString> datosUsuario;
        QString carpeta;                       // what the message names
        QString motivo;                        // and why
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
             QFile::setPermissions(compartidaLocal, kAbierta);
         },
         std::nullopt, usuario, q("la carpeta ") + compartidaLocal + q(", que la contiene, es del usuario root, no de nobody")},
        {"a data home the clerk cannot write in", false,
         [&] {
             QDir().mkpath(cerrada);
             delEmpleado(cerrada);
             QFile::setPermissions(cerrada, QFileDevice::Permissions(0x5555));
         },
         cerrada, cerrada + q("/Lupario"), q("no se pudo crear (permiso denegado)")},
        {"an over-long data home", false, [] {}, larga, larga + q("/Lupario"), q("no se pudo crear (el nombre es demasiado largo)")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.soloRoot && !comoRoot()) { continue; }   // another account's folder needs root to make
        QDir(casa + q("/.local")).removeRecursively();
        caso.preparar();
        const QStringList antes = inventario(raiz + q("/casa/.local"));
        const QStringList accesosAntes = accesos(base);

        auto c = iniciar(caso.datosUsuario);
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
    }
}

} // namespace
