// The detail windows on the offscreen platform: Mostrar, the shared default
// instances, the toolbar and keys, the resize rule, and links followed through
// the windows' routers into further windows.
#include "SesionVentanas.h"
#include "detail/AperturaVentanas.h"
#include "detail/EnvioPagina.h"
#include "detail/EscritoresPagina.h"
#include "detail/FrmControlDiferenciasCBTECTABLE.h"
#include "detail/FrmControlDiferenciasCBTEDetalle.h"
#include "detail/FrmControlDiferenciasPopUp.h"
#include "detail/FrmControlDiferenciasRECIBODetalle.h"
#include "detail/FrmControlDiferenciasTCSTOCK.h"
#include "detail/PaginasPropias.h"
#include "platform/browser/FindBar.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "platform/dialogs/PrintDialogs.h"
#include "startup/MenuExes.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QToolBar>

using namespace detail;

namespace {

using sesionventanas::nuevaCarpeta;

// Every detail window now open, by caption.
QStringList titulos()
{
    // The list is sorted because QApplication::topLevelWidgets() gives no defined order, so tests
    // can compare it with a fixed list. Equal captions are kept, which lets size() serve as the
    // number of visible detail windows.
    QStringList t;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<FormularioDetalle*>(w) && w->isVisible()) { t << w->windowTitle(); }
    }
    t.sort();
    return t;
}

// Counts only windows that are on the screen: one that was created but not shown is left out. The
// order is undefined, so tests check that the size is 1 before relying on first().
template <class W>
QList<W*> ventanas()
{
    return sesionventanas::visibles<W>();
}

// SetUp connects the program to a new database holding these rows before each test, and TearDown
// deletes whatever detail windows the test left open, so tests need not close their own.
class VentanasDetalle : public sesionventanas::Sesion {
protected:
    VentanasDetalle() : Sesion(datosdetalle::lote()) {}
};

} // namespace

// Follows one call of Mostrar through its effects: caption, page file, style sheet beside it, and
// the browser pointed at that file.
TEST_F(VentanasDetalle, MostrarWritesThePageAndShowsIt)
{
    auto& w = dialogs::DefaultInstance<FrmControlDiferenciasCBTEDetalle>::get();
    w.Mostrar(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000010"), QStringLiteral("A"), true, QStringLiteral("C001"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Detalle del Comprobante FC 000100000010A"));
    EXPECT_EQ(w.RutaPagina(), carpeta() + QStringLiteral("FrmControlDiferenciasCBTEDetalle.htm"));
    EXPECT_TRUE(QFileInfo::exists(carpeta() + QStringLiteral("Style_ViviDIRI.css")));
    const QStringList l = datosdetalle::lineas(w.RutaPagina());
    // Guards the indexes below, which reach up to l[3].
    ASSERT_GE(l.size(), 4);
    // The company name comes from the TA_CONFIGURACION row that SetUp adds to the test rows. The
    // customer's name on the fourth line must arrive escaped, so that "&" and "<" in the data show
    // as text and do not break the markup.
    EXPECT_TRUE(l[1].contains(QStringLiteral("<I>ACME SA</I>")));
    EXPECT_TRUE(l[3].contains(QStringLiteral("Pérez &amp; &lt;Hijos&gt;")));
    // Loading is asynchronous, so LocationURL() is compared only after the wait.
    EXPECT_TRUE(w.wbExplorer()->waitForLoad());
    EXPECT_EQ(w.wbExplorer()->LocationURL(), QUrl::fromLocalFile(w.RutaPagina()));
    // Mostrar does not show the window; its caller does.
    EXPECT_FALSE(w.isVisible());
}

