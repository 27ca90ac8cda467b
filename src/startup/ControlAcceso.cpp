/*
 * Records in Control_Acceso when a user enters a program and when they leave it. RegistrarAcceso
 * settles the name to record, looks up the matching menu task, inserts the row and keeps its id in
 * the session. RegistrarEgreso later uses that id to stamp the exit time on the same row.
 * TerminarAplicacion does this first and then releases the shared objects, the connections among
 * them, so nothing that needs the database may follow it.
 */
#include "startup/ControlAcceso.h"

#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AjustesPrograma.h"
#include "startup/ConstructoresSQL.h"
#include "startup/Dll_Display.h"
#include "startup/MotorImpresion.h"
#include "startup/FormatosFecha.h"
#include "startup/LoteSentencias.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace startup {

namespace {

// Entry and exit times share this one format, so the two columns of a row can be compared.
QString fechaHora() { return base::FormatDate(Ahora(), FormatoFechaHora()); }

} // namespace

const QList<ProgramaHermano>& ProgramasHermanos()
{
    static const QList<ProgramaHermano> programas = {
        {QStringLiteral("ZARVENPV"), QStringLiteral("ZARVEN"), false, false},
        {QStringLiteral("ORDVELTAL"), QStringLiteral("ORDVEL"), false, false},
        {QStringLiteral("REPDIFVEL"), QStringLiteral("DIFEVEL"), false, false},
        {QStringLiteral("TARVELO"), {}, true, false},
        {QStringLiteral("MORVEL"), {}, true, false},
        {QStringLiteral("ZEREVUD"), {}, true, false},
        {QStringLiteral("RESGUVEL"), {}, false, true},
    };
    return programas;
}

