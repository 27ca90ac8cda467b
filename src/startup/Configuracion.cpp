/*
 * Reads and writes single rows of the settings table, on the main or the statistics connection.
 * The public functions pick the connection and hand over to leer or grabar, which do the work.
 * Both put the default table name into the shared session when it is blank, before building their
 * query, so either may come first. A read reports its errors through InformarError, while a write
 * passes over them and tells the outcome in its result.
 */
#include "startup/Configuracion.h"

#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace startup {

namespace {

// Runs the read as a chain of steps under one error handler, so that Ignore carries on with the
// next step and any other answer ends in the empty text. Clave is trimmed for the query, and
// ValorAux is written in the last step.
QString leer(suite::ConexionBaseDatos& conexion, const QString& rutina, bool probarConexion, const QString& Clave,
             QString& ValorAux)
{
    if (probarConexion && !conexion.Conectado()) { return {}; }
    ado::Recordset rs;
    QString valor;
    // Retry would run the same query against the same fault: it leaves like Abort.
    dialogs::ErrorSteps pasos(rutina, [&rutina](const base::ErrObject& e) {
        const int respuesta = InformarError(e, std::nullopt, rutina);
        return respuesta == dialogs::vbIgnore ? respuesta : int(dialogs::vbAbort);
    });
    QString sql;
    pasos([&] {
        if (base::Trim(sesion().TablaConfiguracion).isEmpty()) { sesion().TablaConfiguracion = QStringLiteral("TA_CONFIGURACION"); }
    });
    pasos([&] {
        const QString clave = base::Trim(Clave);
        sql = QStringLiteral("select VALOR, valoraux from ") + sesion().TablaConfiguracion
            + QStringLiteral(" with(nolock) where CLAVE = ") + suite::Utilidades().TextoParaSQL(clave);
        const QString mayus = clave.toUpper();
        // For these two keys the whole statement goes to capitals, the table name and the key's
        // literal included.
        if (mayus == QLatin1String("[FECHA HASTA]") || mayus == QLatin1String("[FECHA DESDE]")) { sql = sql.toUpper(); }
    });
    pasos([&] { conexion.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true); });
    pasos([&] {
        // When the user ignores a failed open, the recordset is still closed here; raising the
        // error by hand gives it the routine's name and another question to the user.
        if (!rs.IsOpen()) {
            throw base::RuntimeError(base::ErrNumber::ConnectionClosed, QStringLiteral("La operación no está permitida si el objeto está cerrado."),
                               rutina);
        }
        // Straight after opening, Bof means that the query found no row. The single blank lets a
        // caller tell a missing key from a stored empty text, so callers that don't care must
        // trim.
        if (rs.Bof()) {
            valor = QStringLiteral(" ");
            ValorAux.clear();
        } else {
            valor = suite::Utilidades().Nz(rs.Fields(QStringLiteral("Valor"))).toString();
            ValorAux = suite::Utilidades().Nz(rs.Fields(QStringLiteral("ValorAux"))).toString();
        }
    });
    // Closing stands outside the steps so that it runs after an abandoned read too, and a failure
    // here brings up no message.
    base::runIgnoringErrors([&] { conexion.CerrarRecordset(rs); });
    if (pasos.left()) { return {}; }
    // A missing row has given " " by now, which trims to nothing, so both a missing and a blank
    // theme end up as "1".
    if (Clave.toUpper() == QLatin1String("THEME") && base::Trim(valor).isEmpty()) { valor = QStringLiteral("1"); }
    return valor;
}

