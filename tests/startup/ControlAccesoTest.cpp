/*
 * Covers the access log: one row in Control_Acceso when a program starts and its exit time when it
 * ends. RegistrarAcceso writes the row and leaves its ID in the session; RegistrarEgreso uses that
 * ID to find the row, so it can only close the last one logged. The executable name, the clock and
 * the connection's user decide what is written, and the tests set them to fixed values. Failed
 * writes are expected as messages, not as exceptions.
 */
#include "startup/ControlAcceso.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class ControlAcceso : public PruebaBaseDatos {
protected:
    void SetUp() override
    {
        PruebaBaseDatos::SetUp();
        setNombreEjecutable(q("lupario"));
        // The clock is fixed with 9 seconds on it, to show that times are stored to the minute.
        setReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        // The process column holds a path, upper case and an extension; it must still match the
        // executable name "lupario" for the task to be found.
        ejecutar(q("INSERT INTO TA_MENU (CLAVE, PROCESO, NOMBRE) VALUES ('M1', 'c:\\suite\\LUPARIO.exe', 'Control de diferencias'),"
                   " ('M2', 'otro.exe', 'Otra cosa')"));
    }
    void TearDown() override
    {
        // The name and the clock are global, so they go back to their defaults before the base
        // clean-up; other tests would otherwise run at this fixed time.
        setNombreEjecutable(QString());
        setReloj({});
        PruebaBaseDatos::TearDown();
    }
    // Gives the column from the newest matching row, as the highest ID comes first; without a
    // condition that is the row just logged.
    QVariant campo(const char* columna, const QString& condicion = q("1=1"))
    {
        return escalar(q("SELECT ") + q(columna) + q(" FROM Control_Acceso WHERE ") + condicion + q(" ORDER BY ID DESC"));
    }
};

} // namespace

