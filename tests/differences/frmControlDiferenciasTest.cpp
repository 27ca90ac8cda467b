#include "differences/frmControlDiferencias.h"

#include "DatosPrueba.h"
#include "differences/frmCambioEstado.h"
#include "platform/base/Cp1252.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/WebBrowser.h"
#include "support/EnlaceEnPagina.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/BuscadorDialogo.h"
#include "suite/DialogoFecha.h"
#include "GuionModal.h"
#include "suite/ModeloBuscador.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

QString leerPagina(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) { return {}; }
    return Cp1252::decode(f.readAll());
}

// The period, accounts with an optional code, and the differences of the state-change data.
QString datosVentana()
{
    return pruebas::datosCambioEstado() +
           QStringLiteral(
               "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'PERIODO', '2024')\n"
               "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CFONDO', '65535')\n"
               "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CLETRA', '255')\n"
               "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES (2024, "
               "'Ejercicio 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00')\n"
               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL) VALUES ('2110101', 'ACME', 'ACM')\n"
               "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL) VALUES ('2110200', 'ACME SUR', NULL)\n") +
           pruebas::insertar([] {
               pruebas::Linea l;
               l.numero = QStringLiteral("'00000050'");
               l.fecha = QStringLiteral("'2024-03-09 00:00:00'");
               l.estado = QStringLiteral("NULL");
               l.cabCuenta = QStringLiteral("'2110200'");
               l.cabNombre = QStringLiteral("'ACME SUR'");
               return l;
           }());
}

// The program started on a database of its own, with the window loaded.
class Ventana : public ::testing::Test {
protected:
    void SetUp() override
    {
        startup::reiniciarSesion();
        suite::LiberarInstancias();
        ui::MessageService::instance().clearShown();
        ui::MessageService::instance().clearAnswers();
        startup::setCarpetaDelPrograma(programa.path());
        suite::ArchivoIni().setCarpetaPrograma(programa.path());
        startup::setFinPrograma([this](int c) { codigoFin = c; });
        QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("TEMP", temporal.path().toUtf8());
    }
    void TearDown() override
    {
        ventana.reset();
        qunsetenv("TEMP");
        startup::setFinPrograma({});
        startup::setCarpetaDelPrograma(QString());
        suite::LiberarInstancias();
        startup::reiniciarSesion();
    }

    bool abrir(const QString& datos = datosVentana())
    {
        base = testdb::freshDatabaseFile();
        ado::Connection c;
        ado::ConnectionOptions o;
        o.database = base;
        c.Open(o);
        testdb::run(c, datos);
        c.Close();
        startup::setLineaComandos(QStringLiteral("@server=sqlite; @dbname=") + base +
                                  QStringLiteral("; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;"));
        ventana = std::make_unique<frmControlDiferencias>();
        ventana->setFinPrograma([this] { ++fines; });
        if (!ventana->Cargar()) { return false; }
        ventana->resize(1200, 700);
        ventana->show();
        return QTest::qWaitForWindowExposed(ventana.get());
    }

    QVariant valor(const QString& sql) { return testdb::scalar(suite::Conexion().ConexionAdo(), sql); }
    const QList<ui::ShownMessage>& mensajes() { return ui::MessageService::instance().shown(); }

    // The page of the last [F9], once the browser shows it.
    QString cargarLista()
    {
        QTest::keyClick(ventana->Caja(QStringLiteral("Nombre")), Qt::Key_F9);
        EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
        return leerPagina(ventana->ArchivoReporte());
    }

    QTemporaryDir programa;
    QTemporaryDir temporal;
    QString base;
    std::unique_ptr<frmControlDiferencias> ventana;
    int codigoFin = -1;
    int fines = 0;
};

} // namespace

