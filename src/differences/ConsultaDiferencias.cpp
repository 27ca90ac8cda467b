/*
 * Builds the text of the SELECT behind the differences page and runs nothing itself.
 * ConsultaDiferencias starts from two fixed conditions and appends an AND for each filter that is
 * filled. Text values enter through lit as quoted literals, while state codes go through
 * condicionEstados, which writes them bare.
 */
#include "differences/ConsultaDiferencias.h"

#include "platform/ado/Ado.h"
#include "platform/base/VbError.h"

namespace differences {

namespace {

const QString kCampoEstado = QStringLiteral(" ISNULL(mv_asientos.estado,0)");

QString lit(const QString& valor) { return ado::QuoteText(valor); }

// " field=0 OR  field=3": the codes are the program's own numbers, written bare.
QString condicionEstados(const QStringList& estados)
{
    QString condicion;
    for (qsizetype i = 0; i < estados.size(); ++i) {
        bool ok = false;
        // Parsing to int and printing the number back lets nothing but a whole number into the
        // unquoted SQL: " 3 " becomes 3, while "" and "3a" throw.
        const int codigo = estados[i].trimmed().toInt(&ok);
        if (!ok) {
            throw base::RuntimeError(base::ErrNumber::TypeMismatch,
                               QStringLiteral("Código de estado no válido: '%1'.").arg(estados[i]));
        }
        if (i > 0) { condicion += QStringLiteral(" OR "); }
        condicion += kCampoEstado + QLatin1Char('=') + QString::number(codigo);
    }
    return condicion;
}

} // namespace

QString ConsultaDiferencias(const FiltrosDiferencias& f)
{
    QString sql = QStringLiteral(
        "Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, "
        "ISNULL(Estado,0)AS ESTADO from mv_Asientos  with(nolock) ");
    sql += QStringLiteral(" where mv_asientos.tc='NCPE'");
    sql += QStringLiteral(" AND mv_asientos.SECUENCIA=1 and (conciliado = 0)");
    if (!f.Fecha_Desde.isEmpty()) { sql += QStringLiteral(" AND mv_asientos.FECHA >= ") + lit(f.Fecha_Desde); }
    if (!f.Fecha_Hasta.isEmpty()) { sql += QStringLiteral(" AND mv_asientos.FECHA <= ") + lit(f.Fecha_Hasta); }
    if (!f.Cuenta_Desde.isEmpty()) {
        const QString desde = lit(f.Cuenta_Desde);
        const QString hasta = lit(f.Cuenta_Hasta.isEmpty() ? QStringLiteral("999999999999999") : f.Cuenta_Hasta);
        // SECUENCIA=1 keeps first lines only, so the CUENTA half tests the first line's account.
        // The two-argument arg() fills both places of each marker in one pass.
        sql += QStringLiteral(" AND (mv_asientos.cabCUENTA between %1 and %2 or mv_asientos.CUENTA between %1 and %2)")
                   .arg(desde, hasta);
    }
    if (!f.NombreLike.isEmpty()) {
        if (f.NombreLike.contains(QLatin1Char('*')) || f.NombreLike.contains(QLatin1Char('%'))) {
            QString patron = f.NombreLike;
            // With a wildcard, "CASA*" becomes LIKE 'CASA%'; without one the whole name must
            // match.
            patron.replace(QLatin1Char('*'), QLatin1Char('%'));
            sql += QStringLiteral(" AND mv_asientos.cabnombre like ") + lit(patron);
        } else {
            sql += QStringLiteral(" AND mv_asientos.cabnombre = ") + lit(f.NombreLike);
        }
    }
    if (!f.Tc_Origen.isEmpty()) { sql += QStringLiteral(" AND mv_asientos.tc_origen = ") + lit(f.Tc_Origen); }
    if (!f.Suc_Origen.isEmpty()) {
        // The stored id holds branch, number and letter at positions 1, 5 and 13. Parts are
        // compared whole, so "12" does not find "0012".
        sql += QStringLiteral(" AND SUBSTRING(mv_asientos.cpte_origen,1,4) = ") + lit(f.Suc_Origen);
    }
    if (!f.Numero_Origen.isEmpty()) {
        sql += QStringLiteral(" AND SUBSTRING(mv_asientos.cpte_origen,5,8) = ") + lit(f.Numero_Origen);
    }
    if (!f.Letra_Origen.isEmpty()) {
        sql += QStringLiteral(" AND SUBSTRING(mv_asientos.cpte_origen,13,1) = ") + lit(f.Letra_Origen);
    }
    // The parentheses are needed because AND binds tighter than OR.
    if (!f.Estados.isEmpty()) { sql += QStringLiteral(" AND (") + condicionEstados(f.Estados) + QLatin1Char(')'); }
    sql += QStringLiteral(" order by FECHA desc");
    return sql;
}

} // namespace differences
