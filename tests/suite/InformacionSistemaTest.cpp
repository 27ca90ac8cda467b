/*
 * Checks where the program keeps its private files and how it opens documents, links and other
 * programs. The first fixture points the runtime folder variable at a fresh directory, so the
 * folders are made, narrowed or refused on the real file system without touching the user's own.
 * The second one replaces the desktop opener and the process launcher with functions that only
 * record their arguments, so nothing is really started and the tests can check what would have
 * been passed on.
 */
#include "suite/InformacionSistema.h"

#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using suite::InformacionSistema;
namespace Resultado = suite::ResultadoAbrir;

// Uses lstat so that a link is measured itself and not its target. The mask drops the file type
// bits and leaves the permissions. If the call fails the test is marked failed and the zeroed
// struct gives 0, which does not match 0700 either.
mode_t modo(const QString& ruta)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(ruta).constData(), &st), 0) << ruta.toStdString();
    return st.st_mode & 0777;
}

// Points XDG_RUNTIME_DIR at a fresh folder for one test.
class CarpetaTemporalTest : public ::testing::Test {
protected:
    // The member sistema is built before SetUp runs, so these tests rely on the variable being
    // read when a folder is asked for, not in the constructor.
    void SetUp() override
    {
        anterior = qgetenv("XDG_RUNTIME_DIR");
        runtime = testdb::scratchDir() + QStringLiteral("/run-") + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(runtime);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", anterior); }

    QByteArray anterior;
    QString runtime;
    InformacionSistema sistema;
};

TEST_F(CarpetaTemporalTest, TheUsersFolderIsCreatedPrivateWithATrailingSeparator)
{
    const QString carpeta = sistema.CarpetaUsuario();
    EXPECT_EQ(carpeta, runtime + QStringLiteral("/lupario/"));
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    EXPECT_EQ(modo(runtime + QStringLiteral("/lupario")), mode_t(0700));
    // Asking again gives the same folder.
    EXPECT_EQ(sistema.CarpetaUsuario(), carpeta);
}

TEST_F(CarpetaTemporalTest, TheRunsFolderIsItsOwnPrivateAndComesBackWhenRemoved)
{
    const QString carpeta = sistema.CarpetaTemporal();
    EXPECT_TRUE(carpeta.startsWith(runtime + QStringLiteral("/lupario/")));
    EXPECT_TRUE(carpeta.endsWith(QLatin1Char('/')));
    // The final separator is cut off because lstat on a path ending in '/' would follow a link and
    // report its target.
    EXPECT_EQ(modo(carpeta.chopped(1)), mode_t(0700));
    EXPECT_EQ(sistema.CarpetaTemporal(), carpeta);
    EXPECT_EQ(InformacionSistema().CarpetaTemporal(), carpeta) << "one folder for the whole run";
    // A cleaner took it away: a new one is made.
    ASSERT_TRUE(QDir(carpeta).removeRecursively());
    const QString otra = sistema.CarpetaTemporal();
    EXPECT_TRUE(QFileInfo(otra).isDir());
    EXPECT_EQ(modo(otra.chopped(1)), mode_t(0700));
}

TEST_F(CarpetaTemporalTest, AWiderModeIsNarrowedBack)
{
    const QString ruta = runtime + QStringLiteral("/lupario");
    ASSERT_EQ(::mkdir(QFile::encodeName(ruta).constData(), 0777), 0);
    // mkdir filters its mode through the umask, so 0777 may end up as 0755. The chmod makes the
    // folder really open to all before it is asked for.
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0777), 0);
    EXPECT_EQ(sistema.CarpetaUsuario(), ruta + QLatin1Char('/'));
    EXPECT_EQ(modo(ruta), mode_t(0700));
}

TEST_F(CarpetaTemporalTest, ALinkInItsPlaceIsNotFollowed)
{
    const QString ajena = runtime + QStringLiteral("/ajena");
    QDir().mkpath(ajena);
    const QString ruta = runtime + QStringLiteral("/lupario");
    // Makes ruta a link that points to ajena. The folder returned must be neither the link nor its
    // target but another private one, and the run's folder has to be placed under that same
    // replacement.
    ASSERT_TRUE(QFile::link(ajena, ruta));
    const QString carpeta = sistema.CarpetaUsuario();
    EXPECT_NE(carpeta, ruta + QLatin1Char('/'));
    EXPECT_FALSE(carpeta.startsWith(ajena));
    EXPECT_TRUE(carpeta.endsWith(QLatin1Char('/')));
    EXPECT_EQ(modo(carpeta.chopped(1)), mode_t(0700));
    EXPECT_TRUE(sistema.CarpetaTemporal().startsWith(carpeta));
}

TEST_F(CarpetaTemporalTest, WithoutARuntimeFolderTheTempFolderIsUsed)
{
    // An empty variable counts as no runtime folder. The temp folder is shared between users, so
    // the name carries the effective user id: for user 1000 it ends in /lupario-1000/.
    qputenv("XDG_RUNTIME_DIR", QByteArray());
    const QString carpeta = sistema.CarpetaUsuario();
    EXPECT_EQ(carpeta, QDir::tempPath() + QStringLiteral("/lupario-%1/").arg(::geteuid()));
    EXPECT_EQ(modo(carpeta.chopped(1)), mode_t(0700));
}

