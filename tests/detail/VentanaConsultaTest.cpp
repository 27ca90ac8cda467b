// The voucher consultation window on the offscreen platform: Mostrar, its
// toolbar, keys and layout, the service the analysis window opens it through,
// and its links clicked with the mouse into the detail windows. The temporary
// folder's name holds "_tc_" throughout: the page must load and route all the same.
#include "DatosConsulta.h"
#include "SesionVentanas.h"
#include "detail/AperturaVentanas.h"
#include "detail/FrmConsCpteVtasDetalle.h"
#include "detail/FrmControlDiferenciasCBTECTABLE.h"
#include "detail/FrmControlDiferenciasCBTEDetalle.h"
#include "detail/FrmControlDiferenciasRECIBODetalle.h"
#include "detail/FrmControlDiferenciasTCSTOCK.h"
#include "platform/base/Servicio.h"
#include "platform/browser/FindBar.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "platform/dialogs/PrintDialogs.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/EnlaceEnPagina.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QToolBar>

using namespace detail;

namespace {

using sesionventanas::visibles;

class VentanaConsulta : public sesionventanas::Sesion {
protected:
    VentanaConsulta() : Sesion(datosconsulta::lote(), QStringLiteral("_tc_X_SUCURSAL_")) {}
};

// The program on a copy of the demo company.
class VentanaConsultaDemo : public sesionventanas::Sesion {
protected:
    VentanaConsultaDemo() : Sesion(Copia{demo}) {}

    static void SetUpTestSuite() { demo = testdb::demoCompany({"--scale", "1", "--seed", "3", "--year", "2024"}); }

    static QString demo;
};

QString VentanaConsultaDemo::demo;

} // namespace

