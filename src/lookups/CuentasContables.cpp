/*
 * Answers three kinds of question about ledger accounts: which accounts take the taxes,
 * withholdings and discounts of a purchase, receipt or payment, whether an account belongs to a
 * payment medium, and whether a user may post to it. The two account finders try the most specific
 * source first and fall back to more general columns and settings, with their database work run
 * through an ErrorSteps guard. The medium checks search MA_CUENTAS and differ in the code they try
 * first and the test the found row must pass. Nothing is kept between calls; results travel back
 * through the reference parameters.
 */
#include "lookups/CuentasContables.h"

#include "lookups/Comunes.h"
#include "platform/base/Vb.h"
#include "startup/Configuracion.h"
#include "startup/Existencia.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace lookups {

using namespace comun;

namespace {

// Trimming here lets a column that holds only blanks count as empty in the isEmpty fallbacks
// below.
QString nz(const ado::Recordset& rs, const char* campo) { return base::Trim(Texto(rs, QString::fromLatin1(campo))); }

// aux only fills the second argument of Cfg; the callers here need just the returned setting.
QString cfg(const char* clave)
{
    QString aux;
    return startup::Cfg(QString::fromLatin1(clave), aux);
}

// There is no WHERE and no ORDER BY, and the callers read one row, whichever the server returns
// first. The nolock hint reads without waiting for the locks of other sessions, so values not yet
// committed can be seen.
const QString kCuentasIva = QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  ");

// The account of MA_CUENTAS whose field equals the trimmed value, left in rs.
bool buscarCuenta(const QString& valor, const char* campo, ado::Recordset& rs)
{
    return suite::Conexion().BuscarClave(QStringLiteral("ma_cuentas"), base::Trim(valor), QString::fromLatin1(campo), &rs,
                                         ado::adBSTR, QString(), true);
}

bool medioEs(const QString& medio, std::initializer_list<const char*> medios)
{
    for (const char* m : medios) {
        if (Igual(medio, m)) { return true; }
    }
    return false;
}

// The bank and debit checks: by optional code first, else by code; the account's
// code and description are written back whatever the answer.
template <class Prueba>
bool validarConCodigo(const QString& CodigoOpcional, QString& Codigo, QString& CodigoSalida, QString& Descripcion,
                      Prueba prueba)
{
    ado::Recordset rs;
    bool porOpcional = false;
    bool hallada = false;
    // A non-empty optional code decides the search alone: when it matches no account the answer is
    // false and Codigo is not tried.
    if (!CodigoOpcional.isEmpty()) {
        porOpcional = true;
        hallada = buscarCuenta(CodigoOpcional, "CodigoOpcional", rs);
    } else {
        if (base::Trim(Codigo).isEmpty()) { return false; }
        hallada = buscarCuenta(Codigo, "Codigo", rs);
    }
    // Nothing has been written yet, so an unknown account leaves Codigo, CodigoSalida and
    // Descripcion as the caller passed them.
    if (!hallada) {
        rs.Close();
        return false;
    }
    // The test and the reads after it need the current row, so they all come before Close.
    const bool resultado = prueba(rs, porOpcional);
    Descripcion = nz(rs, "Descripcion");
    // The table's own code replaces the caller's, so an account found by its optional code comes
    // back with its real one.
    Codigo = nz(rs, "Codigo");
    CodigoSalida = Codigo;
    rs.Close();
    return resultado;
}

// The cheque and card checks: by code first, else by optional code.
bool validarPorMedio(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo, const char* medio)
{
    ado::Recordset rs;
    bool hallada = false;
    // Codigo has priority here, the reverse of validarConCodigo, and it is const: the caller gets
    // only the description back.
    if (!Codigo.isEmpty()) {
        hallada = buscarCuenta(Codigo, "Codigo", rs);
    } else if (!base::Trim(CodigoOpcional).isEmpty()) {
        hallada = buscarCuenta(CodigoOpcional, "CodigoOpcional", rs);
    } else {
        return false;
    }
    if (!hallada) {
        rs.Close();
        return false;
    }
    const bool resultado = Igual(nz(rs, "MedioDePago"), medio);
    Descripcion = nz(rs, "Descripcion");
    rs.Close();
    return resultado;
}

} // namespace

