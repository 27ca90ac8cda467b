// The entry form on the demo company's database: a pending difference as the
// demo program lists it is modified and saved.

#include "PruebaAsiento.h"

#include "differences/FrmAsientoNDPRoNCPE.h"
#include "differences/ModificacionAsiento.h"
#include "differences/ServiciosAsiento.h"
#include "lookups/EstadoConsultas.h"
#include "platform/base/Regional.h"
#include "platform/toolbar/Tesela.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QUuid>

namespace {

using differences::DiferenciaAModificar;
using differences::FrmAsientoNDPRoNCPE;

// The demo company of 2024 (vouchers of 2023 and 2024), written once per test process.
QString baseDemo()
{
    static const QString ruta = [] {
        const QString archivo = testdb::scratchDir() + QStringLiteral("/demo-") + QUuid::createUuid().toString(QUuid::Id128)
            + QStringLiteral(".db");
        QProcess p;
        p.start(QStringLiteral(LUPARIO_DEMOGEN), {QStringLiteral("--schema"), testdb::schemaPath(), QStringLiteral("--out"),
                                                  archivo, QStringLiteral("--year"), QStringLiteral("2024")});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            ADD_FAILURE() << "lupario-demogen failed: " << p.readAllStandardError().toStdString();
        }
        return archivo;
    }();
    return ruta;
}

class DemoAsiento : public ::testing::Test {
protected:
    void SetUp() override
    {
        startup::reiniciarSesion();
        lookups::reiniciarEstado();
        suite::LiberarInstancias();
        Regional::set(RegionalSettings{});
        ui::MessageService::instance().setScripted(true);
        ui::MessageService::instance().clearAnswers();
        ui::MessageService::instance().clearShown();
        differences::InstalarServiciosAsiento(nullptr);
        // A copy per test: each one saves into it.
        archivo = testdb::scratchDir() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".db");
        ASSERT_TRUE(QFile::copy(baseDemo(), archivo));
        suite::ConexionBaseDatos& c = suite::Conexion();
        c.setServidor(QStringLiteral("sqlite"));
        c.setBaseDatos(archivo);
        c.setUsuario(QStringLiteral("demo"));
        QString texto;
        ASSERT_TRUE(c.Conectar(false, 3, texto, true, false)) << c.ErrorConexion().Description.toStdString();
        startup::Sesion& s = startup::sesion();
        s.UsuarioLogeado = QStringLiteral("demo");
        s.Caja = QStringLiteral("1");
        s.UnidadNegocioUsuario = QStringLiteral("   1");
        s.CantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override
    {
        suite::LiberarInstancias();
        startup::reiniciarSesion();
    }
    ado::Connection& ado() { return suite::Conexion().ConexionAdo(); }
    QString archivo;
};