// Opens the key's row for editing, or adds one, fills it field by field and saves it. Each
// assignment is a step of its own, so a column that refuses its value doesn't keep the others from
// being set.
bool grabar(suite::ConexionBaseDatos& conexion, const QString& Clave, const QVariant& Valor, const QString& ValorAux,
            bool PoliticaNegocio, const QString& Grupo, bool RecortarValor, QString* Motivo = nullptr)
{
    // Each failing step is skipped; the first one's reason is kept for the caller.
    if (Motivo) { Motivo->clear(); }
    ado::Recordset rs;
    // A write before any read would otherwise go to a table without a name and be lost.
    if (base::Trim(sesion().TablaConfiguracion).isEmpty()) { sesion().TablaConfiguracion = QStringLiteral("TA_CONFIGURACION"); }
    // The key is looked up in the form it is stored in, so that a key written
    // with blanks around it finds its row instead of adding a second one.
    base::runIgnoringErrors([&] {
        const QString sql = QStringLiteral("select * from ") + sesion().TablaConfiguracion
            + QStringLiteral(" with(nolock) where CLAVE = ") + suite::Utilidades().TextoParaSQL(base::Trim(Clave));
        // Unlike the read, this needs a cursor that can be edited: AddNew, the field assignments
        // and Update all work on this recordset.
        conexion.AbrirRecordset(sql, rs, &conexion.ConexionAdo(), ado::adOpenDynamic, ado::adLockOptimistic, true, true);
    }, Motivo);
    base::runIgnoringErrors([&] {
        // Bof again means no row for the key; otherwise the first row found is the one
        // overwritten.
        if (rs.Bof()) { rs.AddNew(); }
        else { rs.MoveFirst(); }
    }, Motivo);
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("Grupo")) = Grupo; }, Motivo);
    // The key is rewritten on existing rows too, so a row stored in small letters turns to
    // capitals at its next write.
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("Clave")) = base::Trim(Clave).toUpper(); }, Motivo);
    base::runIgnoringErrors([&] {
        const QString texto = base::CStr(Valor);
        rs.Fields(QStringLiteral("Valor")) = RecortarValor ? base::Trim(texto) : texto;
    }, Motivo);
    base::runIgnoringErrors([&] { rs.Fields(QStringLiteral("PoliticaNegocio")) = PoliticaNegocio; }, Motivo);
    base::runIgnoringErrors([&] {
        if (!ValorAux.isEmpty()) { rs.Fields(QStringLiteral("ValorAux")) = base::Trim(ValorAux); }
    }, Motivo);
    // The result rests on Update alone, whatever happened to the single fields before it.
    const bool escrito = base::runIgnoringErrors([&] { rs.Update(); }, Motivo);
    // Once the row is written, a reason left by an earlier step is dropped, so a text in Motivo
    // goes with a result of false.
    if (escrito && Motivo) { Motivo->clear(); }
    // Motivo is not passed here, so trouble in closing can't pose as the reason for a failed
    // write.
    base::runIgnoringErrors([&] { conexion.CerrarRecordset(rs); });
    return escrito;
}

} // namespace

QString Cfg(const QString& Clave, QString& ValorAux)
{
    return leer(suite::Conexion(), QStringLiteral("Cfg"), true, Clave, ValorAux);
}

QString Cfg(const QString& Clave)
{
    QString aux;
    return Cfg(Clave, aux);
}

QString Cfg2(const QString& Clave, QString& ValorAux)
{
    // Without the connected test, a closed connection shows up as an error in the steps instead of
    // a silent empty text.
    return leer(suite::Conexion(), QStringLiteral("Cfg2"), false, Clave, ValorAux);
}

QString CfgQM(const QString& Clave, QString& ValorAux)
{
    return leer(suite::ConexionEstadisticas(), QStringLiteral("CfgQM"), false, Clave, ValorAux);
}

QString CfgQM(const QString& Clave)
{
    QString aux;
    return CfgQM(Clave, aux);
}

bool GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool RecortarValor, QString* Motivo)
{
    return grabar(suite::Conexion(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, RecortarValor, Motivo);
}

bool GrabaCfgQM(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool RecortarValor)
{
    return grabar(suite::ConexionEstadisticas(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, RecortarValor);
}

} // namespace startup
