// A clicked link of every window kind is acted on once the web engine's call
// that asked about it has returned: a link of each kind is clicked with the
// mouse on the demo company, and what its action starts with (a window shown,
// a page's working line, a message) is noted with whether that call was still
// running then.
#include "SesionDemo.h"
#include "analysis/FrmLup.h"
#include "detail/AperturaVentanas.h"
#include "detail/FrmConsCpteVtasDetalle.h"
#include "detail/FrmControlDiferenciasCBTECTABLE.h"
#include "detail/FrmControlDiferenciasCBTEDetalle.h"
#include "detail/FrmControlDiferenciasPopUp.h"
#include "detail/FrmControlDiferenciasRECIBODetalle.h"
#include "detail/FrmControlDiferenciasTCSTOCK.h"
#include "differences/frmControlDiferencias.h"
#include "pages/EnlacesPagina.h"
#include "platform/base/Cp1252.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"
#include "support/EnlaceEnPagina.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// What the actions of a clicked link start with, as the user sees them: a
// window or a page's working line shown, a message; each noted with whether the
// engine's navigation call of the clicked browser was running at that moment.
class Momentos : public QObject {
public:
    explicit Momentos(browser::WebBrowser* clicado) : m_clicado(clicado)
    {
        qApp->installEventFilter(this);
        dialogs::MessageService::instance().setObserver([this](const dialogs::ShownMessage& m) { anotar(m.text); });
    }
    ~Momentos() override
    {
        dialogs::MessageService::instance().setObserver({});
        qApp->removeEventFilter(this);
    }

    QStringList vistos;
    QStringList dentroDelMotor;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() || w->objectName() == QLatin1String("lblCargando")) { anotar(w->objectName()); }
        }
        return false;
    }

private:
    void anotar(const QString& que)
    {
        vistos << que;
        if (m_clicado && m_clicado->page()->insideNavigationRequest()) { dentroDelMotor << que; }
    }

    QPointer<browser::WebBrowser> m_clicado;
};

class MomentoEnlaces : public sesiondemo::Sesion {
protected:
    void SetUp() override
    {
        Sesion::SetUp();
        detail::InstalarServicios();
    }

    void TearDown() override
    {
        detail::LiberarVentanasDetalle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Sesion::TearDown();
    }

    // A sales invoice of the demo company, as a voucher link of the detail pages.
    QString enlaceFactura()
    {
        const QString id = valor(q("SELECT IDCOMPROBANTE FROM V_MV_Cpte WHERE TC = 'FC' ORDER BY IDCOMPROBANTE LIMIT 1")).toString();
        EXPECT_EQ(id.size(), 13) << "the demo company has no invoice";
        return id.size() == 13 ? q("_TC_FC_SUCURSAL_%1_NUMERO_%2_LETRA_%3").arg(id.left(4), id.mid(4, 8), id.mid(12)) : QString();
    }

    // Shows a page holding the one link in the browser, from the folder the
    // window's pages are written in, and clicks the link with the mouse until
    // what its action shows first has been seen; the action may not have
    // started inside the engine's call.
    void clicar(browser::WebBrowser* b, const QString& carpeta, const QString& enlace, const QString& primero)
    {
        SCOPED_TRACE(primero.toStdString() + " after " + enlace.left(60).toStdString());
        const QString ruta = carpeta + q("/momento-enlace.htm");
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(base::Cp1252::encode(q("<HTML><BODY><A HREF=") + enlace + q(">seguir</A></BODY></HTML>")));
        f.close();
        b->Navigate(ruta);
        ASSERT_TRUE(b->waitForLoad());
        ASSERT_TRUE(b->waitForLayout());
        Momentos momentos(b);
        ASSERT_TRUE(testweb::clicEnEnlace(b, enlace.left(20), [&] { return momentos.vistos.contains(primero); }))
            << momentos.vistos.join(q(", ")).toStdString();
        EXPECT_TRUE(momentos.dentroDelMotor.isEmpty()) << momentos.dentroDelMotor.join(q(", ")).toStdString();
    }

};

} // namespace