TEST_F(DemoAsiento, APendingDifferenceOfTheDemoCompanyIsModifiedAndSaved)
{
    // The newest difference with a purchase invoice as origin, on the debit side, with its VAT row.
    ado::Recordset rs = ado().OpenRecordset(QStringLiteral(
        "SELECT TC, SUCURSAL, NUMERO, LETRA, TC_ORIGEN, CPTE_ORIGEN, CABCUENTA, IMPORTE, [NUMERO ASIENTO] "
        "FROM MV_ASIENTOS a WHERE TC = 'NCPE' AND SECUENCIA = 1 AND TC_ORIGEN = 'FCC' AND ESTADO IN (1, 2) "
        "AND [DEBE-HABER] = 'D' AND CONCILIADO = 0 AND (SELECT COUNT(*) FROM MV_ASIENTOS b WHERE b.TC = a.TC AND "
        "b.SUCURSAL = a.SUCURSAL AND b.NUMERO = a.NUMERO AND b.LETRA = a.LETRA) = 3 ORDER BY FECHA DESC"));
    ASSERT_FALSE(rs.Bof());
    DiferenciaAModificar d{rs.Value(QStringLiteral("TC")).toString(),         rs.Value(QStringLiteral("SUCURSAL")).toString(),
                           rs.Value(QStringLiteral("NUMERO")).toString(),     rs.Value(QStringLiteral("LETRA")).toString(),
                           rs.Value(QStringLiteral("TC_ORIGEN")).toString(),  rs.Value(QStringLiteral("CPTE_ORIGEN")).toString(),
                           rs.Value(QStringLiteral("CABCUENTA")).toString()};
    const Currency lineaUno = rs.Fields(QStringLiteral("IMPORTE")).toCurrency();
    const int numeroAsiento = rs.Fields(QStringLiteral("NUMERO ASIENTO")).toInt();
    rs.Close();
    const QString condicion = QStringLiteral("TC = 'NCPE' AND SUCURSAL = '%1' AND NUMERO = '%2' AND LETRA = '%3'")
                                  .arg(d.Sucursal, d.Numero, d.Letra);
    const Currency lineaDos =
        Currency::fromVariant(testdb::scalar(ado(), QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE ") + condicion
                                                        + QStringLiteral(" AND SECUENCIA = 2")));
    const Currency diez = Currency::fromUnits(10);
    auto regional = [](Currency c) { return c.toFixed(2).replace(QLatin1Char('.'), Regional::current().decimalSeparator); };

    QStringList impresas;
    differences::AccionesModificacion acciones;
    acciones.Imprimir = [&](const QString& tc, const QString& suc, const QString& nro, const QString& letra, const QString&,
                            const QString& asiento, const QString&) { impresas << tc + suc + nro + letra + asiento; };
    int mostrados = 0;
    pruebaasiento::alMostrarFormulario(
        [&](FrmAsientoNDPRoNCPE& f) {
            EXPECT_EQ(f.Caja(QStringLiteral("SUCURSAL"))->text(), d.Sucursal);
            EXPECT_EQ(f.Caja(QStringLiteral("NUMERO"))->text(), d.Numero);
            EXPECT_EQ(f.Caja(QStringLiteral("1"))->text(), d.CabCuenta);
            EXPECT_NE(f.Etiqueta(1)->text(), QStringLiteral("..."));
            EXPECT_FALSE(f.Caja(QStringLiteral("12H"))->text().isEmpty());
            EXPECT_TRUE(ui::MessageService::instance().shown().isEmpty());
            pruebaasiento::teclear(f.Caja(QStringLiteral("1D")), regional(lineaUno - diez));
            pruebaasiento::teclear(f.Caja(QStringLiteral("2H")), regional(lineaDos - diez));
            auto* grabar = qobject_cast<QToolButton*>(f.Tesela1->widgetForAction(f.Tesela1->Boton(QStringLiteral("GRABAR"))));
            ASSERT_TRUE(grabar && grabar->isEnabled());
            QTest::mouseClick(grabar, Qt::LeftButton);
        },
        &mostrados);
    differences::ModificarAsiento(d, acciones);
    EXPECT_EQ(mostrados, 1);
    QStringList mensajes;
    for (const ui::ShownMessage& m : ui::MessageService::instance().shown()) { mensajes << m.title + QLatin1Char('|') + m.text; }
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(testdb::scalar(ado(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + condicion).toInt(), 3);
    EXPECT_EQ(Currency::fromVariant(testdb::scalar(ado(), QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE ") + condicion
                                                              + QStringLiteral(" AND SECUENCIA = 1"))),
              lineaUno - diez);
    EXPECT_EQ(Currency::fromVariant(testdb::scalar(ado(), QStringLiteral("SELECT CABIMPORTE FROM MV_ASIENTOS WHERE ") + condicion
                                                              + QStringLiteral(" AND SECUENCIA = 3"))),
              lineaUno - diez);
    EXPECT_EQ(testdb::scalar(ado(), QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + condicion
                                         + QStringLiteral(" AND [NUMERO ASIENTO] = %1").arg(numeroAsiento))
                  .toInt(),
              3);
    EXPECT_EQ(Currency::fromVariant(testdb::scalar(
                  ado(), QStringLiteral("SELECT IMPORTE FROM MV_APLICACION WHERE TC = 'NCPE' AND SUCURSAL = '%1' AND NUMERO = "
                                        "'%2' AND LETRA = '%3'")
                             .arg(d.Sucursal, d.Numero, d.Letra))),
              lineaUno - diez);
    EXPECT_EQ(impresas, QStringList{d.TC + d.Sucursal + d.Numero + d.Letra + QLatin1Char(' ') + QString::number(numeroAsiento)});
}

} // namespace
