// The program folder of an installation: the user's files over the installation's.
#include "platform/base/CarpetaPrograma.h"

#include "platform/base/Bloqueo.h"
#include "support/LimiteArchivo.h"
#include "support/MontajePrivado.h"
#include "support/Tuberia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

void escribir(const QString& ruta, const QByteArray& datos)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CarpetaProgramaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        usuario = dir.path() + q("/casa/.local/share/Lupario");
        instalacion = dir.path() + q("/usr/share/lupario");
        programas = dir.path() + q("/usr/bin");
        QDir().mkpath(instalacion);
        QDir().mkpath(programas);
        base::CarpetaPrograma::Fijar(usuario, instalacion, programas);
    }
    void TearDown() override { base::CarpetaPrograma::Fijar(QString()); }

    QTemporaryDir dir;
    QString usuario;
    QString instalacion;
    QString programas;
};

TEST_F(CarpetaProgramaTest, TheUsersFolderIsMadePrivateWithItsMissingParents)
{
    ASSERT_FALSE(QFileInfo::exists(dir.path() + q("/casa")));
    EXPECT_EQ(base::CarpetaPrograma::Usuario(), usuario);
    for (const QString& c : {dir.path() + q("/casa"), dir.path() + q("/casa/.local/share"), usuario}) {
        EXPECT_TRUE(QFileInfo(c).isDir()) << c.toStdString();
        EXPECT_EQ(QFileInfo(c).permissions() & 0x0777, 0x0700) << c.toStdString();
    }
    EXPECT_EQ(base::CarpetaPrograma::Instalacion(), instalacion);
    EXPECT_EQ(base::CarpetaPrograma::Programas(), programas);
}

TEST_F(CarpetaProgramaTest, AFileIsReadFromTheUsersFolderElseFromTheInstallations)
{
    base::CarpetaPrograma::Usuario();
    escribir(usuario + q("/TQ812VB.INI"), "propio");
    escribir(instalacion + q("/TQ812VB.INI"), "instalado");
    escribir(instalacion + q("/Asientos.rpt"), "forma");
    escribir(instalacion + q("/Imagenes/LOGO.JPG"), "logo");
    escribir(dir.path() + q("/otra/Asientos.rpt"), "otra");

    struct Caso {
        QString ruta;
        QString encontrada;
    };
    const Caso casos[] = {
        {usuario + q("/TQ812VB.INI"), usuario + q("/TQ812VB.INI")},          // the user's own wins
        {usuario + q("/tq812vb.ini"), usuario + q("/TQ812VB.INI")},          // in any letter case
        {usuario + q("/Asientos.rpt"), instalacion + q("/Asientos.rpt")},    // shipped only
        {usuario + q("/IMAGENES/logo.jpg"), instalacion + q("/Imagenes/LOGO.JPG")},
        {usuario + q("/NoEsta.rpt"), QString()},
        {dir.path() + q("/otra/ASIENTOS.RPT"), dir.path() + q("/otra/Asientos.rpt")},
        {dir.path() + q("/nada/Asientos.rpt"), QString()},                   // outside the program folder: no fall-back
        {QString(), QString()},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(base::CarpetaPrograma::Buscar(c.ruta), c.encontrada) << c.ruta.toStdString();
        EXPECT_EQ(base::CarpetaPrograma::ParaLeer(c.ruta), c.encontrada.isEmpty() ? c.ruta : c.encontrada) << c.ruta.toStdString();
    }
}