TEST_F(VentanaConsulta, MostrarWritesAndLoadsThePageInTheSameWindow)
{
    ASSERT_TRUE(carpeta().contains(QStringLiteral("_tc_")));
    auto& w = dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::get();
    w.Mostrar(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalle del Comprobante FC 000100000010A"));
    EXPECT_EQ(w.RutaPagina(), carpeta() + QStringLiteral("FrmConsCpteVtasDetalle.htm"));
    // The consultation's own sheet, with the row class of annulled vouchers.
    const QStringList hoja = datosdetalle::lineas(carpeta() + QStringLiteral("Style_ViviDIRI.css"));
    ASSERT_EQ(hoja.size(), 30);
    EXPECT_EQ(hoja[18], QStringLiteral(".TableRow2{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    // The page's own load is no link, although its folder holds a marker word.
    ASSERT_TRUE(w.wbExplorer()->waitForLoad());
    EXPECT_EQ(w.wbExplorer()->LocationURL(), QUrl::fromLocalFile(w.RutaPagina()));
    EXPECT_TRUE(datosdetalle::lineas(w.RutaPagina()).join(QString()).contains(QStringLiteral("<I>ACME SA</I>")));
    EXPECT_FALSE(w.isVisible());

    // A second voucher replaces caption and page in place.
    w.Mostrar(QStringLiteral("FCC"), QStringLiteral("0002"), QStringLiteral("00000020"), QStringLiteral("B"), false);
    EXPECT_EQ(&dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::get(), &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalle del Comprobante FCC 000200000020B"));
    EXPECT_TRUE(datosdetalle::lineas(w.RutaPagina()).join(QString()).contains(QStringLiteral("Comprobante ANULADO")));

    // Empty texts still give a page: the voucher is not found.
    w.Mostrar({}, {}, {}, {}, true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalle del Comprobante  "));
    EXPECT_EQ(datosdetalle::lineas(w.RutaPagina()).size(), 6);

    // The request document page when asked for.
    w.EsSPNL = true;
    w.Mostrar(QStringLiteral("SP"), QStringLiteral("0001"), QStringLiteral("00000060"), QStringLiteral("X"), true);
    EXPECT_TRUE(datosdetalle::lineas(w.RutaPagina()).join(QString()).contains(QStringLiteral("Comprobante FINALIZADO")));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(VentanaConsulta, ToolbarKeysAndLayout)
{
    QPointer<FrmConsCpteVtasDetalle> w = &dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::get();
    w->Mostrar(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
    w->show();
    ASSERT_TRUE(w->wbExplorer()->waitForLoad());
    QStringList visiblesBarra;
    for (QAction* a : w->Toolbar1()->actions()) {
        if (!a->isSeparator() && a->isVisible()) { visiblesBarra << a->objectName(); }
    }
    EXPECT_EQ(visiblesBarra, (QStringList{"BUSCAR_TEXTO", "VISTA_PRELIMINAR", "IMPRIMIR", "IMPR_CFG", "SALIR"}));
    EXPECT_EQ(w->Toolbar1()->geometry().top(), 0);
    // Under the toolbar at the designed gap (600 twips less the toolbar's 570), filling the rest of the window.
    const int arriba = w->Toolbar1()->geometry().bottom() + 1 + 2;
    EXPECT_EQ(w->wbExplorer()->geometry(), QRect(0, arriba, w->width(), w->height() - arriba));

    w->Toolbar1_ButtonClick(QStringLiteral("imprimir"));
    ASSERT_TRUE(w->wbExplorer()->waitForPrint());
    w->Toolbar1_ButtonClick(QStringLiteral("Buscar_Texto"));
    EXPECT_TRUE(w->wbExplorer()->findBar()->isVisible());
    w->Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    w->Toolbar1_ButtonClick(QStringLiteral("CONSULTAR "));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());

    // "salir" closes it and clears the shared instance; Ctrl+Break does the same.
    w->Toolbar1_ButtonClick(QStringLiteral("salir"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::exists());
    QPointer<FrmConsCpteVtasDetalle> otra = &dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::get();
    otra->show();
    QKeyEvent ctrlPausa(QEvent::KeyPress, Qt::Key_Pause, Qt::ControlModifier);
    QApplication::sendEvent(otra.data(), &ctrlPausa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(otra.isNull());
}

TEST_F(VentanaConsulta, TheAnalysisWindowOpensTheSharedWindowThroughItsService)
{
    ServiciosVentanaConsulta servicio;
    base::Servicio<pages::ServiciosConsulta>::Instalacion instalado(&servicio);
    pages::ServiciosConsulta* s = base::Servicio<pages::ServiciosConsulta>::Instalado();
    ASSERT_TRUE(s);
    s->MostrarConsulta(QStringLiteral("PR"), QStringLiteral("0001"), QStringLiteral("00000020"), QStringLiteral("X"), true);
    s->MostrarConsulta(QStringLiteral("RM"), QStringLiteral("0001"), QStringLiteral("00000040"), QStringLiteral("R"), true);
    const QList<FrmConsCpteVtasDetalle*> v = visibles<FrmConsCpteVtasDetalle>();
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(v.first()->windowTitle(), QStringLiteral("Detalle del Comprobante RM 000100000040R"));
    EXPECT_TRUE(datosdetalle::lineas(v.first()->RutaPagina()).join(QString()).contains(QStringLiteral("INFORMES DE RECEPCION")));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(VentanaConsulta, ItsLinksOpenTheDetailWindows)
{
    auto& w = dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::get();
    w.resize(900, 700);
    w.Mostrar(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.wbExplorer()->waitForLoad());

    // The receipt that applies the invoice, clicked with the mouse: a receipt window of its own.
    ASSERT_TRUE(testweb::clicEnEnlace(w.wbExplorer(), QStringLiteral("_TC_CB_SUCURSAL_"),
                                      [] { return !visibles<FrmControlDiferenciasRECIBODetalle>().isEmpty(); }));
    auto* recibo = visibles<FrmControlDiferenciasRECIBODetalle>().first();
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Detalle de CB 000100000100X"));
    ASSERT_TRUE(recibo->wbExplorer()->waitForLoad());
    EXPECT_TRUE(datosdetalle::lineas(recibo->RutaPagina()).join(QString()).contains(QStringLiteral("DETALLES DEL PAGO")));
    // The consultation keeps its page.
    EXPECT_EQ(w.wbExplorer()->LocationURL(), QUrl::fromLocalFile(w.RutaPagina()));

    // The invoice's accounting entry, in the shared entry window.
    ASSERT_TRUE(testweb::clicEnEnlace(w.wbExplorer(), QStringLiteral("_VER_ASIENTOTC_"),
                                      [] { return !visibles<FrmControlDiferenciasCBTECTABLE>().isEmpty(); }));
    EXPECT_EQ(visibles<FrmControlDiferenciasCBTECTABLE>().first()->windowTitle(),
              QStringLiteral("Detalle del Comprobante Contable FC 000100000010A"));

    // Through the router: every voucher link a window of its own, the sales side for a work
    // order, a stock window for IR, the entry window for NCPE, nothing for a type outside
    // every group.
    EXPECT_TRUE(clic(w, QStringLiteral("_TC_OT_SUCURSAL_0001_NUMERO_00000030_LETRA_X")));
    EXPECT_TRUE(clic(w, QStringLiteral("_TC_OT_SUCURSAL_0001_NUMERO_00000030_LETRA_X")));
    EXPECT_EQ(visibles<FrmControlDiferenciasCBTEDetalle>().size(), 2);
    EXPECT_TRUE(clic(w, QStringLiteral("_TC_IR_SUCURSAL_0001_NUMERO_00000008_LETRA_R")));
    EXPECT_EQ(visibles<FrmControlDiferenciasTCSTOCK>().size(), 1);
    EXPECT_TRUE(clic(w, QStringLiteral("_TC_NCPE_SUCURSAL_0001_NUMERO_00001234_LETRA_A")));
    EXPECT_EQ(visibles<FrmControlDiferenciasCBTECTABLE>().size(), 1);
    EXPECT_EQ(visibles<FrmControlDiferenciasCBTECTABLE>().first()->windowTitle(),
              QStringLiteral("Detalle del Comprobante Contable NCPE 000100001234A"));
    const int abiertas = int(QApplication::topLevelWidgets().size());
    EXPECT_TRUE(clic(w, QStringLiteral("_TC_XX_SUCURSAL_0001_NUMERO_00000030_LETRA_X")));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), abiertas);
    EXPECT_FALSE(clic(w, QStringLiteral("FrmConsCpteVtasDetalle.htm")));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

// The demo invoice in dollars in the window, and a click on the receipt that pays it.
TEST_F(VentanaConsultaDemo, ADemoVoucherAndAClickOnItsReceipt)
{
    auto& w = dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::get();
    w.resize(900, 700);
    w.Mostrar(QStringLiteral("FC"), QStringLiteral("0011"), QStringLiteral("00000001"), QStringLiteral("A"), true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(w.wbExplorer()->waitForLoad());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalle del Comprobante FC 001100000001A"));
    const QString pagina = datosdetalle::lineas(w.RutaPagina()).join(QString());
    for (const char* seccion : {"<B>INSUMOS</B>", "<B>TAREAS</B>", "<B>OBSERVACIONES</B>", "TOTAL Dólares", "COMPROBANTES APLICADOS POR",
                                "COMPROBANTES QUE APLICAN A", "<B>HISTORIAL DE ACCIONES</B>", "[VER ASIENTO]"}) {
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(seccion))) << seccion;
    }

    ASSERT_TRUE(testweb::clicEnEnlace(w.wbExplorer(), QStringLiteral("_TC_CB_SUCURSAL_0011"),
                                      [] { return !visibles<FrmControlDiferenciasRECIBODetalle>().isEmpty(); }));
    auto* recibo = visibles<FrmControlDiferenciasRECIBODetalle>().first();
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Detalle de CB 001100000001X"));
    ASSERT_TRUE(recibo->wbExplorer()->waitForLoad());
    EXPECT_TRUE(datosdetalle::lineas(recibo->RutaPagina()).join(QString()).contains(QStringLiteral("DETALLES DEL PAGO")));
    EXPECT_EQ(w.wbExplorer()->LocationURL(), QUrl::fromLocalFile(w.RutaPagina()));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}