// Each source fills only the accounts that are still empty, so the order of the steps is the order
// of priority. One recordset serves both tables, one after the other.
void CuentaIVACF(std::int16_t CondicionIVA, QString& CuentaIVA, QString& CuentaIVARNI, QString& CuentaImpuestosInternos,
                 QString& CuentaDescuentos, QString& CuentaPercepcionIVA, QString& CuentaPercepcionIB,
                 QString& CuentaPercepcionGanancias, const QString& MotivoCompra, QString& CuentaITC)
{
    // Emptiness is what the later steps test, so a value left over from the caller would block
    // every fallback.
    for (QString* s : {&CuentaIVA, &CuentaIVARNI, &CuentaImpuestosInternos, &CuentaDescuentos, &CuentaPercepcionIVA,
                       &CuentaPercepcionIB, &CuentaPercepcionGanancias, &CuentaITC}) {
        s->clear();
    }
    const QString rutina = QStringLiteral("CuentaIVACF");
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    suite::FuncionesComunes& u = suite::Utilidades();
    dialogs::ErrorSteps paso(rutina, ReportarErrorDatos(rutina));
    ado::Recordset rs;

    if (!MotivoCompra.isEmpty()) {
        paso([&] {
            // Reason and condition both go through RellenarCodigo with width 4, so the view must
            // hold them in that same form to match.
            conexion.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_INPUT_COMPRAS  with(nolock)  WHERE IDMOTIVOCPRA = ")
                                        + Literal(u.RellenarCodigo(base::Trim(MotivoCompra), 4))
                                        + QStringLiteral(" AND CONDIVA = ")
                                        + Literal(u.RellenarCodigo(QString::number(CondicionIVA), 4)),
                                    rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
            // Right after opening, Bof is true when the query returned no row; the accounts then
            // stay empty for the general table to fill.
            if (!rs.Bof()) {
                CuentaIVA = nz(rs, "CFI_IVARI");
                if (CondicionIVA == 2) { CuentaIVARNI = nz(rs, "CFI_IVARNI"); }
                CuentaPercepcionIVA = nz(rs, "C_CFI_PERCIVA");
                CuentaPercepcionIB = nz(rs, "C_CFI_PERCIB");
                CuentaPercepcionGanancias = nz(rs, "C_CFI_PERCGAN");
                CuentaImpuestosInternos = nz(rs, "C_CFI_IMPINT");
                CuentaITC = nz(rs, "C_CFI_IMPITC");
                CuentaDescuentos = nz(rs, "C_CFI_DESCUENTO");
            }
            // Closed here because the same rs is opened again on TA_CUENTASIVA.
            conexion.CerrarRecordset(rs);
        });
    }

    bool general = false;
    paso([&] {
        conexion.AbrirRecordset(kCuentasIva, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        general = !rs.Bof();
    });
    // Without a general row the routine ends with whatever the purchase reason supplied; the
    // settings further down are then not consulted.
    if (paso.left() || !general) {
        conexion.CerrarRecordset(rs);
        return;
    }
    paso([&] {
        auto siVacia = [&](QString& cuenta, const char* columna) {
            if (cuenta.isEmpty()) { cuenta = nz(rs, columna); }
        };
        // The condition picks the column: 6 reads CFI_IVARI2 into CuentaIVA, while 2 reads
        // CFI_IVARI and also CFI_IVARI1 into CuentaIVARNI, the only case that fills that account.
        // A condition outside 1 to 7 picks nothing and is left to the next step.
        switch (CondicionIVA) {
        case 1: case 4: case 7:
            siVacia(CuentaIVA, "CFI_IVARI");
            CuentaIVARNI.clear();
            break;
        case 2:
            siVacia(CuentaIVA, "CFI_IVARI");
            siVacia(CuentaIVARNI, "CFI_IVARI1");
            break;
        case 3: case 6:
            siVacia(CuentaIVA, "CFI_IVARI2");
            CuentaIVARNI.clear();
            break;
        case 5:
            siVacia(CuentaIVA, "CFI_IVARI3");
            CuentaIVARNI.clear();
            break;
        default:
            break;
        }
    });
    // Last resort for the VAT account: condition 5 with an empty CFI_IVARI3, or a condition the
    // switch does not list, ends with CFI_IVARI.
    paso([&] {
        if (base::Trim(CuentaIVA).isEmpty()) { CuentaIVA = nz(rs, "CFI_IVARI"); }
    });
    paso([&] {
        if (CuentaPercepcionIVA.isEmpty()) { CuentaPercepcionIVA = nz(rs, "C_CFI_PERCIVA"); }
        if (CuentaPercepcionIB.isEmpty()) { CuentaPercepcionIB = nz(rs, "C_CFI_PERCIB"); }
        if (CuentaPercepcionGanancias.isEmpty()) { CuentaPercepcionGanancias = nz(rs, "C_CFI_PERCGAN"); }
        if (CuentaImpuestosInternos.isEmpty()) { CuentaImpuestosInternos = nz(rs, "C_CFI_IMPINT"); }
    });
    // This has to follow the step above, since it copies the internal tax account, which may only
    // just have been filled from the general row.
    paso([&] {
        if (CuentaITC.isEmpty()) { CuentaITC = CuentaImpuestosInternos; }
    });
    paso([&] {
        if (CuentaDescuentos.isEmpty()) { CuentaDescuentos = nz(rs, "C_CFI_DESCUENTO"); }
    });
    // The settings come last. With no internal tax account in either table, CuentaITC copied an
    // empty value above; here CuentaImpuestosInternos takes its setting first and CuentaITC then
    // copies it, so swapping the two lines would leave CuentaITC empty.
    paso([&] {
        if (base::Trim(CuentaImpuestosInternos).isEmpty()) { CuentaImpuestosInternos = cfg("CuentaImpuestoInterno"); }
        if (base::Trim(CuentaITC).isEmpty()) { CuentaITC = CuentaImpuestosInternos; }
        if (base::Trim(CuentaDescuentos).isEmpty()) { CuentaDescuentos = cfg("CuentaDesCuentosRecibidos"); }
    });
    conexion.CerrarRecordset(rs);
}

void CuentaIVADF(QString& CuentaRetIVA, QString& CuentaRetIB, QString& CuentaRetGanancias, QString& CuentaDescuento,
                 bool EsCobranza)
{
    const QString rutina = QStringLiteral("CuentaIVADF");
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    dialogs::ErrorSteps paso(rutina, ReportarErrorDatos(rutina));
    ado::Recordset rs;
    bool hay = false;
    paso([&] {
        conexion.AbrirRecordset(kCuentasIva, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        hay = !rs.Bof();
    });
    // hay is also false when the query failed, so this test comes before the empty-table case. On
    // this way out the outputs keep the caller's values, as they are not cleared on entry.
    if (paso.left()) {
        conexion.CerrarRecordset(rs);
        return;
    }
    // Only the discount has a setting behind it, so it is the one account that can still be filled
    // without a row.
    if (!hay) {
        CuentaRetIVA.clear();
        CuentaRetGanancias.clear();
        CuentaRetIB.clear();
        paso([&] { CuentaDescuento = cfg("CuentaDesCuentosObtenidos"); });
        conexion.CerrarRecordset(rs);
        return;
    }
    // The prefix chooses the column set: RETIVA is read from CB_RETIVA for a receipt and from
    // PG_RETIVA for a payment.
    const QString prefijo = EsCobranza ? QStringLiteral("CB_") : QStringLiteral("PG_");
    auto columna = [&](const char* nombre) { return base::Trim(Texto(rs, prefijo + QLatin1String(nombre))); };
    paso([&] {
        CuentaRetIVA = columna("RETIVA");
        // The CFI_ columns carry no prefix and serve receipts and payments alike.
        if (CuentaRetIVA.isEmpty()) { CuentaRetIVA = nz(rs, "CFI_RETPERC"); }
    });
    paso([&] {
        CuentaRetGanancias = columna("RETGAN");
        if (CuentaRetGanancias.isEmpty()) { CuentaRetGanancias = nz(rs, "CFI_RETIGAN"); }
    });
    paso([&] {
        CuentaRetIB = columna("RETIB");
        if (CuentaRetIB.isEmpty()) { CuentaRetIB = nz(rs, "CFI_RETIBTOS"); }
    });
    paso([&] {
        CuentaDescuento = columna("DESCUENTO");
        if (base::Trim(CuentaDescuento).isEmpty()) { CuentaDescuento = cfg("CuentaDesCuentosObtenidos"); }
    });
    conexion.CerrarRecordset(rs);
}

bool ValidaCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    // Emptied first, so an account that is not found leaves no old description, unlike in the
    // other medium checks.
    Descripcion.clear();
    ado::Recordset rs;
    bool hallada = false;
    if (!Codigo.isEmpty()) {
        hallada = buscarCuenta(Codigo, "Codigo", rs);
    } else if (!base::Trim(CodigoOpcional).isEmpty()) {
        QString cuenta = base::Trim(CodigoOpcional);
        bool porOpcional = true;
        // cuenta and porOpcional are locals, so whatever ExisteCuenta may write into them does not
        // reach the caller.
        hallada = startup::ExisteCuenta(cuenta, rs, true, porOpcional);
    } else {
        return false;
    }
    if (!hallada) {
        rs.Close();
        return false;
    }
    const bool resultado = medioEs(nz(rs, "MedioDePago"), {"EF", "RI", "RG", "RB", "RO"});
    Descripcion = nz(rs, "Descripcion");
    rs.Close();
    return resultado;
}

// Both columns must match: an account with medium CH but another TipoVista passes
// ValidaCuentaCheque and fails here.
bool ValidaCuentaBanco(const QString& CodigoOpcional, QString& Codigo, QString& CodigoSalida, QString& Descripcion)
{
    return validarConCodigo(CodigoOpcional, Codigo, CodigoSalida, Descripcion, [](const ado::Recordset& rs, bool) {
        return Igual(nz(rs, "TipoVista"), "BC") && Igual(nz(rs, "MedioDePago"), "CH");
    });
}

bool ValidaCuentaDebito(const QString& CodigoOpcional, QString& Codigo, QString& CodigoSalida, QString& Descripcion)
{
    return validarConCodigo(CodigoOpcional, Codigo, CodigoSalida, Descripcion,
                            [](const ado::Recordset& rs, bool porOpcional) {
                                // Found by its optional code the medium is compared as stored.
                                const QString medio = Texto(rs, QStringLiteral("MedioDePago"));
                                return Igual(porOpcional ? medio : base::Trim(medio), "DB");
                            });
}

bool ValidaCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    return validarPorMedio(CodigoOpcional, Descripcion, Codigo, "CH");
}

