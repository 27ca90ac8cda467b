// The demo program on the demo company: from the differences window, a click
// on a difference's "Modificar" link opens the entry form filled with the
// entry; a changed amount is saved. The list is drawn in the faces it asks for.

#include "PruebaAsiento.h"

#include "differences/FormularioAsientoPendiente.h"
#include "support/GuionModal.h"
#include "differences/frmCambioEstado.h"
#include "differences/FrmAsientoNDPRoNCPE.h"
#include "pages/EnlacesPagina.h"
#include "platform/base/Servicio.h"
#include "differences/ServiciosAsiento.h"
#include "differences/frmControlDiferencias.h"
#include "lookups/EstadoConsultas.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Regional.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/WebBrowser.h"
#include "support/EnlaceEnPagina.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "platform/skin/Aspecto.h"
#include "platform/toolbar/Tesela.h"
#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/TestDb.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace {

using pages::DatosDiferencia;
using differences::FrmAsientoNDPRoNCPE;

QString leerPagina(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? base::Cp1252::decode(f.readAll()) : QString();
}

// The demo program started on a copy of the demo company, its window loaded, and
// the entry form installed as the program installs it.
class ProgramaDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        prueba::reiniciarTodo();
        lookups::reiniciarEstado();
        base::Servicio<differences::ServiciosAsiento>::Instalar(nullptr);
        base::Servicio<differences::ServiciosAsientoPendiente>::Instalar(&formulario);
        startup::setCarpetaDelPrograma(programa.path());
        suite::ArchivoIni().setCarpetaPrograma(programa.path());
        startup::setFinPrograma([](int) {});
        QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("TEMP", temporal.path().toUtf8());

        arrancar(testdb::parametrosPrograma(nuevaBase()));
    }
    QString nuevaBase()
    {
        // The demo company of 2024 (vouchers of 2023 and 2024).
        base = testdb::demoCompanyCopy({QStringLiteral("--year"), QStringLiteral("2024")});
        return base;
    }
    // Starts the program with a parameter text, its window loaded and shown.
    void arrancar(const QString& parametros)
    {
        startup::setLineaComandos(parametros);
        ventana = std::make_unique<differences::frmControlDiferencias>();
        ventana->setFinPrograma([] {});
        ASSERT_TRUE(ventana->Cargar());
        ventana->resize(1200, 700);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }
    // Ends the running program as far as a new start needs.
    void terminar()
    {
        ventana.reset();
        suite::LiberarInstancias();
        startup::reiniciarSesion();
        lookups::reiniciarEstado();
        dialogs::MessageService::instance().clearShown();
    }
    void TearDown() override
    {
        ventana.reset();
        base::Servicio<differences::ServiciosAsientoPendiente>::Instalar(nullptr);
        qunsetenv("TEMP");
        startup::setFinPrograma({});
        startup::setCarpetaDelPrograma(QString());
        prueba::reiniciarTodo();
    }

    QVariant valor(const QString& sql) { return testdb::scalar(suite::Conexion().ConexionAdo(), sql); }
    QStringList mensajes() const
    {
        QStringList l;
        for (const dialogs::ShownMessage& m : dialogs::MessageService::instance().shown()) { l << m.title + QLatin1Char('|') + m.text; }
        return l;
    }

    // The first listed difference from a purchase invoice, debit side, in state 1 or 2, with its
    // VAT row; condicion receives the SQL condition of its entry.
    std::optional<DatosDiferencia> elegirDiferencia(const QString& pagina, QString& condicion)
    {
        const QRegularExpression enlace(QStringLiteral("HREF=(_Modificar_[^>]*)>"));
        for (auto it = enlace.globalMatch(pagina); it.hasNext();) {
            const std::optional<DatosDiferencia> d = pages::LeerEnlaceDiferencia(it.next().captured(1));
            if (!d || d->TcOrigen != QLatin1String("FCC")
                || (d->Estado != QLatin1String("1") && d->Estado != QLatin1String("2"))) {
                continue;
            }
            condicion = QStringLiteral("TC = 'NCPE' AND SUCURSAL = '%1' AND NUMERO = '%2' AND LETRA = '%3'")
                            .arg(d->Sucursal, d->Numero, d->Letra);
            if (valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + condicion).toInt() == 3
                && valor(QStringLiteral("SELECT [DEBE-HABER] FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND ") + condicion)
                           .toString()
                       == QLatin1String("D")) {
                return d;
            }
        }
        return std::nullopt;
    }
    QString listar()
    {
        QTest::keyClick(ventana->Caja(QStringLiteral("Nombre")), Qt::Key_F9);
        EXPECT_TRUE(ventana->wbExplorer->waitForLoad());
        return leerPagina(ventana->ArchivoReporte());
    }
    // The list can be loaded once more just after a state change (a load the engine
    // aborted is asked for again), so the link is looked for until it is there.
    void clicModificar(const DatosDiferencia& d)
    {
        std::optional<QPoint> punto;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            punto = testweb::centroDeEnlace(ventana->wbExplorer, QStringLiteral("_SUCURSAL_%1_NUMERO_%2_").arg(d.Sucursal, d.Numero),
                                            QStringLiteral("Modificar"));
            return punto.has_value();
        }, 10000));
        if (!punto) { return; }
        QWidget* superficie = ventana->wbExplorer->view()->focusProxy();
        QTest::mouseMove(superficie, *punto);
        QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
    }

    // Types the two amounts of the difference's lines and saves without the print.
    static void grabarConImportes(FrmAsientoNDPRoNCPE& f, base::Currency debe, base::Currency haber)
    {
        auto regional = [](base::Currency c) { return c.toFixed(2).replace(QLatin1Char('.'), base::Regional::current().decimalSeparator); };
        pruebaasiento::teclear(f.Caja(QStringLiteral("1D")), regional(debe));
        pruebaasiento::teclear(f.Caja(QStringLiteral("2H")), regional(haber));
        f.chkImprimir->setChecked(false);
        auto* grabar = qobject_cast<QToolButton*>(f.Tesela1->widgetForAction(f.Tesela1->Boton(QStringLiteral("GRABAR"))));
        ASSERT_TRUE(grabar && grabar->isEnabled());
        QTest::mouseClick(grabar, Qt::LeftButton);
    }

    differences::FormularioAsientoPendiente formulario;
    QTemporaryDir programa;
    QTemporaryDir temporal;
    QString base;
    std::unique_ptr<differences::frmControlDiferencias> ventana;
};

