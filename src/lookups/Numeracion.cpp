/*
 * Proposes a voucher number and, when asked, moves it past one already taken.
 * Obtener_Nro_Comprobante maps the type to the one its booklets are kept under, lets
 * Obtener_Nro_Comprobante_Contable make the proposal, restores the type and then checks the number
 * in the table that fits the type: MV_VIAJES, V_MV_STOCK, MV_ASIENTOS or C_MV_CPTE. A free number
 * is kept, and a taken one is replaced by one past the highest found. The checks rely on a voucher
 * identity of 13 characters: branch (4), number (8) and letter (1).
 */
#include "lookups/Numeracion.h"

#include "lookups/Comunes.h"
#include "lookups/LookupsLog.h"
#include "lookups/Talonarios.h"
#include "platform/base/Vb.h"
#include "startup/Configuracion.h"
#include "suite/Instancias.h"

namespace lookups {

using namespace comun;

namespace {

const QString kRutina = QStringLiteral("Obtener_Nro_Comprobante");

// The mask sets the width, not the name: 152 with "000000" gives "000152". A missing or empty
// value gives an empty text instead of zeros.
QString dosCifras(const QVariant& v, const QString& mascara)
{
    return (!v.isValid() || base::CStr(v).isEmpty()) ? QString() : base::Format(ValorNumerico(v), mascara);
}

// The number after the last voucher of a family (eight characters from position 5
// of its identity), when the proposal is not above it.
void pasarUltimoComprobante(const QString& tabla, const QString& TC, const QString& Sucursal, QString& Numero,
                            const QString& Letra, dialogs::ErrorSteps& paso)
{
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    suite::FuncionesComunes& u = suite::Utilidades();
    bool existe = false;
    // Only a proposal that is already taken needs moving; a free one is kept even when it is below
    // the last voucher.
    paso([&] {
        ado::Recordset rs;
        conexion.AbrirRecordset(QStringLiteral("SELECT * From ") + tabla + QStringLiteral("  with(nolock) WHERE TC = ")
                                    + Literal(TC) + QStringLiteral(" AND IDCOMPROBANTE = ")
                                    + Literal(Sucursal + Numero + Letra),
                                rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        existe = !rs.Bof();
        conexion.CerrarRecordset(rs);
    });
    if (!existe) { return; }
    paso([&] {
        ado::Recordset rs;
        // MAX compares the identities as text, which follows the numbers because branch and letter
        // are fixed by the filter and the number has a fixed width of eight digits.
        conexion.AbrirRecordset(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla
                                    + QStringLiteral(" WHERE TC = ") + Literal(TC)
                                    + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4) = ") + Literal(Sucursal)
                                    + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + Literal(Letra),
                                rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        if (!rs.Bof()) {
            const QVariant ultimo = Valor(rs, QStringLiteral("ULTIMO"));
            // A MAX without GROUP BY returns a row even when nothing matches, so a missing number
            // shows in the value and not in Bof.
            if (ultimo.isValid()) {
                // From "000100000123A", eight characters from position 5 give "00000123". A
                // proposal of 100 is not above 123 and becomes 124.
                const base::Currency anterior = u.TextoAMoneda(base::Mid(base::CStr(ultimo), 5, 8));
                if (u.TextoAMoneda(Numero) <= anterior) { Numero = Ocho((anterior + base::Currency::fromUnits(1)).toDouble()); }
            }
        }
        conexion.CerrarRecordset(rs);
    });
}

// One past the highest number the query returns as ULTIMO; "00000001" when it returns none.
void siguienteDe(const QString& sql, QString& Numero)
{
    // There is no error step in here: a failing query reaches the caller, which wraps the call in
    // its own paso.
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    ado::Recordset rs;
    conexion.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
    const QVariant ultimo = rs.Bof() ? QVariant() : Valor(rs, QStringLiteral("ULTIMO"));
    Numero = ultimo.isValid()
        ? Ocho((suite::Utilidades().TextoAMoneda(ultimo) + base::Currency::fromUnits(1)).toDouble())
        : QStringLiteral("00000001");
    conexion.CerrarRecordset(rs);
}

} // namespace

// A setting "NUM_NC" holding FC makes type NC take its numbers from the FC booklets; without a
// setting the type numbers itself.
QString TipoNumeracion(const QString& tc)
{
    const QString clave = base::Trim(QStringLiteral("NUM_") + tc);
    QString aux;
    const QString valor = base::Trim(startup::Cfg(clave, aux));
    return valor.isEmpty() ? tc : valor;
}

bool ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                              QString& Asiento, const QString& Cuenta, bool SinBloqueo)
{
    // OC is answered without a query; Obtener_Nro_Comprobante looks for it in C_MV_CPTE instead.
    if (Igual(base::Trim(TC), "OC")) { return false; }
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    QString sql = SinBloqueo ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)") : QStringLiteral("SELECT * FROM MV_ASIENTOS");
    sql += QStringLiteral(" WHERE TC = ") + Literal(suite::Utilidades().RellenarCodigo(TC, 4))
        + QStringLiteral(" AND SUCURSAL = ") + Literal(Sucursal) + QStringLiteral(" AND NUMERO = ") + Literal(Numero)
        + QStringLiteral(" AND LETRA = ") + Literal(Letra);
    // An account narrows the search to entries that touch it; without one, any line of the voucher
    // counts.
    if (!Cuenta.isEmpty()) { sql += QStringLiteral(" AND CUENTA = ") + Literal(Cuenta); }
    ado::Recordset rs;
    conexion.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
    if (rs.Bof()) {
        conexion.CerrarRecordset(rs);
        return false;
    }
    // Month 3 and entry 152 give "03 - 000152". Asiento is written only when an entry exists,
    // otherwise it keeps the caller's text.
    Asiento = dosCifras(Valor(rs, QStringLiteral("Mes_Operativo")), QStringLiteral("00")) + QStringLiteral(" - ")
        + dosCifras(Valor(rs, QStringLiteral("numero asiento")), QStringLiteral("000000"));
    conexion.CerrarRecordset(rs);
    return true;
}

