// Every caption fits: each window and dialog of both programs, opened at its
// designed size on the demo company with the programs' own letters and style,
// shows every visible label, button, option, check box, group caption, list
// item and combo text whole. A failure names the window, the control and both
// widths (or heights).
#include "SesionDemo.h"
#include "analysis/FrmLup.h"
#include "costcentres/ClsCCosto.h"
#include "costcentres/FrmConfirmaCCosto.h"
#include "detail/FrmConsCpteVtasDetalle.h"
#include "detail/FrmControlDiferenciasCBTECTABLE.h"
#include "detail/FrmControlDiferenciasCBTEDetalle.h"
#include "detail/FrmControlDiferenciasPopUp.h"
#include "detail/FrmControlDiferenciasRECIBODetalle.h"
#include "detail/EnvioPagina.h"
#include "detail/FrmControlDiferenciasTCSTOCK.h"
#include "differences/FrmAsientoNDPRoNCPE.h"
#include "differences/frmCambioEstado.h"
#include "differences/frmControlDiferencias.h"
#include "grid/FrmCampos.h"
#include "grid/QmDbGrid.h"
#include "platform/browser/WebBrowser.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/skin/Aspecto.h"
#include "sending/FrmEnviar.h"
#include "sending/FrmImgNew.h"
#include "sending/FrmMsg.h"
#include "sending/FrmNotificacionRecepcioon.h"
#include "sending/frmMainFTP.h"
#include "startup/Dll_Display.h"
#include "startup/FrmMsgBox.h"
#include "startup/Inicio.h"
#include "startup/Lbf_CtrlDisplay.h"
#include "startup/Sesion.h"
#include "suite/Buscador.h"
#include "suite/BuscadorDialogo.h"
#include "suite/DialogoConexion.h"
#include "suite/DialogoFecha.h"
#include "suite/Instancias.h"
#include "support/GuionModal.h"
#include "support/MedidaRotulos.h"
#include "support/PruebaBaseDatos.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }
int px(int twips) { return twips / 15; }

// Controls drawn narrower than their text on purpose, with the reason.
const QList<rotulos::Excepcion> kPrevistas = {
    // The state list keeps the width the window gives it (it grows with the window); at the
    // designed size even the face the layout was drawn for needs 191 to 225 pixels for
    // these three states, against a list of 164. Each item's code lies out of sight past
    // its blanks, and the list shows no horizontal scroll bar that would uncover it.
    {q("frmControlDiferencias"), q("lstEstados"), q("1 - En Espera de Nota de Credito del Proveedor"),
     q("más ancho que la lista en el diseño; se ve entero con la ventana más ancha")},
    {q("frmControlDiferencias"), q("lstEstados"), q("2 - Generar Nota de Debito al Proveedor"),
     q("más ancho que la lista en el diseño; se ve entero con la ventana más ancha")},
    {q("frmControlDiferencias"), q("lstEstados"), q("3 - Liberar Pago Total - En espera de NC"),
     q("más ancho que la lista en el diseño; se ve entero con la ventana más ancha")},
};

class Rotulos : public sesiondemo::Sesion {
protected:
    // Shows the window as it stands and fails on every caption it cuts.
    void comprobar(QWidget* w, const QString& caso = {})
    {
        SCOPED_TRACE(caso.isEmpty() ? w->objectName().toStdString() : caso.toStdString());
        if (!w->isVisible()) { w->show(); }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        for (const rotulos::Recorte& r : rotulos::RecortesNoPrevistos(w, kPrevistas)) { ADD_FAILURE() << r.describir().toStdString(); }
        medidos += rotulos::TextosMedidos();
    }

    // F5 in a box of the differences window opens the box's dialog, measured while it is open.
    // The box gets the focus in the active window first, as a click gives it.
    template <class D>
    void medirAlPulsarF5(differences::frmControlDiferencias& v, QLineEdit* caja, const QString& caso)
    {
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        caja->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(v.CajaActual(), v.txtFields.indexOf(caja));
        bool abierto = false;
        guion::alAbrir<D>([&](D* d) {
            comprobar(d, caso);
            abierto = true;
            d->reject();
        });
        QTest::keyClick(caja, Qt::Key_F5);
        EXPECT_TRUE(abierto) << caso.toStdString();
    }