TEST_F(ProgramaDemo, AModifyLinkOpensTheFormWithTheEntryAndAChangedAmountIsSaved)
{
    const QString pagina = listar();

    QString condicion;
    const std::optional<DatosDiferencia> elegida = elegirDiferencia(pagina, condicion);
    ASSERT_TRUE(elegida.has_value());
    const DatosDiferencia d = *elegida;
    auto importe = [&](int secuencia) {
        return base::Currency::fromVariant(
            valor(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE SECUENCIA = %1 AND ").arg(secuencia) + condicion));
    };
    const base::Currency lineaUno = importe(1);
    const base::Currency lineaDos = importe(2);
    const base::Currency iva = importe(3);
    const int numeroAsiento = valor(QStringLiteral("SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND ")
                                    + condicion)
                                  .toInt();
    const base::Currency diez = base::Currency::fromUnits(10);
    auto regional = [](base::Currency c) { return c.toFixed(2).replace(QLatin1Char('.'), base::Regional::current().decimalSeparator); };
    auto loteCerrado = [] { return suite::Conexion().ConexionAdo().TransactionLevel() == 0; };

    int mostrados = 0;
    QString sucursal, numero, cuentaUno, descripcionUno, estado;
    pruebaasiento::alMostrarFormulario(
        [&](FrmAsientoNDPRoNCPE& f) {
            sucursal = f.Caja(QStringLiteral("SUCURSAL"))->text();
            numero = f.Caja(QStringLiteral("NUMERO"))->text();
            cuentaUno = f.Caja(QStringLiteral("1"))->text();
            descripcionUno = f.Etiqueta(1)->text();
            estado = QString::number(f.dpdEstadoNuevo->currentIndex());
            EXPECT_EQ(f.Caja(QStringLiteral("12H"))->text(), regional(iva).remove(QRegularExpression(QStringLiteral(",?0+$"))));
            // The user lowers the difference by ten on both sides and saves without the print.
            grabarConImportes(f, lineaUno - diez, lineaDos - diez);
        },
        &mostrados);

    clicModificar(d);

    ASSERT_TRUE(QTest::qWaitFor([&] { return mostrados == 1 && !dialogs::DefaultInstance<FrmAsientoNDPRoNCPE>::exists() && loteCerrado(); },
                                30000));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sucursal, d.Sucursal);
    EXPECT_EQ(numero, d.Numero);
    EXPECT_EQ(cuentaUno, d.CabCuenta);
    EXPECT_NE(descripcionUno, QStringLiteral("..."));
    EXPECT_EQ(estado, d.Estado);

    // The entry was replaced: the same lines and number, the new amounts, one application.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE ") + condicion).toInt(), 3);
    EXPECT_EQ(importe(1), lineaUno - diez);
    EXPECT_EQ(importe(2), lineaDos - diez);
    EXPECT_EQ(importe(3), iva);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = %1 AND CABIMPORTE = %2 AND ")
                        .arg(numeroAsiento)
                        .arg((lineaUno - diez).toSqlText())
                    + condicion)
                  .toInt(),
              3);
    EXPECT_EQ(base::Currency::fromVariant(valor(QStringLiteral("SELECT IMPORTE FROM MV_APLICACION WHERE TC = 'NCPE' AND SUCURSAL = "
                                                         "'%1' AND NUMERO = '%2' AND LETRA = '%3'")
                                              .arg(d.Sucursal, d.Numero, d.Letra))),
              lineaUno - diez);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'NCPE' AND SUCURSAL = '%1' AND NUMERO = '%2' "
                                   "AND LETRA = '%3'")
                        .arg(d.Sucursal, d.Numero, d.Letra))
                  .toInt(),
              1);
}

