// The analysis window on the demo company, on the offscreen platform: load,
// search, groups and totals, work orders and their drill-down, saved
// configurations, one voucher in the consultation window, print to PDF, mail,
// keys and lookups, and hostile text in every box and in stored settings.
#include "analysis/FrmLup.h"

#include "DatosAnalisis.h"
#include "analysis/ConfiguracionesAnalisis.h"
#include "detail/AperturaVentanas.h"
#include "detail/FrmConsCpteVtasDetalle.h"
#include "pages/ServiciosConsulta.h"
#include "pages/ServiciosEnvio.h"
#include "platform/ado/Ado.h"
#include "platform/base/Servicio.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "platform/dialogs/PrintDialogs.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/DialogoFecha.h"
#include "suite/Instancias.h"
#include "support/EnlaceEnPagina.h"
#include "support/TestDb.h"
#include "support/GuionModal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Decodes as UTF-8 so that accents and the «» of the messages compare equal to what the window
// shows.
QString q(const char* s) { return QString::fromUtf8(s); }

// Records each request as five texts, the sale flag written as a word, so that a test can compare
// a whole request with one list. It answers true, as if the voucher had been shown.
class GrabadorConsulta : public pages::ServiciosConsulta {
public:
    bool MostrarConsulta(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra, bool esVenta) override
    {
        pedidos << QStringList{tc, sucursal, numero, letra, esVenta ? q("venta") : q("compra")};
        return true;
    }
    QList<QStringList> pedidos;
};

// Keeps a copy of each prepared mail for inspection; requests to send a page are ignored.
class GrabadorEnvio : public pages::ServiciosEnvio {
public:
    void EnviarPagina(const QString&, const QString&) override {}
    void EnviarCorreo(const pages::CorreoPreparado& correo) override { correos << correo; }
    QList<pages::CorreoPreparado> correos;
};