    // A picture of the window as it stands, kept in the folder LUPARIO_CAPTURAS names (to look at).
    void capturar(QWidget* w, const QString& nombre)
    {
        const QPixmap imagen = w->grab();
        EXPECT_EQ(imagen.size(), w->size());
        const QString carpeta = qEnvironmentVariable("LUPARIO_CAPTURAS");
        if (carpeta.isEmpty()) { return; }
        QDir().mkpath(carpeta);
        EXPECT_TRUE(imagen.save(carpeta + QLatin1Char('/') + nombre + q(".png")));
    }

    int medidos = 0;
};

} // namespace

// The differences window, and the date picker and the account lookup that F5 opens
// over it (they take its look).
TEST_F(Rotulos, VentanaDeDiferenciasConSuCalendarioYSuBusqueda)
{
    differences::frmControlDiferencias v;
    v.setFinPrograma([] {});
    ASSERT_TRUE(v.Cargar());
    v.show();
    comprobar(&v);
    capturar(&v, q("diferencias"));
    EXPECT_GT(medidos, 15);

    medirAlPulsarF5<suite::DialogoFecha>(v, v.Caja(q("Fecha_DESDE")), q("calendario"));
    medirAlPulsarF5<suite::BuscadorDialogo>(v, v.Caja(q("CUENTA_Desde")), q("búsqueda de cuentas"));

    // The states that the designed width cuts show whole in a wider window.
    v.resize(1100, v.height());
    QApplication::processEvents();
    for (const rotulos::Recorte& r : rotulos::Recortes(&v)) { ADD_FAILURE() << r.describir().toStdString(); }
}

TEST_F(Rotulos, DialogoDeCambioDeEstado)
{
    conectar();
    differences::frmCambioEstado d;
    d.TC = q("NCPE");
    d.Suc = q("0001");
    d.Numero = q("00000042");
    d.letra = q("X");
    d.Tc_Origen = q("FCC");
    d.Cpte_Origen = q("000100000123A");
    d.EstadoAnterior = 1;
    d.show();
    // Every state the dialog offers, each with the reason frame it shows or hides.
    for (int i = 0; i < d.dpdEstadoNuevo->count(); ++i) {
        d.dpdEstadoNuevo->setCurrentIndex(i);
        comprobar(&d, d.dpdEstadoNuevo->currentText());
    }
    EXPECT_GT(medidos, 10);
}

TEST_F(Rotulos, FormularioDelAsiento)
{
    conectar();
    const QString id = valor(q("SELECT SUCURSAL || NUMERO || LETRA FROM MV_ASIENTOS WHERE TC = 'NCPE' AND SECUENCIA = 1 "
                               "ORDER BY NUMERO LIMIT 1")).toString();
    ASSERT_FALSE(id.isEmpty()) << "the demo company has no difference";
    differences::FrmAsientoNDPRoNCPE& f = dialogs::DefaultInstance<differences::FrmAsientoNDPRoNCPE>::get();
    f.CargarParaModificar(q("NCPE"), id);
    // As the list's link opens it: 6340 twips high, with its state and reason frame.
    f.resize(f.width(), px(6340));
    f.frmMotivo->setVisible(true);
    comprobar(&f);
    EXPECT_GT(medidos, 20);
    dialogs::DefaultInstance<differences::FrmAsientoNDPRoNCPE>::release();
}

TEST_F(Rotulos, VentanasDeDetalle)
{
    conectar();
    detail::FrmControlDiferenciasCBTEDetalle comprobante;
    comprobante.Mostrar(q("FC"), q("0001"), q("00000001"), q("A"), true, QString());
    comprobar(&comprobante);
    detail::FrmControlDiferenciasCBTECTABLE asiento;
    asiento.Mostrar(q("NCPE"), q("0001"), q("00000001"), q("X"));
    comprobar(&asiento);
    detail::FrmControlDiferenciasRECIBODetalle recibo;
    recibo.Mostrar(q("CB"), q("0001"), q("00000001"), q("X"), true);
    comprobar(&recibo);
    detail::FrmControlDiferenciasTCSTOCK stock;
    stock.Mostrar(q("IR"), q("0001"), q("00000001"), q("R"), true);
    comprobar(&stock);
    detail::FrmControlDiferenciasPopUp cuenta;
    cuenta.Mostrar(QString(), 1, valor(q("SELECT MIN(CODIGO) FROM MA_CUENTAS")).toString());
    comprobar(&cuenta);
    detail::FrmConsCpteVtasDetalle consulta;
    consulta.Mostrar(q("FC"), q("0001"), q("00000001"), q("A"), true);
    comprobar(&consulta);
    // The page's mail in the plain window, for a program without the send window.
    detail::VentanaCorreoPagina correo;
    correo.Mostrar({q("cliente@empresa.com"), q("ventas@empresa.com"), q("Detalle de la cuenta"),
                    cuenta.RutaPagina() + q(";"), cuenta.RutaPagina()});
    comprobar(&correo);
}