bool ValidaCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    return validarPorMedio(CodigoOpcional, Descripcion, Codigo, "TJ");
}

// Two searches settle a reserved account. If MA_CUENTAS_USUARIOS lists it for group A only, a user
// of A passes at the first search; a user of B fails the first, and the second finds the row of A
// and refuses. An account with no row at all fails both searches and is therefore open to
// everyone.
bool CuentaHabilitadaUsuario(const QString& Usuario, const QString& Cuenta)
{
    if (!startup::sesion().BloqueoActivo) { return true; }
    suite::ConexionBaseDatos& conexion = suite::Conexion();
    const QVariant grupoValor = conexion.ValorCampo(QStringLiteral("TA_USUARIOS"), Usuario, QStringLiteral("GRUPO"),
                                                    QStringLiteral("NOMBRE"), ado::adBSTR, QString(), true, false);
    const QString grupo = (!grupoValor.isValid() || grupoValor.isNull()) ? QString() : grupoValor.toString();
    if (base::Trim(grupo).isEmpty()) { return true; }
    const QString propia = QStringLiteral("CUENTA = ") + Literal(Cuenta) + QStringLiteral(" AND GRUPOUSER = ") + Literal(grupo);
    if (conexion.BuscarClave(QStringLiteral("MA_CUENTAS_USUARIOS"), Cuenta, QStringLiteral("CUENTA"), nullptr, ado::adBSTR,
                             propia, true)) {
        return true;
    }
    // Searched by account alone, whatever the group: a row found here belongs to other groups,
    // since the user's own was ruled out above.
    return !conexion.BuscarClave(QStringLiteral("MA_CUENTAS_USUARIOS"), Cuenta, QStringLiteral("CUENTA"), nullptr,
                                 ado::adBSTR, QString(), true);
}

} // namespace lookups