TEST_F(MomentoEnlaces, DifferencesWindowOpensTheEntryAfterTheEnginesCall)
{
    differences::frmControlDiferencias v;
    v.setFinPrograma([] {});
    ASSERT_TRUE(v.Cargar());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    const QStringList id = valor(q("SELECT SUCURSAL || '|' || NUMERO || '|' || LETRA FROM MV_ASIENTOS WHERE TC = 'NCPE' "
                                   "ORDER BY NUMERO LIMIT 1"))
                               .toString()
                               .split(QLatin1Char('|'));
    ASSERT_EQ(id.size(), 3) << "the demo company has no difference";
    clicar(v.wbExplorer, suite::Sistema().CarpetaTemporal(), pages::EnlaceVerAsiento({q("NCPE"), id[0], id[1], id[2], {}}),
           q("FrmControlDiferenciasCBTECTABLE"));
}

TEST_F(MomentoEnlaces, AnalysisWindowDrillsDownAfterTheEnginesCall)
{
    analysis::FrmLup v;
    ASSERT_TRUE(v.Cargar());
    v.resize(1400, 900);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_TRUE(v.wbExplorer->waitForLoad());
    QTest::keyClick(v.TxtTop, Qt::Key_F2);
    ASSERT_TRUE(v.wbExplorer->waitForLoad());
    const QString cuenta = valor(q("SELECT CUENTA FROM V_MV_Cpte WHERE TC = 'OT' ORDER BY IDCOMPROBANTE")).toString();
    ASSERT_FALSE(cuenta.isEmpty());
    // The drill-down writes the report anew and loads it: the page's working line shows.
    clicar(v.wbExplorer, v.DirectorioTemp(), pages::EnlaceDetalleAnalisis({{q("Cuenta"), cuenta}}), q("lblCargando"));
}

// Each detail window kind, the consultation and the account pop-up: a voucher link opens a window.
TEST_F(MomentoEnlaces, EveryDetailWindowOpensTheNextAfterTheEnginesCall)
{
    conectar();
    const QString factura = enlaceFactura();
    ASSERT_FALSE(factura.isEmpty());
    const QString carpeta = suite::Sistema().CarpetaTemporal();

    // Made as the program makes them: a window closed deletes itself.
    auto* comprobante = new detail::FrmControlDiferenciasCBTEDetalle;
    comprobante->Mostrar(q("FC"), q("0001"), q("00000001"), q("A"), true, QString());
    auto* asiento = new detail::FrmControlDiferenciasCBTECTABLE;
    asiento->Mostrar(q("NCPE"), q("0001"), q("00000001"), q("X"));
    auto* recibo = new detail::FrmControlDiferenciasRECIBODetalle;
    recibo->Mostrar(q("CB"), q("0001"), q("00000001"), q("X"), true);
    auto* stock = new detail::FrmControlDiferenciasTCSTOCK;
    stock->Mostrar(q("IR"), q("0001"), q("00000001"), q("R"), true);
    auto* consulta = new detail::FrmConsCpteVtasDetalle;
    consulta->Mostrar(q("FC"), q("0001"), q("00000001"), q("A"), true);
    auto* cuenta = new detail::FrmControlDiferenciasPopUp;
    cuenta->Mostrar();
    for (detail::FormularioDetalle* w : QList<detail::FormularioDetalle*>{comprobante, asiento, recibo, stock, consulta, cuenta}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        clicar(w->wbExplorer(), carpeta, factura, q("FrmControlDiferenciasCBTEDetalle"));
    }
}

// The pop-up's account link shows its page again in its own view.
TEST_F(MomentoEnlaces, AccountPopUpLoadsItsPageAgainAfterTheEnginesCall)
{
    conectar();
    auto* cuenta = new detail::FrmControlDiferenciasPopUp;
    cuenta->Mostrar();
    cuenta->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cuenta));
    const QString codigo = valor(q("SELECT MIN(CODIGO) FROM MA_CUENTAS")).toString();
    ASSERT_FALSE(codigo.isEmpty());
    clicar(cuenta->wbExplorer(), suite::Sistema().CarpetaTemporal(), q("CUENTA_") + codigo, q("lblCargando"));
}
