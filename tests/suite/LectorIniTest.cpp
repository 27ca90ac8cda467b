/*
 * Checks how an INI value is found and read: the file's location, the match of section and key,
 * the default and the text encoding. Tests that read the fixtures folder directly share the reader
 * that SetUp points there. The others build their own, because they need another folder or none
 * set. One of them changes the folders held by base::CarpetaPrograma, which outlive the test and
 * have to be cleared at its end.
 */
#include "suite/LectorIni.h"

#include "platform/base/CarpetaPrograma.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString fixtures() { return testdb::sourceDir() + QStringLiteral("/tests/suite/fixtures"); }

class LectorIniTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a folder set on this reader does
    // not reach the next one.
    void SetUp() override { ini.setCarpetaPrograma(fixtures()); }
    suite::LectorIni ini;
};

TEST_F(LectorIniTest, BareNameIsFoundInTheProgramFolderInAnyCase)
{
    // The file on disk is "Tq812Vb.Ini".
    for (const char* nombre : {"TQ812VB.INI", "tq812vb.ini", "Tq812Vb.Ini"}) {
        // The default "1" differs from the stored "0", so a file that was not found cannot pass
        // for a hit.
        EXPECT_EQ(ini.LeerClave(QString::fromLatin1(nombre), QStringLiteral("JUAN-PC|ANA"), QStringLiteral("FlatToolbars"),
                                QStringLiteral("1")),
                  QStringLiteral("0"))
            << nombre;
    }
    // The path comes back with the spelling on disk, not the one asked for.
    EXPECT_EQ(ini.UbicarArchivo(QStringLiteral("TQ812VB.INI")), fixtures() + QStringLiteral("/Tq812Vb.Ini"));
    // A name with a folder is looked up in that folder, also ignoring case.
    EXPECT_EQ(ini.LeerClave(fixtures() + QStringLiteral("/TQ812VB.ini"), QStringLiteral("ANA_GESTION1Styles"),
                            QStringLiteral("Styles"), QStringLiteral("4")),
              QStringLiteral("2"));
}

TEST_F(LectorIniTest, SectionsAndKeysIgnoreCaseAndValuesAreTrimmed)
{
    // Columns are section, key, default and expected value. "Vacia" is given "def" and expects "",
    // which tells an empty value from a missing key.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"ana_gestion1STYLES", "styles", "4", "2"},                 // first section of that name wins
        {"ANA_GESTION1Styles", "Otra", "def", "def"},               // only in the repeated section
        {"ANA_GESTION1Styles", "Comentario", "", "  con blancos  "},  // quotes keep inner blanks
        {"ANA_GESTION1Styles", "Nombre", "", "Compañía Ñandú"},     // Windows-1252 text
        {"ANA_GESTION1Styles", "Vacia", "def", ""},                 // present but empty
        {"ANA_GESTION1Styles", "NoExiste", "4", "4"},
        {"NoHay", "Styles", "4", "4"},
        {"juan-pc|anabasededatos", "SERVIDOR", "", "SRV01"},
        {"JUAN-PC|ANABaseDeDatos", "Clave Con Blancos", "", "valor = con igual"},
        {"JUAN-PC|ANABaseDeDatos", "UserPassWord", "", "B64:cGFtcGVybw=="},
    };
    for (const auto& [section, key, def, want] : cases) {
        // The literals hold UTF-8; fromLatin1 would turn "ñ" into two characters and the
        // Windows-1252 row would fail.
        EXPECT_EQ(ini.LeerClave(QStringLiteral("TQ812VB.INI"), QString::fromUtf8(section), QString::fromUtf8(key),
                                QString::fromUtf8(def)),
                  QString::fromUtf8(want))
            << section << " / " << key;
    }
}

TEST_F(LectorIniTest, MissingFileGivesTheDefault)
{
    EXPECT_EQ(ini.LeerClave(QStringLiteral("NOESTA.INI"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.UbicarArchivo(QStringLiteral("NOESTA.INI")), QString());
    // Without an override the folder is the program's.
    suite::LectorIni porDefecto;
    EXPECT_EQ(porDefecto.CarpetaPrograma(), QCoreApplication::applicationDirPath());
}

TEST_F(LectorIniTest, AnInstallationsFileIsReadWhenTheUserHasNone)
{
    // The user's program folder has no INI file; the installation's has the suite's.
    const QString usuario = testdb::scratchDir() + QStringLiteral("/ini-usuario");
    QDir().mkpath(usuario);
    base::CarpetaPrograma::Fijar(usuario, fixtures(), fixtures());
    // No setCarpetaPrograma here, since a folder set on the reader would bypass the search under
    // test.
    suite::LectorIni instalado;
    EXPECT_EQ(instalado.LeerClave(QStringLiteral("TQ812VB.INI"), QStringLiteral("JUAN-PC|ANA"), QStringLiteral("FlatToolbars"),
                                  QStringLiteral("1")),
              QStringLiteral("0"));
    // Reached even after a failed EXPECT_EQ, so later readers without a folder of their own do not
    // inherit these.
    base::CarpetaPrograma::Fijar(QString());
}

TEST_F(LectorIniTest, Utf8FileWithByteOrderMark)
{
    const QString carpeta = testdb::scratchDir() + QStringLiteral("/ini-utf8");
    QDir().mkpath(carpeta);
    QFile f(carpeta + QStringLiteral("/Prueba.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF[Sección]\nClave=Ñandú\n");
    // Closing flushes the buffered bytes to disk before the reader opens the file.
    f.close();
    suite::LectorIni otro;
    otro.setCarpetaPrograma(carpeta);
    // "SECCIÓN" has to match "[Sección]", so ignoring case covers accented letters too, not just
    // ASCII.
    EXPECT_EQ(otro.LeerClave(QStringLiteral("PRUEBA.INI"), QStringLiteral("SECCIÓN"), QStringLiteral("clave")),
              QStringLiteral("Ñandú"));
}

} // namespace
