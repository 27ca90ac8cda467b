/*
 * Checks how run-time errors reach the operator and the log, and how SQL errors reach the AUX_ERR
 * table. InformarError shows a message, returns the operator's answer and appends a line to
 * QMERR.LOG in the folder chosen by CarpetaRegistroErrores; AnotarError writes to that same log,
 * and RevisarRegistroErrores moves a pipe out of its place at the start. OcultarSecretos masks
 * passwords in text. The tests depend on process-wide state (environment variables, clock, command
 * line, shared connection), which has to be set before the call and put back afterwards.
 */
#include "startup/InformeErrores.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/Tuberia.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class InformarErrorTest : public ::testing::Test {
protected:
    // temp only has to be set for tmp to be used as the folder. The spaces around the path in tmp
    // check that they are trimmed, and the fixed clock makes the log lines predictable.
    void SetUp() override
    {
        prueba::reiniciarTodo();
        carpeta = prueba::carpetaNueva();
        qputenv("temp", "1");
        qputenv("tmp", (q("  ") + carpeta + q("  ")).toLocal8Bit());
        setReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
    // Environment, clock and command line belong to the whole process and would otherwise carry
    // over into the next test.
    void TearDown() override
    {
        qunsetenv("temp");
        qunsetenv("tmp");
        setReloj({});
        setLineaComandos(QString());
        prueba::reiniciarTodo();
    }
    // The log is UTF-8, the text encoding of the system its readers use.
    QString log() const { return QString::fromUtf8(prueba::leerBytes(carpeta + q("/QMERR.LOG"))); }
    QString carpeta;
};

base::ErrObject error(long numero, const char* texto, const char* fuente = "Lupario")
{
    return base::ErrObject{numero, q(texto), q(fuente)};
}

} // namespace

TEST_F(InformarErrorTest, ShowsTheErrorAndAppendsItsLine)
{
    // The answer must be queued before the call, since the message takes it from there in place of
    // an operator.
    dialogs::MessageService::instance().queueAnswer(dialogs::vbIgnore);
    EXPECT_EQ(InformarError(error(base::ErrNumber::FileNotFound, " File not found "), std::nullopt, q("MenuExes")), dialogs::vbIgnore);
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    const dialogs::ShownMessage& m = dialogs::MessageService::instance().shown().first();
    EXPECT_EQ(m.text, q("Ha ocurrido el Siguiente Error (53) File not found"));
    EXPECT_EQ(m.title, q("Lupario - MenuExes Aviso al operador!!! - 2 "));
    EXPECT_EQ(m.style, dialogs::vbAbortRetryIgnore | dialogs::vbCritical);

    dialogs::MessageService::instance().queueAnswer(dialogs::vbRetry);
    EXPECT_EQ(InformarError(error(-5, "Otro", "")), dialogs::vbRetry);
    // Without source and routine only the fixed part of the title is left, with its leading space.
    EXPECT_EQ(dialogs::MessageService::instance().shown().last().title, q(" Aviso al operador!!! - 2 "));

    // Compared as raw bytes to pin the CRLF line ends, the UTF-8 form of ó (C3 B3) and the
    // month-first date: 5 March gives 03-05-2024. Both lines are there because the second call
    // appends.
    EXPECT_EQ(prueba::leerBytes(carpeta + q("/QMERR.LOG")),
              QByteArray("03-05-2024 14:07:09 Rutina: - MenuExes Mensaje Ha ocurrido el Siguiente Error (53) File not found "
                         "Respondi\xC3\xB3 : Ignorar\r\n"
                         "03-05-2024 14:07:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-5) Otro Respondi\xC3\xB3 : Reintentar\r\n"));
}

TEST_F(InformarErrorTest, EveryAnswerIsLoggedByName)
{
    // vbOK has no name in the log, so its line ends right after the colon and space.
    const std::pair<int, const char*> respuestas[] = {
        {dialogs::vbAbort, "Abortar"}, {dialogs::vbCancel, "Cancelar"}, {dialogs::vbYes, "Sí"}, {dialogs::vbNo, "No"}, {dialogs::vbOK, ""},
    };
    for (const auto& [respuesta, nombre] : respuestas) {
        dialogs::MessageService::instance().queueAnswer(respuesta);
        EXPECT_EQ(InformarError(error(1, "x"), dialogs::vbOKCancel, q("R")), respuesta);
        // The log grows through the loop, so only its end belongs to the current answer.
        EXPECT_TRUE(log().endsWith(q("Respondió : ") + q(nombre) + q("\r\n"))) << nombre;
        EXPECT_EQ(dialogs::MessageService::instance().shown().last().style, dialogs::vbOKCancel);
    }
}

