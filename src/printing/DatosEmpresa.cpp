/*
 * Reads from the suite's main connection the company data and the payment data that a voucher
 * prints. The company lookup tries the business unit first and fills the gaps from the settings.
 * The payment lookup goes in two steps, from the invoice to a receipt applied to it and from that
 * receipt to its entry lines, which it sums by medium. Results come back through reference
 * parameters.
 */
#include "printing/DatosEmpresa.h"

#include "platform/base/Vb.h"
#include "startup/Configuracion.h"
#include "suite/Instancias.h"

namespace printing {

void ObtenerRazonSocialUNegocio(const QString& unidadNegocio, QString& RazonSocial, QString& Cuit)
{
    if (!unidadNegocio.isEmpty()) {
        const suite::FuncionesComunes& u = suite::Utilidades();
        ado::Recordset rs;
        if (suite::Conexion().BuscarClave(QStringLiteral("v_ta_unidadNegocio"),
                                          u.RellenarCodigo(unidadNegocio, 4, suite::FuncionesComunes::Relleno::Principio),
                                          QStringLiteral("codigo"), &rs, ado::adBSTR, QString(), true)) {
            RazonSocial = u.Nz(rs.Value(QStringLiteral("razon_social"))).toString();
            Cuit = u.Nz(rs.Value(QStringLiteral("CUIT"))).toString();
            // Without a tax number the unit's name is dropped too, so that both values come from
            // the settings below and the name of one company is not printed with the number of
            // another.
            if (Cuit.isEmpty()) { RazonSocial.clear(); }
        }
        // The recordset is closed whether or not the key was found, and an error in closing it
        // must not keep the settings from being read.
        base::runIgnoringErrors([&] { rs.Close(); });
    }
    if (RazonSocial.isEmpty()) { RazonSocial = startup::Cfg(QStringLiteral("NOMBRE")); }
    if (Cuit.isEmpty()) { Cuit = startup::Cfg(QStringLiteral("cuit")); }
}

void ObtenerPagoComprobante(const QString& TC, const QString& IdComprobante, base::Currency& efectivo, base::Currency& tarjeta,
                            QString& descripcionEfectivo, QString& descripcionTarjeta)
{
    const QString recibo = base::Trim(TC).compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CBFP")
                                                                                                 : QStringLiteral("CBCT");
    // Cleared before any query, so the early return for an invoice without a receipt leaves zero
    // amounts and no descriptions from an earlier call.
    efectivo = base::Currency();
    tarjeta = base::Currency();
    descripcionEfectivo.clear();
    descripcionTarjeta.clear();

    ado::Connection& cn = suite::Conexion().ConexionAdo();
    QString sucursal;
    QString numero;
    QString letra;
    {
        // Mid counts from 1: "000100000042A" is looked up as branch "0001", number "00000042" and
        // letter "A".
        ado::Recordset rs = cn.OpenRecordset(
            QStringLiteral("SELECT Sucursal, Numero, letra FROM mv_aplicacion with(nolock) WHERE tc = ? AND sucursal_origen = ? "
                           "AND numero_origen = ? AND letra_origen = ?"),
            {recibo, base::Mid(IdComprobante, 1, 4), base::Mid(IdComprobante, 5, 8), base::Mid(IdComprobante, 13, 1)});
        if (rs.Eof()) {
            rs.Close();
            return;
        }
        sucursal = rs.Fields(0).toString();
        numero = rs.Fields(1).toString();
        letra = rs.Fields(2).toString();
        rs.Close();
    }
    // The loop reads mediodepago and [DEBE-HABER] by position, as fields 2 and 3, so the order of
    // the selected columns must not change.
    ado::Recordset rs = cn.OpenRecordset(
        QStringLiteral("SELECT cuenta, importe, mediodepago, [DEBE-HABER], DESCRIPCION FROM mv_asientos with(nolock) "
                       "INNER JOIN ma_cuentas ON mv_asientos.cuenta = ma_cuentas.codigo WHERE tc = ? AND sucursal = ? AND "
                       "numero = ? AND letra = ? AND mediodepago IS NOT NULL"),
        {recibo, sucursal, numero, letra});
    QString primeraEfectivo;
    QString primeraTarjeta;
    bool hayEfectivo = false;
    bool hayTarjeta = false;
    // One medium's running amount and description.
    const auto sumar = [&rs](base::Currency& importe, QString& descripcion, QString& primera, bool& hay, const QString& general) {
        const QString esta = suite::Utilidades().Nz(rs.Value(QStringLiteral("DESCRIPCION"))).toString();
        // The flag marks the first line of the medium; testing primera for emptiness would not do,
        // as an account may have no description.
        if (!hay) {
            primera = esta;
            hay = true;
        }
        descripcion = esta == primera ? esta : general;
        const base::Currency monto = base::Currency::fromVariant(rs.Value(QStringLiteral("importe")));
        const bool debe = base::Trim(rs.Fields(3).toString()).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
        // A debit of 100 and a credit of 30 leave 70, so money given back lowers what was paid.
        importe += debe ? monto : -monto;
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        // Lines of other media, such as cheques, pass through the loop without being added to
        // either amount.
        const QString medio = base::Trim(rs.Fields(2).toString());
        if (medio.compare(QLatin1String("EF"), Qt::CaseInsensitive) == 0) {
            sumar(efectivo, descripcionEfectivo, primeraEfectivo, hayEfectivo, QStringLiteral("EFECTIVO"));
        } else if (medio.compare(QLatin1String("TJ"), Qt::CaseInsensitive) == 0) {
            sumar(tarjeta, descripcionTarjeta, primeraTarjeta, hayTarjeta, QStringLiteral("TARJETA"));
        }
    }
    rs.Close();
}

} // namespace printing