// The demo database is generated once per suite and each test works on its own copy, so tests may
// update and delete rows freely. SetUp does not create the window: a test calls abrir, which picks
// the mode, and then buscar or the window's own controls. The message service collects what would
// have been shown to the user, and the checks read it through mensajes.
class Analisis : public ::testing::Test {
protected:
    // The seed and the year are fixed because the tests name vouchers, dates and counts of the
    // generated data literally. GoogleTest calls this once for each suite, so
    // AnalisisPresupuestos, which inherits it, generates the database again at the same path.
    static void SetUpTestSuite()
    {
        demo = new QString(testdb::scratchDir() + q("/demo-analisis.db"));
        QProcess p;
        p.start(QStringLiteral(LUPARIO_DEMOGEN),
                {"--schema", testdb::schemaPath(), "--out", *demo, "--seed", "3", "--year", "2024", "--force"});
        ASSERT_TRUE(p.waitForFinished(180000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    void SetUp() override
    {
        // Session, shared instances and shown messages belong to the process, not to the fixture,
        // so whatever an earlier test left has to go before a window is opened.
        startup::reiniciarSesion();
        suite::LiberarInstancias();
        dialogs::MessageService::instance().clearShown();
        dialogs::MessageService::instance().clearAnswers();
        startup::setCarpetaDelPrograma(programa.path());
        startup::setFinPrograma([](int) {});
        // The pages go to a folder of this test alone.
        qputenv("XDG_RUNTIME_DIR", temporal.path().toUtf8());
        // copias is static and grows with each test, giving 1-analisis.db, 2-analisis.db and so
        // on. The name must be new because QFile::copy refuses to overwrite an existing file.
        base = testdb::scratchDir() + QLatin1Char('/') + QString::number(++copias) + q("-analisis.db");
        ASSERT_TRUE(QFile::copy(*demo, base));
    }

    void TearDown() override
    {
        // The window goes first, while the session and the shared instances it works with still
        // exist; they are released afterwards.
        ventana.reset();
        startup::setFinPrograma({});
        startup::setCarpetaDelPrograma(QString());
        suite::LiberarInstancias();
        startup::reiniciarSesion();
    }

    bool abrir(const QString& adicional = {})
    {
        // The mode travels in the command line, as it does for the program: "pr" gives
        // "@ParametroAdicional=pr;" and opens on budgets, an empty text opens on work orders. The
        // line must be set before Cargar.
        startup::setLineaComandos(testdb::parametrosPrograma(base) + q(" @ParametroAdicional=") + adicional + q(";"));
        ventana = std::make_unique<analysis::FrmLup>();
        if (!ventana->Cargar()) { return false; }
        ventana->resize(1400, 900);
        ventana->show();
        // Exposure is awaited before the page, and both must succeed: the mouse tests need a
        // window that is laid out and on screen.
        return QTest::qWaitForWindowExposed(ventana.get()) && ventana->wbExplorer->waitForLoad();
    }

    // "F2 Buscar" and the page it shows.
    QStringList buscar()
    {
        // A written report gets a new file, so an unchanged path means that the search was
        // refused. Then there is no load to wait for, and the lines returned are those of the page
        // that was already there.
        const QString antes = ventana->ArchivoPagina();
        QTest::keyClick(ventana->TxtTop, Qt::Key_F2);
        // EXPECT and not ASSERT, because a GoogleTest ASSERT can only be used in a function that
        // returns void.
        if (ventana->ArchivoPagina() != antes) { EXPECT_TRUE(ventana->wbExplorer->waitForLoad()); }
        return datos::lineas(ventana->ArchivoPagina());
    }

    // Reads through the suite's shared connection, the one the window works with, so it is called
    // after abrir.
    QVariant valor(const QString& sql) { return testdb::scalar(suite::Conexion().ConexionAdo(), sql); }
    const QList<dialogs::ShownMessage>& mensajes() { return dialogs::MessageService::instance().shown(); }
    // Recognises a database error by its Abort, Retry, Ignore buttons and not by its text, so the
    // refusals that the tests expect do not count as one.
    bool huboErrorDeBase() const
    {
        for (const dialogs::ShownMessage& m : dialogs::MessageService::instance().shown()) {
            // The style is tested by bits because it can carry other flags besides the buttons.
            if (m.style & dialogs::vbAbortRetryIgnore) { return true; }
        }
        return false;
    }

    // Dates the first voucher of the type 11/09/2026 10:15 and the second 12/09/2026 at
    // midnight, types 11/09/2026 into both "Fecha Comprobante" boxes and presses F2: the
    // page shows the first and not the second.
    void ultimoDiaCompleto(const QString& tc)
    {
        // The two lowest numbers of the type are taken from the data, so the check works for work
        // orders and for budgets alike.
        const QString primero = valor(q("SELECT min(IDCOMPROBANTE) FROM V_MV_Cpte WHERE TC = '%1'").arg(tc)).toString();
        const QString segundo =
            valor(q("SELECT min(IDCOMPROBANTE) FROM V_MV_Cpte WHERE TC = '%1' AND IDCOMPROBANTE > '%2'").arg(tc, primero)).toString();
        // With a single voucher of the type there would be no row for the next day, and the upper
        // limit would go untested.
        ASSERT_FALSE(segundo.isEmpty());
        // The two dates stand on either side of the limit. A filter up to 11/09/2026 at midnight
        // would lose the 10:15 voucher, and one up to and including 12/09/2026 would let the
        // second in. The demo data is generated for 2024, so no other voucher is expected in the
        // range and the count has to be 1.
        testdb::run(suite::Conexion().ConexionAdo(),
                    q("UPDATE V_MV_Cpte SET FECHA = '2026-09-11 10:15:00' WHERE TC = '%1' AND IDCOMPROBANTE = '%2'\n"
                      "UPDATE V_MV_Cpte SET FECHA = '2026-09-12 00:00:00' WHERE TC = '%1' AND IDCOMPROBANTE = '%3'\n")
                        .arg(tc, primero, segundo));
        for (QLineEdit* c : ventana->txtfields) { c->clear(); }
        // Typed key by key, so the text passes through the input handling of the boxes as a user's
        // would.
        QTest::keyClicks(ventana->Caja(q("Fecha_desde")), q("11/09/2026"));
        QTest::keyClicks(ventana->Caja(q("Fecha_Hasta")), q("11/09/2026"));
        const QString pagina = buscar().join(QString());
        EXPECT_EQ(ventana->lblestado->text(), q("Registros 1"));
        EXPECT_TRUE(pagina.contains(primero)) << "the order of 11/09/2026 10:15\n" << pagina.toStdString();
        EXPECT_FALSE(pagina.contains(segundo)) << "the order of the next day at midnight\n" << pagina.toStdString();
        EXPECT_TRUE(pagina.contains(q(">11/09/2026 10:15:00 </TD>")));
        EXPECT_TRUE(mensajes().isEmpty());
        EXPECT_FALSE(huboErrorDeBase());
    }

    // Clicks a link of the page shown whose address holds marca; true once respondio holds.
    bool clic(const QString& marca, const std::function<bool()>& respondio)
    {
        // The page may still be settling when the click is sent, so it is tried up to three times
        // with five seconds for each answer. The position of the link is looked up again on each
        // try. If the link is not on the page the result is false at once.
        for (int intento = 0; intento < 3; ++intento) {
            const auto punto = testweb::centroDeEnlace(ventana->wbExplorer, marca);
            if (!punto) { return false; }
            // A QWebEngineView does not handle the mouse itself; its focus proxy is the widget
            // that receives the events, so the click is sent there.
            QWidget* superficie = ventana->wbExplorer->view()->focusProxy();
            QTest::mouseMove(superficie, *punto);
            QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
            // qWaitFor keeps the event loop running while it polls, which the browser needs in
            // order to deliver the click to the window.
            if (QTest::qWaitFor(respondio, 5000)) { return true; }
        }
        return false;
    }

    static inline QString* demo = nullptr;
    static inline int copias = 0;
    // Both folders are deleted with the fixture: the first is given to the program as its own, the
    // second receives the pages and also the PDF of the print test.
    QTemporaryDir programa;
    QTemporaryDir temporal;
    QString base;
    // Owned here but created by abrir; null until then, and again after a reset.
    std::unique_ptr<analysis::FrmLup> ventana;
};

} // namespace

TEST_F(Analisis, LoadStartsOnWorkOrdersWithTheWelcomePage)
{
    ASSERT_TRUE(abrir());
    EXPECT_EQ(ventana->windowTitle(), q("Analisis de Comprobantes"));
    // Work orders are the default of an empty mode. Their option is checked but not visible, so
    // the checks on it go by isChecked and isVisible separately.
    EXPECT_TRUE(ventana->OptTC[0]->isChecked()) << "the hidden \"OT\" option";
    EXPECT_FALSE(ventana->OptTC[0]->isVisible());
    EXPECT_TRUE(ventana->OptTC[2]->isVisible());
    EXPECT_FALSE(ventana->Caja(q("motivo_desde"))->isVisible());
    EXPECT_FALSE(ventana->Caja(q("sucursal_desde"))->isVisible());
    EXPECT_FALSE(ventana->Label1[0]->isVisible());
    EXPECT_TRUE(ventana->Caja(q("FhFac_desde"))->isVisible());
    EXPECT_FALSE(ventana->Caja(q("Status"))->isVisible());
    // A blank entry, meaning no configuration, plus the one that the demo data brings.
    EXPECT_EQ(ventana->CmbConfig->count(), 2);
    EXPECT_EQ(ventana->CmbConfig->itemText(0), q(" "));
    EXPECT_EQ(ventana->CmbConfig->itemText(1), q("RESUMEN POR CLIENTE"));
    EXPECT_EQ(ventana->lstSeleccionado->count(), 11);
    // The leading blank belongs to the list's default text; saving a configuration trims it.
    EXPECT_EQ(ventana->lstSeleccionado->item(1)->text(), q(" IDCOMPROBANTE"));
    // Box 0 is the current one before any box has had the focus, which is what F5 relies on in the
    // test of the keys.
    EXPECT_EQ(ventana->IndiceCampo(), 0);
    const QStringList bienvenida = datos::lineas(ventana->ArchivoPagina());
    EXPECT_TRUE(bienvenida.contains(q("<p align=\"center\"><strong><em><font color=\"#006600\">Analisis de Comprobantes</font></em></strong></td>")));
    EXPECT_TRUE(QFileInfo(ventana->ArchivoPagina()).fileName().startsWith(q("RP_lupario_")));
    EXPECT_EQ(datos::lineas(ventana->ArchivoEstilo()).size(), 32);
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl::fromLocalFile(ventana->ArchivoPagina()));

    // "PR" chosen by hand shows the number and reason filters.
    ventana->OptTC[2]->click();
    EXPECT_TRUE(ventana->Caja(q("motivo_desde"))->isVisible());
    EXPECT_TRUE(ventana->Label2[5]->isVisible());
    EXPECT_TRUE(mensajes().isEmpty());
}

// From "F2 Buscar" until the report is laid out the window shows it is working.
TEST_F(Analisis, WhileTheReportLoadsTheWindowShowsItIsWorking)
{
    ASSERT_TRUE(abrir());
    // abrir waits for the load only. The welcome page must be laid out as well, or its own busy
    // state could be mistaken for that of the report.
    ASSERT_TRUE(ventana->wbExplorer->waitForLayout());
    auto* linea = ventana->wbExplorer->findChild<QLabel*>(q("lblCargando"));
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(linea->isVisible());
    const QString antes = ventana->ArchivoPagina();
    // The key is sent directly and not through buscar, which would wait for the load and could let
    // the busy state pass before it is checked.
    QTest::keyClick(ventana->TxtTop, Qt::Key_F2);
    ASSERT_NE(ventana->ArchivoPagina(), antes);
    // An ASSERT, since the next line dereferences the cursor.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_TRUE(linea->isVisible());
    EXPECT_EQ(linea->text(), q("Cargando el reporte, aguarde por favor..."));
    // The cursor and the label are released by the layout of the page and not by the end of its
    // load, so this is the wait to use here.
    ASSERT_TRUE(ventana->wbExplorer->waitForLayout());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(linea->isVisible());
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl::fromLocalFile(ventana->ArchivoPagina()));
}

