// The routines of this library on the demo company: its booklets, periods,
// register types, VAT and payment-medium accounts and account locks serve them.
#include "PruebaConsultas.h"
#include "lookups/ArchivoConsultas.h"
#include "lookups/ConsultaLike.h"
#include "lookups/CuentasContables.h"
#include "lookups/Def_QConsulta.h"
#include "lookups/EstadoConsultas.h"
#include "lookups/Numeracion.h"
#include "lookups/Registraciones.h"
#include "lookups/Talonarios.h"
#include "lookups/ast.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

namespace {

// The year the demo company is generated for. The dates and periods in the tests are built from
// it, so data and expectations move together.
constexpr int kAnio = 2025;

// Runs each test against a generated company in place of the base fixture's database. Expected
// values are either fixed account codes or read from the data first.
class DemoConsultas : public PruebaConsultas {
protected:
    void SetUp() override
    {
        PruebaConsultas::SetUp();
        // A copy per test: the routines may write.
        suite::Conexion().Desconectar();
        // The fixed year and seed keep the generated data the same from run to run, which the
        // literal account codes below rely on.
        prueba::conectar(testdb::demoCompanyCopy({QStringLiteral("--year"), QString::number(kAnio), QStringLiteral("--seed"),
                                                  QStringLiteral("7")}));
        // Padded on the left to four characters; the numbering test passes this value on as it
        // stands.
        startup::sesion().UnidadNegocioUsuario = QStringLiteral("   1");
    }
    QString texto(const QString& sql) { return escalar(sql).toString(); }
};

TEST_F(DemoConsultas, TheDifferenceEntryFormGetsAndValidatesItsNextNumber)
{
    // NUMERO is cast because it is zero-padded text, and the next number has to be worked out from
    // a numeric maximum.
    const qint64 ultimo = escalar(QStringLiteral("SELECT MAX(CAST(NUMERO AS INTEGER)) FROM MV_ASIENTOS WHERE TC = 'NCPE' AND "
                                                 "SUCURSAL = '0001' AND LETRA = 'X'"))
                              .toLongLong();
    // This is what makes booklet 2 the expected one further down; with numbers left in the first
    // booklet that check would not hold.
    ASSERT_GT(ultimo, 100) << "the first booklet is used up";
    QString tc = QStringLiteral("NCPE");
    QString sucursal;
    QString numero;
    QString letra;
    bool modifica = false;
    // Branch, number and letter go in empty and are filled by the call, which also sets modifica
    // to true.
    lookups::Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modifica, true, QString(),
                                     startup::sesion().UnidadNegocioUsuario, false);
    EXPECT_EQ(sucursal, QStringLiteral("0001"));
    // The next number is padded to eight digits: if the last one were 150, the result would be
    // 00000151.
    EXPECT_EQ(numero, QStringLiteral("%1").arg(ultimo + 1, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(letra, QStringLiteral("X"));
    EXPECT_TRUE(modifica);
    EXPECT_EQ(lookups::estado().TalonarioActual, 2);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());

    QString mensaje;
    // Left empty on purpose, to show that validation works out the letter itself and does not just
    // echo the one obtained above.
    QString letraValidada;
    EXPECT_TRUE(lookups::ValidarNumeracionComprobante(tc, sucursal, numero, letraValidada, mensaje,
                                                      QStringLiteral("15/06/%1").arg(kAnio)));
    EXPECT_EQ(letraValidada, QStringLiteral("X"));
    EXPECT_EQ(mensaje, QString());
}

TEST_F(DemoConsultas, PeriodsRegisterTypesAndEntryNumbers)
{
    // The company has periods for the year before, the year itself and the year after, and a date
    // in June falls in the period of its own year.
    for (int anio : {kAnio - 1, kAnio, kAnio + 1}) {
        EXPECT_EQ(lookups::ObtenerPeriodo(QStringLiteral("15/06/%1").arg(anio)), anio);
    }
    // A date outside the periods, here in 2030, gives 0, so callers must treat 0 as no period
    // found.
    EXPECT_EQ(lookups::ObtenerPeriodo(QStringLiteral("15/06/%1").arg(kAnio + 5)), 0);
    EXPECT_EQ(lookups::ObtieneTipoRegCont(QStringLiteral("NCPE")), QStringLiteral("CPRA"));
    EXPECT_EQ(lookups::ObtieneTipoRegCont(QStringLiteral("FC")), QStringLiteral("VTAS"));
    const qint64 ultimo = escalar(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE MES_OPERATIVO = 6 AND "
                                                 "PERIODO = %1 AND TIPO_REG = 'CPRA'")
                                      .arg(kAnio))
                              .toLongLong();
    // MAX over no rows is null and converts to 0. Without this guard the next check could pass on
    // a month with no entries at all.
    ASSERT_GT(ultimo, 0);
    // Entry numbers run on within one month, period and register type, hence the same three
    // filters in the query above.
    EXPECT_EQ(lookups::ValidaTCRegistraciones(6, kAnio, QStringLiteral("CPRA")), ultimo + 1);
}