// Both voucher-type modes of the analysis window, each with its configuration panel open.
TEST_F(Rotulos, VentanaDeAnalisis)
{
    for (const char* modo : {"PR", "OT"}) {
        startup::reiniciarSesion();
        suite::LiberarInstancias();
        startup::setLineaComandos(testdb::parametrosPrograma(base) + q(" @ParametroAdicional=") + q(modo) + q(";"));
        analysis::FrmLup v;
        ASSERT_TRUE(v.Cargar());
        v.show();
        comprobar(&v, q(modo));
        capturar(&v, q("analisis-") + q(modo));
        // "Buscar Texto" opens the page's find bar.
        v.PushButton1->click();
        comprobar(&v, q(modo) + q(" buscando texto"));
        v.CmdConfigurar->click();
        ASSERT_TRUE(v.FrmConfiguracion->isVisible());
        comprobar(&v, q(modo) + q(" con la configuración"));
        capturar(&v, q("analisis-") + q(modo) + q("-configuracion"));
        v.close();
    }
    EXPECT_GT(medidos, 100);
}

TEST_F(Rotulos, VentanaDeEnvioEnSusDosModos)
{
    conectar();
    sending::FrmEnviar& v = dialogs::DefaultInstance<sending::FrmEnviar>::get();
    v.Cargar();
    v.show();
    v.optMetodoEnvio[0]->click();
    comprobar(&v, q("correo"));
    v.optMetodoEnvio[1]->click();
    comprobar(&v, q("whatsapp"));
    EXPECT_GT(medidos, 20);
    dialogs::DefaultInstance<sending::FrmEnviar>::release();
}

TEST_F(Rotulos, VentanasDeTransferencia)
{
    conectar();
    sending::frmMainFTP ftp;
    comprobar(&ftp);
    sending::FrmMsg& avance = dialogs::DefaultInstance<sending::FrmMsg>::get();
    avance.Label1->setText(q("Transfiriendo archivos al servidor FTP"));
    avance.lbllinea1->setText(q("Enviando COMPROBANTES_202501.ZIP"));
    comprobar(&avance);
    sending::FrmNotificacionRecepcioon& aviso = dialogs::DefaultInstance<sending::FrmNotificacionRecepcioon>::get();
    aviso.RotularInfo(q("Recibiendo VENTAS_0003.ZIP (3 de 12)"));
    comprobar(&aviso);
    EXPECT_GT(medidos, 15);
    dialogs::DefaultInstance<sending::FrmMsg>::release();
    dialogs::DefaultInstance<sending::FrmNotificacionRecepcioon>::release();
}