TEST_F(Ventana, LoadShowsThePeriodDatesAndABlankPage)
{
    ASSERT_TRUE(abrir());
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Devuviv uv Ozizidazari"));
    EXPECT_EQ(ventana->Caja(QStringLiteral("Fecha_Desde"))->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(ventana->Caja(QStringLiteral("Fecha_Hasta"))->text(), QStringLiteral("31/12/2024"));
    EXPECT_EQ(ventana->CarpetaTemporal(), suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal()));
    EXPECT_EQ(ventana->ArchivoReporte(), ventana->CarpetaTemporal() + QStringLiteral("ViviDIRI.htm"));
    EXPECT_TRUE(QFileInfo::exists(ventana->CarpetaTemporal() + QStringLiteral("Style_ViviDIRI.css")));
    EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NULL")).toInt(), 1);
    EXPECT_TRUE(mensajes().isEmpty());
    // The state list: shown text, blanks and the code last.
    ASSERT_EQ(ventana->lstEstados->count(), 5);
    EXPECT_EQ(ventana->lstEstados->item(1)->text(),
              QStringLiteral("1 - En Espera de Nota de Credito del Proveedor") + QString(52, QLatin1Char(' ')) +
                  QLatin1Char('1'));
    EXPECT_EQ(ventana->lstEstados->item(4)->text().size(), 16 + 103 + 1);
}

TEST_F(Ventana, ThePagesGoToTheRunsOwnFolderWhateverTempSays)
{
    for (const QString& temp : {QStringLiteral("/tmp"), temporal.path()}) {
        qputenv("TEMP", temp.toUtf8());
        ASSERT_TRUE(abrir());
        EXPECT_EQ(ventana->CarpetaTemporal(), suite::Utilidades().RutaConBarra(suite::Sistema().CarpetaTemporal()));
        EXPECT_NE(ventana->CarpetaTemporal(), temp + QLatin1Char('/'));
        EXPECT_EQ(QFileInfo(ventana->CarpetaTemporal()).permissions() & 0x0077, 0) << "private to the user";
        EXPECT_TRUE(QFileInfo::exists(ventana->CarpetaTemporal() + QStringLiteral("Style_ViviDIRI.css")));
        ventana.reset();
    }
}

TEST_F(Ventana, WithoutAConnectionTheLoadEndsTheProgram)
{
    startup::setLineaComandos(QStringLiteral("@server=sqlite; @dbname=") + programa.filePath(QStringLiteral("falta.db")) +
                              QStringLiteral("; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;"));
    ventana = std::make_unique<frmControlDiferencias>();
    EXPECT_FALSE(ventana->Cargar());
    EXPECT_EQ(codigoFin, startup::CodigoSinConexion);
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(Ventana, APeriodWithoutItsRowShowsTheErrorAndLeavesTheDates)
{
    ui::MessageService::instance().queueAnswer(ui::vbIgnore);
    ui::MessageService::instance().queueAnswer(ui::vbIgnore);
    ASSERT_TRUE(abrir(datosVentana() + QStringLiteral("DELETE FROM MV_EJERCICIOS\n")));
    EXPECT_EQ(ventana->Caja(QStringLiteral("Fecha_Desde"))->text(), QString());
    ASSERT_GE(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].text.contains(QStringLiteral("AsignarDatos")));
}

