/*
 * Checks how MenuExes turns a menu entry into a program start: it looks for an executable inside
 * the program folder, builds one argument text from the connection, session and settings, and
 * passes both to a launcher function. The fixture replaces the launcher with a lambda that records
 * the request and answers with a chosen process id, so no process starts until the last test puts
 * the real launcher back. Error paths are driven by answers queued in MessageService before the
 * call and judged by the boxes recorded after it.
 */
#include "startup/MenuExes.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/ParametrosInicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

using namespace startup;

namespace {

// The literals are read as UTF-8, which the accented title "Atención" needs.
QString q(const char* s) { return QString::fromUtf8(s); }

struct Lanzamiento {
    QString programa;
    QStringList argumentos;
    QString carpeta;
};

// A failed ASSERT leaves just this function, not the test that called it. The owner's execute
// permission at the end is what lets the file count as a program; the case noejecutable is a copy
// without it.
void crearEjecutable(const QString& ruta, const QByteArray& contenido = "#!/bin/sh\nexit 0\n")
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class MenuExesTest : public PruebaBaseDatos {
protected:
    void SetUp() override
    {
        // The base SetUp resets the session and the suite objects and then connects with an empty
        // password, so the values below would be lost if they were set before it.
        PruebaBaseDatos::SetUp();
        carpeta = prueba::carpetaNueva();
        setCarpetaDelPrograma(carpeta);
        // The name on disk has a capital T while the tests ask for "tarvelo" or "TARVELO", which
        // exercises the search without regard to case.
        crearEjecutable(carpeta + q("/Tarvelo"));
        AjustesPrograma a;
        a.FichaLanzamiento = q("QMVB@");
        setAjustesPrograma(a);
        suite::Conexion().setClave(q("clave"));
        sesion().UsuarioLogeado = q("demo");
        sesion().Caja = q("3");
        setLanzadorProgramas([this](const QString& p, const QStringList& a, const QString& c) -> qint64 {
            lanzados.append({p, a, c});
            return respuesta;
        });
    }
    void TearDown() override
    {
        // The lambda holds a pointer to this fixture, so it has to be removed before the fixture
        // is destroyed.
        setLanzadorProgramas({});
        setCarpetaDelPrograma(QString());
        PruebaBaseDatos::TearDown();
    }
    // MenuExes writes into the extra text it receives, so it gets a local copy. The id starts at
    // -1, which means that a result of 0 was really written.
    long lanzar(const QString& programa, QString extra = {})
    {
        long id = -1;
        MenuExes(programa, extra, id);
        return id;
    }

    QString carpeta;
    QList<Lanzamiento> lanzados;
    qint64 respuesta = 4242;
};

} // namespace