// The list's style sheet asks for Verdana, which a Debian system lacks: its captions
// and rows are drawn in the installed sans face of Verdana's widths, not in the
// engine's default serif, which wraps "Tc Orig" and the names. The face the engine
// used is told by width: a line of sample text in the cell's own face measures the
// same as in that face named outright, and unlike in any other candidate.
TEST_F(ProgramaDemo, TheListIsDrawnInTheSansFaceOfVerdanasWidths)
{
    listar();
    ASSERT_TRUE(ventana->wbExplorer->waitForLayout());
    const QString esperada = QFontDatabase::families().contains(QStringLiteral("Verdana")) ? QStringLiteral("Verdana")
                                                                                          : skin::FamiliaInstalada(QStringLiteral("Verdana"));
    QStringList candidatas = {esperada, QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")};
    candidatas.removeDuplicates();
    const QString script = QStringLiteral(
        "(function(caras){var r={};['TableCaption','TableRow'].forEach(function(clase){"
        "var celda=document.querySelector('td.'+clase);if(!celda){return;}"
        "var ancho=function(cara){var s=document.createElement('span');s.style.whiteSpace='nowrap';"
        "if(cara){s.style.fontFamily='\\''+cara+'\\'';}s.textContent='Tc Orig Numero 0123456789 Proveedor Ñandú';"
        "celda.appendChild(s);var w=s.getBoundingClientRect().width;s.remove();return w;};"
        "var propia=ancho('');r[clase]=caras.filter(function(c){return ancho(c)===propia;});});return r;})(%1)")
                               .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(candidatas)).toJson(QJsonDocument::Compact)));
    const std::optional<QVariant> caras = testweb::evaluar(ventana->wbExplorer, script);
    ASSERT_TRUE(caras.has_value());
    for (const char* clase : {"TableCaption", "TableRow"}) {
        EXPECT_EQ(caras->toMap().value(QLatin1String(clase)).toStringList(), QStringList{esperada}) << clase;
    }
}