TEST_F(Ventana, F9WithNoStateSelectedListsEveryStateAndKeepsTheCurrentItem)
{
    ASSERT_TRUE(abrir());
    ventana->lstEstados->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    const QString pagina = cargarLista();
    for (int i = 0; i < 5; ++i) { EXPECT_TRUE(ventana->lstEstados->item(i)->isSelected()) << i; }
    EXPECT_EQ(ventana->lstEstados->currentRow(), 2);
    // Both differences: the one in state 0 and the one whose state is NULL.
    EXPECT_TRUE(pagina.contains(QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000050_")));
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl::fromLocalFile(ventana->ArchivoReporte()));
}

TEST_F(Ventana, TheFilterBoxesReachThePage)
{
    ASSERT_TRUE(abrir());
    ventana->Caja(QStringLiteral("Nombre"))->setText(QStringLiteral("  ACME SUR "));
    const QString pagina = cargarLista();
    EXPECT_TRUE(pagina.contains(QStringLiteral("NUMERO_00000050_")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("NUMERO_00000042_")));
    EXPECT_EQ(ventana->Caja(QStringLiteral("Nombre"))->text(), QStringLiteral("  ACME SUR "));
}

TEST_F(Ventana, AccountBoxesAreCheckedOnEnter)
{
    ASSERT_TRUE(abrir());
    QLineEdit* desde = ventana->Caja(QStringLiteral("CUENTA_Desde"));
    QLineEdit* hasta = ventana->Caja(QStringLiteral("CUENTA_hasta"));

    // An optional code becomes the main code and the focus moves on.
    desde->setFocus();
    desde->setText(QStringLiteral("acm"));
    QTest::keyClick(desde, Qt::Key_Return);
    EXPECT_EQ(desde->text(), QStringLiteral("2110101"));
    EXPECT_FALSE(ventana->ValidacionFallida());
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), hasta);

    // An unknown account is refused and the focus stays.
    desde->setFocus();
    desde->setText(QStringLiteral("999"));
    QTest::keyClick(desde, Qt::Key_Return);
    EXPECT_TRUE(ventana->ValidacionFallida());
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_EQ(mensajes()[0].text, QStringLiteral("La cuenta ingresada es inexistente."));
    EXPECT_EQ(mensajes()[0].title, QStringLiteral("Aviso al operador..."));
    EXPECT_EQ(QApplication::focusWidget(), desde);

    // Other boxes are not checked.
    QLineEdit* nombre = ventana->Caja(QStringLiteral("Nombre"));
    nombre->setFocus();
    nombre->setText(QStringLiteral("nadie"));
    EXPECT_TRUE(ventana->CampoValida(nombre));
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(Ventana, AFocusedBoxTakesTheSessionColoursAndDateBoxesFilterKeys)
{
    ASSERT_TRUE(abrir());
    QLineEdit* fecha = ventana->Caja(QStringLiteral("Fecha_Hasta"));
    fecha->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ventana->CajaActual(), 1);
    EXPECT_TRUE(fecha->styleSheet().contains(QStringLiteral("#ffff00")));   // CFONDO 65535 (BGR)
    EXPECT_TRUE(fecha->styleSheet().contains(QStringLiteral("#ff0000")));   // CLETRA 255
    EXPECT_EQ(fecha->selectedText(), QStringLiteral("31/12/2024"));

    fecha->clear();
    QTest::keyClicks(fecha, QStringLiteral("1x5-03.2024"));
    EXPECT_EQ(fecha->text(), QStringLiteral("15/03/2024"));

    ventana->Caja(QStringLiteral("Nombre"))->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(fecha->styleSheet().contains(QStringLiteral("#ffffff")));
}

TEST_F(Ventana, F5LooksUpAccountsAndDates)
{
    ASSERT_TRUE(abrir());
    QLineEdit* origen = ventana->Caja(QStringLiteral("tc_origen"));
    origen->setFocus();
    QApplication::processEvents();
    guion::alAbrir<suite::BuscadorDialogo>([](suite::BuscadorDialogo* b) {
        for (int r = 0; r < b->modelo()->rowCount(); ++r) {
            if (b->modelo()->valor(r, 0).toString() == QLatin1String("2110200")) {
                b->findChild<QTableView*>()->setCurrentIndex(b->modelo()->index(r, 0));
            }
        }
        b->elegir();
    });
    QTest::keyClick(origen, Qt::Key_F5);
    EXPECT_EQ(origen->text(), QStringLiteral("2110200"));

    QLineEdit* desde = ventana->Caja(QStringLiteral("Fecha_Desde"));
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    desde->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(ventana->CajaActual(), 0);
    guion::alAbrir<suite::DialogoFecha>([](suite::DialogoFecha* d) {
        d->setFecha(QDate(2024, 2, 29));
        d->accept();
    });
    QTest::keyClick(desde, Qt::Key_F5);
    EXPECT_EQ(desde->text(), QStringLiteral("29/02/2024"));
}

TEST_F(Ventana, EscInABoxClosesTheProgramAndStampsTheExit)
{
    ASSERT_TRUE(abrir());
    QLineEdit* nombre = ventana->Caja(QStringLiteral("Nombre"));
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_Escape);
    EXPECT_EQ(fines, 1);
    EXPECT_FALSE(ventana->isVisible());
    // The connection was released with the program; the log row is read from the file.
    ado::Connection c;
    ado::ConnectionOptions o;
    o.database = base;
    c.Open(o);
    EXPECT_EQ(testdb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NOT NULL")).toInt(), 1);
}