void Obtener_Nro_Comprobante(QString& TC, QString& Sucursal, QString& Numero, QString& Letra, bool& ModificaNumeracion,
                             bool Verificar, const QString& Reservado, const QString& UNegocio, bool NoMapearTC)
{
    Q_UNUSED(Reservado)
    if (TC.isEmpty()) { return; }
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    dialogs::ErrorSteps paso(kRutina, ReportarErrorDatos(kRutina));

    // Copied before the mapping, because TC is the caller's own variable and is overwritten inside
    // the block.
    const QString tipoPedido = TC;
    {
        // The booklet choice sees the type the booklets are kept under; everything
        // after it, and the caller, the type as passed.
        struct Restaurar {
            QString& tc;
            const QString& original;
            // A destructor puts the type back on each way out of the block, including the early
            // return and an exception from the booklet choice.
            ~Restaurar() { tc = original; }
        } restaurar{TC, tipoPedido};
        if (!paso([&] {
                if (!NoMapearTC) { TC = TipoNumeracion(TC); }
            })) {
            return;
        }
        QString hasta = QStringLiteral("99999999");
        Obtener_Nro_Comprobante_Contable(TC, Sucursal, Numero, Letra, ModificaNumeracion, QString(), UNegocio, hasta);
    }
    // Without Verificar the proposal goes back as it is, and the deletion at the end of the
    // routine is not reached either.
    if (!Verificar) { return; }

    // These types, like the stock ones below, are checked in their own table and return before the
    // ledger is looked at.
    if (Igual(base::Trim(TC), "VJ")) {
        pasarUltimoComprobante(QStringLiteral("MV_VIAJES"), TC, Sucursal, Numero, Letra, paso);
        return;
    }
    if (suite::Utilidades().EstaEnLista(TC, QStringLiteral("AJP,AJN,VS,IR"))) {
        pasarUltimoComprobante(QStringLiteral("V_MV_STOCK"), TC, Sucursal, Numero, Letra, paso);
        return;
    }

    bool conAsiento = false;
    if (!paso([&] {
            QString asiento;
            // Only the yes or no matters here, so the entry text is dropped. The nolock hint keeps
            // the check from waiting on sessions that are posting.
            conAsiento = ExisteAsientoComprobante(TC, Sucursal, Numero, Letra, asiento, QString(), true);
        })) {
        return;
    }
    if (conAsiento) {
        // If this step fails the routine stops, so the CBFP comparison below does not work on a
        // number that was not renewed.
        if (!paso([&] {
                siguienteDe(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = ")
                                + Literal(TC) + QStringLiteral(" AND SUCURSAL = ") + Literal(Sucursal)
                                + QStringLiteral(" AND LETRA = ") + Literal(Letra),
                            Numero);
            })) {
            return;
        }
        if (Igual(base::Trim(TC), "CBFP")) {
            paso([&] {
                ado::Recordset rs;
                conexion.AbrirRecordset(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From V_MV_CPTE WHERE TC = ")
                                            + Literal(TC) + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4) = ")
                                            + Literal(Sucursal) + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ")
                                            + Literal(Letra),
                                        rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
                const QVariant ultimo = rs.Bof() ? QVariant() : Valor(rs, QStringLiteral("ULTIMO"));
                if (ultimo.isValid()) {
                    suite::FuncionesComunes& u = suite::Utilidades();
                    const base::Currency anterior = u.TextoAMoneda(base::Mid(base::CStr(ultimo), 5, 8));
                    if (u.TextoAMoneda(Numero) < anterior) { Numero = Ocho((anterior + base::Currency::fromUnits(1)).toDouble()); }
                }
                conexion.CerrarRecordset(rs);
            });
        }
        return;
    }
    // No ledger entry was found, so for these types the proposal stands and nothing more is
    // checked or deleted.
    if (EnLista(TC, {"OPG", "PG", "FC", "NC", "ND", "NP", "GF", "PR", "RM", "TK", "TKFC", "FP", "SI", "TRP"})) { return; }
    // ExisteAsientoComprobante answers false for OC, so this type reaches this point without
    // having been checked at all.
    if (Igual(base::Trim(TC), "OC")) {
        bool existe = false;
        paso([&] {
            ado::Recordset rs;
            conexion.AbrirRecordset(QStringLiteral("SELECT * From C_MV_CPTE  with(nolock) WHERE TC = ") + Literal(TC)
                                        + QStringLiteral(" AND IDCOMPROBANTE = ") + Literal(Sucursal + Numero + Letra),
                                    rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
            existe = !rs.Bof();
            conexion.CerrarRecordset(rs);
        });
        if (!existe) { return; }
        paso([&] {
            // The filter keeps 99999999 out of the maximum; one past it would need nine digits and
            // no longer fit the identity. With 00000457 as the highest, the proposal becomes 458.
            siguienteDe(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = ")
                            + Literal(TC) + QStringLiteral(" AND SUCURSAL = ") + Literal(Sucursal)
                            + QStringLiteral(" AND NUMERO < '99999999' AND LETRA = ") + Literal(Letra),
                        Numero);
        });
        return;
    }
    // The remaining types have no ledger entry under this number, so rows of V_MV_CTROL_CPTE that
    // still carry it are removed. This makes a checked proposal write to the database, not only
    // read from it.
    paso([&] {
        conexion.Ejecutar(QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = ") + Literal(TC)
                          + QStringLiteral(" AND SUCURSAL = ") + Literal(Sucursal) + QStringLiteral(" AND NUMERO = ")
                          + Literal(Numero) + QStringLiteral(" AND LETRA = ") + Literal(Letra));
    });
}

} // namespace lookups