TEST_F(Rotulos, VisorDeImagenes)
{
    conectar();
    QImage imagen(320, 200, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    const QString ruta = programa.path() + q("/foto.bmp");
    ASSERT_TRUE(imagen.save(ruta, "BMP"));
    sending::FrmImgNew visor;
    visor.pImagen = ruta;
    comprobar(&visor);
}

TEST_F(Rotulos, DialogoDeConexion)
{
    suite::DialogoConexion conexion;
    conexion.setMensaje(q("No se pudo conectar con el servidor."));
    comprobar(&conexion);
    EXPECT_GT(medidos, 6);
}

TEST_F(Rotulos, GrillaYSuElectorDeColumnas)
{
    conectar();
    // A host of the control's designed size, 9030 by 5370 twips.
    QWidget anfitrion;
    anfitrion.setObjectName(q("Anfitrion"));
    auto* capa = new QVBoxLayout(&anfitrion);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* grilla = new grid::QmDbGrid(&anfitrion);
    grilla->setObjectName(q("QmDbGrid1"));
    capa->addWidget(grilla);
    anfitrion.resize(px(9030), px(5370));
    anfitrion.show();
    grilla->IniciarPropiedades();
    grilla->setColumnas(true);
    grilla->setSQL(q("SELECT CODIGO, DESCRIPCION, CODIGOOPCIONAL FROM MA_CUENTAS"));
    grilla->setPrimaryKey(q("CODIGO"));
    grilla->LoadQmDBGrid();
    comprobar(&anfitrion);

    // The column chooser as its button opens it.
    bool elegido = false;
    guion::alAbrir<grid::FrmCampos>([&](grid::FrmCampos* campos) {
        comprobar(campos);
        elegido = true;
        campos->reject();
    });
    auto* columnas = anfitrion.findChild<QPushButton*>(q("cmdColumnas"));
    ASSERT_NE(columnas, nullptr);
    columnas->click();
    EXPECT_TRUE(elegido);
    EXPECT_GT(medidos, 10);
}

// The distribution of an entry line whose account asks for confirmation, as the entry opens it.
TEST_F(Rotulos, DialogoDeCentrosDeCosto)
{
    conectar();
    const QString linea = q("INSERT INTO MV_ASIENTOS (TC,Sucursal,Numero,Letra,Secuencia,Fecha,Periodo,MES_OPERATIVO,"
                            "[NUMERO ASIENTO],Tipo_Reg,Cuenta,[Debe-Haber],Importe,Moneda) VALUES ('FCC','0001','00009876',"
                            "'A',%1,'10/06/2025','2025',6,900,'CPRA','%2','%3',%4,'   1')");
    const QStringList asiento{linea.arg(1).arg(q("5120100003"), q("D"), q("99.99")),
                              linea.arg(2).arg(q("2110100001"), q("H"), q("99.99"))};
    costcentres::ClsCCosto cls;
    ASSERT_TRUE(cls.HayCuentasCC(asiento));
    bool visto = false;
    guion::alAbrir<costcentres::FrmConfirmaCCosto>([&](costcentres::FrmConfirmaCCosto* d) {
        comprobar(d);
        visto = true;
        d->reject();
    });
    cls.SCriptCCosto(true);
    EXPECT_TRUE(visto);
    EXPECT_GT(medidos, 10);
}

TEST_F(Rotulos, VentanasDeEsperaYAviso)
{
    conectar();
    bool cancelado = false;
    startup::CartelGlobal().CartelInicio(q("Exportando a Excel"), true);
    startup::CartelGlobal().CartelMostrar(cancelado, q("Exportando a Excel"), q("Espere Por Favor"), q("15000 de 120000"));
    comprobar(startup::CartelGlobal().Ventana());
    startup::CartelGlobal().CartelCerrar();

    startup::FrmMsgBox& aviso = dialogs::DefaultInstance<startup::FrmMsgBox>::get();
    aviso.mensaje = q("El comprobante fue enviado por correo electrónico.");
    aviso.Titulo = q("Aviso al operador");
    comprobar(&aviso);
    dialogs::DefaultInstance<startup::FrmMsgBox>::release();
    EXPECT_GT(medidos, 4);
}

// On a desktop without the face the layouts are measured in, fontconfig draws them in
// another one: the captions test fails and names the missing face, whatever the other
// face measures (a narrower one would let every caption through).
TEST(RotulosSinSuLetra, FallanYNombranLaLetraQueFalta)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString instalada = skin::FamiliaInstalada(q(skin::kFamiliaDialogo));
    QFile conf(dir.path() + q("/fonts.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig>\n  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
                              "  <selectfont><rejectfont><pattern><patelt name=\"family\"><string>%1</string></patelt>"
                              "</pattern></rejectfont></selectfont>\n</fontconfig>\n")
                   .arg(instalada)
                   .toUtf8());
    conf.close();

    QProcess prueba;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(q("FONTCONFIG_FILE"), conf.fileName());
    prueba.setProcessEnvironment(entorno);
    prueba.setProcessChannelMode(QProcess::MergedChannels);
    prueba.start(QCoreApplication::applicationFilePath(), {q("--gtest_filter=Rotulos.DialogoDeConexion")});
    ASSERT_TRUE(prueba.waitForFinished(240000));
    const QString salida = QString::fromUtf8(prueba.readAll());
    EXPECT_NE(prueba.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(q("DialogoConexion / ")) && salida.contains(q(", no con ") + instalada))
        << salida.toStdString();
}