TEST_F(Analisis, BudgetModeSearchesGroupsAndTotals)
{
    ASSERT_TRUE(abrir(q("pr")));
    EXPECT_TRUE(ventana->OptTC[2]->isChecked());
    EXPECT_TRUE(ventana->Caja(q("nro_desde"))->isVisible());
    // An empty limit means all rows, so the count on the page can be compared with a plain count
    // in the database.
    ventana->TxtTop->setText(QString());
    const QStringList l = buscar();
    EXPECT_EQ(ventana->UltimaConsulta().caso, 'E');
    // The text is compared exactly, double blank included, as WhereSQL returns it for a search
    // with no filter filled in.
    EXPECT_EQ(ventana->WhereSQL(), q(" where  tc='PR'"));
    EXPECT_EQ(ventana->TituloReporte(), q("Analisis de PR"));
    const int presupuestos = valor(q("SELECT count(*) FROM V_MV_Cpte WHERE TC = 'PR'")).toInt();
    ASSERT_GT(presupuestos, 0);
    EXPECT_EQ(ventana->lblestado->text(), q("Registros %1").arg(presupuestos));
    // The report groups by customer and closes each group with one TOTALES row, so the number of
    // customers is the number of such rows.
    const int clientes = valor(q("SELECT count(DISTINCT CUENTA) FROM V_MV_Cpte WHERE TC = 'PR'")).toInt();
    EXPECT_EQ(l.count(q("<TD CLASS=TableSubcaption>TOTALES </TD>")), clientes) << "one block per customer";
    // The totals of the items add up to the database's sum.
    base::Currency suma;
    const QString prefijo = q("<TD CLASS=TableSubcaption ALIGN=right>");
    for (qsizetype i = 0; i < l.size(); ++i) {
        // Each cell is a line of its own, so the cells of a totals row follow its TOTALES cell at
        // fixed distances.
        if (l[i] != q("<TD CLASS=TableSubcaption>TOTALES </TD>")) { continue; }
        // The item amount is the sixth display column: CUENTA and CLIENTE group the rows.
        const QString celda = l[i + 5];
        ASSERT_TRUE(celda.startsWith(prefijo)) << celda.toStdString();
        // Strips the opening tag and the six characters of the closing " </TD>", which leaves for
        // instance 100,00; the decimal sign of the page is a comma.
        suma += *base::Currency::parse(celda.mid(prefijo.size()).chopped(6), QLatin1Char(','));
    }
    // Currency is compared and not a floating number, so the sum of the blocks has to match to the
    // last decimal.
    EXPECT_EQ(suma, base::Currency::fromVariant(valor(q("SELECT sum(IMPORTEINSUMOS) FROM V_MV_Cpte WHERE TC = 'PR'"))));
    EXPECT_FALSE(huboErrorDeBase());

    // Only the approved ones, for one customer.
    ventana->OptOrdenes[4]->click();
    // The same account in both boxes turns the range into a single customer. The filter on
    // approved ones then has to leave one budget.
    const QString cuenta = valor(q("SELECT CUENTA FROM V_MV_Cpte WHERE TC = 'PR' AND APROBADO = 1")).toString();
    ventana->Caja(q("Cuenta_desde"))->setText(cuenta);
    ventana->Caja(q("Cuenta_hasta"))->setText(cuenta);
    buscar();
    EXPECT_EQ(ventana->lblestado->text(), q("Registros 1"));
}

TEST_F(Analisis, WorkOrdersWithTheirInvoicesAndTheDrillDown)
{
    ASSERT_TRUE(abrir());
    QStringList l = buscar();
    EXPECT_EQ(ventana->UltimaConsulta().caso, 'C');
    EXPECT_EQ(ventana->TipoCpte(), q("OT"));
    // The expected count comes from the view that joins work orders with their invoices, not from
    // V_MV_Cpte, because that is what this mode lists.
    const int ordenes = valor(q("SELECT count(*) FROM VT_V_MV_CPTE_OTFC")).toInt();
    EXPECT_EQ(ventana->lblestado->text(), q("Registros %1").arg(ordenes));
    // An invoice points to its work order through ADICIONALDMD, which holds the number of the
    // order. Looking it up this way gives the number that the row of that order has to show.
    const QString factura = valor(q("SELECT IDCOMPROBANTE FROM V_MV_Cpte WHERE TC = 'FC' AND ADICIONALDMD = '000700000001X'")).toString();
    ASSERT_FALSE(factura.isEmpty());
    // The tag ends around the number make it match a whole cell and not part of a longer text.
    EXPECT_TRUE(l.join(QString()).contains(q(">") + factura + q(" </TD>"))) << "an invoiced work order shows its invoice";

    // A drill-down link on the page: the report again, for the customer it names only.
    const QString cuenta = valor(q("SELECT CUENTA FROM V_MV_Cpte WHERE TC = 'OT' ORDER BY IDCOMPROBANTE")).toString();
    const int suyas = valor(q("SELECT count(*) FROM VT_V_MV_CPTE_OTFC WHERE CUENTA = '%1'").arg(cuenta)).toInt();
    // If this customer owned all the orders, the drill-down would show the same count as before
    // and prove nothing.
    ASSERT_LT(suyas, ordenes);
    // Writes a page with nothing but one link, encoded in Windows-1252 like the reports, and shows
    // it in the window's browser. The link can then be clicked with the mouse and goes through the
    // window's own handling of addresses.
    auto pagina = [this](const QString& enlace) {
        const QString ruta = ventana->DirectorioTemp() + q("detalle-prueba.htm");
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(base::Cp1252::encode(q("<HTML><BODY><A HREF=") + enlace + q(">ver</A></BODY></HTML>")));
        f.close();
        ventana->wbExplorer->Navigate(ruta);
        EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
    };
    pagina(pages::EnlaceDetalleAnalisis({{q("Cuenta"), cuenta}}));
    const QString antes = ventana->ArchivoPagina();
    // The path changes as soon as the new report is written, but the window may still be working;
    // both conditions are needed before its label is read.
    ASSERT_TRUE(clic(q("Cuenta"), [&] { return ventana->ArchivoPagina() != antes && !ventana->Ocupado(); }));
    ASSERT_TRUE(ventana->wbExplorer->waitForLoad());
    EXPECT_EQ(ventana->lblestado->text(), q("Registros %1").arg(suyas));
    // The pair in the link becomes a condition on that column, with the value as a quoted literal.
    EXPECT_TRUE(ventana->UltimaConsulta().sentencia.contains(q("where (Cuenta = '%1')").arg(cuenta)));

    // A link naming something that is no column of the report is refused and runs nothing.
    pagina(pages::EnlaceDetalleAnalisis({{q("1=1) or (1"), q("x")}}));
    const QString ultima = ventana->ArchivoPagina();
    // The address holds the name percent-encoded, so 1=1 has to be looked for as 1%3D1. A refused
    // link writes no page, which is why the wait is for a message.
    ASSERT_TRUE(clic(q("1%3D1"), [&] { return !mensajes().isEmpty(); }));
    EXPECT_EQ(mensajes().last().text, q("No se puede seguir el enlace: «1=1) or (1» no es una columna del reporte."));
    EXPECT_EQ(ventana->ArchivoPagina(), ultima);
    EXPECT_FALSE(huboErrorDeBase());
}