TEST_F(InformarErrorTest, ErrorZeroShowsNothingButTheLogExists)
{
    EXPECT_EQ(InformarError(error(0, "nada")), 0);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
    EXPECT_TRUE(QFile::exists(carpeta + q("/QMERR.LOG")));
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(InformarErrorTest, FolderIsTmpOnlyWhenTempIsSetAndItIsPrivate)
{
    const QString delUsuario = suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaUsuario());
    qunsetenv("temp");
    EXPECT_EQ(CarpetaRegistroErrores(), delUsuario) << "temp unset: the user's folder even with tmp set";
    qputenv("temp", "1");
    qunsetenv("tmp");
    EXPECT_EQ(CarpetaRegistroErrores(), delUsuario) << "temp set, tmp unset: likewise";
    qputenv("tmp", carpeta.toLocal8Bit());
    EXPECT_EQ(CarpetaRegistroErrores(), carpeta + q("/"));
    // A folder others can write to could hold anything under the log's name.
    QFile::setPermissions(carpeta, QFile::permissions(carpeta) | QFileDevice::WriteOther);
    EXPECT_EQ(CarpetaRegistroErrores(), delUsuario);
    // /tmp is normally writable by every account, so it is refused for the same reason as the
    // folder above.
    qputenv("tmp", "/tmp");
    EXPECT_EQ(CarpetaRegistroErrores(), delUsuario);
    // The log outlives the run: it is not in the run's own folder.
    EXPECT_NE(delUsuario, suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal()));
}

// A pipe planted as the log while its folder was open, with another account
// listening on it: no error line goes into it, and nothing waits on it.
TEST_F(InformarErrorTest, APipeAsTheLogGetsNoLineAndIsNotWaitedOn)
{
    Tuberia escuchada(carpeta + q("/QMERR.LOG"), true);
    ASSERT_TRUE(escuchada.Hecha());
    AnotarError(error(5, "anotado"), q("R"));
    InformarError(error(5, "informado"));
    EXPECT_EQ(escuchada.Recibido(), QByteArray());
    EXPECT_FALSE(escuchada.Esperada());
    // The first pipe has to leave the path before a second one can be made there.
    QFile::remove(carpeta + q("/QMERR.LOG"));
    // Nobody listening: the write would wait for a reader.
    Tuberia sola(carpeta + q("/QMERR.LOG"));
    AnotarError(error(5, "anotado"), q("R"));
    EXPECT_FALSE(sola.Esperada());
    EXPECT_EQ(sola.Recibido(), QByteArray());
}

// At the start such a log is set aside and named, and the errors go to a new log
// of the user's own.
TEST_F(InformarErrorTest, TheStartSetsAsideALogThatIsNotTheUsersOwnAndNamesIt)
{
    const QString ruta = carpeta + q("/QMERR.LOG");
    Tuberia tuberia(ruta, true);
    ASSERT_TRUE(tuberia.Hecha());
    // arg replaces both %1 with the path, so the text names the log and the place it was moved to.
    EXPECT_EQ(RevisarRegistroErrores(),
              q("El registro de errores %1 es una tubería con nombre, no un archivo propio: el programa no lo lee ni escribe en él. "
                "Quedó apartado como %1.apartado y los errores se anotan en un registro nuevo.").arg(ruta));
    AnotarError(error(5, "anotado"), q("R"));
    EXPECT_TRUE(log().contains(q("anotado")));
    EXPECT_EQ(RevisarRegistroErrores(), std::nullopt) << "the new log is the user's own";
    EXPECT_EQ(tuberia.Recibido(), QByteArray());
    QFile::remove(ruta + q(".apartado"));
}