TEST_F(ControlAcceso, WritesTheRowWithTheUsersTask)
{
    // The user has two tasks, but only M1's process is this program, so the task must be M1's name
    // in upper case and not "OTRA COSA".
    ejecutar(q("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('demo', 'M1'), ('demo', 'M2')"));
    RegistrarAcceso(QString());
    ASSERT_EQ(contar(q("Control_Acceso")), 1);
    EXPECT_EQ(sesion().IdControlAcceso, campo("ID").toInt());
    EXPECT_GT(sesion().IdControlAcceso, 0);
    EXPECT_EQ(campo("MAQUINA").toString(), suite::Sistema().NombreEquipo().trimmed().toUpper());
    EXPECT_EQ(campo("USUARIO").toString(), q("DEMO"));
    EXPECT_EQ(campo("FORMULARIO").toString(), q("LUPARIO"));
    EXPECT_EQ(campo("TAREA").toString(), q("CONTROL DE DIFERENCIAS"));
    EXPECT_EQ(campo("INGRESO").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(campo("NOMBREUSUARIO").toString(), q("demo"));
    EXPECT_TRUE(campo("EGRESO").isNull());
    EXPECT_EQ(sesion().UsuarioLogeado, q("demo")) << "refreshed from the connection";
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(ControlAcceso, TaskIsEmptyUnlessTheUserIsTheSupervisorOrTheDatabase)
{
    // The user demo has no row in TA_TAREAS here, so the task stays empty although the menu knows
    // the program.
    RegistrarAcceso(QString());
    EXPECT_EQ(campo("TAREA").toString(), QString());

    suite::Conexion().setUsuario(q("Supervisor"));
    // The name passed in goes into FORMULARIO, while the task still comes from the executable:
    // OTRO PROGRAMA next to LUPARIO.
    RegistrarAcceso(q("Otro Programa"));
    EXPECT_EQ(campo("TAREA").toString(), q("LUPARIO")) << "the executable's name";
    EXPECT_EQ(campo("FORMULARIO").toString(), q("OTRO PROGRAMA"));
    EXPECT_EQ(campo("NOMBREUSUARIO").toString(), q("Supervisor")) << "as the connection gives it";

    // A user named like the database is treated as the supervisor is: no assigned task is needed.
    suite::Conexion().setUsuario(suite::Conexion().BaseDatos());
    RegistrarAcceso(QString());
    EXPECT_EQ(campo("TAREA").toString(), q("LUPARIO"));
}

TEST_F(ControlAcceso, SiblingProgramsAreLoggedByTheirTable)
{
    ejecutar(q("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('demo', 'M1')"));
    // The menu entry names zarven.exe, not zarvenpv, so the task can only be found if the lookup
    // uses the replaced name.
    ejecutar(q("UPDATE TA_MENU SET PROCESO = 'zarven.exe' WHERE CLAVE = 'M1'"));
    RegistrarAcceso(q("zarvenpv"));
    EXPECT_EQ(campo("FORMULARIO").toString(), q("ZARVEN")) << "logged under its other name, task looked up by it";
    EXPECT_EQ(campo("TAREA").toString(), q("CONTROL DE DIFERENCIAS"));

    // The user's task now points at this very program, so a lookup would find it; the empty task
    // proves that none is made.
    ejecutar(q("UPDATE TA_MENU SET PROCESO = 'tarvelo.exe' WHERE CLAVE = 'M1'"));
    RegistrarAcceso(q("Tarvelo"));
    EXPECT_EQ(campo("FORMULARIO").toString(), q("TARVELO"));
    EXPECT_EQ(campo("TAREA").toString(), QString()) << "no task lookup";

    // Taken before the call, so the checks show that neither the table nor the ID in the session
    // has changed.
    const long antes = contar(q("Control_Acceso"));
    const std::int32_t id = sesion().IdControlAcceso;
    RegistrarAcceso(q("RESGUVEL"));
    EXPECT_EQ(contar(q("Control_Acceso")), antes) << "the backup program writes nothing";
    EXPECT_EQ(sesion().IdControlAcceso, id);
}

TEST_F(ControlAcceso, OnlyTheLastRowGetsTheExitTimeAndOnlyOnce)
{
    RegistrarAcceso(QString());
    const int primera = sesion().IdControlAcceso;
    RegistrarAcceso(QString());
    const int segunda = sesion().IdControlAcceso;
    ASSERT_NE(primera, segunda);
    // 18:30:59 must be stored as 18:30. The second logout comes a day later, so overwriting the
    // first exit time would be noticed.
    setReloj([] { return QDateTime(QDate(2024, 3, 5), QTime(18, 30, 59)); });
    RegistrarEgreso();
    setReloj([] { return QDateTime(QDate(2024, 3, 6), QTime(8, 0)); });
    RegistrarEgreso();
    EXPECT_TRUE(campo("EGRESO", q("ID = ") + QString::number(primera)).isNull());
    EXPECT_EQ(campo("EGRESO", q("ID = ") + QString::number(segunda)).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(18, 30)));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(ControlAcceso, AFailedInsertKeepsTheIdAndIsReported)
{
    RegistrarAcceso(QString());
    const int id = sesion().IdControlAcceso;
    // Without the table the insert fails. The session keeps the earlier ID, one message is shown
    // and one row goes to AUX_ERR.
    ado().ExecuteNative(q("DROP TABLE Control_Acceso"));
    RegistrarAcceso(QString());
    EXPECT_EQ(sesion().IdControlAcceso, id);
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_EQ(dialogs::MessageService::instance().shown().first().title, q("Aviso al Operador!"));
    EXPECT_EQ(contar(q("AUX_ERR")), 1);

    dialogs::MessageService::instance().clearShown();
    // The ID kept from the first login is not 0, so the logout does try to write, fails on the
    // missing table and reports it with a plain OK message.
    RegistrarEgreso();
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1) << "the logout that could not be written is reported";
    EXPECT_EQ(dialogs::MessageService::instance().shown().first().style, dialogs::vbOKOnly);
}

TEST_F(ControlAcceso, WithoutARowTheLogoutChangesNothing)
{
    RegistrarAcceso(QString());
    // An ID of 0 means no row was logged, so the exit time of the existing row has to stay Null.
    sesion().IdControlAcceso = 0;
    RegistrarEgreso();
    EXPECT_TRUE(campo("EGRESO").isNull());
}
