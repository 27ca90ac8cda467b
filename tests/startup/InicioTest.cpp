/*
 * Runs InicializarConexion from start to end and checks what it leaves behind: the open
 * connection, the session values and the row in Control_Acceso, or the message and exit code when
 * it fails. The start takes its parameters from a text, from the command line or from the INI file
 * in the program folder. The fixture gives each test a new folder and database and records the
 * requested exit code, so the process goes on. Session, connection, messages and report printer
 * are shared by the process, so prueba::reiniciarTodo has to come between two starts that should
 * not see each other.
 */
#include "startup/Inicio.h"
#include "startup/InformeErrores.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/ControlAcceso.h"
#include "startup/MotorImpresion.h"
#include "platform/base/Servicio.h"
#include "startup/ServiciosExternos.h"
#include "startup/Sesion.h"
#include "suite/DialogoConexion.h"
#include "suite/Instancias.h"
#include "support/GuionModal.h"
#include "support/ServidorTds.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

void escribirTexto(const QString& ruta, const QString& texto)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// The start-up of the program on an embedded database, from a program folder of
// its own, with the program's end recorded instead of taken.
class Inicio : public ::testing::Test {
protected:
    // The program folder is held in two places, the start-up and the INI reader, and both are
    // given it. The inserted rows are what the start later reads as settings: period 2024,
    // background colour 65280 and a business unit whose leading spaces must be kept.
    void SetUp() override
    {
        prueba::reiniciarTodo();
        carpeta = prueba::carpetaNueva();
        setCarpetaDelPrograma(carpeta);
        suite::ArchivoIni().setCarpetaPrograma(carpeta);
        setNombreEjecutable(q("lupario"));
        setFinPrograma([this](int c) { codigoFin = c; });
        base::Servicio<ServiciosExternos>::Instalar(&externos);
        setAjustesPrograma(AjustesPrograma{});
        base = prueba::nuevaBaseDatos(q("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, POLITICANEGOCIO) VALUES "
                                        "('DATOS', 'PERIODO', '2024', 0), ('DATOS', 'CFONDO', '65280', 0);"
                                        "INSERT INTO ta_usuarios (NOMBRE, UNEGOCIO) VALUES ('demo', '   2');"));
    }
    // The end handler captures this object and the service is one of its members, so both are
    // taken out before the object is destroyed.
    void TearDown() override
    {
        setFinPrograma({});
        base::Servicio<ServiciosExternos>::Instalar(nullptr);
        setCarpetaDelPrograma(QString());
        setNombreEjecutable(QString());
        prueba::reiniciarTodo();
    }
    // The server is spelled SQLite here and sqlite in other tests; both lead to the embedded
    // database.
    QString parametros(const QString& archivo, const char* clave = "") const
    {
        return q("@server=SQLite; @dbname=") + archivo + q("; @usuario=demo; @Password=") + q(clave)
            + q("; @UsuarioLogeado=demo; @Caja=3; @ParametroAdicional=PR;");
    }
    ResultadoInicio iniciar(const QString& texto)
    {
        QString conexion;
        return InicializarConexion(false, texto, conexion, 3);
    }
    // Counts through the program's shared connection, so one must be open: after a shutdown the
    // test has to reconnect first.
    long contar(const QString& tabla, const QString& condicion = q("1=1"))
    {
        return long(testdb::scalar(suite::Conexion().ConexionAdo(),
                                   q("SELECT COUNT(*) FROM ") + tabla + q(" WHERE ") + condicion)
                        .toLongLong());
    }

    QString carpeta;
    QString base;
    // Stays at -1 as long as the program's end has not been asked for.
    int codigoFin = -1;
    // Declared before externos, which keeps a reference to it.
    QStringList consultasCreadas;
    // The lookups library's service, as a record of the files it was asked for.
    struct Externos : ServiciosExternos {
        explicit Externos(QStringList& c) : creadas(c) {}
        void CrearConsultasPredeterminadas(const QString& archivo) override { creadas << archivo; }
        void QuitarDefinicionesDeLaInstalacion(const QString&) override {}
        QStringList& creadas;
    } externos{consultasCreadas};
};

} // namespace