TEST(VentanaDisposicion, ResizeRulesSkipNegativeSizes)
{
    frmControlDiferencias::Disposicion actual;
    actual.encabezadoTop = 0;
    actual.encabezadoHeight = 1515;
    actual.encabezadoWidth = 9090;
    actual.cerrarWidth = 900;
    actual.actualizarWidth = 870;
    actual.estadosLeft = 4500;
    actual.estadosWidth = 2565;
    actual.navegadorWidth = 9045;
    actual.navegadorHeight = 2895;
    actual.barraWidth = 9810;

    const auto d = frmControlDiferencias::Disponer(12000, 8000, actual);
    EXPECT_EQ(d.navegadorLeft, 20);
    EXPECT_EQ(d.navegadorTop, 1515);
    EXPECT_EQ(d.navegadorHeight, 8000 - 1515 - 700);
    EXPECT_EQ(d.navegadorWidth, 12000 - 20 - 200);
    EXPECT_EQ(d.encabezadoWidth, 11800);
    EXPECT_EQ(d.cerrarLeft, 11800 - 900 - 300);
    EXPECT_EQ(d.actualizarLeft, 11800 - 900 - 300 - 870 - 300);
    EXPECT_EQ(d.estadosWidth, 11800 - 4500 - 900 - 870 - 1000);
    EXPECT_EQ(d.panelWidth, 9810 - 150);

    // Too small: the sizes that would be negative keep their values, the positions move.
    const auto p = frmControlDiferencias::Disponer(6000, 2000, actual);
    EXPECT_EQ(p.navegadorHeight, 2895);
    EXPECT_EQ(p.navegadorWidth, 6000 - 220);
    EXPECT_EQ(p.encabezadoWidth, 5800);
    EXPECT_EQ(p.estadosWidth, 2565);
    EXPECT_EQ(p.cerrarLeft, 5800 - 1200);
}

TEST_F(Ventana, EndToEndAStateLinkChangesTheStateAndReloadsTheList)
{
    ASSERT_TRUE(abrir());
    const QString antes = cargarLista();
    ASSERT_TRUE(antes.contains(QStringLiteral("<TD CLASS=TableRow> 0</TD><TD CLASS=TableRow><A HREF=_CambioEstado_0_TC_"
                                              "NCPE_SUCURSAL_0001_NUMERO_00000042_LETRA_X_TIPOORIGEN_FCC_CPTE-ORIGEN_"
                                              "000100000123A_Cabcuenta_2110101_CabNombre_ACME>")));

    const auto punto = testweb::centroDeEnlace(ventana->wbExplorer, QStringLiteral("00000042"), QStringLiteral("Cambiar Estado"));
    ASSERT_TRUE(punto.has_value());

    // The dialog opens with the link's values; the user picks state 2 and accepts.
    QString comprobante, origen, anterior;
    int preseleccion = -1;
    bool abierto = false;
    guion::alAbrir<frmCambioEstado>([&](frmCambioEstado* f) {
        abierto = true;
        comprobante = f->lblCpte->text();
        origen = f->lblCpteOrigen->text();
        anterior = f->lblEstado->text();
        preseleccion = f->dpdEstadoNuevo->currentIndex();
        f->dpdEstadoNuevo->setCurrentIndex(2);
        f->CmdAceptar->click();
    });
    QWidget* superficie = ventana->wbExplorer->view()->focusProxy();
    // A view still busy with its first paint can miss a click; a missed one is repeated.
    for (int intento = 0; intento < 3 && !abierto; ++intento) {
        QTest::mouseMove(superficie, *punto);
        QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
        if (QTest::qWaitFor([&] { return abierto; }, 5000)) { break; }
    }
    ASSERT_TRUE(abierto);

    // The list reloads with the new state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return leerPagina(ventana->ArchivoReporte()).contains(
                                          QStringLiteral("_CambioEstado_2_TC_NCPE_SUCURSAL_0001_NUMERO_00000042_")); },
                                20000));
    EXPECT_EQ(comprobante, QStringLiteral("NCPE 0001-00000042 X"));
    EXPECT_EQ(origen, QStringLiteral("FCC 000100000123A"));
    EXPECT_EQ(anterior, QStringLiteral("0"));
    EXPECT_EQ(preseleccion, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='NCPE' AND NUMERO='00000042' AND ESTADO=2")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC='FCC' AND ESTADO=0")).toInt(), 2);
    EXPECT_TRUE(mensajes().isEmpty());
    // The page stays the list: the link itself was not followed.
    EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
    EXPECT_EQ(ventana->wbExplorer->LocationURL(), QUrl::fromLocalFile(ventana->ArchivoReporte()));
}