TEST_F(CarpetaProgramaTest, AShippedFileTheUserChangesBecomesTheUsersCopy)
{
    const QString instalada = instalacion + q("/CONSULTAS.QMX");
    escribir(instalada, "once definiciones");
    QFile::setPermissions(instalada, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    const QString propia = usuario + q("/consultas.qmx");
    EXPECT_EQ(base::CarpetaPrograma::ParaModificar(propia), propia);
    EXPECT_EQ(leer(propia), QByteArray("once definiciones"));
    EXPECT_EQ(QFileInfo(propia).permissions() & 0x0777, 0x0600);
    EXPECT_EQ(QFileInfo(usuario).permissions() & 0x0777, 0x0700);
    {
        QFile f(propia);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(" y una");
    }
    // From then on the user's copy is the file; the installation's stays as it was.
    EXPECT_EQ(base::CarpetaPrograma::ParaModificar(propia), propia);
    EXPECT_EQ(base::CarpetaPrograma::Buscar(propia), propia);
    EXPECT_EQ(leer(propia), QByteArray("once definiciones y una"));
    EXPECT_EQ(leer(instalada), QByteArray("once definiciones"));

    // Neither has it: the path, and nothing made.
    const QString nueva = usuario + q("/CONSULTASLEN.QMX");
    EXPECT_EQ(base::CarpetaPrograma::ParaModificar(nueva), nueva);
    EXPECT_FALSE(QFileInfo::exists(nueva));
}

// Each way of writing meets what may be in the file's place: a file, a link to a
// file elsewhere, a link to nothing. The name ends as a file of its own; what a
// link pointed at is never written nor read: an append keeps what the user's own
// file held, and over a link starts anew.
TEST_F(CarpetaProgramaTest, AFileIsWrittenAsANewFileThatTakesItsNameAndALinkThereIsNeverFollowed)
{
    using base::CarpetaPrograma::Escritura;
    const QString afuera = dir.path() + q("/afuera");
    struct Caso {
        const char* nombre;
        const char* enSuLugar;   // "archivo", "enlace", "enlace roto"
        Escritura como;
        QByteArray queda;
    };
    const Caso casos[] = {
        {"whole, over a file", "archivo", Escritura::Completa, "nuevo"},
        {"whole, over a link", "enlace", Escritura::Completa, "nuevo"},
        {"whole, over a dangling link", "enlace roto", Escritura::Completa, "nuevo"},
        {"append, to a file", "archivo", Escritura::Agregado, "anterior nuevo"},
        {"append, over a link", "enlace", Escritura::Agregado, "nuevo"},
        {"append, over a dangling link", "enlace roto", Escritura::Agregado, "nuevo"},
    };
    base::CarpetaPrograma::Usuario();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(afuera).removeRecursively();
        QDir().mkpath(afuera);
        const QString ajeno = afuera + q("/ajeno");
        const QString ruta = usuario + q("/consultas.qmx");
        QFile::remove(ruta);
        if (q(c.enSuLugar) == q("archivo")) {
            escribir(ruta, "anterior ");
        } else {
            if (q(c.enSuLugar) == q("enlace")) { escribir(ajeno, "ajeno "); }
            ASSERT_TRUE(QFile::link(ajeno, ruta));
        }
        QString error;
        ASSERT_TRUE(base::CarpetaPrograma::Escribir(ruta, "nuevo", c.como, &error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo(ruta).isSymLink());
        EXPECT_EQ(leer(ruta), c.queda);
        EXPECT_EQ(QFileInfo(ruta).permissions() & 0x0777, 0x0600);
        EXPECT_EQ(QDir(afuera).entryList(QDir::Files), q(c.enSuLugar) == q("enlace") ? QStringList{q("ajeno")} : QStringList());
        if (q(c.enSuLugar) == q("enlace")) { EXPECT_EQ(leer(ajeno), QByteArray("ajeno ")); }
    }
}

TEST_F(CarpetaProgramaTest, NothingIsWrittenBelowALinkInsideTheUsersFolder)
{
    const QString afuera = dir.path() + q("/afuera");
    QDir().mkpath(afuera);
    base::CarpetaPrograma::Usuario();
    ASSERT_TRUE(QFile::link(afuera, usuario + q("/IMAGENES")));
    QString error;
    EXPECT_FALSE(base::CarpetaPrograma::Escribir(usuario + q("/IMAGENES/1.bmp"), "imagen", base::CarpetaPrograma::Escritura::Completa, &error));
    EXPECT_EQ(error, q("No se pudo escribir el archivo %1/IMAGENES/1.bmp: %1/IMAGENES no es una carpeta propia (es un enlace o de otro usuario).")
                         .arg(usuario));
    EXPECT_FALSE(base::CarpetaPrograma::CrearCarpeta(usuario + q("/IMAGENES/thumbs5"), &error));
    EXPECT_FALSE(base::CarpetaPrograma::Copiar(instalacion, usuario + q("/IMAGENES/2.bmp"), &error));
    EXPECT_EQ(QDir(afuera).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(CarpetaProgramaTest, AUsersFolderMoreOpenThan0700IsClosedAtTheStart)
{
    QDir().mkpath(usuario);
    QFile::setPermissions(usuario, QFileDevice::Permissions(0x7777));
    EXPECT_EQ(base::CarpetaPrograma::Revisar(), std::nullopt);
    EXPECT_TRUE(base::CarpetaPrograma::Utilizable());
    EXPECT_EQ(QFileInfo(usuario).permissions() & 0x0777, 0x0700);
}

// In a folder only the user could write in, the start looks at its top level
// alone, whatever the subfolders hold (its cost does not grow with the pictures);
// a file below that is not the user's own is refused when it is read.
TEST_F(CarpetaProgramaTest, InAPrivateFolderTheStartLooksAtTheTopLevelAloneAndAFileBelowIsCheckedWhenRead)
{
    const QString foto = usuario + q("/IMAGENES/thumbs5/1.bmp");
    escribir(dir.path() + q("/afuera/1.bmp"), "imagen");
    QDir().mkpath(QFileInfo(foto).path());
    ASSERT_EQ(::link(QFile::encodeName(dir.path() + q("/afuera/1.bmp")).constData(), QFile::encodeName(foto).constData()), 0);
    QFile::setPermissions(usuario, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_EQ(base::CarpetaPrograma::Revisar(), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(foto)) << "nothing below the top level is moved";
    QString error;
    EXPECT_EQ(base::CarpetaPrograma::Leer(foto, &error), std::nullopt);
    EXPECT_EQ(error, q("No se leyó el archivo %1: es un archivo con dos nombres (un enlace duro).").arg(foto));
    EXPECT_EQ(base::CarpetaPrograma::Buscar(foto), QString());
}

// A folder that cannot be made is not used: the start says so with the system's
// reason in Spanish, reads the installation's files and writes nothing.
TEST_F(CarpetaProgramaTest, AUsersFolderThatCannotBeMadeIsNotUsedAndTheStartSaysWhy)
{
    escribir(instalacion + q("/TQ812VB.INI"), "instalado");
    struct Caso {
        const char* nombre;
        QString usuario;
        QString motivo;
    };
    const QString archivo = dir.path() + q("/archivo");
    escribir(archivo, "no es una carpeta");
    const Caso casos[] = {
        {"a plain file in a parent's place", archivo + q("/share/Lupario"), q("no se pudo crear (una parte de la ruta no es una carpeta)")},
        {"a name too long", dir.path() + q("/") + QString(300, QLatin1Char('x')) + q("/share/Lupario"),
         q("no se pudo crear (el nombre es demasiado largo)")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        base::CarpetaPrograma::Fijar(c.usuario, instalacion, programas);
        const std::optional<QString> aviso = base::CarpetaPrograma::Revisar();
        ASSERT_TRUE(aviso);
        EXPECT_TRUE(aviso->startsWith(q("No se usa la carpeta de datos del programa ") + c.usuario + q(": ") + c.motivo + q(".")))
            << aviso->toStdString();
        EXPECT_FALSE(base::CarpetaPrograma::Utilizable());
        EXPECT_EQ(base::CarpetaPrograma::ParaLeer(c.usuario + q("/tq812vb.ini")), instalacion + q("/TQ812VB.INI"));
        QString error;
        EXPECT_FALSE(base::CarpetaPrograma::Escribir(c.usuario + q("/consultas.qmx"), "x", base::CarpetaPrograma::Escritura::Completa, &error));
        EXPECT_TRUE(error.contains(q("porque el programa no usa la carpeta de datos ") + c.usuario)) << error.toStdString();
    }
    EXPECT_EQ(leer(archivo), QByteArray("no es una carpeta"));
}

// Another account's folder, or a parent of it that the program answers for: the
// start names it and its owner; its files are not read and nothing is written,
// not even through a link planted there. Needs root to make them another's.
TEST_F(CarpetaProgramaTest, AUsersFolderOfAnotherAccountIsNotUsed)
{
    if (::geteuid() != 0) { GTEST_SKIP() << "making a folder another account's needs root"; }
    constexpr uid_t kNadie = 65534;
    escribir(instalacion + q("/TQ812VB.INI"), "instalado");
    const QString share = dir.path() + q("/casa/.local/share");
    const QString planeado = dir.path() + q("/casa/creado.qmx");
    struct Caso {
        const char* nombre;
        QString deOtro;
        QString motivo;
    };
    const Caso casos[] = {
        {"the folder", usuario, q("es del usuario nobody, no de root")},
        {"a parent", share, q("la carpeta ") + share + q(", que la contiene, es del usuario nobody, no de root")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(dir.path() + q("/casa")).removeRecursively();
        QDir().mkpath(usuario);
        escribir(usuario + q("/TQ812VB.INI"), "plantado");
        ASSERT_TRUE(QFile::link(planeado, usuario + q("/consultas.qmx")));
        ASSERT_EQ(::chown(QFile::encodeName(c.deOtro).constData(), kNadie, kNadie), 0);
        base::CarpetaPrograma::Fijar(usuario, instalacion, programas);

        const std::optional<QString> aviso = base::CarpetaPrograma::Revisar();
        ASSERT_TRUE(aviso);
        EXPECT_TRUE(aviso->startsWith(q("No se usa la carpeta de datos del programa ") + usuario + q(": ") + c.motivo + q(".")))
            << aviso->toStdString();
        EXPECT_EQ(base::CarpetaPrograma::Buscar(usuario + q("/TQ812VB.INI")), instalacion + q("/TQ812VB.INI"));
        EXPECT_EQ(base::CarpetaPrograma::ParaModificar(usuario + q("/consultas.qmx")), usuario + q("/consultas.qmx"));
        EXPECT_FALSE(base::CarpetaPrograma::Escribir(usuario + q("/consultas.qmx"), "x"));
        EXPECT_FALSE(base::CarpetaPrograma::Escribir(usuario + q("/ComandosI.txt"), "x", base::CarpetaPrograma::Escritura::Agregado));
        EXPECT_FALSE(base::CarpetaPrograma::CrearCarpeta(usuario + q("/IMAGENES")));
        EXPECT_FALSE(base::CarpetaPrograma::Quitar(usuario + q("/TQ812VB.INI")));
        EXPECT_FALSE(QFileInfo::exists(planeado));
        EXPECT_TRUE(QFileInfo(usuario + q("/consultas.qmx")).isSymLink());
        QStringList hay = QDir(usuario).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        hay.sort();
        EXPECT_EQ(hay, (QStringList{q("TQ812VB.INI"), q("consultas.qmx")}));
    }
}

// A pipe where a file of the user's folder goes (made while the program runs;
// those found at the start are set aside): no way of writing waits on it, writes
// into it or replaces it, and a copy never reads from one. Each says so, naming it.
TEST_F(CarpetaProgramaTest, APipeInAFilesPlaceIsNeitherWaitedOnNorWrittenNorRead)
{
    using base::CarpetaPrograma::Escritura;
    escribir(instalacion + q("/consultas.qmx"), "instalado");
    base::CarpetaPrograma::Usuario();
    const QString ruta = usuario + q("/consultas.qmx");
    const QString copia = usuario + q("/copia.qmx");
    struct Caso {
        const char* nombre;
        std::function<bool(QString*)> paso;
        QString error;
    };
    const QString noComun = q("No se escribió el archivo %1: es una tubería con nombre, no un archivo común.").arg(ruta);
    const Caso casos[] = {
        {"written whole", [&](QString* e) { return base::CarpetaPrograma::Escribir(ruta, "nuevo", Escritura::Completa, e); }, noComun},
        {"appended to", [&](QString* e) { return base::CarpetaPrograma::Escribir(ruta, "nuevo", Escritura::Agregado, e); }, noComun},
        {"copied onto", [&](QString* e) { return base::CarpetaPrograma::Copiar(instalacion + q("/consultas.qmx"), ruta, e); }, noComun},
        {"copied from", [&](QString* e) { return base::CarpetaPrograma::Copiar(ruta, copia, e); },
         q("No se leyó el archivo %1: es una tubería con nombre.").arg(ruta)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(ruta);
        Tuberia tuberia(ruta);
        ASSERT_TRUE(tuberia.Hecha());
        QString error;
        EXPECT_FALSE(c.paso(&error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(tuberia.Esperada()) << "nothing waits on the pipe";
        EXPECT_EQ(tuberia.Recibido(), QByteArray());
        EXPECT_FALSE(QFileInfo::exists(copia));
        struct stat st {};
        EXPECT_TRUE(::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "the pipe stays";
    }
    // Read, the name is the installation's.
    Tuberia tuberia(ruta);
    EXPECT_EQ(base::CarpetaPrograma::Buscar(ruta), instalacion + q("/consultas.qmx"));
}

// Two copies of the program appending to one file at the same time, as two
// clerks' uploads add to the FTP list: every line of both is kept, once.
TEST_F(CarpetaProgramaTest, TwoCopiesAppendingAtOnceKeepEveryLine)
{
    base::CarpetaPrograma::Usuario();
    const QString lista = usuario + q("/ComandosI.txt");
    constexpr int kLineas = 300;
    QProcess a;
    QProcess b;
    a.start(q(LUPARIO_AGREGAR_LINEAS), {q("agregar"), lista, QString::number(kLineas), q("a")});
    b.start(q(LUPARIO_AGREGAR_LINEAS), {q("agregar"), lista, QString::number(kLineas), q("b")});
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    QStringList lineas = QString::fromLatin1(leer(lista)).split(q("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lineas.size(), 2 * kLineas);
    lineas.sort();
    lineas.removeDuplicates();
    EXPECT_EQ(lineas.size(), 2 * kLineas) << "each line once";
    // Each copy's lines in its own order.
    for (const char* etiqueta : {"a ", "b "}) {
        int anterior = -1;
        for (const QString& l : QString::fromLatin1(leer(lista)).split(q("\r\n"), Qt::SkipEmptyParts)) {
            if (!l.startsWith(q(etiqueta))) { continue; }
            EXPECT_EQ(l.mid(2).toInt(), anterior + 1);
            anterior = l.mid(2).toInt();
        }
        EXPECT_EQ(anterior, kLineas - 1);
    }
}

// Another program holding the folder's lock (flock on the folder, as every copy
// takes it), started as its own process and ended with the test.
class OtroPrograma {
public:
    explicit OtroPrograma(const QString& tomado)
    {
        m_proceso.start(q("flock"), {tomado, q("-c"), q("echo tomado; exec sleep 600")});
        m_proceso.waitForReadyRead(20000);
        m_listo = m_proceso.readAllStandardOutput().startsWith("tomado");
    }
    ~OtroPrograma()
    {
        m_proceso.kill();
        m_proceso.waitForFinished(10000);
    }
    bool Listo() const { return m_listo; }

private:
    QProcess m_proceso;
    bool m_listo = false;
};

// Each way of writing in a folder another program holds locked: it waits a few
// seconds, then gives up with a message that names the file and the folder, and
// the file stays as it was.
TEST_F(CarpetaProgramaTest, AFolderAnotherProgramHoldsIsWaitedOnAFewSecondsThenToldAndLeftAlone)
{
    using base::CarpetaPrograma::Escritura;
    escribir(instalacion + q("/CONSULTASLEN.QMX"), "instalado");
    base::CarpetaPrograma::Usuario();
    const QString lista = usuario + q("/ComandosI.txt");
    const QString anchos = usuario + q("/CONSULTASLEN.QMX");
    escribir(lista, "anterior\r\n");
    OtroPrograma otro(usuario);
    ASSERT_TRUE(otro.Listo());
    struct Caso {
        const char* nombre;
        QString archivo;
        std::function<bool(QString*)> paso;
    };
    const Caso casos[] = {
        {"appended to", lista, [&](QString* e) { return base::CarpetaPrograma::Escribir(lista, "nuevo\r\n", Escritura::Agregado, e); }},
        {"changed", lista, [&](QString* e) { return base::CarpetaPrograma::Modificar(lista, [](const QByteArray& b) { return QByteArray(b + "x"); }, e); }},
        {"copied from the installation", anchos, [&](QString* e) {
             const QString ruta = base::CarpetaPrograma::ParaModificar(anchos, e);
             return ruta == anchos && e->isEmpty() && QFileInfo::exists(anchos);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString error;
        EXPECT_FALSE(c.paso(&error));
        EXPECT_EQ(error, q("No se escribió el archivo %1: otro programa (quizás otra copia de este que no responde) tiene tomada la "
                           "carpeta %2 y se esperó 5 segundos a que la soltara. El programa sigue sin guardar ese cambio.")
                             .arg(c.archivo, usuario));
        EXPECT_EQ(leer(lista), QByteArray("anterior\r\n"));
        EXPECT_FALSE(QFileInfo::exists(anchos));
    }
}

// The program asked to end (a signal) while it waits on a lock: the wait ends at
// once, and nothing is written.
TEST_F(CarpetaProgramaTest, AWaitOnALockEndsWhenTheProgramIsAskedToEnd)
{
    base::CarpetaPrograma::Usuario();
    const QString lista = usuario + q("/ComandosI.txt");
    OtroPrograma otro(usuario);
    ASSERT_TRUE(otro.Listo());
    std::thread senal([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        base::PedirFin();
    });
    QString error;
    const bool escrito = base::CarpetaPrograma::Escribir(lista, "nuevo\r\n", base::CarpetaPrograma::Escritura::Agregado, &error);
    senal.join();
    base::OlvidarFin();
    EXPECT_FALSE(escrito);
    EXPECT_EQ(error, q("No se escribió el archivo %1: el programa está terminando.").arg(lista));
    EXPECT_FALSE(QFileInfo::exists(lista));
}

// An append that fails part way, on a full disk (a small tmpfs of its own) or at
// the file-size limit: the part written is taken back, so the file is exactly as
// it was and the next append starts on a line of its own.
TEST_F(CarpetaProgramaTest, AnAppendThatFailsPartWayLeavesTheFileAsItWas)
{
    using base::CarpetaPrograma::Escritura;
    // The line crosses the end of the file's last block: a full disk takes its first bytes only.
    const QByteArray antes = QByteArray(4088, 'x') + "\r\n";
    const QByteArray linea = "put /srv/adjuntos/factura-0001-00012345.pdf\r\n";
    {
        SCOPED_TRACE("the file-size limit");
        const QString lista = dir.path() + q("/limite/ComandosI.txt");
        escribir(lista, antes);
        QString error;
        {
            LimiteArchivo limite(4096);
            ASSERT_TRUE(limite.Activo());
            EXPECT_FALSE(base::CarpetaPrograma::Escribir(lista, linea, Escritura::Agregado, &error));
        }
        EXPECT_EQ(error, q("No se pudo escribir el archivo %1: superó el tamaño máximo que se permite a un archivo en la carpeta %2. "
                           "El archivo queda como estaba.")
                             .arg(lista, dir.path() + q("/limite")));
        EXPECT_EQ(leer(lista), antes);
        ASSERT_TRUE(base::CarpetaPrograma::Escribir(lista, linea, Escritura::Agregado, &error)) << error.toStdString();
        EXPECT_EQ(leer(lista), antes + linea);
    }
    if (const QString no = prueba::MontajePrivado::NoDisponible(); !no.isEmpty()) { GTEST_SKIP() << no.toStdString(); }
    SCOPED_TRACE("a full disk");
    const QString carpeta = dir.path() + q("/lleno");
    QDir().mkpath(carpeta);
    prueba::MontajePrivado montaje;
    ASSERT_TRUE(montaje.Tmpfs(carpeta, 64)) << montaje.Error().toStdString();
    const QString lista = montaje.Ruta(carpeta) + q("/ComandosI.txt");
    escribir(lista, antes);
    ASSERT_TRUE(montaje.Llenar(carpeta)) << montaje.Error().toStdString();
    QString error;
    EXPECT_FALSE(base::CarpetaPrograma::Escribir(lista, linea, Escritura::Agregado, &error));
    EXPECT_TRUE(error.startsWith(q("No se pudo escribir el archivo %1: no queda espacio en el disco").arg(lista))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(q("El archivo queda como estaba."))) << error.toStdString();
    EXPECT_EQ(leer(lista), antes);
}

// A file written by rename is on the disk before it takes the name, and the name
// is on the disk after it: a power cut leaves the old file or the new one, never
// an empty one. Seen from the system calls the write makes (strace).
TEST_F(CarpetaProgramaTest, AFileWrittenByRenameReachesTheDiskBeforeAndAfterItTakesItsName)
{
    const QString strace = QStandardPaths::findExecutable(q("strace"));
    if (strace.isEmpty()) { GTEST_SKIP() << "strace is not installed (scripts/setup installs it)"; }
    const QString archivo = dir.path() + q("/consultas.qmx");
    escribir(archivo, "anterior");
    const QString traza = dir.path() + q("/traza");
    QProcess p;
    p.start(strace, {q("-f"), q("-qq"), q("-e"), q("trace=openat,fsync,fdatasync,rename,renameat,renameat2"), q("-o"), traza,
                     q(LUPARIO_AGREGAR_LINEAS), q("completa"), archivo, q("nuevo")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(leer(archivo), QByteArray("nuevo"));

    // The new file's descriptor is flushed before the rename, the folder's after it.
    const QStringList llamadas = QString::fromLocal8Bit(leer(traza)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression abierto(QStringLiteral(R"re(openat\(AT_FDCWD, "([^"]*)", ([^,)]*).*= (\d+)$)re"));
    static const QRegularExpression flush(QStringLiteral(R"re(f(?:data)?sync\((\d+)\) += 0)re"));
    static const QRegularExpression renombre(QStringLiteral(R"re(rename(?:at2?)?\(.*"([^"]*)", .*"([^"]*)".*= 0)re"));
    QString nuevoFd;
    QString carpetaFd;
    bool nuevoEnDisco = false;
    bool renombrado = false;
    bool carpetaEnDisco = false;
    for (const QString& l : llamadas) {
        if (const auto m = abierto.match(l); m.hasMatch()) {
            if (m.captured(1).startsWith(dir.path() + q("/.consultas.qmx."))) { nuevoFd = m.captured(3); }
            if (m.captured(1) == dir.path() && m.captured(2).contains(q("O_DIRECTORY")) && renombrado) { carpetaFd = m.captured(3); }
        } else if (const auto m = flush.match(l); m.hasMatch()) {
            if (!renombrado && m.captured(1) == nuevoFd) { nuevoEnDisco = true; }
            if (renombrado && m.captured(1) == carpetaFd) { carpetaEnDisco = true; }
        } else if (const auto m = renombre.match(l); m.hasMatch() && m.captured(2) == archivo) {
            renombrado = true;
        }
    }
    EXPECT_TRUE(nuevoEnDisco) << llamadas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(renombrado);
    EXPECT_TRUE(carpetaEnDisco) << llamadas.join(QLatin1Char('\n')).toStdString();
}

TEST(CarpetaProgramaUna, InTheBuildTreeOrSetByHandAllThreeAreOneFolder)
{
    // The build tree has no shared folder beside the executable.
    base::CarpetaPrograma::Fijar(QString());
    const QString bin = QCoreApplication::applicationDirPath();
    EXPECT_EQ(base::CarpetaPrograma::Usuario(), bin);
    EXPECT_EQ(base::CarpetaPrograma::Instalacion(), bin);
    EXPECT_EQ(base::CarpetaPrograma::Programas(), bin);

    QTemporaryDir dir;
    base::CarpetaPrograma::Fijar(dir.path() + q("/"));
    EXPECT_EQ(base::CarpetaPrograma::Usuario(), dir.path());
    EXPECT_EQ(base::CarpetaPrograma::Instalacion(), dir.path());
    EXPECT_EQ(base::CarpetaPrograma::Programas(), dir.path());
    base::CarpetaPrograma::Fijar(QString());
}

} // namespace