// An empty NombreProceso stands for the running executable. Exceptions in the lookup or the insert
// are passed over, so a failed record doesn't keep the program from starting.
void RegistrarAcceso(const QString& NombreProceso)
{
    Sesion& s = sesion();
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    QString programa = NombreProceso.isEmpty() ? NombreEjecutable() : NombreProceso;
    // If this fails, the user name already in the session is used below.
    base::runIgnoringErrors([&] { s.UsuarioLogeado = conexion.Usuario(); });

    bool buscarTarea = true;
    // The loop goes on after a match, comparing with the replaced name. None of the replacement
    // names is itself listed, so at most one entry applies; a new entry should keep it that way.
    for (const ProgramaHermano& h : ProgramasHermanos()) {
        if (h.nombre.compare(programa, Qt::CaseInsensitive) != 0) { continue; }
        // Leaves before any row is written, so IdControlAcceso keeps whatever value it had.
        if (h.sinRegistro) { return; }
        if (!h.registrarComo.isEmpty()) { programa = h.registrarComo; }
        buscarTarea = !h.sinTarea;
    }

    QString tarea;
    if (buscarTarea) {
        base::runIgnoringErrors([&] {
            ado::Recordset rs;
            const QString sql = QStringLiteral(
                                    "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
                                    "FROM TA_TAREAS with(nolock) INNER JOIN TA_MENU with(nolock) ON TA_TAREAS.TAREA = TA_MENU.Clave "
                                    "WHERE TA_TAREAS.USUARIO = ")
                + suite::Utilidades().TextoParaSQL(s.UsuarioLogeado) + QStringLiteral(" AND TA_MENU.Proceso LIKE ")
                + suite::Utilidades().TextoParaSQL(QLatin1Char('%') + programa + QLatin1Char('%'));
            conexion.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
            // The pattern has a wildcard on both sides, so "ZARVEN" also finds a process that
            // merely contains it. Of several rows the first one returned is used, and the query
            // sets no order.
            if (!rs.Bof()) {
                tarea = suite::Utilidades().Nz(rs.Fields(QStringLiteral("Nombre"))).toString();
            } else if (NombreEjecutable().compare(QLatin1String("TQ812VB"), Qt::CaseInsensitive) == 0) {
                tarea = QStringLiteral("Menu Principal");
            } else {
                const QString usuario = conexion.Usuario();
                // Without a menu entry, a user named like the database, or the supervisor, gets
                // the executable's name as the task; for other users the task stays empty and the
                // row is written all the same.
                if (usuario == conexion.BaseDatos() || usuario.compare(ajustesPrograma().UsuarioSupervisor, Qt::CaseInsensitive) == 0) {
                    tarea = NombreEjecutable();
                }
            }
            conexion.CerrarRecordset(rs);
        });
    }

    // The list starts with an empty element, so the INSERT lands at index 1, followed by the empty
    // one that the builder adds.
    QStringList sentencias{QString()};
    bool hayError = false;
    base::runIgnoringErrors([&] {
        // v is taken by value because ValorSQL strips apostrophes from the variable it is given;
        // the copy keeps the session's user name intact.
        auto valor = [](const QString& campo, QString v, bool nueva) { ValorSQL(campo, v, QStringLiteral("'"), nueva); };
        // True starts the shared list anew, which drops pairs left over from an earlier statement;
        // the calls after it must pass false or they would lose this one.
        valor(QStringLiteral("Maquina"), base::Trim(suite::Sistema().NombreEquipo()).toUpper(), true);
        valor(QStringLiteral("Usuario"), base::Trim(s.UsuarioLogeado).toUpper(), false);
        valor(QStringLiteral("Formulario"), base::Trim(programa).toUpper(), false);
        valor(QStringLiteral("Tarea"), base::Trim(tarea).toUpper(), false);
        valor(QStringLiteral("Ingreso"), fechaHora(), false);
        // The same user as above, but in its original letter case and untrimmed.
        valor(QStringLiteral("NombreUsuario"), s.UsuarioLogeado, false);
        // An INSERT makes no use of the condition, but the parameter is a reference and needs a
        // variable.
        QString condicion;
        ArmarSentenciaGrabacion(s.CamposValores, sentencias, QStringLiteral("Control_Acceso"), false, condicion, false);
        long nativo = 0;
        QString lote, detalle;
        GActualizarDatoScript(sentencias, hayError, nativo, false, false, lote, detalle, true);
        if (hayError) { return; }
        // Asked for right after the insert, before another one on this connection can change the
        // answer. Without a valid id the session keeps its old one.
        const QVariant id = conexion.ConexionAdo().lastInsertId();
        if (id.isValid() && !id.isNull()) { s.IdControlAcceso = static_cast<std::int32_t>(id.toLongLong()); }
    });
}

void RegistrarEgreso()
{
    try {
        suite::ConexionBaseDatos& conexion = suite::Conexion();
        // The test for a Null EGRESO keeps the first exit time: a second call for the same id
        // finds no row to change.
        conexion.Ejecutar(QStringLiteral("UPDATE CONTROL_ACCESO SET EGRESO = ") + suite::Utilidades().TextoParaSQL(fechaHora())
                          + QStringLiteral(" WHERE ID = ") + QString::number(sesion().IdControlAcceso)
                          + QStringLiteral(" AND EGRESO IS NULL"));
        // An engine error is a failure like any other: the operator learns the logout was not recorded.
        const ado::Errors& errores = conexion.ConexionAdo().errors();
        if (errores.Count() > 0) { dialogs::MsgBox(errores.Item(0).Description, dialogs::vbOKOnly); }
    } catch (const std::exception& e) {
        dialogs::MsgBox(base::errFromException(e).Description, dialogs::vbOKOnly);
    }
}

void TerminarAplicacion()
{
    // Comes first because it still needs the connection and the utilities, which the last step
    // releases. The releases are separate steps, so one that throws doesn't stop the next.
    RegistrarEgreso();
    base::runIgnoringErrors([] { LiberarCartelGlobal(); });
    base::runIgnoringErrors([] { LiberarMotorImpresion(); });
    // The suite's objects: the INI reader, the utilities, the keyboard helpers,
    // the connections, the system information and the lookup engine.
    base::runIgnoringErrors([] { suite::LiberarInstancias(); });
}

} // namespace startup