TEST_F(CarpetaTemporalTest, AFolderThatCannotBeMadeIsAnErrorThatSaysWhere)
{
    qputenv("XDG_RUNTIME_DIR", QByteArray());
    // This local hides the fixture's member of the same name and holds TMPDIR. TearDown restores
    // only XDG_RUNTIME_DIR, so TMPDIR is put back by hand after the try block, which both outcomes
    // reach.
    const QByteArray anterior = qgetenv("TMPDIR");
    // Under a plain file no folder can be made, not even by root.
    const QString archivo = runtime + QStringLiteral("/archivo");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // QDir::tempPath follows TMPDIR on Unix, so the fallback folder would have to be made below
    // the plain file.
    qputenv("TMPDIR", QFile::encodeName(archivo + QStringLiteral("/tmp")));
    try {
        sistema.CarpetaTemporal();
        ADD_FAILURE() << "a folder was made";
    } catch (const base::RuntimeError& e) {
        EXPECT_TRUE(e.err().Description.contains(archivo)) << e.err().Description.toStdString();
    }
    qputenv("TMPDIR", anterior);
}

TEST(InformacionSistema, MachineAndUser)
{
    InformacionSistema sistema;
    EXPECT_FALSE(sistema.NombreEquipo().isEmpty());
    EXPECT_FALSE(sistema.UsuarioSesion().isEmpty());
}

class AbrirConProgramaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta = testdb::scratchDir() + QStringLiteral("/abrir");
        QDir().mkpath(carpeta);
        archivo = carpeta + QStringLiteral("/Mis datos a.txt");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        // The answer is read from the member at each call, so a test can set abridorResponde to
        // false after SetUp and simulate a desktop that refuses the file.
        sistema.setAbridor([this](const QUrl& url) { abiertas << url; return abridorResponde; });
        sistema.setLanzador([this](const QString& p, const QStringList& a, const QString& c) {
            lanzados << p;
            argumentos = a;
            carpetaLanzada = c;
            return true;
        });
    }

    InformacionSistema sistema;
    QString carpeta;
    QString archivo;
    bool abridorResponde = true;
    QList<QUrl> abiertas;
    QStringList lanzados;
    QStringList argumentos;
    QString carpetaLanzada;
};

TEST_F(AbrirConProgramaTest, OpensAQuotedPathWithItsProgram)
{
    // The quotes around the path are removed before the URL is built; the blanks in the name stay.
    EXPECT_EQ(sistema.AbrirConPrograma(0, QString(), QLatin1Char('"') + archivo + QLatin1Char('"'), QString(), QString(), 6),
              Resultado::Abierto);
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first(), QUrl::fromLocalFile(archivo));
    EXPECT_TRUE(lanzados.isEmpty());
}

TEST_F(AbrirConProgramaTest, RelativeNamesMissingFilesAndOperations)
{
    // A relative name is looked up in the folder given as the fifth argument, and "open" acts like
    // an empty operation.
    EXPECT_EQ(sistema.AbrirConPrograma(0, QStringLiteral("open"), QStringLiteral("Mis datos a.txt"), QString(), carpeta, 0),
              Resultado::Abierto);
    EXPECT_EQ(sistema.AbrirConPrograma(0, QString(), carpeta + QStringLiteral("/no.txt")), Resultado::ArchivoInexistente);
    EXPECT_EQ(sistema.AbrirConPrograma(0, QStringLiteral("print"), archivo), Resultado::SinPrograma);
    abridorResponde = false;
    EXPECT_EQ(sistema.AbrirConPrograma(0, QString(), archivo), Resultado::SinPrograma);
    // Only two calls reached the opener: the first one and the one it refused. The missing file
    // and the "print" operation were turned down before that.
    EXPECT_EQ(abiertas.size(), 2);
}

TEST_F(AbrirConProgramaTest, WebLinksGoToTheDesktop)
{
    // A web address is not looked up on disk, so it does not end as ArchivoInexistente.
    EXPECT_EQ(sistema.AbrirConPrograma(0, QString(), QStringLiteral("https://wa.me/5491155550000?text=Hola")),
              Resultado::Abierto);
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(abiertas.first().host(), QStringLiteral("wa.me"));
}

TEST_F(AbrirConProgramaTest, AProgramWithParametersGetsThemAsAListWithoutAShell)
{
    const QString programa = carpeta + QStringLiteral("/herramienta");
    QFile f(programa);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The parameters are split into a list: the quoted "a b" is one argument without its quotes,
    // and ';' is an ordinary argument because no shell interprets it. With no folder given, the
    // program's own folder becomes the working folder.
    EXPECT_EQ(sistema.AbrirConPrograma(0, QString(), programa, QStringLiteral("\"a b\" ; rm -rf x"), QString(), 1),
              Resultado::Abierto);
    ASSERT_EQ(lanzados, QStringList{programa});
    EXPECT_EQ(argumentos, (QStringList{QStringLiteral("a b"), QStringLiteral(";"), QStringLiteral("rm"),
                                       QStringLiteral("-rf"), QStringLiteral("x")}));
    EXPECT_EQ(carpetaLanzada, carpeta);
    EXPECT_TRUE(abiertas.isEmpty());
}

} // namespace
