// The program on the demo company, driven by mouse clicks on its pages: from the
// differences list to an origin voucher, on to the payment that settles it, and
// back to the voucher from the payment's page.
#include "SesionVentanas.h"
#include "detail/AperturaVentanas.h"
#include "detail/FrmControlDiferenciasCBTEDetalle.h"
#include "detail/FrmControlDiferenciasRECIBODetalle.h"
#include "pages/ServiciosDetalle.h"
#include "platform/base/Servicio.h"
#include "differences/frmControlDiferencias.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/WebBrowser.h"
#include "support/EnlaceEnPagina.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <functional>

using namespace detail;

namespace {

using sesionventanas::visibles;

} // namespace

TEST(ProgramaDetalle, ClicksWalkFromADifferenceToItsVoucherItsPaymentAndBack)
{
    prueba::reiniciarTodo();
    // Both folders are deleted when the test function ends. They are declared before the inner
    // block, so the main window is gone before its files are.
    QTemporaryDir programa;
    QTemporaryDir temporal;
    startup::setCarpetaDelPrograma(programa.path());
    suite::ArchivoIni().setCarpetaPrograma(programa.path());
    qputenv("TEMP", temporal.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", temporal.path().toUtf8());
    int fin = -1;
    // The function refers to the local variable above, which is why it is cleared again before the
    // test returns.
    startup::setFinPrograma([&](int c) { fin = c; });

    const QString base = testdb::demoCompanyCopy({"--seed", "5"});
    startup::setLineaComandos(testdb::parametrosPrograma(base));
    detail::InstalarServicios();

    {
        differences::frmControlDiferencias ventana;
        ASSERT_TRUE(ventana.Cargar());
        ventana.resize(1200, 700);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // The window had to be exposed first so that it can take the key. F9 in this box writes
        // the list, and the next line waits until the browser has loaded it.
        QTest::keyClick(ventana.Caja(QStringLiteral("Nombre")), Qt::Key_F9);
        ASSERT_TRUE(ventana.wbExplorer->waitForLoad());

        // A listed origin voucher that a payment of the same supplier settles.
        QString cpte;
        // Takes the 13-character id and the account out of a link:
        // _TCorigen_FCC_CpteOrigen_000200000020B_Cuenta_2110> gives 000200000020B and 2110.
        static const QRegularExpression origen(QStringLiteral("_TCorigen_FCC_CpteOrigen_(\\w{13})_Cuenta_(\\w+)>"));
        const QString lista = datosdetalle::lineas(ventana.ArchivoReporte()).join(QLatin1Char('\n'));
        // Goes through the links in page order and ends at the first voucher that has a payment,
        // since a filled cpte stops the loop. The captures hold only word characters, so no quote
        // can break the SQL text they are put into.
        for (auto m = origen.globalMatch(lista); m.hasNext() && cpte.isEmpty();) {
            const auto r = m.next();
            const QVariant pagos = testdb::scalar(
                suite::Conexion().ConexionAdo(),
                QStringLiteral("SELECT count(*) FROM MV_APLICACION WHERE TCO_ORIGEN = 'FCC' AND IDCOMPROBANTE_ORIGEN = '%1' AND "
                               "CUENTA = '%2' AND TC IN ('OPG', 'PG')")
                    .arg(r.captured(1), r.captured(2)));
            if (pagos.toInt() > 0) { cpte = r.captured(1); }
        }
        // Also fails when no listed voucher has a payment, as cpte is then still empty; the clicks
        // below would have nothing to follow.
        ASSERT_EQ(cpte.size(), 13);
        // The origin voucher's link opens the shared voucher window on the purchase side.
        ASSERT_TRUE(testweb::clicEnEnlace(ventana.wbExplorer, QStringLiteral("_TCorigen_FCC_CpteOrigen_") + cpte,
                                 [] { return !visibles<FrmControlDiferenciasCBTEDetalle>().isEmpty(); }));
        // Asks for the shared window that the click has opened. It is kept to tell this window
        // from the second one later.
        auto* factura = dialogs::DefaultInstance<FrmControlDiferenciasCBTEDetalle>::peek();
        ASSERT_TRUE(factura);
        EXPECT_EQ(factura->windowTitle(), QStringLiteral("Detalle del Comprobante FCC ") + cpte);
        ASSERT_TRUE(factura->wbExplorer()->waitForLoad());
        const QString paginaFactura = datosdetalle::lineas(factura->RutaPagina()).join(QLatin1Char('\n'));
        EXPECT_TRUE(paginaFactura.contains(QStringLiteral("COMPROBANTES QUE APLICAN A FCC")));

        // The settling payment opens a receipt window of its own.
        ASSERT_TRUE(testweb::clicEnEnlace(factura->wbExplorer(), QStringLiteral("PG_SUCURSAL_"),
                                 [] { return !visibles<FrmControlDiferenciasRECIBODetalle>().isEmpty(); }));
        auto* pago = visibles<FrmControlDiferenciasRECIBODetalle>().first();
        EXPECT_TRUE(pago->windowTitle().startsWith(QStringLiteral("Detalle de ")));
        ASSERT_TRUE(pago->wbExplorer()->waitForLoad());
        EXPECT_TRUE(datosdetalle::lineas(pago->RutaPagina()).join(QLatin1Char('\n')).contains(QStringLiteral("COMPROBANTES AFECTADOS")));

        // Back from the payment to the voucher it settles: a new voucher window showing it.
        ASSERT_TRUE(testweb::clicEnEnlace(pago->wbExplorer(),
                                 QStringLiteral("_TC_FCC_SUCURSAL_") + cpte.left(4) + QStringLiteral("_NUMERO_") + cpte.mid(4, 8),
                                 [] { return visibles<FrmControlDiferenciasCBTEDetalle>().size() == 2; }));
        FrmControlDiferenciasCBTEDetalle* nueva = nullptr;
        for (auto* w : visibles<FrmControlDiferenciasCBTEDetalle>()) {
            if (w != factura) { nueva = w; }
        }
        ASSERT_TRUE(nueva);
        ASSERT_TRUE(nueva->wbExplorer()->waitForLoad());
        EXPECT_TRUE(datosdetalle::lineas(nueva->RutaPagina()).join(QLatin1Char('\n')).contains(QStringLiteral("Sr/s.:")));
        EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
    }
    // The detail windows are not owned by the block above and outlive it, so the service is asked
    // to let them go while it is still installed.
    if (pages::ServiciosDetalle* s = base::Servicio<pages::ServiciosDetalle>::Instalado()) { s->LiberarVentanas(); }
    // Objects marked for later deletion are destroyed only when this event is handled, and no
    // event loop runs from here on. It has to happen before the service and the temporary folders
    // go away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    base::Servicio<pages::ServiciosDetalle>::Instalar(nullptr);
    qunsetenv("TEMP");
    startup::setFinPrograma({});
    startup::setCarpetaDelPrograma(QString());
    // Leaves no connection or window state of this walk to the next test in the same process.
    prueba::reiniciarTodo();
}
