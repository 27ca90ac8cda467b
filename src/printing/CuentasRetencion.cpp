/*
 * Looks an account up together with the medium asked for and answers with the code itself or an
 * empty text. The four public functions differ only in the medium they pass.
 */
#include "printing/CuentasRetencion.h"

#include "suite/Instancias.h"

namespace printing {

namespace {

QString cuentaDeMedio(const QString& cuenta, const QString& medio)
{
    if (cuenta.isEmpty()) { return {}; }
    const ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
        QStringLiteral("SELECT codigo FROM MA_CUENTAS WHERE codigo = ? AND MedioDePago = ?"), {cuenta, medio});
    // A newly opened recordset stands at Bof only when it has no rows, which here means an unknown
    // account or another medium.
    return rs.Bof() ? QString() : cuenta;
}

} // namespace

QString ValidaCuentaRI(const QString& cuenta) { return cuentaDeMedio(cuenta, QStringLiteral("RI")); }
QString ValidaCuentaRG(const QString& cuenta) { return cuentaDeMedio(cuenta, QStringLiteral("RG")); }
QString ValidaCuentaRB(const QString& cuenta) { return cuentaDeMedio(cuenta, QStringLiteral("RB")); }
QString ValidaCuentaRO(const QString& cuenta) { return cuentaDeMedio(cuenta, QStringLiteral("RO")); }

} // namespace printing