TEST_F(Analisis, ConfigurationsAreSavedLoadedUsedAndDeleted)
{
    ASSERT_TRUE(abrir());
    ventana->CmdConfigurar->click();
    EXPECT_TRUE(ventana->FrmConfiguracion->isVisible());
    EXPECT_EQ(ventana->CmdConfigurar->text(), q("Ocultar Configuración"));
    ASSERT_GT(ventana->lstTodos->count(), 10);
    EXPECT_EQ(ventana->lstTodos->item(0)->text(), q("TC")) << "the view's first column is not offered";
    EXPECT_EQ(ventana->lstTodos->findItems(q("PRCOSTO"), Qt::MatchExactly).size(), 0);
    // Opening the panel empties the selection, which held eleven columns after the load.
    EXPECT_EQ(ventana->lstSeleccionado->count(), 0);
    EXPECT_EQ(ventana->LstConfig->count(), 1);
    // Three columns are ticked but six are expected below: TC, IDCOMPROBANTE and FECHA come first
    // in the selection although the test does not tick them.
    for (const char* c : {"CUENTA", "CLIENTE", "IMPORTE"}) {
        ventana->lstTodos->findItems(q(c), Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    }
    ventana->cmdAgregar->click();
    QStringList elegidos;
    for (int i = 0; i < ventana->lstSeleccionado->count(); ++i) { elegidos << ventana->lstSeleccionado->item(i)->text(); }
    EXPECT_EQ(elegidos, QStringList({q("TC"), q("IDCOMPROBANTE"), q("FECHA"), q("CUENTA"), q("CLIENTE"), q("IMPORTE")}));
    // Rows count from 0, so this is the sixth column, IMPORTE, which moves ahead of CLIENTE. The
    // saved list further down shows the new order.
    ventana->lstSeleccionado->setCurrentRow(5);
    ventana->cmdSubir->click();
    EXPECT_EQ(ventana->lstSeleccionado->item(4)->text(), q("IMPORTE"));
    // CUENTA is the first column after TC, IDCOMPROBANTE and FECHA; letting it move up would break
    // the fixed start of the report.
    ventana->lstSeleccionado->setCurrentRow(3);
    ventana->cmdSubir->click();
    EXPECT_EQ(ventana->lstSeleccionado->item(3)->text(), q("CUENTA")) << "UP on the fourth row changes nothing";

    // A condition that is not one expression over the view is refused, and nothing is written.
    ventana->TxtConfig->setText(q("mi vista"));
    ventana->TxtFiltro->setText(q("ANULADA = 0; DELETE FROM TA_CONFIGURACION"));
    ventana->CmdGuardaBorrador->click();
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().last().text.startsWith(q("La configuración no se guardó: no se admite «;»")));
    // The six keys of a configuration end in its name, so this pattern would find any row written
    // before the refusal.
    EXPECT_EQ(valor(q("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE '%MI VISTA'")).toInt(), 0);

    ventana->TxtFiltro->setText(q("ANULADA = 0 AND TC IN ('PR', 'FC')"));
    ventana->TxtAgrupar->setText(q("CUENTA,CLIENTE"));
    ventana->TxtTotalizar->setText(q("IMPORTE"));
    ventana->TxtOrdenar->setText(q("CUENTA, FECHA DESC"));
    ventana->CmdGuardaBorrador->click();
    EXPECT_EQ(valor(q("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE '%MI VISTA'")).toInt(), 6);
    EXPECT_EQ(valor(q("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'VEVACFG_MI VISTA'")).toString(),
              q("TC|IDCOMPROBANTE|FECHA|CUENTA|IMPORTE|CLIENTE|"));
    EXPECT_EQ(ventana->LstConfig->count(), 2);
    // The names are sorted after the blank entry: MI VISTA takes position 1, ahead of RESUMEN POR
    // CLIENTE.
    EXPECT_EQ(ventana->CmbConfig->findText(q("MI VISTA")), 1);
    EXPECT_TRUE(ventana->TxtConfig->text().isEmpty());
    EXPECT_EQ(ventana->TxtFiltro->text(), q("ANULADA = 0 AND TC IN ('PR', 'FC')")) << "the condition stays";
    EXPECT_EQ(ventana->lstSeleccionado->count(), 0);

    // Loaded by double click: columns ticked, texts back, the condition applies to the next search.
    ventana->TxtFiltro->clear();
    // The box was emptied just before, so the text found in it below can only come from the stored
    // configuration.
    QListWidgetItem* item = ventana->LstConfig->findItems(q("MI VISTA"), Qt::MatchExactly).first();
    emit ventana->LstConfig->itemDoubleClicked(item);
    EXPECT_EQ(ventana->TxtConfig->text(), q("MI VISTA"));
    EXPECT_EQ(ventana->WhereConfig(), q("ANULADA = 0 AND TC IN ('PR', 'FC')"));
    EXPECT_EQ(ventana->TxtOrdenar->text(), q("CUENTA, FECHA DESC"));
    EXPECT_EQ(ventana->lstSeleccionado->count(), 6);
    // Loading ticks the columns of the configuration and leaves the others without a tick, so the
    // two lists agree.
    EXPECT_EQ(ventana->lstTodos->findItems(q("CLIENTE"), Qt::MatchExactly).first()->checkState(), Qt::Checked);
    EXPECT_EQ(ventana->lstTodos->findItems(q("FECHA_FIN"), Qt::MatchExactly).first()->checkState(), Qt::Unchecked);

    // Chosen for the report: its columns, groups and totals on the analysis view.
    ventana->CmbConfig->setCurrentText(q("MI VISTA"));
    ventana->OptTC[2]->click();
    const QStringList l = buscar();
    EXPECT_EQ(ventana->UltimaConsulta().caso, 'A');
    // The stored condition goes in parentheses after the filter on the type. Without them an OR
    // inside it would bind more loosely than the AND and let in vouchers of other types. The
    // columns and the order are those of the configuration, and 100 is the limit the window starts
    // with.
    EXPECT_EQ(ventana->UltimaConsulta().sentencia,
              q("Select top 100 TC,IDCOMPROBANTE,FECHA,CUENTA,IMPORTE,CLIENTE from VT_V_MV_CPTE  where  tc='PR' and "
                "(ANULADA = 0 AND TC IN ('PR', 'FC'))  Order by CUENTA, FECHA DESC"));
    EXPECT_EQ(ventana->lblestado->text(),
              q("Registros %1").arg(valor(q("SELECT count(*) FROM V_MV_Cpte WHERE TC = 'PR' AND ANULADA = 0")).toInt()));
    // IMPORTE keeps its own column, while the columns used to group the rows lose their heading.
    EXPECT_TRUE(l.contains(q("<TD CLASS=TableCaption> IMPORTE </TD>")));
    EXPECT_FALSE(l.contains(q("<TD CLASS=TableCaption> CLIENTE </TD>"))) << "a group column";

    // Deleted: every row, and the lists forget it.
    ventana->TxtConfig->setText(q("mi vista"));
    ventana->CmdVaciar->click();
    EXPECT_EQ(valor(q("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE '%MI VISTA'")).toInt(), 0);
    EXPECT_EQ(ventana->LstConfig->count(), 1);
    EXPECT_EQ(ventana->CmbConfig->findText(q("MI VISTA")), -1);
    // The only message of the whole test is the refusal of the first condition: saving, loading
    // and deleting tell the user nothing.
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(Analisis, HostileTextNeverReachesTheDatabaseAsSql)
{
    ASSERT_TRUE(abrir(q("PR")));
    // A stored configuration written by someone else, with a condition and columns that are not the view's.
    testdb::run(suite::Conexion().ConexionAdo(),
                q("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES "
                  "('DATOS', 'VEVACFG_MALA', 'AUX', 'TC|IDCOMPROBANTE|(SELECT NOMBRE FROM ta_usuarios)|'), "
                  "('DATOS', 'WHERE_MALA', '1=1 UNION SELECT CLAVE FROM TA_CONFIGURACION', NULL), "
                  "('DATOS', 'CFGORDENAR_MALA', '1; DROP TABLE V_MV_Cpte', NULL)\n"));
    // The name is typed in lower case and still finds the rows stored as MALA. The condition is
    // checked on reading, before it can reach a query.
    ventana->TxtConfig->setText(q("mala"));
    ventana->LeerCampos();
    EXPECT_EQ(ventana->WhereConfig(), QString()) << "a condition that cannot run is not used";
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().last().text.startsWith(q("La condición de la configuración no se aplicará:")));
    // Choosing the configuration for the report is a second way in, so it is checked again there
    // and gives a message of its own.
    ventana->CmbConfig->setCurrentText(q("MALA"));
    buscar();
    ASSERT_EQ(mensajes().size(), 2);
    EXPECT_TRUE(mensajes().last().text.startsWith(q("La configuración «MALA» no se puede usar:")));
    // Back to the blank entry, so that the searches below are judged by the boxes alone.
    ventana->CmbConfig->setCurrentText(q(" "));

    // Every filter box, the row limit and bounds in the wrong order.
    for (QLineEdit* c : ventana->txtfields) {
        c->setText(q("'); DELETE FROM V_MV_Cpte; --<script>"));
    }
    buscar();
    // The date boxes are checked first, so one of them gives the message. It quotes the first ten
    // characters of the text, the length of dd/mm/aaaa.
    ASSERT_EQ(mensajes().size(), 3);
    EXPECT_EQ(mensajes().last().text, q("«'); DELETE» no es una fecha válida en «Fecha Comprobante desde».\n"
                                        "Escriba la fecha como dd/mm/aaaa."));
    for (QLineEdit* c : ventana->txtfields) {
        // The date boxes are known by their Tag. They are emptied so that the next search gets
        // past the date check and carries the remaining texts into the query.
        if (c->property("Tag").toString().compare(q("fecha"), Qt::CaseInsensitive) == 0) { c->clear(); }
    }
    // The from-boxes still hold a text that begins with an apostrophe, and ~ sorts after it. With
    // the bounds in order the range check lets the search through, and the texts are compared as
    // plain values that match no voucher.
    ventana->Caja(q("Cuenta_hasta"))->setText(q("~"));
    ventana->Caja(q("Motivo_Hasta"))->setText(q("~"));
    ventana->Caja(q("Tecnico_hasta"))->setText(q("~"));
    QStringList l = buscar();
    EXPECT_EQ(mensajes().size(), 3) << (mensajes().isEmpty() ? std::string() : mensajes().last().text.toStdString());
    EXPECT_EQ(ventana->lblestado->text(), q("Registros 0"));
    // The rows are still there, so the DELETE in the boxes was not run.
    EXPECT_GT(valor(q("SELECT count(*) FROM V_MV_Cpte")).toInt(), 0);

    // The limit is written into the statement as a number and not as a quoted text, so anything
    // but a whole number is refused before the query.
    ventana->TxtTop->setText(q("10; DROP TABLE V_MV_Cpte"));
    buscar();
    EXPECT_EQ(mensajes().last().text, q("La cantidad de registros a mostrar debe ser un número entero."));
    ventana->TxtTop->setText(q("100"));
    for (QLineEdit* c : ventana->txtfields) { c->clear(); }
    // Each date is valid by itself; it is their order that stops this search.
    ventana->Caja(q("Fecha_desde"))->setText(q("31/12/2024"));
    ventana->Caja(q("Fecha_Hasta"))->setText(q("01/01/2024"));
    buscar();
    EXPECT_EQ(mensajes().last().text, q("Fecha Desde Mayor que Hasta , Campo : Fecha"));
    EXPECT_FALSE(huboErrorDeBase());
}

