/*
 * Fills the shared session with the settings that the program keeps in memory. CargarConfiguracion
 * reads key after key through Cfg and converts each text by one of a few small rules, which differ
 * in how they treat blanks and missing keys. Each step swallows its own exceptions, so one bad
 * setting doesn't stop the rest. Order matters in places: the table name comes first, the general
 * decimals precede those for sales, and the proforma flag precedes the user's own.
 */
#include "startup/ConfiguracionCargada.h"

#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "startup/Configuracion.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

namespace startup {

namespace {

// Compares the text as it stands: "si" passes but "SI " does not, so a key that may carry blanks
// has to be trimmed first.
bool esSi(const QString& v) { return v.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }
bool esNo(const QString& v) { return v.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0; }

// True for any value but an empty one and "NO".
bool salvoVacioONo(const QString& v)
{
    // A missing key reads as " ", which trims to empty and so counts as false, like "NO".
    const QString t = base::Trim(v);
    return !t.isEmpty() && !esNo(t);
}

std::uint32_t color(const QString& v)
{
    // The number passes through a signed long, so a negative one wraps to its 32-bit pattern: -1
    // becomes 0xFFFFFFFF.
    const base::Currency c = suite::Utilidades().TextoAMoneda(v);
    return static_cast<std::uint32_t>(base::CLng(c.toDouble()));
}

// A blank text gives 0, which the fallbacks for the VAT condition below take as "not set".
std::int16_t entero16(const QString& v) { return static_cast<std::int16_t>(base::CInt(base::Val(v))); }

} // namespace

const QStringList& ProgramasDeVenta()
{
    static const QStringList nombres = {
        QStringLiteral("ZARVEN"),    QStringLiteral("ZARVENPV"), QStringLiteral("ZARPOS"),
        QStringLiteral("COMANVEL"),  QStringLiteral("PRESUVEL"), QStringLiteral("ORDVEL"),
        QStringLiteral("ORDVELTAL"), QStringLiteral("DIFEVEL"),  QStringLiteral("REPDIFVEL"),
    };
    return nombres;
}

void CargarConfiguracion(const QString& carpetaPrograma)
{
    Sesion& s = sesion();
    // Cfg answers a missing key with a blank instead of an exception, so the flag then turns
    // false; its old value survives only when an exception leaves the step.
    auto si = [](const char* clave, bool& destino) { base::runIgnoringErrors([&] { destino = esSi(Cfg(QString::fromLatin1(clave))); }); };
    auto siRecortado = [](const char* clave, bool& destino) {
        // The same rule for keys whose value may have blanks around it: " SI " counts as set here,
        // though not under the rule above.
        base::runIgnoringErrors([&] { destino = esSi(base::Trim(Cfg(QString::fromLatin1(clave)))); });
    };
    auto salvoNo = [](const char* clave, bool& destino) {
        base::runIgnoringErrors([&] { destino = salvoVacioONo(Cfg(QString::fromLatin1(clave))); });
    };
    auto texto = [](const char* clave, QString& destino) {
        base::runIgnoringErrors([&] { destino = base::Trim(Cfg(QString::fromLatin1(clave))); });
    };

    // Step 1, seeding the random generator, has no counterpart: Qt's generator
    // is seeded by the system.
    s.TablaConfiguracion = QStringLiteral("ta_configuracion");

    si("MostrarStockenConsultas", s.MostrarStockEnConsultas);
    texto("TituloClientes", s.TituloClientes);
    texto("TituloProveedores", s.TituloProveedores);
    // The two texts are simply joined, so the folder must bring its own final slash: "/app/" gives
    // "/app/QMDOCTareas.qmx".
    s.ArchivoDocTareas = carpetaPrograma + QStringLiteral("QMDOCTareas.qmx");
    si("EXIGECLAVECONSULTALIKEARTICULOS", s.ExigeClaveConsultaLikeArticulos);
    si("UsaConsultaLike", s.UsaConsultaLike);
    // Kept as stored, without trimming; a missing key leaves a single blank here.
    base::runIgnoringErrors([&] { s.CantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); });
    si("SS_CONFIDENCIALIDAD", s.Confidencialidad);

    base::runIgnoringErrors([&] {
        // Runs after the general number of decimals has been read, because it replaces it. With
        // "2" in general and "4" for sales a sales program ends with "4"; a missing or zero sales
        // value leaves the "2".
        if (!ProgramasDeVenta().contains(NombreEjecutable(), Qt::CaseInsensitive)) { return; }
        const QString ventas = Cfg(QStringLiteral("CantidadDecimalesVentas"));
        if (base::Val(ventas) > 0) { s.CantidadDecimales = ventas; }
    });

    si("UsaMultilesMonedas", s.UsaMultiplesMonedas);
    // Must be read before the user's row below, which can narrow it.
    si("UsaFacturaProforma", s.UsaFacturaProforma);
    si("USACCOSTO", s.UsaCentrosCosto);
    si("USA_STK_STOCK_UDKG", s.UsaStockUnidadKg);

