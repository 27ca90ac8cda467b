/*
 * Checks how the settings table and the user's own row become the fields of the shared session.
 * Each test stores the keys it needs, names the logged-in user and runs the load, then compares
 * session fields. The session outlives a single load, so some tests load repeatedly to see what is
 * replaced and what survives. The user must be set before the load, since the business unit and
 * the proforma flag depend on that user's row.
 */
#include "startup/ConfiguracionCargada.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Configuracion.h"
#include "startup/Sesion.h"

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class CargarConfiguracionTest : public PruebaBaseDatos {
protected:
    // Both texts go into the SQL literal as they are, so a test must pass them without
    // apostrophes. Blanks around the value are kept, which the trimming cases rely on.
    void guardar(const char* clave, const char* valor)
    {
        ejecutar(q("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, POLITICANEGOCIO) VALUES ('DATOS', '") + q(clave)
                 + q("', '") + q(valor) + q("', 0)"));
    }
    // The path ends in a slash because the load puts file names straight after it, as in
    // "/programa/QMDOCTareas.qmx".
    void cargar()
    {
        sesion().UsuarioLogeado = q("demo");
        CargarConfiguracion(q("/programa/"));
    }
};

} // namespace

TEST_F(CargarConfiguracionTest, MissingKeysGiveTheDefaults)
{
    // Both fields start with something other than their default, so the checks below prove that
    // the load writes them when their keys are missing.
    sesion().ColorFondo = 0xFFFFFF;
    sesion().ModuloOrdenDeTrabajo = false;
    cargar();
    const Sesion& s = sesion();
    EXPECT_EQ(s.TablaConfiguracion, q("ta_configuracion"));
    EXPECT_EQ(s.ArchivoDocTareas, q("/programa/QMDOCTareas.qmx"));
    for (bool f : {s.MostrarStockEnConsultas, s.ExigeClaveConsultaLikeArticulos, s.UsaConsultaLike, s.Confidencialidad,
                   s.UsaMultiplesMonedas, s.UsaFacturaProforma, s.UsaCentrosCosto, s.UsaStockUnidadKg, s.BloqueoActivo,
                   s.UtilizarFechaDia, s.AsignacionAutomaticaLoteIngreso, s.AsignacionAutomaticaLoteIngresoOP,
                   s.RazonSocialPorUnidadNegocio, s.ValidaCodigoBarra, s.V_ModificaCPrecio, s.C_ModificaCPrecio,
                   s.EsMaderera, s.PideClave_StockNeg, s.PideClave_MarkUpBase, s.PideClave_LimiteCredito}) {
        EXPECT_FALSE(f);
    }
    // The one flag checked here that is on by default: a missing key leaves the module enabled.
    EXPECT_TRUE(s.ModuloOrdenDeTrabajo);
    for (const QString& t : {s.TituloClientes, s.TituloProveedores, s.UnidadMedidaM3, s.MAD_TIRAS, s.MAD_ML_M2, s.CuentaCtroDist}) {
        EXPECT_TRUE(t.isEmpty()) << t.toStdString();
    }
    // The single blank is what a read of a missing key returns, and this field takes the stored
    // text without trimming it.
    EXPECT_EQ(s.CantidadDecimales, q(" "));
    EXPECT_EQ(s.PeriodoActual, 0);
    EXPECT_EQ(s.ColorFondo, 0xFFFF00u);
    EXPECT_EQ(s.ColorLetra, 0u);
    EXPECT_TRUE(s.MaxDto.isZero());
    EXPECT_EQ(s.CondIvaEmpresa, 1);
    EXPECT_EQ(s.Top_Default, q("1000"));
    // Unit codes are right-aligned in four characters, so the first unit is three blanks and a 1.
    EXPECT_EQ(s.UnidadNegocioUsuario, q("   1"));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(CargarConfiguracionTest, EachKindOfSettingHasItsRule)
{
    // From here each key stands for one rule. "si" in lower case counts as yes; some flags trim
    // the text before comparing and others do not, so the same " SI" can give True or False
    // depending on the key.
    guardar("MostrarStockenConsultas", "si");
    guardar("UsaConsultaLike", " SI");
    guardar("RazonSocialPorUneg", " SI ");
    guardar("VALIDACODIGOBARRA", " si");
    // A value other than SI also turns this flag on, unlike the flags that compare with SI.
    guardar("MADERERA", "X");
    guardar("V_ModificaCPrecio", "no");
    guardar("C_ModificaCPrecio", "  ");
    // Being on by default, this flag needs an explicit NO, which is recognised with blanks around
    // it and in lower case.
    guardar("ModuloOrdenDeTrabajo", " no ");
    guardar("TituloClientes", "  Clientes  ");
    guardar("CantidadDecimales", " 3 ");
    guardar("PERIODO", "2024");
    // Colours are stored as decimal numbers: 255 is 0x0000FF.
    guardar("CFondo", "255");
    guardar("CLetra", "0");
    // Trimmed and read with a decimal comma. The currency type holds ten-thousandths, so 12.5
    // becomes the raw value 125000.
    guardar("MaxDto", " 12,5 ");
    guardar("CONDIVA", "4");
    guardar("Top_Default", " 250");
    guardar("MAD_P2", " p2 ");
    cargar();
    const Sesion& s = sesion();
    EXPECT_TRUE(s.MostrarStockEnConsultas);
    EXPECT_FALSE(s.UsaConsultaLike) << "a leading blank is not SI";
    EXPECT_TRUE(s.RazonSocialPorUnidadNegocio) << "trimmed first";
    EXPECT_TRUE(s.ValidaCodigoBarra);
    EXPECT_TRUE(s.EsMaderera);
    EXPECT_FALSE(s.V_ModificaCPrecio);
    EXPECT_FALSE(s.C_ModificaCPrecio);
    EXPECT_FALSE(s.ModuloOrdenDeTrabajo);
    EXPECT_EQ(s.TituloClientes, q("Clientes"));
    EXPECT_EQ(s.CantidadDecimales, q(" 3 ")) << "unchanged";
    EXPECT_EQ(s.PeriodoActual, 2024);
    EXPECT_EQ(s.ColorFondo, 255u);
    EXPECT_EQ(s.ColorLetra, 0u);
    EXPECT_EQ(s.MaxDto, base::Currency::fromRaw(125000));
    EXPECT_EQ(s.CondIvaEmpresa, 4) << "CONDIVA when CONDIVAEMPRESA is missing";
    EXPECT_EQ(s.Top_Default, q(" 250"));
    EXPECT_EQ(s.MAD_P2, q("p2"));
}

TEST_F(CargarConfiguracionTest, NumbersWithoutDigitsGiveZero)
{
    // A period without digits must end as 0 rather than stop the load.
    guardar("PERIODO", "abc");
    // With both keys present CONDIVAEMPRESA wins, so the result is 2; CONDIVA serves only when the
    // first is missing.
    guardar("CONDIVAEMPRESA", "2");
    guardar("CONDIVA", "4");
    cargar();
    EXPECT_EQ(sesion().PeriodoActual, 0);
    EXPECT_EQ(sesion().CondIvaEmpresa, 2);
}

TEST_F(CargarConfiguracionTest, BusinessUnitAndProformaComeFromTheUsersRow)
{
    guardar("UsaFacturaProforma", "SI");
    // The two users cover opposite cases: demo has a unit but no proforma right, otro has the
    // right but a Null unit.
    ejecutar(q("INSERT INTO ta_usuarios (NOMBRE, UNEGOCIO, VERPROFORMA) VALUES ('demo', '   3', 0), ('otro', NULL, 1)"));
    cargar();
    EXPECT_EQ(sesion().UnidadNegocioUsuario, q("   3"));
    EXPECT_FALSE(sesion().UsaFacturaProforma) << "the user's verproforma wins";

    sesion().UsuarioLogeado = q("otro");
    CargarConfiguracion(q("/p/"));
    EXPECT_EQ(sesion().UnidadNegocioUsuario, q("   1")) << "an empty column gives the first unit";
    EXPECT_TRUE(sesion().UsaFacturaProforma);

    // The user is still otro, whose VERPROFORMA is 1. Only the setting changes, so the flag needs
    // both the setting and the user's column.
    ejecutar(q("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'UsaFacturaProforma'"));
    CargarConfiguracion(q("/p/"));
    EXPECT_FALSE(sesion().UsaFacturaProforma) << "a setting NO stays False whatever the user holds";

    // A user without a row keeps the unit of the earlier load.
    sesion().UnidadNegocioUsuario = q("   7");
    sesion().UsuarioLogeado = q("nadie");
    CargarConfiguracion(q("/p/"));
    EXPECT_EQ(sesion().UnidadNegocioUsuario, q("   7"));
}

TEST_F(CargarConfiguracionTest, SalesProgramsTakeTheirOwnDecimals)
{
    guardar("CantidadDecimales", "2");
    guardar("CantidadDecimalesVentas", "3");
    cargar();
    EXPECT_EQ(sesion().CantidadDecimales, q("2"));
    // Set in lower case to show that the program name is matched without regard to case. From then
    // on the sales key replaces the general one, 3 instead of 2.
    setNombreEjecutable(ProgramasDeVenta().first().toLower());
    cargar();
    EXPECT_EQ(sesion().CantidadDecimales, q("3"));
    // The executable name is global state, so it is cleared or later tests would load as a sales
    // program.
    setNombreEjecutable(QString());
}