TEST_F(Analisis, OneVoucherInTheConsultationWindow)
{
    ASSERT_TRUE(abrir());
    // Without the consultation window: it says so.
    ventana->TxtCpte->setText(q("FC000700000001A"));
    // No consultation service is installed at this point, so the window has to answer by itself.
    ventana->CmdCpteVer->click();
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_EQ(mensajes().last().text, q("La consulta de comprobantes no está disponible: la ventana de consulta no está instalada."));

    GrabadorConsulta consulta;
    // The recorder is the service for as long as this object lives.
    base::Servicio<pages::ServiciosConsulta>::Instalacion instalada(&consulta);
    ventana->TxtCpte->setText(q(" FC000700000001A "));
    ventana->CmdCpteVer->click();
    ventana->TxtCpte->setText(q("FC000700000001XZ"));
    ventana->CmdCpteVer->click();
    ventana->TxtCpte->clear();
    ventana->CmdCpteVer->click();
    ASSERT_EQ(consulta.pedidos.size(), 3);
    // The code is cut by position: two characters of type, four of branch, eight of number, and
    // the last one as the letter. FC000700000001XZ therefore gives Z and drops the X. An empty
    // code is passed on as four empty texts, and the consultation service decides what to say
    // about it.
    EXPECT_EQ(consulta.pedidos[0], QStringList({q("FC"), q("0007"), q("00000001"), q("A"), q("venta")}));
    EXPECT_EQ(consulta.pedidos[1], QStringList({q("FC"), q("0007"), q("00000001"), q("Z"), q("venta")}));
    EXPECT_EQ(consulta.pedidos[2], QStringList({QString(), QString(), QString(), QString(), q("venta")}));

    // The program's own consultation window: the demo budget's page in the shared window.
    detail::ServiciosVentanaConsulta real;
    // Takes over from the recorder, so the same button now reaches the real window.
    base::Servicio<pages::ServiciosConsulta>::Instalacion ventanaReal(&real);
    // A code that is no voucher is said so, and nothing opens.
    for (const char* codigo : {"FC12", "PR000700000001Z", ""}) {
        ventana->TxtCpte->clear();
        QTest::keyClicks(ventana->TxtCpte, q(codigo));
        ventana->CmdCpteVer->click();
        EXPECT_EQ(mensajes().last().text, *codigo ? q("El comprobante «%1» no existe.").arg(q(codigo))
                                                  : q("Escriba el código del comprobante que quiere ver."));
        EXPECT_FALSE(dialogs::DefaultInstance<detail::FrmConsCpteVtasDetalle>::exists());
    }
    ventana->TxtCpte->setText(q("PR000700000001X"));
    ventana->CmdCpteVer->click();
    // Checked before get is called, so that get itself cannot be the reason why the window exists.
    ASSERT_TRUE(dialogs::DefaultInstance<detail::FrmConsCpteVtasDetalle>::exists());
    detail::FrmConsCpteVtasDetalle& cons = dialogs::DefaultInstance<detail::FrmConsCpteVtasDetalle>::get();
    EXPECT_TRUE(cons.isVisible());
    EXPECT_EQ(cons.windowTitle(), q("Detalle del Comprobante PR 000700000001X"));
    EXPECT_GT(datos::lineas(cons.RutaPagina()).size(), 10);
    EXPECT_FALSE(huboErrorDeBase());
    // The consultation window is shared and would outlive this test; it is released while the
    // service that opened it is still installed.
    detail::LiberarVentanasDetalle();
}