    base::runIgnoringErrors([&] {
        suite::ConexionBaseDatos& conexion = suite::Conexion();
        ado::Recordset rs;
        conexion.AbrirRecordset(QStringLiteral("select * from ta_usuarios with(nolock) where Nombre = ")
                                    + suite::Utilidades().TextoParaSQL(s.UsuarioLogeado),
                                rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, true, true);
        if (!rs.Bof()) {
            // The two columns are read in nested steps, so trouble with one skips neither the
            // other nor the closing of the recordset.
            base::runIgnoringErrors([&] { s.UnidadNegocioUsuario = suite::Utilidades().Nz(rs.Fields(QStringLiteral("UNegocio"))).toString(); });
            base::runIgnoringErrors([&] {
                // The user's flag can switch the proforma off but not on: both the setting and
                // verproforma must be true for it to stay.
                if (s.UsaFacturaProforma) { s.UsaFacturaProforma = rs.Fields(QStringLiteral("verproforma")).toBool(); }
            });
        }
        conexion.CerrarRecordset(rs);
    });
    // Covers a user without a row, a Null unit and a failed query alike. The value is four
    // characters wide, three blanks and the digit, and the blanks belong to it.
    if (s.UnidadNegocioUsuario.isEmpty()) { s.UnidadNegocioUsuario = QStringLiteral("   1"); }

    texto("UNIDADDEMEDIDA_M3", s.UnidadMedidaM3);
    texto("UNIDADDEMEDIDA_BL", s.UnidadMedidaBL);
    texto("UNIDADDEMEDIDA_KG", s.UnidadMedidaKG);
    base::runIgnoringErrors([&] { s.PeriodoActual = entero16(Cfg(QStringLiteral("PERIODO"))); });
    siRecortado("RazonSocialPorUneg", s.RazonSocialPorUnidadNegocio);
    siRecortado("VALIDACODIGOBARRA", s.ValidaCodigoBarra);

    base::runIgnoringErrors([&] { s.ColorFondo = color(Cfg(QStringLiteral("CFondo"))); });
    base::runIgnoringErrors([&] { s.ColorLetra = color(Cfg(QStringLiteral("CLetra"))); });
    // A background of 0, whether stored or left by a missing key, is replaced by a fixed colour;
    // the letter colour has no such fallback and may stay 0.
    if (s.ColorFondo == 0) { s.ColorFondo = 0xFFFF00; }

    // Here a missing key means yes: just an explicit "NO" turns the module off, unlike the salvoNo
    // settings that follow, where a blank also means no.
    base::runIgnoringErrors([&] { s.ModuloOrdenDeTrabajo = !esNo(base::Trim(Cfg(QStringLiteral("ModuloOrdenDeTrabajo")))); });
    salvoNo("V_ModificaCPrecio", s.V_ModificaCPrecio);
    salvoNo("C_ModificaCPrecio", s.C_ModificaCPrecio);
    salvoNo("MADERERA", s.EsMaderera);
    texto("MAD_TIRAS", s.MAD_TIRAS);
    texto("MAD_P2", s.MAD_P2);
    texto("MAD_ML", s.MAD_ML);
    texto("MAD_M2", s.MAD_M2);
    texto("MAD_HOJAS", s.MAD_HOJAS);
    texto("MAD_ML_P2", s.MAD_ML_P2);
    texto("MAD_M2_P2", s.MAD_M2_P2);
    texto("MAD_ML_M2", s.MAD_ML_M2);
    texto("CuentaCtroDist", s.CuentaCtroDist);
    base::runIgnoringErrors([&] { s.MaxDto = suite::Utilidades().TextoAMoneda(base::Trim(Cfg(QStringLiteral("MaxDto")))); });
    base::runIgnoringErrors([&] { s.MaxDtoProforma = suite::Utilidades().TextoAMoneda(base::Trim(Cfg(QStringLiteral("MaxDtoProforma")))); });
    salvoNo("PideClave_StockNeg", s.PideClave_StockNeg);
    salvoNo("PideClave_MarkUpBase", s.PideClave_MarkUpBase);
    salvoNo("PideClave_LimiteCredito", s.PideClave_LimiteCredito);
    si("SS_BloqueoActivo", s.BloqueoActivo);
    si("UTILIZARFECHADIA", s.UtilizarFechaDia);
    si("AsignacionAutomaticaDeLoteING", s.AsignacionAutomaticaLoteIngreso);
    si("AsignacionAutomaticaDeLoteINGOP", s.AsignacionAutomaticaLoteIngresoOP);

    base::runIgnoringErrors([&] {
        // The first source that isn't 0 wins. With CONDIVAEMPRESA missing and CONDIVA "3" the
        // result is 3, and with neither it is 1. The local variable keeps the session's value
        // untouched until the choice is complete.
        std::int16_t condicion = entero16(Cfg(QStringLiteral("CONDIVAEMPRESA")));
        if (condicion == 0) { condicion = entero16(Cfg(QStringLiteral("CONDIVA"))); }
        if (condicion == 0) { condicion = 1; }
        s.CondIvaEmpresa = condicion;
    });
    base::runIgnoringErrors([&] {
        // Stays a text; a missing or blank key gives "1000", while any other value is kept with
        // its blanks.
        QString tope = Cfg(QStringLiteral("Top_Default"));
        if (base::Trim(tope).isEmpty()) { tope = QStringLiteral("1000"); }
        s.Top_Default = tope;
    });
}

} // namespace startup