TEST_F(DemoConsultas, TheAccountRulesNameAccountsOfThePlan)
{
    // An account counts as postable when exactly one row has its code and that row is not a title.
    auto postable = [this](const QString& cuenta) {
        return escalar(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0 AND CODIGO = '%1'").arg(cuenta)).toInt() == 1;
    };
    // The eight strings must exist beforehand, because the call writes its results into them by
    // reference.
    QStringList compra(8);
    lookups::CuentaIVACF(1, compra[0], compra[1], compra[2], compra[3], compra[4], compra[5], compra[6], QStringLiteral("1"),
                         compra[7]);
    EXPECT_EQ(compra[0], QStringLiteral("1150100001"));
    EXPECT_EQ(compra[1], QString());
    // Index 1 is left out because that result was just required to be empty, and an empty code is
    // no account.
    for (int i : {0, 2, 3, 4, 5, 6, 7}) { EXPECT_TRUE(postable(compra[i])) << i << " " << compra[i].toStdString(); }

    for (bool cobranza : {true, false}) {
        QStringList r(4);
        lookups::CuentaIVADF(r[0], r[1], r[2], r[3], cobranza);
        for (const QString& c : r) { EXPECT_TRUE(postable(c)) << cobranza << " " << c.toStdString(); }
    }

    // Has to run before LargoSubCuenta is read, as it loads the account lengths into the shared
    // state.
    lookups::LeerDigitosNiveles();
    EXPECT_EQ(lookups::estado().LargoSubCuenta, 10);
    // Ties the length of 10 to the data: no postable account in the plan may have a code of
    // another length.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0 AND LENGTH(CODIGO) <> 10")).toInt(), 0);
}

TEST_F(DemoConsultas, EveryPaymentMediumHasAnAccount)
{
    QString d;
    // The account goes in as the last argument, and d receives its description.
    EXPECT_TRUE(lookups::ValidaCuentaEfectivo(QString(), d, QStringLiteral("1110100001")));
    EXPECT_EQ(d, QStringLiteral("Caja Central"));
    EXPECT_TRUE(lookups::ValidaCuentaEfectivo(QString(), d, QStringLiteral("1150200001")));
    EXPECT_TRUE(lookups::ValidaCuentaCheque(QString(), d, QStringLiteral("1110100003")));
    // Here the lookup goes the other way: the card code is given and the account is left empty.
    EXPECT_TRUE(lookups::ValidaCuentaTarjeta(QStringLiteral("VISA"), d, QString()));
    QString codigo;
    QString salida;
    // The assignment inside the call sets codigo and still passes it as a variable that the
    // routine can write to.
    EXPECT_TRUE(lookups::ValidaCuentaDebito(QString(), codigo = QStringLiteral("1110200001"), salida, d));
    EXPECT_TRUE(lookups::ValidaCuentaBanco(QStringLiteral("MACRO"), codigo, salida, d));
    // The bank's own account replaces whatever codigo held before the call.
    EXPECT_EQ(codigo, QStringLiteral("1110200004"));
}

TEST_F(DemoConsultas, AccountsReservedToGroups)
{
    // The lock is switched on first, since the refusals below are expected with it active.
    startup::sesion().BloqueoActivo = true;
    // Permission depends on user and account together: ana is refused an account that demo may
    // use, demo is refused one that supervisor may use, and ana still passes on 1110100001.
    EXPECT_FALSE(lookups::CuentaHabilitadaUsuario(QStringLiteral("ana"), QStringLiteral("5120100003")));
    EXPECT_TRUE(lookups::CuentaHabilitadaUsuario(QStringLiteral("demo"), QStringLiteral("5120100003")));
    EXPECT_FALSE(lookups::CuentaHabilitadaUsuario(QStringLiteral("demo"), QStringLiteral("3110100001")));
    EXPECT_TRUE(lookups::CuentaHabilitadaUsuario(QStringLiteral("supervisor"), QStringLiteral("3110100001")));
    EXPECT_TRUE(lookups::CuentaHabilitadaUsuario(QStringLiteral("ana"), QStringLiteral("1110100001")));
}

TEST_F(DemoConsultas, LookupsOverTheDemoCompany)
{
    lookups::CrearConsultasPredeterminadas();
    // The client is picked from the data, ordered by code so that the choice is stable, and
    // clients marked as withdrawn are skipped.
    const QString cliente = texto(QStringLiteral("SELECT CODIGO FROM VT_CLIENTES WHERE DADA_DE_BAJA = 0 ORDER BY CODIGO LIMIT 1"));
    const QString nombre = texto(QStringLiteral("SELECT RAZON_SOCIAL FROM VT_CLIENTES WHERE CODIGO = '%1'").arg(cliente));
    auto vista = prueba::alAbrirConsulta(QStringLiteral("CODIGO"), cliente);
    // A separate copy goes to the search as its by-name input, and the code of the same client
    // must come back.
    QString buscado = nombre;
    QString codigo;
    QString sucursal;
    QString adicional;
    QString cli;
    lookups::SubConsultaLike(QStringLiteral("VT_Clientes"), buscado, codigo, 0, false, QString(), sucursal, adicional, cli);
    EXPECT_TRUE(vista->abierta);
    EXPECT_EQ(codigo, cliente);

    // The second dialog needs its own script, armed again before the call.
    vista = prueba::alAbrirConsulta(QStringLiteral("IDBANCO"), QString());
    QString tabla = QStringLiteral("V_TA_Bancos");
    QString descripcion;
    QString campoCodigo;
    QString extra;
    QString condicion;
    lookups::ConsultarTabla(tabla, descripcion, campoCodigo, extra, true, condicion);
    // With no condition the dialog must list as many banks as the table holds; the check after it
    // rules out a match between two empty lists.
    EXPECT_EQ(vista->filas.size(), escalar(QStringLiteral("SELECT COUNT(*) FROM V_TA_BANCOS")).toInt());
    EXPECT_GT(vista->filas.size(), 0);
}

} // namespace