// Uses windows on the stack instead of the shared instances, so each one is destroyed at the end
// of the test body, before TearDown looks for open windows.
TEST_F(VentanasDetalle, CaptionsOfEveryClass)
{
    FrmControlDiferenciasCBTECTABLE asiento;
    asiento.Mostrar("NCPE", "0001", "00001234", "A");
    EXPECT_EQ(asiento.windowTitle(), QStringLiteral("Detalle del Comprobante Contable NCPE 000100001234A"));
    FrmControlDiferenciasRECIBODetalle recibo;
    recibo.Mostrar("CB", "0001", "00000100", "X", true);
    EXPECT_EQ(recibo.windowTitle(), QStringLiteral("Detalle de CB 000100000100X"));
    FrmControlDiferenciasTCSTOCK stock;
    stock.Mostrar("IR", "0001", "00000005", "R", true);
    EXPECT_EQ(stock.windowTitle(), QStringLiteral("Detalle del Comprobante IR 000100000005R"));
    // Under the toolbar at the designed gap: 840 twips less 120 and 570 in the stock window, 720 less the same elsewhere.
    EXPECT_EQ(stock.wbExplorer()->geometry().top(), stock.Toolbar1()->geometry().bottom() + 1 + 10);
    // At 15 twips to the pixel, 720 - 120 - 570 = 30 twips gives the 2 pixels here, and 840 - 120
    // - 570 = 150 twips gives the stock window's 10. The + 1 is there because QRect::bottom() is
    // the last row inside the rectangle, not the first one below it.
    EXPECT_EQ(recibo.wbExplorer()->geometry().top(), recibo.Toolbar1()->geometry().bottom() + 1 + 2);
    // The toolbar's own offset of 120 twips, which is 8 pixels.
    EXPECT_EQ(stock.Toolbar1()->geometry().top(), 8);
    FrmControlDiferenciasPopUp popUp;
    // The caption of this window is fixed: none of the three arguments appears in it.
    popUp.Mostrar(QStringLiteral("x"), 1, QStringLiteral("1105"));
    EXPECT_EQ(popUp.windowTitle(), QStringLiteral("Detalle de cuenta"));
    for (const char* archivo : {"FrmControlDiferenciasCBTECTABLE.htm", "FrmControlDiferenciasRECIBODetalle.htm",
                                   "FrmControlDiferenciasTCSTOCK.htm"}) {
        EXPECT_TRUE(QFileInfo::exists(carpeta() + QString::fromLatin1(archivo))) << archivo;
    }
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(VentanasDetalle, DefaultInstanceIsReusedAndNewInstancesAreNot)
{
    const Apertura a{VentanaDetalle::Asiento, Instancia::Predeterminada, {"NCPE", "0001", "00001234", "A"}, true, {}};
    FormularioDetalle* primera = AbrirVentanaDetalle(a);
    // Only the number differs from the first request, so a changed caption on the same pointer
    // shows that the window was refilled and not replaced.
    Apertura b = a;
    b.comprobante.numero = QStringLiteral("00009999");
    FormularioDetalle* segunda = AbrirVentanaDetalle(b);
    EXPECT_EQ(primera, segunda);
    // Exactly one caption, the later one: the first voucher is no longer on the screen in any
    // window.
    EXPECT_EQ(titulos(), QStringList{"Detalle del Comprobante Contable NCPE 000100009999A"});

    const Apertura v1{VentanaDetalle::Comprobante, Instancia::Nueva, {"FC", "0001", "00000010", "A"}, true, "C001"};
    const Apertura v2{VentanaDetalle::Comprobante, Instancia::Nueva, {"FCC", "0002", "00000020", "B"}, false, "2110"};
    // The order matters for the last check: the second window is opened after the first and
    // therefore writes the common page file last.
    FormularioDetalle* n1 = AbrirVentanaDetalle(v1);
    FormularioDetalle* n2 = AbrirVentanaDetalle(v2);
    EXPECT_NE(n1, n2);
    EXPECT_EQ(ventanas<FrmControlDiferenciasCBTEDetalle>().size(), 2);
    // Both windows share one page file, which now holds the second voucher.
    EXPECT_TRUE(datosdetalle::lineas(n1->RutaPagina()).join(QString()).contains(QStringLiteral("Proveedor SA")));
}

TEST_F(VentanasDetalle, ClosingClearsOnlyItsOwnClassDefaultInstance)
{
    AbrirVentanaDetalle({VentanaDetalle::Asiento, Instancia::Predeterminada, {"NCPE", "0001", "00001234", "A"}, true, {}});
    AbrirVentanaDetalle({VentanaDetalle::Recibo, Instancia::Predeterminada, {"CB", "0001", "00000100", "X"}, true, {}});
    // A QPointer turns null when its window is destroyed, which is how the test sees the deletion
    // without touching freed memory.
    QPointer<FrmControlDiferenciasRECIBODetalle> recibo = dialogs::DefaultInstance<FrmControlDiferenciasRECIBODetalle>::peek();
    ASSERT_TRUE(recibo);
    recibo->Toolbar1_ButtonClick(QStringLiteral("salir"));
    QTest::qWait(0);
    // Delivers pending deferred deletions now. Without this the window could still exist when the
    // pointer is checked on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(recibo.isNull());
    EXPECT_FALSE(dialogs::DefaultInstance<FrmControlDiferenciasRECIBODetalle>::exists());
    // The entry window was opened as a default instance too and must outlive the receipt window:
    // each class keeps its own shared instance.
    EXPECT_TRUE(dialogs::DefaultInstance<FrmControlDiferenciasCBTECTABLE>::exists());
    // The next use makes a fresh window (the old one is gone, so its address may come back).
    QPointer<FrmControlDiferenciasRECIBODetalle> nueva = &dialogs::DefaultInstance<FrmControlDiferenciasRECIBODetalle>::get();
    EXPECT_TRUE(nueva);
    EXPECT_TRUE(dialogs::DefaultInstance<FrmControlDiferenciasRECIBODetalle>::exists());
}

TEST_F(VentanasDetalle, CtrlBreakClosesAndEscapeDoesNot)
{
    QPointer<FormularioDetalle> w =
        AbrirVentanaDetalle({VentanaDetalle::Stock, Instancia::Nueva, {"IR", "0001", "00000005", "R"}, true, {}});
    // Sends the key straight to the window and then delivers deferred deletions, so w is already
    // null on return if the key closed it. It reads w anew on each call, so it must not be used
    // again once the window is gone.
    auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(w.data(), &e);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    tecla(Qt::Key_Escape);
    // Pause without Ctrl is not the break key and must leave the window open, just like Escape.
    tecla(Qt::Key_Pause);
    // Also stops the test here if one of the two keys closed the window, since the next key would
    // have no receiver.
    ASSERT_TRUE(w && w->isVisible());
    // The break key can reach a window as Key_Cancel with no modifier or as Key_Pause with Ctrl.
    // This is the first form; the second needs a new window, because this one is destroyed.
    tecla(Qt::Key_Cancel);
    EXPECT_TRUE(w.isNull());

    QPointer<FormularioDetalle> otra =
        AbrirVentanaDetalle({VentanaDetalle::Stock, Instancia::Nueva, {"IR", "0001", "00000005", "R"}, true, {}});
    // The event is built by hand because tecla sends to w, which is null by now.
    QKeyEvent ctrlPausa(QEvent::KeyPress, Qt::Key_Pause, Qt::ControlModifier);
    QApplication::sendEvent(otra.data(), &ctrlPausa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(otra.isNull());
}

TEST_F(VentanasDetalle, ToolbarButtonsAndKeys)
{
    auto* w = AbrirVentanaDetalle({VentanaDetalle::Comprobante, Instancia::Nueva, {"FC", "0001", "00000010", "A"}, true, "C001"});
    ASSERT_TRUE(w->wbExplorer()->waitForLoad());
    QToolBar* barra = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_TRUE(barra);
    QStringList visibles;
    // Hidden actions and separators are skipped, so the list holds what the user sees, in toolbar
    // order, each as key=tooltip.
    for (QAction* a : barra->actions()) {
        if (!a->isSeparator() && a->isVisible()) { visibles << a->objectName() + QLatin1Char('=') + a->toolTip(); }
    }
    EXPECT_EQ(visibles, (QStringList{"BUSCAR_TEXTO=Buscar Texto", "VISTA_PRELIMINAR=Vista Preliminar", "IMPRIMIR=Imprimir",
                                     "IMPR_CFG=Configurar Impresora", "MAIL=Enviar Via Mail", "SALIR=Salir"}));
    // The action exists in the toolbar but is not shown, which is why it is missing from the list
    // above. Its key can still be passed to Toolbar1_ButtonClick, as done below.
    EXPECT_FALSE(barra->findChild<QAction*>(QStringLiteral("CONSULTAR"))->isVisible());

    // Lower-case keys act like their upper-case forms; the print goes to a PDF here.
    w->Toolbar1_ButtonClick(QStringLiteral("imprimir"));
    // Printing finishes later than the click. The wait lets the PDF, whose path SetUp chose, be
    // completed before the test goes on.
    ASSERT_TRUE(w->wbExplorer()->waitForPrint());
    // MAIL and CONSULTAR do nothing in a detail window.
    w->Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    w->Toolbar1_ButtonClick(QStringLiteral("CONSULTAR"));
    w->Toolbar1_ButtonClick(QStringLiteral("buscar_texto"));
    EXPECT_TRUE(w->wbExplorer()->findBar()->isVisible());
    // None of the keys sent so far may close the window or raise a message.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

// Every control of a detail window stays in view at every size the user can
// give it, the toolbar and the find bar under the page included: the browser
// fills what the toolbar leaves, and the window cannot be made smaller than
// its controls.
TEST_F(VentanasDetalle, EveryControlStaysInViewAtEverySize)
{
    struct Caso {
        VentanaDetalle clase;
        int separacion;   // the designed gap between the toolbar and the browser, in pixels
    };
    // The gaps are the designed ones converted to pixels: 30 twips for the entry window and 150
    // for the stock window, at 15 twips each.
    const Caso casos[] = {{VentanaDetalle::Asiento, 2}, {VentanaDetalle::Stock, 10}};
    for (const Caso& c : casos) {
        // Both classes get the same voucher, because only the layout is measured here and not what
        // the page says.
        auto* w = AbrirVentanaDetalle({c.clase, Instancia::Nueva, {"NCPE", "0001", "00001234", "A"}, true, {}});
        QAction* buscar = w->Toolbar1()->findChild<QAction*>(QStringLiteral("BUSCAR_TEXTO"));
        ASSERT_TRUE(buscar);
        // Opens the find bar through the real toolbar button, so every size below is measured with
        // the bar taking up its share of the height.
        QTest::mouseClick(w->Toolbar1()->widgetForAction(buscar), Qt::LeftButton);
        browser::FindBar* barra = w->wbExplorer()->findBar();
        ASSERT_TRUE(barra->isVisible());
        // The first size is meant to be too small for the controls, so the window must hold its
        // minimum; the others go up to a large screen.
        for (const QSize tamano : {QSize(120, 80), QSize(600, 450), QSize(900, 600), QSize(1600, 1000)}) {
            // Adds the requested width to any failure message in this pass of the loop, since the
            // same checks run for each size.
            SCOPED_TRACE(tamano.width());
            w->resize(tamano);
            // Lets the resize and layout events run, otherwise the geometries read below could
            // belong to the previous size.
            QTest::qWait(0);
            const QRect ventana = w->rect();
            EXPECT_GE(w->width(), std::min(tamano.width(), w->minimumSizeHint().width()));
            // The casts give both elements one type, which the braced list needs. mapTo converts
            // to window coordinates, because the position of a nested widget is relative to its
            // own parent.
            for (QWidget* control : {static_cast<QWidget*>(w->Toolbar1()), static_cast<QWidget*>(barra)}) {
                const QRect r(control->mapTo(w, QPoint(0, 0)), control->size());
                EXPECT_TRUE(ventana.contains(r)) << control->objectName().toStdString() << " " << r.y() << "+" << r.height()
                                                 << " in " << ventana.height();
                // Being inside the window is not enough: a control squeezed below its minimum
                // height would pass the check above and still be unreadable.
                EXPECT_GE(r.height(), control->minimumSizeHint().height());
            }
            // The bar can fit while its buttons or text box run past its edge, so its descendants
            // are checked one by one. Hidden ones are skipped, as their geometry need not be up to
            // date.
            for (QWidget* hijo : barra->findChildren<QWidget*>()) {
                if (hijo->isVisible()) { EXPECT_TRUE(ventana.contains(QRect(hijo->mapTo(w, QPoint(0, 0)), hijo->size()))); }
            }
            // The browser fills the rest, under the toolbar at the designed gap.
            const QRect explorador = w->wbExplorer()->geometry();
            EXPECT_EQ(explorador.top(), w->Toolbar1()->geometry().bottom() + 1 + c.separacion);
            // The browser reaches the bottom edge even with the find bar open: the bar takes its
            // room inside the browser's rectangle, not from the window.
            EXPECT_EQ(explorador.bottom(), ventana.bottom());
            EXPECT_EQ(explorador.width(), ventana.width());
        }
        w->close();
    }
}

// A window opened on a voucher shows it is working until its page is laid out.
TEST_F(VentanasDetalle, WhileItsPageLaysOutTheWindowShowsItIsWorking)
{
    // No wait follows this call on purpose: the checks down to waitForLayout need the moment when
    // the window is open but its page is not ready.
    auto* w = AbrirVentanaDetalle({VentanaDetalle::Comprobante, Instancia::Nueva, {"FC", "0001", "00000010", "A"}, true, "C001"});
    ASSERT_NE(w, nullptr);
    auto* linea = w->wbExplorer()->findChild<QLabel*>(QStringLiteral("lblCargando"));
    ASSERT_NE(linea, nullptr);
    // The override cursor belongs to the whole application, and it is null when nobody has set
    // one, so this is checked before its shape is read.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_TRUE(linea->isVisible());
    EXPECT_EQ(linea->text(), QStringLiteral("Cargando la página, aguarde por favor..."));
    ASSERT_TRUE(w->wbExplorer()->waitForLayout());
    // Null means that every busy cursor set was also restored. One left on Qt's stack would keep
    // the whole program looking busy.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(linea->isVisible());
    EXPECT_EQ(w->wbExplorer()->LocationURL(), QUrl::fromLocalFile(w->RutaPagina()));
}

// ---- links followed through the windows ------------------------------------

TEST_F(VentanasDetalle, WalkFromAVoucherToItsReceiptEntryAndBack)
{
    auto* factura = AbrirVentanaDetalle({VentanaDetalle::Comprobante, Instancia::Predeterminada, {"FC", "0001", "00000010", "A"}, true, "C001"});
    // clic resolves a link against LocationURL(), so the page has to be loaded before the first
    // click or the address would be built on another base.
    ASSERT_TRUE(factura->wbExplorer()->waitForLoad());
    // The page's own load is not a link.
    EXPECT_FALSE(clic(*factura, QStringLiteral("FrmControlDiferenciasCBTEDetalle.htm")));

    // The settling receipt, as the application list writes it.
    EXPECT_TRUE(clic(*factura, QStringLiteral("_TC_CB_SUCURSAL_0001_NUMERO_00000100_LETRA_X_CUENTA_C001")));
    // The receipt opens in a window of its own while the invoice stays, and the check makes
    // first() on the next line valid.
    ASSERT_EQ(ventanas<FrmControlDiferenciasRECIBODetalle>().size(), 1);
    auto* recibo = ventanas<FrmControlDiferenciasRECIBODetalle>().first();
    EXPECT_EQ(recibo->windowTitle(), QStringLiteral("Detalle de CB 000100000100X"));
    ASSERT_TRUE(recibo->wbExplorer()->waitForLoad());
    EXPECT_TRUE(datosdetalle::lineas(recibo->RutaPagina()).join(QString()).contains(QStringLiteral("DETALLES DEL PAGO")));

    // From the receipt back to the settled invoice: a new voucher window, sales side.
    EXPECT_TRUE(clic(*recibo, QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A")));
    // One is the shared window that factura stands for, the other was created by the link.
    // Following a voucher link does not refill the shared window, even though it is of the same
    // class.
    EXPECT_EQ(ventanas<FrmControlDiferenciasCBTEDetalle>().size(), 2);

    // The receipt's accounting entry, then the invoice's entry narrowed to its account: one shared entry window.
    EXPECT_TRUE(clic(*recibo, QStringLiteral("_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000100_LETRA_X")));
    EXPECT_TRUE(clic(*factura, QStringLiteral("_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000010_LETRA_A_CABCUENTA_C001")));
    // Two links from two different windows, yet a single entry window. Its caption names FC and
    // not CB, so the later click replaced what the receipt had put there.
    ASSERT_EQ(ventanas<FrmControlDiferenciasCBTECTABLE>().size(), 1);
    EXPECT_EQ(ventanas<FrmControlDiferenciasCBTECTABLE>().first()->windowTitle(),
              QStringLiteral("Detalle del Comprobante Contable FC 000100000010A"));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());
}

TEST_F(VentanasDetalle, PurchaseOrderOpensItsReceptionReportInAStockWindow)
{
    // A purchase document, hence false for the sales side and a supplier account.
    auto* oc = AbrirVentanaDetalle({VentanaDetalle::Comprobante, Instancia::Nueva, {"OC", "0001", "00000007", "X"}, false, "2110"});
    ASSERT_TRUE(oc->wbExplorer()->waitForLoad());
    EXPECT_TRUE(clic(*oc, QStringLiteral("_TC_IR_SUCURSAL_0001_NUMERO_00000005_LETRA_R")));
    // The type in the link decides the class: IR leads to a stock window although it was clicked
    // in a voucher window.
    ASSERT_EQ(ventanas<FrmControlDiferenciasTCSTOCK>().size(), 1);
    auto* stock = ventanas<FrmControlDiferenciasTCSTOCK>().first();
    EXPECT_TRUE(datosdetalle::lineas(stock->RutaPagina()).join(QString()).contains(QStringLiteral("ANULADO")));
    // From the stock voucher to the purchase order it applies (no account on this page's links).
    ASSERT_TRUE(stock->wbExplorer()->waitForLoad());
    EXPECT_TRUE(clic(*stock, QStringLiteral("_TC_OC_SUCURSAL_0001_NUMERO_00000007_LETRA_X")));
    // The order opened at the start plus the one just opened from the stock voucher. Both show the
    // same document, so an already open voucher is not looked up and reused.
    EXPECT_EQ(ventanas<FrmControlDiferenciasCBTEDetalle>().size(), 2);
    // A type outside every group is cancelled and opens nothing.
    EXPECT_TRUE(clic(*stock, QStringLiteral("_TC_XX_SUCURSAL_0001_NUMERO_00000007_LETRA_X")));
    // Two order windows and one stock window. The unknown type returned true, meaning the browser
    // must not follow it, but added nothing.
    EXPECT_EQ(titulos().size(), 3);
}

TEST_F(VentanasDetalle, AFailureInsideALinkIsShownAndTheWindowStays)
{
    // This window must be opened before the sheet is blocked, because its own Mostrar writes the
    // same file.
    auto* factura = AbrirVentanaDetalle({VentanaDetalle::Comprobante, Instancia::Nueva, {"FC", "0001", "00000010", "A"}, true, "C001"});
    ASSERT_TRUE(factura->wbExplorer()->waitForLoad());
    // The style sheet cannot be written: Mostrar of the new window fails.
    QFile::remove(carpeta() + QStringLiteral("Style_ViviDIRI.css"));
    // A directory with the sheet's name makes writing the file fail. The file is removed first,
    // since mkdir does not replace an existing one.
    ASSERT_TRUE(QDir().mkdir(carpeta() + QStringLiteral("Style_ViviDIRI.css")));
    // True even though opening fails: the result tells whose link it was, not whether it worked.
    // clic also delivers the queued work, so the message has already been raised when it returns.
    EXPECT_TRUE(clic(*factura, QStringLiteral("_TC_CB_SUCURSAL_0001_NUMERO_00000100_LETRA_X_CUENTA_C001")));
    ASSERT_EQ(dialogs::MessageService::instance().shown().size(), 1);
    EXPECT_TRUE(dialogs::MessageService::instance().shown().first().text.contains(QStringLiteral("Style_ViviDIRI.css")));
    // The failed receipt window must not stay on the screen half filled, while the invoice it was
    // clicked in remains usable.
    EXPECT_TRUE(ventanas<FrmControlDiferenciasRECIBODetalle>().isEmpty());
    EXPECT_TRUE(factura->isVisible());
    QDir().rmdir(carpeta() + QStringLiteral("Style_ViviDIRI.css"));
}

TEST_F(VentanasDetalle, DifferencesDrillDownOpensTheSharedWindows)
{
    ServiciosVentanasDetalle servicios;
    // The type is given in lower case. The caption keeps it as given, while the supplier's data is
    // still found, as the check for "Proveedor SA" shows.
    servicios.MostrarComprobante(QStringLiteral("fcc"), QStringLiteral("0002"), QStringLiteral("00000020"), QStringLiteral("B"), false,
                                 QStringLiteral("2110"));
    servicios.MostrarAsientoContable(QStringLiteral("NCPE"), QStringLiteral("0001"), QStringLiteral("00001234"), QStringLiteral("A"), {});
    // A second origin of the same kind reuses the shared window.
    servicios.MostrarComprobante(QStringLiteral("fcc"), QStringLiteral("0002"), QStringLiteral("00000020"), QStringLiteral("B"), false,
                                 QStringLiteral("2110"));
    // Three calls leave two windows. The entry window comes first because the list is sorted and
    // "C" precedes "f".
    EXPECT_EQ(titulos(), (QStringList{"Detalle del Comprobante Contable NCPE 000100001234A", "Detalle del Comprobante fcc 000200000020B"}));
    auto* compra = dialogs::DefaultInstance<FrmControlDiferenciasCBTEDetalle>::peek();
    ASSERT_TRUE(compra);
    EXPECT_TRUE(datosdetalle::lineas(compra->RutaPagina()).join(QString()).contains(QStringLiteral("Proveedor SA")));

    servicios.MostrarRecibo(QStringLiteral("PG"), QStringLiteral("0003"), QStringLiteral("00000030"), QStringLiteral("X"), true);
    AbrirVentanaDetalle({VentanaDetalle::Stock, Instancia::Nueva, {"IR", "0001", "00000005", "R"}, true, {}});
    // Entry, voucher, receipt and stock. The stock window is a new instance and not a shared one,
    // so the release below is tried on both kinds.
    EXPECT_EQ(titulos().size(), 4);
    // Must leave no detail window showing, including the one that was not opened through this
    // service.
    servicios.LiberarVentanas();
    EXPECT_TRUE(titulos().isEmpty());
}

TEST_F(VentanasDetalle, ArticleLinkStartsTheArticleCardFromTheProgramFolder)
{
    QList<QStringList> lanzados;
    // Replaces the launcher, so no process is started. Each launch is recorded as the program's
    // file name, without its folder, followed by its arguments.
    startup::setLanzadorProgramas([&](const QString& p, const QStringList& a, const QString&) -> qint64 {
        lanzados << (QStringList{QFileInfo(p).fileName()} + a);
        return 4242;
    });
    auto* asiento = AbrirVentanaDetalle({VentanaDetalle::Asiento, Instancia::Nueva, {"NCPE", "0001", "00001234", "A"}, true, {}});
    ASSERT_TRUE(asiento->wbExplorer()->waitForLoad());
    // Without the program nothing happens, but the link is cancelled.
    EXPECT_TRUE(clic(*asiento, QStringLiteral("ARTICULO_TOR%205")));
    EXPECT_TRUE(lanzados.isEmpty());

    // SetUp points the program folder at a new, empty one, which is why the first click found
    // nothing. The file now created there is what the next click looks for.
    QFile programa(startup::CarpetaDelPrograma() + QStringLiteral("/Tarvelo"));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.write("#!/bin/sh\nexit 0\n");
    programa.close();
    // Gives the owner execute permission, as a real program would have. The script itself never
    // runs here, because the launcher is replaced.
    programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(clic(*asiento, QStringLiteral("ARTICULO_TOR%205")));
    // The same link as before now launches once, so the only difference is that the program is
    // present.
    ASSERT_EQ(lanzados.size(), 1);
    EXPECT_EQ(lanzados[0][0], QStringLiteral("Tarvelo"));
    // The file name and a single argument. "TOR%205" in the link is decoded to "TOR 5" and padded
    // with spaces; startsWith leaves whatever follows the padding unchecked.
    ASSERT_EQ(lanzados[0].size(), 2);
    EXPECT_TRUE(lanzados[0][1].startsWith(QStringLiteral("@idarticulo=TOR 5                    ")));
    // A code that would add parameters of its own is refused.
    EXPECT_TRUE(clic(*asiento, QStringLiteral("ARTICULO_X%3B%40Password%3Dz")));
    // The code decodes to "X;@Password=z", which would end the article parameter and begin
    // another. The link is still cancelled, but the count stays at the one earlier launch.
    EXPECT_EQ(lanzados.size(), 1);
    // The launcher holds a reference to the local list lanzados, so it is removed before that list
    // goes out of scope.
    startup::setLanzadorProgramas({});
}

TEST_F(VentanasDetalle, PopUpShowsOnlyItsOwnPageAndMailsIt)
{
    auto& popUp = dialogs::DefaultInstance<FrmControlDiferenciasPopUp>::get();
    // The window reads this fixed name in the temporary folder, so a file put there by something
    // else would be picked up by name alone. The test plants one to see that it is not shown.
    const QString ruta = carpeta() + QStringLiteral("FrmControlDiferenciasPopUp.htm");
    QFile ajeno(ruta);
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.write("<HTML><BODY>ajeno</BODY></HTML>\r\n");
    ajeno.close();
    popUp.Mostrar();
    ASSERT_TRUE(popUp.wbExplorer()->waitForLoad());
    // The blank page shows that the planted file was passed over, although its name and folder are
    // the right ones.
    EXPECT_EQ(popUp.wbExplorer()->LocationURL(), QUrl(QStringLiteral("about:blank")));
    // Its mail button sends nothing that this program did not write.
    popUp.Toolbar1_ButtonClick(QStringLiteral("MAIL"));
    EXPECT_FALSE(dialogs::DefaultInstance<VentanaCorreoPagina>::exists());

    // A page written by the program is shown, mailed, and shown again by an account link.
    ContextoPagina ctx;
    differences::clsViviDiri_HTM informe;
    // The context only points at the connection and the report, so both must stay alive until the
    // page has been generated.
    ctx.conexion = &suite::Conexion().ConexionAdo();
    ctx.informe = &informe;
    // Writes a stock page to the pop-up's path. What kind of page it is does not matter to the
    // window, only that the program produced it.
    GenerarPaginaStock(ctx, ruta, {"IR", "0001", "00000005", "R"}, true);
    popUp.Mostrar();
    ASSERT_TRUE(popUp.wbExplorer()->waitForLoad());
    EXPECT_EQ(popUp.wbExplorer()->LocationURL(), QUrl::fromLocalFile(ruta));
    popUp.Toolbar1_ButtonClick(QStringLiteral("mail"));
    ASSERT_TRUE(dialogs::DefaultInstance<VentanaCorreoPagina>::exists());
    // A reference into the mail window's own data, valid only until that window is released below.
    const CorreoPagina& correo = dialogs::DefaultInstance<VentanaCorreoPagina>::peek()->correo();
    EXPECT_EQ(correo.para, QString());
    // The attachment is a list closed by a semicolon, even with a single file.
    EXPECT_EQ(correo.adjunto, ruta + QLatin1Char(';'));
    // The page's lines are joined without breaks to form the message, so its start and end can be
    // checked directly below.
    EXPECT_FALSE(correo.mensaje.contains(QLatin1Char('\n')));
    EXPECT_TRUE(correo.mensaje.startsWith(QStringLiteral("<HTML>")));
    EXPECT_TRUE(correo.mensaje.endsWith(QStringLiteral("</body></html>")));
    dialogs::DefaultInstance<VentanaCorreoPagina>::release();

    // Both accounts count as the window's own links, so the browser follows neither of them.
    EXPECT_TRUE(clic(popUp, QStringLiteral("CUENTA_1105")));
    EXPECT_TRUE(clic(popUp, QStringLiteral("CUENTA_0000")));
    // Its voucher links use the shared windows; payments on the purchase side.
    EXPECT_TRUE(clic(popUp, QStringLiteral("_TC_PG_SUCURSAL_0003_NUMERO_00000030_LETRA_X")));
    // The link went to the shared receipt window, unlike the links of the voucher windows, which
    // create new ones.
    auto* pago = dialogs::DefaultInstance<FrmControlDiferenciasRECIBODetalle>::peek();
    ASSERT_TRUE(pago);
    EXPECT_TRUE(datosdetalle::lineas(pago->RutaPagina()).join(QString()).contains(QStringLiteral("RETENCION GANACIAS   </B></td><td class=TableCABpIE>&nbsp5")));
    EXPECT_TRUE(dialogs::MessageService::instance().shown().isEmpty());

    popUp.Toolbar1_ButtonClick(QStringLiteral("SALIR"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the pop-up clears its own shared instance and leaves open the receipt window reached
    // from it.
    EXPECT_FALSE(dialogs::DefaultInstance<FrmControlDiferenciasPopUp>::exists());
    EXPECT_TRUE(dialogs::DefaultInstance<FrmControlDiferenciasRECIBODetalle>::exists());
}

// A plain TEST without the session fixture, so it prepares its own database, logs in and releases
// the shared objects itself.
TEST(PrepararCorreoPagina, RecipientAndSenderFromTheirTables)
{
    // The user's name here must match setUsuario below, because the sender's address is looked up
    // by the connected user.
    auto c = testdb::freshDatabase(datosdetalle::lote() +
                                   QStringLiteral("\nINSERT INTO ta_usuarios (NOMBRE, EMAIL_USUARIO) VALUES ('demo', 'demo@example.com')"));
    // The path is read before closing, and this connection is closed so that the suite's own
    // connection opens the file afresh.
    const QString archivo = c->options().database;
    c->Close();
    suite::ConexionBaseDatos& cx = suite::Conexion();
    cx.setServidor(QStringLiteral("sqlite"));
    cx.setBaseDatos(archivo);
    cx.setUsuario(QStringLiteral("demo"));
    QString texto;
    ASSERT_TRUE(cx.Conectar(false, 3, texto, true, false));
    const QString pagina = testdb::scratchDir() + QStringLiteral("/tres.htm");
    QFile f(pagina);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte 0xE9 is "é" in Latin-1, so the page is not UTF-8 and has to be decoded accordingly.
    // The escape ends before "s", which is no hexadecimal digit.
    f.write("uno\r\ndos\r\ntr\xe9s\r\n");
    f.close();
    // The recipient comes from account C001 and the sender from the connected user. The three
    // lines are joined without their CRLF, giving "unodostrés".
    const CorreoPagina correo = PrepararCorreoPagina(QStringLiteral("C001"), pagina);
    EXPECT_EQ(correo.para, QStringLiteral("juan@example.com"));
    EXPECT_EQ(correo.de, QStringLiteral("demo@example.com"));
    EXPECT_EQ(correo.mensaje, QStringLiteral("unodostrés"));
    EXPECT_EQ(correo.adjunto, pagina + QLatin1Char(';'));
    // There is no TearDown here, so the connection made above is released by hand and does not
    // reach the next test.
    suite::LiberarInstancias();
}
