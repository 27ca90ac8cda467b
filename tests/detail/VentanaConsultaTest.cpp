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

// The program on a copy of the demo company made with a seed.
template <int Semilla>
class VentanaConsultaDemoDe : public sesionventanas::Sesion {
protected:
    VentanaConsultaDemoDe() : Sesion(Copia{demo}) {}

    static void SetUpTestSuite()
    {
        demo = testdb::demoCompany({"--scale", "1", "--seed", QString::number(Semilla), "--year", "2024"});
    }

    static inline QString demo;
};

using VentanaConsultaDemo = VentanaConsultaDemoDe<3>;
// Two of its suppliers share an invoice number (FCC 0005-90000001 A), one of them with a
// purchase order applied by that invoice.
using VentanaConsultaCompras = VentanaConsultaDemoDe<1>;

// The shared consultation window with a voucher, on the screen with its page loaded;
// null when it did not load.
FrmConsCpteVtasDetalle* consultaEnPantalla(const char* tc, const char* sucursal, const char* numero, const char* letra, bool esVenta)
{
    auto& w = dialogs::DefaultInstance<FrmConsCpteVtasDetalle>::get();
    w.resize(900, 700);
    w.Mostrar(QString::fromLatin1(tc), QString::fromLatin1(sucursal), QString::fromLatin1(numero), QString::fromLatin1(letra), esVenta);
    w.show();
    return QTest::qWaitForWindowExposed(&w) && w.wbExplorer()->waitForLoad() ? &w : nullptr;
}

// Clicks with the mouse the link of the consultation whose address holds enHref: the window
// of class W it opened, its page loaded; null when none opened or its page did not load.
template <class W>
W* abiertaConClic(FrmConsCpteVtasDetalle& w, const QString& enHref)
{
    if (!testweb::clicEnEnlace(w.wbExplorer(), enHref, [] { return !visibles<W>().isEmpty(); })) { return nullptr; }
    W* abierta = visibles<W>().first();
    return abierta->wbExplorer()->waitForLoad() ? abierta : nullptr;
}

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
    FrmConsCpteVtasDetalle* consulta = consultaEnPantalla("FC", "0001", "00000010", "A", true);
    ASSERT_TRUE(consulta);
    auto& w = *consulta;

    // The receipt that applies the invoice, clicked with the mouse: a receipt window of its own.
    auto* recibo = abiertaConClic<FrmControlDiferenciasRECIBODetalle>(w, QStringLiteral("_TC_CB_SUCURSAL_"));
    ASSERT_TRUE(recibo);
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Detalle de CB 000100000100X"));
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
    FrmConsCpteVtasDetalle* consulta = consultaEnPantalla("FC", "0011", "00000001", "A", true);
    ASSERT_TRUE(consulta);
    auto& w = *consulta;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalle del Comprobante FC 001100000001A"));
    const QString pagina = datosdetalle::lineas(w.RutaPagina()).join(QString());
    for (const char* seccion : {"<B>INSUMOS</B>", "<B>TAREAS</B>", "<B>OBSERVACIONES</B>", "TOTAL Dólares", "COMPROBANTES APLICADOS POR",
                                "COMPROBANTES QUE APLICAN A", "<B>HISTORIAL DE ACCIONES</B>", "[VER ASIENTO]"}) {
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(seccion))) << seccion;
    }

    auto* recibo = abiertaConClic<FrmControlDiferenciasRECIBODetalle>(w, QStringLiteral("_TC_CB_SUCURSAL_0011"));
    ASSERT_TRUE(recibo);
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Detalle de CB 001100000001X"));
    EXPECT_TRUE(datosdetalle::lineas(recibo->RutaPagina()).join(QString()).contains(QStringLiteral("DETALLES DEL PAGO")));
    EXPECT_EQ(w.wbExplorer()->LocationURL(), QUrl::fromLocalFile(w.RutaPagina()));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

// The purchase order's invoice, clicked in the order's consultation: the link carries the
// supplier, so the invoice of that supplier opens, although another supplier uses its number.
// A link that names the number alone says it cannot tell which one it is.
TEST_F(VentanaConsultaCompras, AnInvoiceWhoseNumberTwoSuppliersShareOpensAsItsSuppliers)
{
    ado::Connection& conexion = suite::Conexion().ConexionAdo();
    const auto valor = [&conexion](const QString& sql) { return testdb::scalar(conexion, sql).toString(); };
    ASSERT_EQ(valor(QStringLiteral("SELECT CUENTA FROM C_MV_Cpte WHERE TC = 'OC' AND IDCOMPROBANTE = '000100000215X'")),
              QStringLiteral("2110100001"));
    ASSERT_EQ(valor(QStringLiteral("SELECT count(DISTINCT CUENTA) FROM C_MV_Cpte WHERE TC = 'FCC' AND IDCOMPROBANTE = '000590000001A'")),
              QStringLiteral("2"));
    const QString suyo = valor(QStringLiteral("SELECT NOMBRE FROM C_MV_Cpte WHERE TC = 'FCC' AND IDCOMPROBANTE = '000590000001A' "
                                              "AND CUENTA = '2110100001'"));
    const QString otro = valor(QStringLiteral("SELECT NOMBRE FROM C_MV_Cpte WHERE TC = 'FCC' AND IDCOMPROBANTE = '000590000001A' "
                                              "AND CUENTA = '2110100002'"));
    ASSERT_NE(suyo, otro);

    FrmConsCpteVtasDetalle* orden = consultaEnPantalla("OC", "0001", "00000215", "X", false);
    ASSERT_TRUE(orden);
    auto* factura = abiertaConClic<FrmControlDiferenciasCBTEDetalle>(*orden, QStringLiteral("_TC_FCC_SUCURSAL_0005_NUMERO_90000001"));
    ASSERT_TRUE(factura);
    EXPECT_EQ(factura->windowTitle(), QStringLiteral("Detalle del Comprobante FCC 000590000001A"));
    const QString pagina = datosdetalle::lineas(factura->RutaPagina()).join(QString());
    EXPECT_TRUE(pagina.contains(QStringLiteral(">") + suyo + QStringLiteral("</TD>"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral(">2110100001</TD>"))) << pagina.toStdString();
    EXPECT_FALSE(pagina.contains(otro)) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("<B>INSUMOS</B>"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("_LETRA_A_CABCUENTA_2110100001> [VER ASIENTO]"))) << pagina.toStdString();

    auto* sinCuenta = static_cast<FrmControlDiferenciasCBTEDetalle*>(AbrirVentanaDetalle(
        Apertura{VentanaDetalle::Comprobante, Instancia::Nueva, {"FCC", "0005", "90000001", "A"}, false, {}}));
    ASSERT_TRUE(sinCuenta->wbExplorer()->waitForLoad());
    const QString aviso = datosdetalle::lineas(sinCuenta->RutaPagina()).join(QString());
    EXPECT_TRUE(aviso.contains(QStringLiteral("No se puede mostrar el comprobante FCC 0005-90000001 A: ese número lo usan varios "
                                              "proveedores y el enlace no dice de cuál es.")))
        << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(suyo) || aviso.contains(otro)) << aviso.toStdString();
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}