TEST_F(Inicio, StartsOnTheEmbeddedDatabaseLoadsTheSettingsAndLogsTheAccess)
{
    // Computer and user in upper case, joined by a bar, name the INI section with the settings of
    // this workstation; the session keeps the first 50 characters of it.
    const QString estacion = suite::Sistema().NombreEquipo().toUpper() + q("|") + suite::Sistema().UsuarioSesion().toUpper();
    escribirTexto(carpeta + q("/tq812vb.ini"), q("[") + estacion + q("]\r\nFlatToolbars=2\r\n"));

    EXPECT_EQ(iniciar(parametros(base)), ResultadoInicio::Conectado);
    EXPECT_EQ(codigoFin, -1);
    suite::ConexionBaseDatos& c = suite::Conexion();
    ASSERT_TRUE(c.Conectado());
    const Sesion& s = sesion();
    EXPECT_EQ(s.CarpetaPrograma, carpeta + q("/"));
    EXPECT_EQ(s.Estacion, estacion.left(50));
    EXPECT_EQ(s.EstiloBarras, 2.0);
    EXPECT_EQ(s.ParametroAdicional, q("PR"));
    EXPECT_EQ(s.Caja, q("3"));
    EXPECT_EQ(s.UsuarioLogeado, q("demo"));
    EXPECT_EQ(s.CadenaDSN, q("DSN=") + base + q("; UID=demo; PWD="));
    // The timeout is looked for in a second database beside this one; without it the constant for
    // embedded databases applies.
    EXPECT_EQ(s.TimeOutComandos, TimeOutComandosEmbebida) << "no statistics database";
    EXPECT_EQ(c.ConexionAdo().CommandTimeout(), TimeOutComandosEmbebida);
    EXPECT_EQ(c.ConexionAdo().IsolationLevel(), 256);
    EXPECT_EQ(c.ConexionAdo().DefaultDatabase(), base);

    // The settings were loaded.
    EXPECT_EQ(s.TablaConfiguracion, q("ta_configuracion"));
    EXPECT_EQ(s.PeriodoActual, 2024);
    EXPECT_EQ(s.ColorFondo, 65280u);
    EXPECT_EQ(s.ColorLetra, 0u);
    EXPECT_EQ(s.UnidadNegocioUsuario, q("   2"));

    // The lookup engine and the report printer were set up.
    EXPECT_EQ(suite::Consultas().ArchivoConsultas(), carpeta + q("/consultas.qmx"));
    EXPECT_TRUE(suite::Consultas().OpcionActiva());
    EXPECT_EQ(consultasCreadas, QStringList{carpeta + q("/consultas.qmx")});
    EXPECT_EQ(MotorImpresion().CarpetaReportes(), carpeta + q("/"));

    // The access row.
    ASSERT_EQ(contar(q("Control_Acceso")), 1);
    // The session remembers the ID of the row just written; the second start below replaces it
    // with that of its own row.
    EXPECT_EQ(s.IdControlAcceso, testdb::scalar(c.ConexionAdo(), q("SELECT ID FROM Control_Acceso")).toInt());
    EXPECT_EQ(testdb::scalar(c.ConexionAdo(), q("SELECT FORMULARIO FROM Control_Acceso")).toString(), q("LUPARIO"));
    EXPECT_TRUE(testdb::scalar(c.ConexionAdo(), q("SELECT EGRESO FROM Control_Acceso")).isNull());
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());

    // A second window load neither reads the parameter text nor reconnects, and logs again.
    EXPECT_EQ(iniciar(parametros(q("/otra/base.db"))), ResultadoInicio::Conectado);
    EXPECT_EQ(c.BaseDatos(), base);
    EXPECT_EQ(contar(q("Control_Acceso")), 2);
    // Taken before the shutdown, to tell afterwards which of the two rows received the exit.
    const int segunda = sesion().IdControlAcceso;

    // The shutdown stamps the exit of the last row and releases the connection.
    TerminarAplicacion();
    EXPECT_FALSE(suite::Conexion().Conectado()) << "the connection was released";
    EXPECT_TRUE(MotorImpresion().CarpetaReportes().isEmpty()) << "the report printer was released";
    prueba::conectar(base);
    EXPECT_EQ(contar(q("Control_Acceso"), q("EGRESO IS NOT NULL")), 1);
    // Together with the count above this proves that the first row stays without an exit.
    EXPECT_EQ(contar(q("Control_Acceso"), q("EGRESO IS NOT NULL AND ID = ") + QString::number(segunda)), 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(Inicio, CommandTimeOutComesFromTheStatisticsDatabase)
{
    // The start finds the statistics database by this file name in the folder of the main one, so
    // the copy must be there before it runs.
    const QString estadisticas = QFileInfo(base).absolutePath() + q("/QMESTADISTICAS.db");
    ASSERT_TRUE(QFile::copy(prueba::nuevaBaseDatos(), estadisticas));

    EXPECT_EQ(iniciar(parametros(base)), ResultadoInicio::Conectado);
    EXPECT_TRUE(suite::ConexionEstadisticas().Conectado());
    // The key is missing, so the start stores it as 0, and a stored 0 gives way to the constant
    // for embedded databases.
    EXPECT_EQ(sesion().TimeOutComandos, TimeOutComandosEmbebida) << "a setting of 0 on the embedded database";
    EXPECT_EQ(suite::Conexion().ConexionAdo().CommandTimeout(), TimeOutComandosEmbebida);
    ado::Connection& e = suite::ConexionEstadisticas().ConexionAdo();
    EXPECT_EQ(testdb::scalar(e, q("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'")).toString(), q("0"))
        << "the missing key is stored with the value 0";
    EXPECT_EQ(testdb::scalar(e, q("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'")).toString(), q("BaseDeDatos"));

    testdb::run(e, q("UPDATE TA_CONFIGURACION SET VALOR = '600' WHERE CLAVE = 'TIMEOUT'"));
    // A second start on an open connection does not connect again, so everything is reset to have
    // the 600 read from the file.
    prueba::reiniciarTodo();
    EXPECT_EQ(iniciar(parametros(base)), ResultadoInicio::Conectado);
    EXPECT_EQ(sesion().TimeOutComandos, 600);
    EXPECT_EQ(suite::Conexion().ConexionAdo().CommandTimeout(), 600);
}

TEST_F(Inicio, AnUnreachableDatabaseIsReportedWithoutSecretsAndEndsTheProgram)
{
    const QString texto = parametros(q("/no/existe/empresa.db"), "Zz9-secreto");
    // The parameters go in as the command line while iniciar gets an empty text, so this also
    // covers the start reading them from there.
    setLineaComandos(texto);
    QFile registro(CarpetaRegistroErrores() + q("QMERR.LOG"));
    // This fixture does not redirect the log, so it may already hold lines; reading starts after
    // the old end.
    const qint64 antes = registro.size();
    EXPECT_EQ(iniciar(QString()), ResultadoInicio::SinConexion);
    setLineaComandos(QString());
    EXPECT_EQ(codigoFin, CodigoSinConexion);
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    const dialogs::ShownMessage& m = dialogs::MessageService::instance().shown().first();
    EXPECT_TRUE(m.text.startsWith(q("No se pudo conectar con la base de datos."))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(q("/no/existe/empresa.db"))) << "the reason names what was not found";
    EXPECT_FALSE(m.text.contains(q("Zz9-secreto")));
    EXPECT_EQ(sesion().IdControlAcceso, 0);
    EXPECT_TRUE(sesion().CadenaDSN.isEmpty());
    // Told, so logged: one line of QMERR.LOG with the same reason, without the password.
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    registro.seek(antes);
    // The line ends in CRLF, which would otherwise leave an empty last piece to be counted.
    const QStringList lineas = QString::fromUtf8(registro.readAll()).split(q("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas.first().contains(q(" Rutina: - InicializarConexion Mensaje Ha ocurrido el Siguiente Error ("))) << lineas.first().toStdString();
    EXPECT_TRUE(lineas.first().contains(q("/no/existe/empresa.db"))) << lineas.first().toStdString();
    EXPECT_FALSE(lineas.first().contains(q("Zz9-secreto")));
}

TEST_F(Inicio, ADatabaseWithoutTheProgramsTablesIsToldOnceAndEndsTheProgramUntouched)
{
    const QString vacio = carpeta + q("/vacio.db");
    // A file of zero bytes is a valid empty database to SQLite, so it is the missing tables that
    // stop the start.
    escribirTexto(vacio, QString());
    const QString ajena = carpeta + q("/ajena.db");
    {
        ado::Connection c;
        ado::ConnectionOptions o;
        o.database = ajena;
        o.createIfMissing = true;
        c.Open(o);
        // The journal mode is set away from WAL because SQLite records WAL in the file header: a
        // start that switched it would change the bytes. MV_ASIENTOS has one unrelated column and
        // still counts as present, so the table name is enough.
        c.ExecuteNative(q("PRAGMA journal_mode=DELETE; CREATE TABLE clientes (id INTEGER); CREATE TABLE MV_ASIENTOS (x INTEGER);"));
    }
    const QString incompleta = prueba::nuevaBaseDatos(q("DROP TABLE MV_EJERCICIOS;"));
    struct Caso {
        QString archivo;
        QStringList faltan;
    };
    const QStringList todas = TablasDelPrograma();
    QStringList sinAsientos = todas;
    sinAsientos.removeAll(q("MV_ASIENTOS"));
    for (const Caso& caso : {Caso{vacio, todas}, Caso{ajena, sinAsientos}, Caso{incompleta, {q("MV_EJERCICIOS")}}}) {
        SCOPED_TRACE(caso.archivo.toStdString());
        prueba::reiniciarTodo();
        codigoFin = -1;
        QFile archivo(caso.archivo);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        const QByteArray antes = archivo.readAll();
        archivo.close();

        EXPECT_EQ(iniciar(parametros(caso.archivo)), ResultadoInicio::SinConexion);
        EXPECT_EQ(codigoFin, CodigoSinConexion);
        EXPECT_FALSE(suite::Conexion().Conectado());
        ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
        const QString texto = dialogs::MessageService::instance().shown().first().text;
        // One message lists the missing tables together, in the order TablasDelPrograma gives
        // them.
        EXPECT_TRUE(texto.contains(q("no tiene las tablas del programa: ") + caso.faltan.join(q(", ")) + q("."))) << texto.toStdString();
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(archivo.readAll(), antes) << "another program's file is not changed (nor put in WAL mode)";
    }
}

// SQL Server through the real FreeTDS driver, against a server on 127.0.0.1 that
// refuses or is not there: the program ends with the reason, the password
// masked, and writes nothing.
class InicioSqlServer : public Inicio {
protected:
    // Starts the program on SQL Server at 127.0.0.1,puerto; checks the ending.
    void fallaCon(int puerto, const QString& baseDatos, const QString& motivo)
    {
        prueba::reiniciarTodo();
        codigoFin = -1;
        QTemporaryDir temporal;
        // A temporary folder of its own shows files the start might leave there; the variable is
        // unset before the folder disappears.
        qputenv("TEMP", temporal.path().toUtf8());
        const ResultadoInicio r =
            iniciar(q("@server=127.0.0.1,%1; @dbname=%2; @usuario=ana; @Password=Zz9-secreto; @Caja=1;").arg(puerto).arg(baseDatos));
        qunsetenv("TEMP");
        EXPECT_EQ(r, ResultadoInicio::SinConexion);
        EXPECT_EQ(codigoFin, CodigoSinConexion);
        ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
        const QString m = dialogs::MessageService::instance().shown().first().text;
        EXPECT_TRUE(m.startsWith(q("No se pudo conectar con la base de datos.\n\n"))) << m.toStdString();
        EXPECT_TRUE(m.contains(motivo)) << m.toStdString();
        EXPECT_FALSE(m.contains(q("Zz9-secreto"))) << m.toStdString();
        EXPECT_EQ(sesion().IdControlAcceso, 0);
        const auto todo = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
        EXPECT_TRUE(QDir(carpeta).isEmpty(todo)) << "the program folder";
        EXPECT_TRUE(QDir(temporal.path()).isEmpty(todo)) << "the temporary folder";
        EXPECT_TRUE(consultasCreadas.isEmpty());
    }
};

TEST_F(InicioSqlServer, AServerThatRefusesOrDoesNotAnswerEndsTheProgramWithItsReasonAndWritesNothing)
{
    // Each server answers the login with its error number and text, and the message must carry
    // that text to the operator.
    testtds::ServidorTds rechazaClave(testtds::Rechazo{18456, q("Login failed for user 'ana'.")});
    testtds::ServidorTds sinBase(testtds::Rechazo{4060, q("Cannot open database \"NOHAY\" requested by the login. The login failed.")});
    const int nadie = testtds::puertoSinServidor();
    {
        SCOPED_TRACE("wrong password");
        fallaCon(rechazaClave.puerto(), q("EMPRESA"), q("Login failed for user 'ana'."));
        // Masking belongs to what is shown; the login itself must carry the real password.
        EXPECT_EQ(rechazaClave.ultimoLogin().clave, q("Zz9-secreto")) << "the password reached the server as typed";
    }
    {
        SCOPED_TRACE("database missing");
        fallaCon(sinBase.puerto(), q("NOHAY"), q("Cannot open database \"NOHAY\""));
    }
    {
        SCOPED_TRACE("server not answering");
        fallaCon(nadie, q("EMPRESA"), q("No se pudo conectar con 127.0.0.1,%1/EMPRESA: ").arg(nadie));
    }
}

// Needs a process of its own: unixODBC keeps the first set-up folder it reads.
TEST_F(InicioSqlServer, WithoutTheOdbcDriverTheProgramEndsWithTheReason)
{
    QTemporaryDir sinControladores;
    // unixODBC looks for its driver list in this folder; an empty one leaves FreeTDS unregistered,
    // so its name is taken as a library file and fails to load.
    qputenv("ODBCSYSINI", sinControladores.path().toUtf8());
    fallaCon(testtds::puertoSinServidor(), q("EMPRESA"), q("Can't open lib 'FreeTDS'"));
    qunsetenv("ODBCSYSINI");
}

TEST_F(Inicio, WithoutParameterTextTheIniNamesTheDatabaseAndTheDefaultPasswordIsASetting)
{
    const QString seccion = suite::Sistema().NombreEquipo().toUpper() + q("|") + suite::Sistema().UsuarioSesion().toUpper()
        + q("BaseDeDatos");
    // The file name is in capitals here and in small letters in the first test, and both are
    // found. The user is stored encoded with Codificar, unlike the server and the database.
    escribirTexto(carpeta + q("/TQ812VB.INI"), q("[") + seccion + q("]\r\nServidor=sq|lite\r\nDbName=") + base
                                                   + q("\r\nUsuario=") + suite::Utilidades().Codificar(q("demo")) + q("\r\n"));
    // A command line of blanks counts as none, which sends the start to the INI file.
    setLineaComandos(q("   "));
    AjustesPrograma a;
    a.ClavePredeterminada = q("pampa");
    setAjustesPrograma(a);
    QString conexion;
    EXPECT_EQ(InicializarConexion(true, QString(), conexion, 3), ResultadoInicio::Conectado);
    setLineaComandos(QString());
    EXPECT_EQ(suite::Conexion().Servidor(), q("sqlite")) << "'|' removed from the INI values";
    EXPECT_EQ(suite::Conexion().BaseDatos(), base);
    EXPECT_EQ(suite::Conexion().Usuario(), q("demo"));
    EXPECT_EQ(suite::Conexion().Clave(), q("pampa")) << "the password setting stands in for the built-in one";
    // The INI gives no Caja, and the session gets 1.
    EXPECT_EQ(sesion().Caja, q("1"));
    EXPECT_EQ(AjustesPrograma{}.ClavePredeterminada, q("pampero"));
    EXPECT_EQ(AjustesPrograma{}.ClaveEstadisticas, q("JX_NFLLHLNOBRCX"));
}

TEST_F(Inicio, ACancelledLoginEndsSilently)
{
    // Waits for the login dialog instead of betting on the first turn of the event loop.
    bool pedido = false;
    // Set up before the start, because the dialog is modal and the call does not return until it
    // closes. The blank user in the parameters is what brings it up.
    guion::alAbrir<suite::DialogoConexion>([&](suite::DialogoConexion* d) {
        pedido = true;
        d->reject();
    });
    EXPECT_EQ(iniciar(q("@server=sqlite; @dbname=") + base + q("; @usuario= ; @Password=x;")), ResultadoInicio::LoginCancelado);
    EXPECT_TRUE(pedido);
    EXPECT_EQ(codigoFin, CodigoLoginCancelado);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(Inicio, AnOracleServerGetsItsConnectionText)
{
    QString conexion;
    // The # in front of the server selects Oracle; it and the blanks are removed, leaving ORCL.
    // Data Source takes the database name XE, not the server.
    const ResultadoInicio r = InicializarConexion(false, q("@server= #ORCL ; @dbname=XE; @usuario=u; @Password=p;"), conexion, 3);
    EXPECT_EQ(conexion, q("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=u;Password=p;"));
    EXPECT_EQ(suite::Conexion().Servidor(), q("ORCL"));
    // The result depends on whether the machine has an Oracle driver, so only a failed start is
    // checked further.
    if (r != ResultadoInicio::Conectado) {
        EXPECT_EQ(codigoFin, CodigoSinConexion) << "no Oracle driver here: the operator is told";
        EXPECT_FALSE(dialogs::MessageService::instance().shown().isEmpty());
        EXPECT_FALSE(dialogs::MessageService::instance().shown().first().text.contains(q("Password=p")));
    }
}

TEST_F(Inicio, TheReportPrinterReadsThroughWhicheverConnectionIsOpen)
{
    ASSERT_EQ(iniciar(parametros(base)), ResultadoInicio::Conectado);
    report::ImpresorReportes& motor = MotorImpresion();
    // FORMULARIO is stored as LUPARIO, so finding it with lupario shows that the comparison
    // ignores letter case.
    EXPECT_EQ(motor.OrigenDatos()->query(q("SELECT COUNT(*) FROM Control_Acceso WHERE FORMULARIO = ?"), {q("lupario")}).rows,
              (QList<QVariantList>{{qlonglong(1)}}));
    // The printer object is kept while the connection behind it is replaced; had it held on to the
    // old one, the last query would fail.
    suite::LiberarConexion();
    prueba::conectar(base);
    EXPECT_EQ(&MotorImpresion(), &motor);
    // COUNT(*) gives one row whatever the count, so this checks that the query ran, not how many
    // accesses there are.
    EXPECT_EQ(motor.OrigenDatos()->query(q("SELECT COUNT(*) FROM Control_Acceso"), {}).rows.size(), 1);
}