TEST_F(InformarErrorTest, SecretsNeverReachTheLogOrTheScreen)
{
    const QString parametros = q("@server=sqlite; @dbname=x.db; @usuario=ana; @Password=Tr0ub4dor; @Caja=1;");
    setLineaComandos(parametros);
    suite::Conexion().setClave(q("Tr0ub4dor"));
    sesion().CadenaDSN = q("DSN=x.db; UID=ana; PWD=Tr0ub4dor");
    base::ErrObject e = error(base::ErrNumber::InvalidProcedureCall, "");
    // The same password enters in the connection text, in the command line and loose, and a second
    // one that the program does not know stands behind a Password key. The first can be found by
    // its value, the second only by its key.
    e.Description = q("fallo con ") + sesion().CadenaDSN + q(" y ") + parametros + q(" clave Tr0ub4dor; Password=otra;");
    InformarError(e, std::nullopt, q("Prueba"));
    const QString mostrado = dialogs::MessageService::instance().shown().last().text;
    for (const QString& texto : {mostrado, log()}) {
        EXPECT_FALSE(texto.contains(q("Tr0ub4dor"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(q("otra"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(q("fallo con"))) << texto.toStdString();
    }
}

// A password with ';', quotes or braces, in every spelling a connection text
// allows, with the program's own password known and not known.
TEST_F(InformarErrorTest, APasswordWithSeparatorsIsMaskedWhole)
{
    // clave is the password the program knows; when it is empty, the masking has only the key and
    // the quoting to go by.
    struct Caso { const char* texto; const char* clave; };
    // A separator inside braces or quotes belongs to the password, and a doubled closing mark does
    // not end it: in {Zz9}};secreto} the value runs to the last brace. Keys are found in different
    // letter cases, with spaces around the equals sign, and also as the end of UserPassWord. After
    // an opening brace that is never closed, what follows is masked.
    const Caso casos[] = {
        {"DSN=x; UID=ana; PWD={Zz9;secreto}; APP=siguiente", "Zz9;secreto"},
        {"DSN=x; UID=ana; PWD={Zz9;secreto}; APP=siguiente", ""},
        {"DSN=x; PWD={Zz9}};secreto}; APP=siguiente", ""},
        {"Provider=x;Password=\"Zz9;secreto\";APP=siguiente", "Zz9;secreto"},
        {"Provider=x;Password=\"Zz9;secreto\";APP=siguiente", ""},
        {"Provider=x;Password=\"Zz9\"\";secreto\";APP=siguiente", ""},
        {"Provider=x;password = 'Zz9'';secreto';APP=siguiente", ""},
        {"Provider=x;UserPassWord=Zz9secreto;APP=siguiente", ""},
        {"error: PWD={Zz9;secreto", ""},
    };
    for (const Caso& caso : casos) {
        suite::Conexion().setClave(q(caso.clave));
        const QString oculto = OcultarSecretos(q(caso.texto));
        EXPECT_FALSE(oculto.contains(q("Zz9"))) << caso.texto << " -> " << oculto.toStdString();
        EXPECT_FALSE(oculto.contains(q("secreto"))) << caso.texto << " -> " << oculto.toStdString();
        EXPECT_TRUE(oculto.contains(q("****"))) << caso.texto << " -> " << oculto.toStdString();
        // Masking must stop at the end of the value, so the next setting has to survive.
        if (QByteArray(caso.texto).contains("siguiente")) {
            EXPECT_TRUE(oculto.endsWith(q("APP=siguiente"))) << caso.texto << " -> " << oculto.toStdString();
        }
    }
    suite::Conexion().setClave(QString());
}

class RegistrarErrorSQLTest : public PruebaBaseDatos {};

TEST_F(RegistrarErrorSQLTest, WritesOneRowWithTheDescriptionCut)
{
    setReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    setNombreEjecutable(q("lupario"));
    // An empty process name falls back to the name of the executable, and the 300 characters are
    // cut to 250.
    RegistrarErrorSQL(q("INSERT INTO X VALUES (1)"), QString(), ado::NativeError::DuplicateKey, QString(300, QLatin1Char('d')));
    RegistrarErrorSQL(q("UPDATE Y"), q("Otro"), ado::NativeError::Constraint, q("corta"));
    setReloj({});
    // Descending order puts the duplicate-key row first, as its number is the larger one.
    ado::Recordset rs = ado().OpenRecordset(q("SELECT * FROM AUX_ERR ORDER BY ERROR DESC"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(q("Proceso")).toString(), q("lupario"));
    // The seconds are not kept: 14:07:09 is stored as 14:07.
    EXPECT_EQ(rs.Fields(q("Fecha")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(rs.Fields(q("Error")).toInt(), ado::NativeError::DuplicateKey);
    EXPECT_EQ(rs.Fields(q("Descripcion")).toString(), QString(250, QLatin1Char('d')));
    EXPECT_EQ(rs.Fields(q("SQL")).toString(), q("INSERT INTO X VALUES (1)"));
    EXPECT_EQ(rs.Fields(q("PC")).toString(), suite::Sistema().NombreEquipo());
    EXPECT_EQ(rs.Fields(q("Usuario")).toString(), q("demo"));
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(q("Proceso")).toString(), q("Otro"));
    EXPECT_EQ(rs.Fields(q("Descripcion")).toString(), q("corta"));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    setNombreEjecutable(QString());
}

TEST_F(RegistrarErrorSQLTest, ClosedConnectionIsPassedOver)
{
    // With no connection there is nowhere to write the row, and that must not bring up a message
    // of its own.
    suite::Conexion().Desconectar();
    RegistrarErrorSQL(q("X"), q("P"), 1, q("d"));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}
