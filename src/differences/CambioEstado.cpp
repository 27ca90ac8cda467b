/*
 * Moves a difference to another state by building a list of SQL statements and running them as one
 * unit. SentenciasCambioEstado only composes text from the data, without touching the database;
 * GrabarCambioEstado runs that list in order on the given connection and stops at the first error.
 * The state table is separate, constant data for filling lists.
 */
#include "differences/CambioEstado.h"

#include "differences/DifferencesLog.h"
#include "platform/ado/Transaction.h"
#include "platform/base/Vb.h"
#include "suite/ConexionBaseDatos.h"

namespace differences {

namespace {

QString lit(const QString& valor) { return ado::QuoteText(valor); }

} // namespace

const EstadoDiferencia* EstadosDiferencia()
{
    // Each entry sits at the index equal to its code. The last one has a null dialog text, so test
    // the pointer before making a string of it.
    static const EstadoDiferencia estados[] = {
        {0, "0 - Pendientes de Revision", "0 - Pendiente de revision "},
        {1, "1 - En Espera de Nota de Credito del Proveedor", "1 - En espera de Nota de Credito del Proveedor"},
        {2, "2 - Generar Nota de Debito al Proveedor", "2 - Generar Nota de Debito al Proveedor"},
        {3, "3 - Liberar Pago Total - En espera de NC",
         "3 - Liberar el pago total - En espera de Nota de Credito del Proveedor"},
        {4, "4 - Regularizado", nullptr},
    };
    return estados;
}

QStringList SentenciasCambioEstado(const DatosCambioEstado& d)
{
    QStringList s;
    QString entrada = QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = ") + QString::number(d.NuevoEstado);
    // The reason is written whenever one is given, whatever the new state; an empty one leaves the
    // column out of the update.
    if (!d.Motivo.isEmpty()) { entrada += QStringLiteral(", IDMOTIVO = ") + lit(d.Motivo); }
    entrada += QStringLiteral(" WHERE tc = %1 AND sucursal = %2 AND numero = %3 AND letra = %4")
                   .arg(lit(d.TC), lit(d.Suc), lit(d.Numero), lit(d.letra));
    s << entrada;

    QString origen = QStringLiteral("UPDATE MV_ASIENTOS SET ESTADO = ") + QLatin1String(d.NuevoEstado != 0 ? "0" : "1");
    // The origin id is cut by position: "000100001234A" gives branch "0001", number "00001234" and
    // letter "A".
    origen += QStringLiteral(" WHERE tc = %1 AND sucursal = %2 AND numero = %3 AND letra = %4")
                  .arg(lit(d.Tc_Origen), lit(base::Mid(d.Cpte_Origen, 1, 4)), lit(base::Mid(d.Cpte_Origen, 5, 8)),
                       lit(base::Right(d.Cpte_Origen, 1)));
    // In SQL an equality test never matches NULL, so an empty header account needs IS NULL to find
    // its row.
    origen += d.CabCuenta.isEmpty() ? QStringLiteral(" AND cabcuenta IS NULL")
                                    : QStringLiteral(" AND cabcuenta = ") + lit(d.CabCuenta);
    s << origen;

    if (d.NuevoEstado == 3) {
        s << QStringLiteral("DELETE FROM MV_APLICACION WHERE CUENTA = %1 AND TC = 'NCPE' AND SUCURSAL = %2 AND "
                            "NUMERO = %3 AND LETRA = %4")
                 .arg(lit(d.CabCuenta), lit(d.Suc), lit(d.Numero), lit(d.letra));
    }
    return s;
}

std::optional<QString> GrabarCambioEstado(suite::ConexionBaseDatos& conexion, const DatosCambioEstado& datos)
{
    const QStringList sentencias = SentenciasCambioEstado(datos);
    ado::Connection& ado = conexion.ConexionAdo();
    // Returning or throwing before the commit rolls the change back, locks and all.
    try {
        ado::Transaction transaccion(ado);
        for (const QString& sql : sentencias) {
            conexion.Ejecutar(sql);
            // Errors that the connection lists without throwing are caught here, after each
            // statement, so a later one never runs on top of a failed one.
            if (ado.errors().Count() > 0) {
                const QString descripcion = ado.errors().Item(0).Description;
                qCWarning(lcDifferences).noquote() << "state change rolled back:" << descripcion;
                return descripcion;
            }
        }
        transaccion.Commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        const base::ErrObject err = base::errFromException(e);
        qCWarning(lcDifferences).noquote() << "state change rolled back:" << err.Description;
        // The result is engaged even if the description is empty, so callers should test for a
        // value, not for text.
        return err.Description;
    }
}

} // namespace differences
