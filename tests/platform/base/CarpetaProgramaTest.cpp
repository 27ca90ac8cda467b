// The program folder of an installation: the user's files over the installation's.
#include "platform/base/CarpetaPrograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