TEST_F(MenuExesTest, StartsTheProgramFromTheProgramFolderWithTheParameterText)
{
    // Pads "ART-1" with 20 blanks to 25 characters. The blanks must reach the argument unchanged,
    // while LeerParametro further down returns the code without them.
    const QString codigo = q("ART-1").leftJustified(25);
    QString extra = q("A B");
    long id = 0;
    MenuExes(q("shell:tarvelo @idarticulo=") + codigo, extra, id);
    EXPECT_EQ(id, 4242);
    EXPECT_EQ(extra, q("B")) << "only what follows the first blank, also in the caller's variable";
    ASSERT_EQ(lanzados.size(), 1);
    EXPECT_EQ(lanzados[0].programa, carpeta + q("/Tarvelo")) << "found without regard to letter case";
    EXPECT_EQ(lanzados[0].carpeta, carpeta);
    ASSERT_EQ(lanzados[0].argumentos.size(), 1);
    const QString argumento = lanzados[0].argumentos[0];
    EXPECT_TRUE(argumento.startsWith(q("@idarticulo=") + codigo + q(" ; @server=sqlite; @dbname=") + archivo()))
        << argumento.toStdString();
    EXPECT_TRUE(argumento.endsWith(q("; @ParametroAdicional=B; QMVB@ ; @UsuarioLogeado = demo; @Caja=3;")));

    // The started program reads back what was written.
    const ParametrosInicio p = LeerParametros(argumento);
    EXPECT_EQ(p.Servidor, q("sqlite"));
    EXPECT_EQ(p.BaseDatos, archivo());
    EXPECT_EQ(p.Usuario, q("demo"));
    EXPECT_EQ(p.Clave, q("clave"));
    EXPECT_EQ(p.ParametroAdicional, q("B"));
    EXPECT_EQ(p.Caja, q("3"));
    EXPECT_EQ(LeerParametro(argumento, q("@idarticulo")), q("ART-1"));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(MenuExesTest, ProgramsByNameOrByAPathInsideTheFolder)
{
    QDir(carpeta).mkpath(q("sub"));
    crearEjecutable(carpeta + q("/sub/otro"));
    EXPECT_EQ(lanzar(q("TARVELO"), q("CC")), 4242);
    EXPECT_EQ(lanzados.last().programa, carpeta + q("/Tarvelo"));
    // The first 24 characters end inside "@dbname", enough to show that the text opens with the
    // separator when the entry has no arguments.
    EXPECT_EQ(lanzados.last().argumentos.first().left(24), q(" ; @server=sqlite; @dbna")) << "no arguments of its own";
    // An absolute path is accepted because it lies inside the program folder. The first blank ends
    // the path, and "-x" goes in front of the parameters.
    EXPECT_EQ(lanzar(q("shell:") + carpeta + q("/sub/otro -x")), 4242);
    EXPECT_EQ(lanzados.last().programa, carpeta + q("/sub/otro"));
    EXPECT_TRUE(lanzados.last().argumentos.first().startsWith(q("-x ; @server=")));
    EXPECT_EQ(lanzar(q("shell:sub\\otro")), 4242) << "a backslash is the path separator";
    EXPECT_EQ(lanzados.last().programa, carpeta + q("/sub/otro"));
}

TEST_F(MenuExesTest, WhatIsNotAProgramOfTheFolderIsNeverStarted)
{
    crearEjecutable(prueba::carpetaNueva() + q("/fuera"));
    QFile::copy(carpeta + q("/Tarvelo"), carpeta + q("/noejecutable"));
    QFile(carpeta + q("/noejecutable")).setPermissions(QFile::ReadOwner);
    const QString casos[] = {q("shell:/bin/sh -c 'rm -rf ~'"), q("shell:../fuera"), q("no-existe"), q("noejecutable"),
                             q("shell:sub/../../fuera")};
    for (const QString& programa : casos) {
        // Boxes pile up across the loop, so they are cleared for each case; otherwise the size of
        // 2 would hold for the first one alone.
        dialogs::MessageService::instance().clearShown();
        // Ignore answers the error reporter and lets MenuExes go on to its own message, which
        // makes two boxes. The call would need another answer if it retried.
        dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
        EXPECT_EQ(lanzar(programa), 0) << programa.toStdString();
        const auto& mostrados = dialogs::MessageService::instance().shown();
        ASSERT_EQ(mostrados.size(), 2) << programa.toStdString();
        EXPECT_TRUE(mostrados[0].title.contains(q("MenuExes"))) << "the error reporter first";
        EXPECT_EQ(mostrados[1].text, q("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"));
        EXPECT_EQ(mostrados[1].title, q("Atención"));
        EXPECT_EQ(mostrados[1].style, dialogs::vbOKOnly | dialogs::vbCritical);
    }
    EXPECT_TRUE(lanzados.isEmpty());
}

TEST_F(MenuExesTest, AbortLeavesWithoutTheMessageAndAFailedStartIsReported)
{
    // Abort ends the call after the reporter's box, so there is one box and the "Opcion no
    // Implementada" message is missing.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbAbort);
    EXPECT_EQ(lanzar(q("no-existe")), 0);
    EXPECT_EQ(dialogs::MessageService::instance().shown().size(), 1);

    dialogs::MessageService::instance().clearShown();
    // A launcher result of 0 means that the start failed. The first try brings a box answered with
    // Retry, the second a box answered with Ignore, and then the final message follows: two starts
    // and three boxes.
    respuesta = 0;
    dialogs::MessageService::instance().queueAnswer(dialogs::vbRetry);
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    EXPECT_EQ(lanzar(q("tarvelo")), 0);
    EXPECT_EQ(lanzados.size(), 2) << "Retry starts it again";
    EXPECT_EQ(dialogs::MessageService::instance().shown().size(), 3);
    EXPECT_FALSE(dialogs::MessageService::instance().shown()[0].text.contains(q("clave"))) << "no parameter text in the report";
}

TEST_F(MenuExesTest, TheProgramReallyStartsWithoutAShell)
{
    // An empty function brings back the real launcher, so this test starts a true process.
    setLanzadorProgramas({});
    const QString salida = carpeta + q("/salida.txt");
    // Written aside and renamed, so the file appears only once it is whole.
    crearEjecutable(carpeta + q("/eco"), (q("#!/bin/sh\nprintf '%s|' \"$#\" \"$1\" > '") + salida + q(".parcial' && mv '")
                                          + salida + q(".parcial' '") + salida + q("'\n"))
                                             .toUtf8());
    // A shell would run the touch and expand the asterisk. The script prints the number of its
    // arguments and the first one, each followed by '|', so "1|$(touch x) *" proves that the text
    // arrived as a single untouched argument.
    const long id = lanzar(q("shell:eco $(touch x) *"));
    EXPECT_GT(id, 0);
    // The script may still be running when the id comes back, so the test looks for its file every
    // 20 ms and gives up after 20 seconds.
    QDeadlineTimer plazo(20000);
    while (!QFile::exists(salida) && !plazo.hasExpired()) { QThread::msleep(20); }
    ASSERT_TRUE(QFile::exists(salida)) << "the program did not run";
    const QString escrito = prueba::leerArchivo(salida);
    EXPECT_TRUE(escrito.startsWith(q("1|$(touch x) * ; @server=sqlite;"))) << escrito.toStdString();
    // The program's working folder is the program folder, so a touch that had been executed would
    // have left its file here.
    EXPECT_FALSE(QFile::exists(carpeta + q("/x")));
}