TEST_F(ProgramaDemo, ASaveThatFailsAtItsLastStatementLeavesTheOldEntryAndTellsWhy)
{
    const QString pagina = listar();
    QString condicion;
    const std::optional<DatosDiferencia> elegida = elegirDiferencia(pagina, condicion);
    ASSERT_TRUE(elegida.has_value());
    const DatosDiferencia d = *elegida;
    // The last statement of the batch sets the state of the origin invoice's entry.
    suite::Conexion().ConexionAdo().ExecuteNative(
        QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE OF ESTADO ON MV_ASIENTOS WHEN OLD.TC = 'FCC' "
                       "BEGIN SELECT RAISE(ABORT, 'estado del origen bloqueado'); END"));
    auto filas = [&] {
        QStringList l;
        ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(
            QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE ") + condicion + QStringLiteral(" ORDER BY SECUENCIA"));
        while (!rs.Eof()) {
            QStringList v;
            for (int i = 0; i < rs.FieldCount(); ++i) { v << rs.Fields(i).Value().toString(); }
            l << v.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return l;
    };
    const QStringList antes = filas();
    const base::Currency lineaUno = base::Currency::fromVariant(
        valor(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND ") + condicion));
    const base::Currency lineaDos = base::Currency::fromVariant(
        valor(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE SECUENCIA = 2 AND ") + condicion));
    auto regional = [](base::Currency c) { return c.toFixed(2).replace(QLatin1Char('.'), base::Regional::current().decimalSeparator); };
    int abiertasAlAvisar = -1;
    dialogs::MessageService::instance().setObserver(
        [&](const dialogs::ShownMessage&) { abiertasAlAvisar = suite::Conexion().ConexionAdo().TransactionLevel(); });
    int mostrados = 0;
    pruebaasiento::alMostrarFormulario(
        [&](FrmAsientoNDPRoNCPE& f) {
            pruebaasiento::teclear(f.Caja(QStringLiteral("1D")), regional(lineaUno - base::Currency::fromUnits(1)));
            pruebaasiento::teclear(f.Caja(QStringLiteral("2H")), regional(lineaDos - base::Currency::fromUnits(1)));
            auto* grabar = qobject_cast<QToolButton*>(f.Tesela1->widgetForAction(f.Tesela1->Boton(QStringLiteral("GRABAR"))));
            ASSERT_TRUE(grabar && grabar->isEnabled());
            QTest::mouseClick(grabar, Qt::LeftButton);
        },
        &mostrados);
    clicModificar(d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mensajes().isEmpty(); }, 30000));
    dialogs::MessageService::instance().setObserver({});
    EXPECT_EQ(mostrados, 1);
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().at(0).startsWith(QStringLiteral("QM - Aviso al Usuario|")));
    EXPECT_TRUE(mensajes().at(0).contains(QStringLiteral("estado del origen bloqueado")));
    EXPECT_TRUE(mensajes().at(0).endsWith(QStringLiteral("No se pudo realizar la modificacion")));
    EXPECT_EQ(abiertasAlAvisar, 0);
    EXPECT_EQ(filas(), antes);
}

// What the program shows and stores along one walk over the demo company.
struct Recorrido {
    QByteArray lista;            // the differences page of [F9]
    QByteArray trasEstado;       // the page reloaded after a state change
    QStringList filas;           // the difference's entry, its origin's and its application after the save
};

// The page's bytes, its private folder written as one fixed word.
QByteArray bytesPagina(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) { return {}; }
    QByteArray b = f.readAll();
    return b.replace(QFileInfo(ruta).absolutePath().toUtf8(), "CARPETA");
}

} // namespace