TEST_F(Analisis, PrintsThePageToPdfAndHandsItToTheSendWindow)
{
    ASSERT_TRUE(abrir(q("PR")));
    buscar();
    const QString pdf = temporal.path() + q("/analisis.pdf");
    // Set before the click, so that printing writes to this file and does not stop at a dialog.
    ventana->wbExplorer->setPrintDialogs(dialogs::PrintDialogs::toPdf(pdf));
    ventana->CmdImprimir->click();
    // Printing runs on after the click returns; the file can be read only when it has finished.
    ASSERT_TRUE(ventana->wbExplorer->waitForPrint());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_GT(f.size(), 1000);

    // Without the send window: it says so.
    ventana->CmdMail->click();
    EXPECT_EQ(mensajes().last().text, q("El envío por correo no está disponible: la ventana de envío no está instalada."));

    GrabadorEnvio envio;
    base::Servicio<pages::ServiciosEnvio>::Instalacion instalada(&envio);
    ventana->CmdMail->click();
    ASSERT_EQ(envio.correos.size(), 1);
    const pages::CorreoPreparado& c = envio.correos.first();
    // The mail uses ArchivoEnvio, a path of its own, and attaches the style sheet with it.
    EXPECT_EQ(c.paginaVista, ventana->ArchivoEnvio());
    EXPECT_EQ(c.remitente, std::optional<QString>(q("demo@distribuidoraandina.com.ar")));
    EXPECT_EQ(c.adjuntos, QStringList({ventana->ArchivoEnvio(), ventana->ArchivoEstilo()}));
    // The body is the page joined into one text without line ends.
    EXPECT_EQ(c.mensaje, datos::lineas(ventana->ArchivoEnvio()).join(QString()).remove(QLatin1Char('\r')));

    // A user without a row keeps the send window's own sender.
    testdb::run(suite::Conexion().ConexionAdo(), q("DELETE FROM ta_usuarios WHERE NOMBRE = 'demo'\n"));
    ventana->CmdMail->click();
    // The sender is looked up for each mail, so deleting the user's row shows in the next one
    // without opening the window again.
    ASSERT_EQ(envio.correos.size(), 2);
    EXPECT_FALSE(envio.correos.last().remitente.has_value());
}

TEST_F(Analisis, KeysAndLookupsOfTheFilterBoxes)
{
    ASSERT_TRUE(abrir(q("PR")));
    // F5 before any box had the focus: the lookup of box 0, the voucher date, which reaches the to-box too.
    guion::alAbrir<suite::DialogoFecha>([](suite::DialogoFecha* d) {
        // The handler is registered before F5 is pressed, because the modal dialog holds up the
        // key press until it is closed.
        d->setFecha(QDate(2024, 2, 29));
        d->accept();
    });
    QTest::keyClick(ventana->TxtTop, Qt::Key_F5);
    EXPECT_EQ(ventana->Caja(q("Fecha_desde"))->text(), q("29/02/2024"));
    EXPECT_EQ(ventana->Caja(q("Fecha_Hasta"))->text(), q("29/02/2024"));

    // Enter in the authorisation from-box copies into an empty to-box only.
    QLineEdit* desde = ventana->Caja(q("FhI_desde"));
    desde->setFocus();
    desde->setText(q("01/03/2024"));
    QTest::keyClick(desde, Qt::Key_Return);
    EXPECT_EQ(ventana->Caja(q("FhI_Hasta"))->text(), q("01/03/2024"));
    // The to-box is filled by now, so the second Enter must leave the earlier date there.
    desde->setText(q("02/03/2024"));
    QTest::keyClick(desde, Qt::Key_Return);
    EXPECT_EQ(ventana->Caja(q("FhI_Hasta"))->text(), q("01/03/2024"));
    // Enter in the box of the finishing date does not copy, even though its to-box is empty; only
    // the box above behaves that way here.
    QLineEdit* fin = ventana->Caja(q("FhF_desde"));
    fin->setText(q("05/03/2024"));
    QTest::keyClick(fin, Qt::Key_Return);
    EXPECT_EQ(ventana->Caja(q("FhF_Hasta"))->text(), QString());

    // A date box takes digits and separators only.
    QLineEdit* factura = ventana->Caja(q("FhFac_desde"));
    QTest::keyClicks(factura, q("1a.3-2024"));
    // The letter is dropped, and both the dot and the hyphen are written as a slash.
    EXPECT_EQ(factura->text(), q("1/3/2024"));

    // A right click on the branch box (no lookup) records it and opens nothing.
    QTest::mouseClick(ventana->Caja(q("Sucursal_desde")), Qt::RightButton);
    // The consultation button acts on the recorded box, and this one has no lookup, so the click
    // below must pass without a message.
    EXPECT_EQ(ventana->IndiceCampo(), 12);
    ventana->CmdConsulta->click();
    EXPECT_TRUE(mensajes().isEmpty());
}

