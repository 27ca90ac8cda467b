/*
 * Answers whether a row exists by building a SELECT, opening it and testing Bof, which right after
 * opening is true only when the result is empty. ExisteRegistro runs its stages as steps of one
 * error handler, so a failed stage can be retried or ignored before the next one. ExisteCuenta
 * tries one account column and then the other, and lets errors go up to the caller.
 */
#include "startup/Existencia.h"

#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QLocale>

namespace startup {

namespace {

// Reduces the text to its leading number and writes it with a decimal point whatever the regional
// settings, in the fewest digits that give the same double: "12.50" becomes "12.5".
QString numero(const QString& valor)
{
    const double n = base::Val(valor);
    return QString::number(n, 'g', QLocale::FloatingPointShortest);
}

} // namespace

bool ExisteRegistro(const QString& Tabla, const QString& Valor, const QString& Campo, ado::Recordset* rs,
                    std::optional<int> Tipo, const QString& Condicion, bool SoloLectura)
{
    bool resultado = false;
    QString sql;
    dialogs::ErrorSteps pasos(QStringLiteral("ExisteRegistro"), [](const base::ErrObject& e) {
        return dialogs::MsgBox(e.Description, dialogs::vbAbortRetryIgnore | dialogs::vbCritical, QStringLiteral("Aviso al Operador"));
    });
    pasos([&] {
        // A given condition decides alone: Valor, Campo and Tipo are then not read.
        if (!Condicion.isEmpty()) {
            sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ")
                + (Condicion.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                                      : QStringLiteral(" WHERE "))
                + Condicion;
            return;
        }
        QString condicion;
        // A missing Tipo becomes -1 and falls to the default case, where Valor enters the SQL
        // exactly as passed.
        switch (Tipo.value_or(-1)) {
        case ado::adBSTR:
            condicion = QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) = ")
                + suite::Utilidades().TextoParaSQL(Valor);
            break;
        case ado::adDate:
            condicion = Campo + QStringLiteral(" = ") + base::Trim(Valor);
            break;
        case ado::adInteger: case ado::adDouble: case ado::adSingle:
            condicion = Campo + QStringLiteral(" = ") + numero(Valor);
            break;
        default:
            condicion = Campo + QStringLiteral(" = ") + Valor;
            break;
        }
        sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ") + condicion;
    });
    pasos([&] { sql = suite::Conexion().AdaptarSQL(sql); });
    if (!rs) {
        ado::Recordset propio;
        pasos([&] {
            propio = suite::Conexion().ConexionAdo().OpenRecordset(sql, ado::adOpenForwardOnly, ado::adLockReadOnly);
        });
        // When opening failed and the operator chose Ignore, propio is not open, so the answer
        // stays false.
        pasos([&] { resultado = propio.IsOpen() && !propio.Bof(); });
        pasos([&] { propio.Close(); });
        return resultado;
    }
    pasos([&] {
        if (rs->State() != ado::adStateClosed) { rs->Close(); }
    });
    pasos([&] {
        // The types are read from the old rs before the assignment replaces it, so a caller who
        // wants to edit sets them on rs beforehand.
        const ado::CursorType cursor = SoloLectura ? ado::adOpenForwardOnly : rs->cursorType();
        const ado::LockType bloqueo = SoloLectura ? ado::adLockReadOnly : rs->lockType();
        *rs = suite::Conexion().ConexionAdo().OpenRecordset(sql, cursor, bloqueo);
    });
    pasos([&] { resultado = rs->IsOpen() && !rs->Bof(); });
    return resultado;
}

bool ExisteCuenta(QString& Cuenta, ado::Recordset& rs, bool SoloLectura, bool& PorCodigoOpcional)
{
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    const int cursor = SoloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic;
    const int bloqueo = SoloLectura ? ado::adLockReadOnly : ado::adLockOptimistic;
    auto abrir = [&](const QString& columna) {
        conexion.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) WHERE ") + columna
                                    + QStringLiteral(" = ") + suite::Utilidades().TextoParaSQL(Cuenta),
                                rs, nullptr, cursor, bloqueo, true, true);
        return !rs.Bof();
    };
    // Cuenta changes only after a match, so a second attempt still searches for the code as
    // received.
    if (abrir(PorCodigoOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo"))) {
        Cuenta = rs.Fields(QStringLiteral("Codigo")).toString();
        return true;
    }
    if (PorCodigoOpcional) { return abrir(QStringLiteral("Codigo")); }
    if (abrir(QStringLiteral("CodigoOpcional"))) {
        PorCodigoOpcional = true;
        Cuenta = rs.Fields(QStringLiteral("Codigo")).toString();
        return true;
    }
    return false;
}

} // namespace startup