// The shared-server path: the ODBC back end (SQLite's ODBC driver standing in
// for SQL Server, with the embedded engine's translation) shows the same demo
// page byte for byte and stores the same rows for a state change and an entry save.
TEST_F(ProgramaDemo, ThroughOdbcTheDemoPagesAndTheSavedRowsAreTheSame)
{
    auto recorrer = [&]() {
        Recorrido r;
        const QString pagina = listar();
        r.lista = bytesPagina(ventana->ArchivoReporte());
        QString condicion;
        const std::optional<DatosDiferencia> elegida = elegirDiferencia(pagina, condicion);
        EXPECT_TRUE(elegida.has_value());
        if (!elegida) { return r; }
        const DatosDiferencia d = *elegida;

        // State change: the link's dialog, the next state, accepted.
        const QString nuevo = d.Estado == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
        bool abierto = false;
        guion::alAbrir<differences::frmCambioEstado>([&](differences::frmCambioEstado* f) {
            abierto = true;
            f->dpdEstadoNuevo->setCurrentIndex(nuevo.toInt());
            f->CmdAceptar->click();
        });
        const auto punto = testweb::centroDeEnlace(ventana->wbExplorer, QStringLiteral("_SUCURSAL_%1_NUMERO_%2_").arg(d.Sucursal, d.Numero),
                                                   QStringLiteral("Cambiar Estado"));
        EXPECT_TRUE(punto.has_value());
        if (!punto) { return r; }
        QWidget* superficie = ventana->wbExplorer->view()->focusProxy();
        for (int intento = 0; intento < 3 && !abierto; ++intento) {
            QTest::mouseMove(superficie, *punto);
            QTest::mouseClick(superficie, Qt::LeftButton, {}, *punto);
            if (QTest::qWaitFor([&] { return abierto; }, 5000)) { break; }
        }
        EXPECT_TRUE(abierto);
        const QString marca = QStringLiteral("_CambioEstado_%1_TC_NCPE_SUCURSAL_%2_NUMERO_%3_").arg(nuevo, d.Sucursal, d.Numero);
        EXPECT_TRUE(QTest::qWaitFor([&] { return leerPagina(ventana->ArchivoReporte()).contains(marca); }, 20000));
        // The cancelled click and the reload race, so the load's own outcome tells
        // nothing: the reloaded list is there once its modify link can be found.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return testweb::centroDeEnlace(ventana->wbExplorer, QStringLiteral("_SUCURSAL_%1_NUMERO_%2_").arg(d.Sucursal, d.Numero),
                                           QStringLiteral("Modificar"))
                .has_value();
        }, 20000));
        r.trasEstado = bytesPagina(ventana->ArchivoReporte());

        // Entry save: ten less on both sides of the difference.
        auto importe = [&](int secuencia) {
            return base::Currency::fromVariant(
                valor(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE SECUENCIA = %1 AND ").arg(secuencia) + condicion));
        };
        const base::Currency lineaUno = importe(1);
        const base::Currency lineaDos = importe(2);
        int mostrados = 0;
        pruebaasiento::alMostrarFormulario(
            [&](FrmAsientoNDPRoNCPE& f) { grabarConImportes(f, lineaUno - base::Currency::fromUnits(10), lineaDos - base::Currency::fromUnits(10)); },
            &mostrados, 25000);
        // A view still busy painting the reloaded list can miss a click; a missed one is repeated.
        for (int intento = 0; intento < 3 && mostrados == 0; ++intento) {
            clicModificar(d);
            if (QTest::qWaitFor([&] { return mostrados > 0; }, 8000)) { break; }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return mostrados == 1 && !dialogs::DefaultInstance<FrmAsientoNDPRoNCPE>::exists()
                                                 && suite::Conexion().ConexionAdo().TransactionLevel() == 0; },
                                    30000));
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();

        const QString origen = QStringLiteral("TC = '%1' AND SUCURSAL = '%2' AND NUMERO = '%3' AND LETRA = '%4'")
                                   .arg(d.TcOrigen, d.CpteOrigen.left(4), d.CpteOrigen.mid(4, 8), d.CpteOrigen.mid(12));
        const QString consultas[] = {
            QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE (") + condicion + QStringLiteral(") OR (") + origen
                + QStringLiteral(") ORDER BY TC, SECUENCIA"),
            QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC = 'NCPE' AND SUCURSAL = '%1' AND NUMERO = '%2' ORDER BY IMPORTE")
                .arg(d.Sucursal, d.Numero),
        };
        testdb::SinRegistro sinRegistro;
        for (const QString& sql : consultas) {
            for (ado::Recordset rs = suite::Conexion().ConexionAdo().OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
                QStringList v;
                for (int i = 0; i < rs.FieldCount(); ++i) {
                    // The time of the save is the one value two walks cannot share.
                    if (rs.Fields(i).Name().compare(QLatin1String("FECHAHORA_GRABACION"), Qt::CaseInsensitive) == 0) { continue; }
                    v << rs.Fields(i).Name() + QLatin1Char('=') + rs.Fields(i).toString();
                }
                r.filas << v.join(QLatin1Char('|'));
            }
        }
        return r;
    };

    const Recorrido embebido = recorrer();
    ASSERT_FALSE(embebido.lista.isEmpty());
    ASSERT_FALSE(embebido.filas.isEmpty());
    terminar();
    testdb::ConOdbcSuplente suplente;
    arrancar(QStringLiteral("@server=127.0.0.1; @dbname=%1; @usuario=demo; @Password=; @UsuarioLogeado=demo; @Caja=1;").arg(nuevaBase()));
    EXPECT_EQ(suite::Conexion().ConexionAdo().engine(), ado::Engine::SqlServer);
    const Recorrido odbc = recorrer();
    EXPECT_TRUE(odbc.lista == embebido.lista) << "the differences page differs";
    EXPECT_TRUE(odbc.trasEstado == embebido.trasEstado) << "the page after the state change differs";
    EXPECT_EQ(odbc.filas, embebido.filas);
}