// The window on budgets without a row limit; the budgets a search shows, typed
// into the real boxes, against what the database holds.
class AnalisisPresupuestos : public Analisis {
protected:
    void SetUp() override
    {
        Analisis::SetUp();
        ASSERT_TRUE(abrir(q("PR")));
        // Without a limit the page holds all the matches and can be compared with a query.
        ventana->TxtTop->setText(QString());
    }

    // The condition is added after an existing WHERE, so it must begin with AND; an empty one
    // returns all budgets. The result is sorted by number.
    QStringList ids(const QString& donde)
    {
        QStringList r;
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
            q("SELECT IDCOMPROBANTE FROM V_MV_Cpte WHERE TC = 'PR' ") + donde + q(" ORDER BY IDCOMPROBANTE"));
        for (; !rs.Eof(); rs.MoveNext()) { r << rs.Fields(0).Value().toString(); }
        return r;
    }

    // Types each text into its box (the others emptied), presses F2 and reads the budgets on the page.
    QStringList buscarCon(const QList<std::pair<const char*, const char*>>& cajas)
    {
        for (QLineEdit* c : ventana->txtfields) { c->clear(); }
        for (const auto& [caja, texto] : cajas) { QTest::keyClicks(ventana->Caja(q(caja)), q(texto)); }
        const QString pagina = buscar().join(QString());
        QStringList vistos;
        // Goes through the known budgets and keeps those that have a cell on the page. The result
        // has the order of ids and not that of the report, so both lists can be compared directly.
        for (const QString& id : ids({})) {
            if (pagina.contains(q(">") + id + q(" </TD>"))) { vistos << id; }
        }
        return vistos;
    }
};

TEST_F(AnalisisPresupuestos, VoucherNumberFiltersByWhatItsPartsAllow)
{
    ASSERT_EQ(ids({}).size(), 6);
    // Each case pairs the texts typed with the SQL condition that should select the same budgets.
    // The parts are padded with zeros: branch 7, number 2 and letter X make 000700000002X.
    const struct {
        const char* nombre;
        QList<std::pair<const char*, const char*>> cajas;
        QString donde;
    } casos[] = {
        {"a number alone adds no condition", {{"nro_desde", "2"}}, {}},
        {"branch and letter without a number: the branch only",
         {{"sucursal_desde", "7"}, {"letra_desde", "A"}},
         q("AND IDCOMPROBANTE LIKE '0007%'")},
        {"the letter alone", {{"letra_desde", "A"}}, q("AND IDCOMPROBANTE LIKE '%A'")},
        {"branch, number and letter: the voucher",
         {{"sucursal_desde", "7"}, {"nro_desde", "2"}, {"letra_desde", "X"}},
         q("AND IDCOMPROBANTE = '000700000002X'")},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(buscarCon(c.cajas), ids(c.donde)) << c.nombre;
    }
    // Five of the six budgets belong to the branch, so the filter on it has one to leave out and
    // the comparison means something.
    EXPECT_EQ(ids(q("AND IDCOMPROBANTE LIKE '0007%'")).size(), 5);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(huboErrorDeBase());
}

// The demo stores its vouchers at midnight: the from-day's own are found.
TEST_F(AnalisisPresupuestos, DateRangeKeepsTheVouchersOfItsFirstDayAtMidnight)
{
    // Makes sure that the voucher really is at midnight, the very start of the day; otherwise the
    // search below would not test the lower limit.
    ASSERT_EQ(valor(q("SELECT FECHA FROM V_MV_Cpte WHERE TC = 'PR' AND IDCOMPROBANTE = '000700000002X'")).toDateTime(),
              QDateTime(QDate(2024, 1, 15), QTime(0, 0)));
    EXPECT_EQ(buscarCon({{"Fecha_desde", "15/01/2024"}, {"Fecha_Hasta", "15/01/2024"}}), QStringList{q("000700000002X")});
    // The last day typed, 19/05/2024, corresponds to everything before 20/05/2024.
    EXPECT_EQ(buscarCon({{"Fecha_desde", "05/03/2024"}, {"Fecha_Hasta", "19/05/2024"}}),
              ids(q("AND FECHA >= '2024-03-05' AND FECHA < '2024-05-20'")));
    // Guards the comparison above, which two empty lists would pass as well.
    EXPECT_EQ(ids(q("AND FECHA >= '2024-03-05' AND FECHA < '2024-05-20'")).size(), 2);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(huboErrorDeBase());
}

// An order of the last day that carries a time is found in both modes, work orders and
// budgets: the upper date keeps its whole day, and ends with it.
TEST_F(Analisis, AWorkOrderOfTheLastDayWithATimeIsFound)
{
    ASSERT_TRUE(abrir());
    ultimoDiaCompleto(q("OT"));
}

// SetUp has already opened the window on budgets.
TEST_F(AnalisisPresupuestos, ABudgetOfTheLastDayWithATimeIsFound) { ultimoDiaCompleto(q("PR")); }

// The settings table takes a condition of any length: one nested deeper than any
// reader should follow is refused like any other bad condition, and the window lives on.
TEST_F(AnalisisPresupuestos, AStoredConditionNestedTooDeeplyIsRefusedNotFollowed)
{
    // Both ways of nesting are tried, parentheses and a chain of NOT, since each could take a
    // reader one level deeper per item.
    const struct {
        const char* nombre;
        QString condicion;
    } casos[] = {
        {"PARENTESIS", QString(30000, u'(') + q("TC = 'PR'") + QString(30000, u')')},
        {"NEGACIONES", q("NOT ").repeated(30000) + q("ANULADA = 1")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        testdb::run(suite::Conexion().ConexionAdo(),
                    q("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'VEVACFG_%1', 'AUX', "
                      "'TC|IDCOMPROBANTE|FECHA|'), ('DATOS', 'WHERE_%1', '%2', NULL)\n")
                        .arg(q(c.nombre), QString(c.condicion).replace(q("'"), q("''"))));
        // Showing the panel lists the stored configurations.
        if (ventana->FrmConfiguracion->isVisible()) { ventana->CmdConfigurar->click(); }
        // The button toggles the panel. In the second case it is already open and has just been
        // closed, so this click opens it and the list is read again with the new row.
        ventana->CmdConfigurar->click();
        const QList<QListWidgetItem*> items = ventana->LstConfig->findItems(q(c.nombre), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // The rectangle of an item is relative to the visible part of the list, so the item has to
        // be in view for the click to land on it.
        ventana->LstConfig->scrollToItem(items.first());
        const QPoint punto = ventana->LstConfig->visualItemRect(items.first()).center();
        // Messages add up over the cases, so the count is taken here and the load must add exactly
        // one.
        const qsizetype antes = mensajes().size();
        QTest::mouseClick(ventana->LstConfig->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(ventana->LstConfig->viewport(), Qt::LeftButton, {}, punto);
        ASSERT_EQ(mensajes().size(), antes + 1);
        EXPECT_EQ(mensajes().last().text,
                  q("La condición de la configuración no se aplicará: la condición anida demasiados niveles (más de 200)."));
        // The refusal covers the condition alone: the configuration is loaded and its name shown.
        EXPECT_EQ(ventana->TxtConfig->text(), q(c.nombre));
        // The search goes on without it: every budget.
        buscar();
        EXPECT_EQ(ventana->lblestado->text(), q("Registros %1").arg(valor(q("SELECT count(*) FROM V_MV_Cpte WHERE TC = 'PR'")).toInt()));
        // The search adds no second message, because the refused condition is no longer there to
        // be checked.
        EXPECT_EQ(mensajes().size(), antes + 1);
    }
    EXPECT_FALSE(huboErrorDeBase());
}

// The date boxes are checked before the search builds its query, in both
// modes: a text that is no date is told once, naming the box and the form,
// the focus goes back to the box and no report is written. One F2 is one
// search wherever the focus is.
TEST_F(Analisis, F2ChecksTheDateBoxesBeforeTheQuery)
{
    struct Caso {
        const char* modo;
        const char* caja;
        const char* texto;
        const char* nombre;
        const char* foco;   // where F2 is pressed
    };
    // A day and month out of range, a date without day and month, a day that February does not
    // have, and one part too many. Each is sent from a different place: the limit box, the date
    // box itself, a button and the browser.
    const Caso casos[] = {{"PR", "Fecha_Hasta", "32/13/2026", "Fecha Comprobante hasta", "TxtTop"},
                          {"PR", "FhFac_desde", "//2026", "Fecha de Factura desde", "FhFac_desde"},
                          {"", "FhI_Hasta", "31/02/2024", "Fecha Autorizacion hasta", "CmdImprimir"},
                          {"PR", "FhF_desde", "1/1/1/1", "Fecha Finalizacion desde", "wbExplorer"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        ASSERT_TRUE(abrir(q(c.modo)));
        dialogs::MessageService::instance().clearShown();
        // With the welcome page deleted, the existence of the current page file tells whether a
        // report has been written.
        ASSERT_TRUE(QFile::remove(ventana->ArchivoPagina()));
        QLineEdit* caja = ventana->Caja(q(c.caja));
        caja->setText(q(c.texto));
        QWidget* foco = ventana->findChild<QWidget*>(q(c.foco));
        // The browser passes the keyboard to its focus proxy, so the key is sent to that widget.
        if (foco == ventana->wbExplorer && ventana->wbExplorer->view()->focusProxy()) {
            foco = ventana->wbExplorer->view()->focusProxy();
        } else if (!foco) {
            // A name that findChild does not know is taken as that of a filter box.
            foco = ventana->Caja(q(c.foco));
        }
        ASSERT_TRUE(foco);
        QTest::keyClick(foco, Qt::Key_F2);
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_EQ(mensajes()[0].text, q("«%1» no es una fecha válida en «%2».\nEscriba la fecha como dd/mm/aaaa.").arg(q(c.texto), q(c.nombre)));
        // The focus must return to the wrong box even when F2 was pressed somewhere else.
        EXPECT_EQ(QApplication::focusWidget(), caja);
        EXPECT_FALSE(QFile::exists(ventana->ArchivoPagina()));

        // Put right, the same key searches.
        caja->setText(q("1-3-2024"));
        QTest::keyClick(foco, Qt::Key_F2);
        // The search writes the date back in its full form, with slashes and two digits for day
        // and month.
        EXPECT_EQ(caja->text(), q("01/03/2024"));
        EXPECT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(QFile::exists(ventana->ArchivoPagina()));
        // Destroyed before the next case, since make_unique in abrir would build the new window
        // while the old one still existed.
        ventana.reset();
    }
}

TEST(FrmLupDisposicion, ResizeRulesSkipNegativeSizes)
{
    // Disponer works on plain numbers and needs neither a window nor a database.
    analysis::FrmLup::Disposicion d;
    d.paramHeight = 2415;
    // The detail loses 400 in width, and in height the 2415 of the parameters plus 600. The
    // browser is then 100 narrower and 450 lower than the detail: 12325 by 5535.
    analysis::FrmLup::Disposicion n = analysis::FrmLup::Disponer(12825, 9000, false, d);
    EXPECT_EQ(n.detalleWidth, 12425);
    EXPECT_EQ(n.detalleHeight, 9000 - 3015);
    EXPECT_EQ(n.navegadorWidth, 12325);
    EXPECT_EQ(n.navegadorHeight, 9000 - 3015 - 450);
    EXPECT_EQ(n.paramWidth, 12825);
    // The flag takes another 300 from the height.
    EXPECT_EQ(analysis::FrmLup::Disponer(12825, 9000, true, d).detalleHeight, 9000 - 3315);
    // Sizes already in force, to see which of them survive. In 300 by 3100 the detail's width
    // would be -100, so 5000 stays and the browser gets 4900 from it. Its height becomes 3100 -
    // 3015 = 85, which would leave the browser -365, so 777 stays.
    d.detalleWidth = 5000;
    d.detalleHeight = 4000;
    d.navegadorHeight = 777;
    n = analysis::FrmLup::Disponer(300, 3100, false, d);
    EXPECT_EQ(n.detalleWidth, 5000) << "a negative width is skipped";
    EXPECT_EQ(n.detalleHeight, 85);
    EXPECT_EQ(n.navegadorWidth, 4900) << "the next step runs with the size in force";
    EXPECT_EQ(n.navegadorHeight, 777);
}
