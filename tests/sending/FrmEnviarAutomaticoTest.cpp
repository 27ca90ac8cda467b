// The automatic mail of a demo invoice: its mail event, its print data, the
// voucher printed to a PDF by the printing service and mailed to the SMTP sink.
#include "PruebaEnviar.h"

#include "platform/base/Servicio.h"
#include "sending/ImpresionComprobanteCorreo.h"
#include "sending/ImpresionComprobantePrograma.h"
#include "startup/MotorImpresion.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>

using sending::FrmEnviar;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Voucher printing as the automatic mail asks it: the voucher written to the
// export file the report printer names (a one-page PDF here), every call recorded.
class ImpresionRegistrada : public sending::ImpresionComprobanteCorreo {
public:
    bool escribe = true;
    QStringList llamadas;

    void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento, const QString& Reporte,
                             const QStringList&, const QString& Seleccion, const QStringList&, int Destino,
                             const QString& Formulario) override
    {
        report::ImpresorReportes& motor = startup::MotorImpresion();
        llamadas << QStringList{TC, IdComprobante, IdComplemento, Reporte, Seleccion, QString::number(Destino), Formulario,
                                QString::number(motor.TipoExportacion())}
                        .join(QLatin1Char('|'));
        if (!escribe) { return; }
        QPdfWriter pdf(motor.ArchivoExportacion());
        QPainter p(&pdf);
        p.drawText(QPointF(100, 100), TC + QLatin1Char(' ') + IdComprobante);
    }
};

const QString kFactura = QStringLiteral("000900000001A");

} // namespace

class FrmEnviarAutomaticoTest : public PruebaEnviar {
protected:
    void SetUp() override
    {
        PruebaEnviar::SetUp();
        const QString copia = testdb::demoCompanyCopy({QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--seed"),
                                                       QStringLiteral("7")});
        suite::Conexion().Desconectar();
        prueba::conectar(copia);
        escribirImagen(carpetaPrograma + QStringLiteral("/AFIP.PNG"));
        escribirImagen(carpetaPrograma + QStringLiteral("/imagenes/logo.jpg"));
    }

    // The demo user's account on the sink, the invoice event sent with or without showing it.
    void enSumidero(const ServidorSmtp& sumidero, bool sinConfirmacion)
    {
        startup::AjustesPrograma a;
        a.ServidorGmail = QStringLiteral("127.0.0.1");
        a.ArchivoCACorreo = sumidero.Certificado();
        startup::setAjustesPrograma(a);
        testdb::SinRegistro sinRegistro;
        ado().ExecuteBound(QStringLiteral("UPDATE ta_usuarios SET EMAIL_SERVER = NULL, EMAIL_USUARIO = ?, EMAIL_PASSWORD = ? "
                                          "WHERE NOMBRE = 'demo'"),
                           {ServidorSmtp::Usuario(), ServidorSmtp::Clave()});
        ajuste(QStringLiteral("email_server"), QStringLiteral("Gmail"));
        ajuste(QStringLiteral("email_puerto"), QString::number(sumidero.Puerto()));
        ado().ExecuteBound(QStringLiteral("UPDATE V_MA_EMAIL SET SINCONFIRMACION = ? WHERE EVENTO = 'FACTURA'"), {sinConfirmacion ? 1 : 0});
    }

    // The sink as a mail provider answers: STARTTLS and a login.
    static ServidorSmtp::Opciones comoProveedor()
    {
        ServidorSmtp::Opciones o;
        o.starttls = true;
        o.conLogin = true;
        return o;
    }

    void enviar(const QString& tc, bool forzar = false)
    {
        QString cuenta;
        bool porPantalla = false;
        ventana().VerificaeMail(cuenta, tc, kFactura, porPantalla, forzar);
    }

    // The invoice mailed to the sink with the program's own voucher printing behind it (the
    // real report printer and the shipped forms); the text of the PDF that arrives, empty when
    // no new mail did.
    QString enviarImpresoPorElPrograma(const ServidorSmtp& sumidero)
    {
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const QString& f : bin.entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
            QFile::remove(carpetaPrograma + QLatin1Char('/') + f);
            EXPECT_TRUE(QFile::copy(bin.filePath(f), carpetaPrograma + QLatin1Char('/') + f));
        }
        startup::LiberarMotorImpresion();
        startup::MotorImpresion().setCarpetaReportes(carpetaPrograma);
        // The station of the session is this machine's pair, as start-up makes it.
        suite::Sistema().setIdentidad(QStringLiteral("pc-caja"), QStringLiteral("ana"));
        enSumidero(sumidero, true);
        const qsizetype antes = sumidero.Mensajes().size();
        sending::ImpresionComprobantePrograma programa;
        base::Servicio<sending::ImpresionComprobanteCorreo>::Instalacion instalada(&programa);
        enviar(QStringLiteral("FC"));
        startup::LiberarMotorImpresion();
        suite::Sistema().setIdentidad(QString(), QString());

        const auto recibidos = sumidero.Mensajes();
        EXPECT_EQ(recibidos.size(), antes + 1) << mensajes().join(QLatin1Char('\n')).toStdString();
        const ServidorSmtp::Parte* pdf =
            recibidos.size() > antes ? recibidos.last().Adjunto(QStringLiteral("000900000001A1.PDF")) : nullptr;
        if (!pdf) { return {}; }
        const QString archivo = prueba::carpetaNueva() + QStringLiteral("/adjunto.pdf");
        prueba::escribirBytes(archivo, pdf->bytes);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {archivo, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    ImpresionRegistrada impresion;
};

// An invoice whose event sends without showing: printed to PDF and mailed.
TEST_F(FrmEnviarAutomaticoTest, LaFacturaSeImprimeEnPdfYSeEnvia)
{
    ServidorSmtp sumidero(comoProveedor());
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    enSumidero(sumidero, true);
    base::Servicio<sending::ImpresionComprobanteCorreo>::Instalacion instalada(&impresion);
    enviar(QStringLiteral("FC"));

    EXPECT_EQ(impresion.llamadas, QStringList{QStringLiteral("FC|000900000001A|0|FC||3|Todos|31")});
    const auto recibidos = sumidero.Mensajes();
    ASSERT_EQ(recibidos.size(), 1) << mensajes().join(QLatin1Char('\n')).toStdString();
    const ServidorSmtp::Mensaje& m = recibidos[0];
    EXPECT_EQ(m.asunto, QStringLiteral("Factura(FC 000900000001A)"));
    EXPECT_EQ(m.destinatarios, QStringList{QStringLiteral("administracion@distribuidoraandina.com.ar")});
    EXPECT_EQ(m.Encabezado(QStringLiteral("From")), QStringLiteral("avisos@distribuidoraandina.com.ar"));
    // A blank account names the files after the voucher.
    const ServidorSmtp::Parte* pdf = m.Adjunto(QStringLiteral("000900000001A1.PDF"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_TRUE(pdf->bytes.startsWith("%PDF"));
    EXPECT_EQ(filasLog(QStringLiteral("TC,IdComprobante,Cuenta,Status,Asunto")),
              QStringList{QStringLiteral("FC|000900000001A|000900000001A|OK|Factura(FC 000900000001A)")});
    EXPECT_FALSE(ventana().isVisible());
}

// The program's own voucher printing behind the mail: the demo invoice printed
// with its form by the real report printer, and that PDF is what arrives.
TEST_F(FrmEnviarAutomaticoTest, LaImpresionDelProgramaAdjuntaElComprobanteImpreso)
{
    ServidorSmtp sumidero(comoProveedor());
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    const QString texto = enviarImpresoPorElPrograma(sumidero);
    EXPECT_TRUE(texto.contains(QStringLiteral("Distribuidora Andina S.A."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("FC 0009-00000001 A"))) << texto.toStdString();
}

// A logo cut short or a damaged authority's picture: the invoice is mailed all the same,
// without that picture, and QMERR.LOG names the file once.
TEST_F(FrmEnviarAutomaticoTest, UnaImagenIlegibleNoDetieneElCorreo)
{
    struct Caso {
        const char* archivo;
        Ilegible como;
    };
    ServidorSmtp sumidero(comoProveedor());
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    for (const Caso& c : {Caso{"imagenes/logo.jpg", Ilegible::JpegCortado}, Caso{"AFIP.PNG", Ilegible::PngDanado}}) {
        SCOPED_TRACE(c.archivo);
        escribirImagen(carpetaPrograma + QStringLiteral("/AFIP.PNG"));
        escribirImagen(carpetaPrograma + QStringLiteral("/imagenes/logo.jpg"));
        escribirImagenIlegible(carpetaPrograma + QLatin1Char('/') + q(c.archivo), c.como);
        QFile::remove(carpetaRegistro + QStringLiteral("/QMERR.LOG"));
        const QString texto = enviarImpresoPorElPrograma(sumidero);
        EXPECT_TRUE(texto.contains(QStringLiteral("FC 0009-00000001 A"))) << texto.toStdString();
        const QStringList nombrada = PruebaImpresion::registro().filter(q(c.archivo).section(QLatin1Char('/'), -1));
        ASSERT_EQ(nombrada.size(), 1) << PruebaImpresion::registro().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(nombrada[0].contains(QStringLiteral("no es una imagen que se pueda leer"))) << nombrada[0].toStdString();
    }
}

// An event that asks for the user: the window shows the filled mail and the
// call waits, without sending, until the user leaves it.
TEST_F(FrmEnviarAutomaticoTest, ConConfirmacionEsperaAQueElUsuarioSalga)
{
    ServidorSmtp sumidero;
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    enSumidero(sumidero, false);
    base::Servicio<sending::ImpresionComprobanteCorreo>::Instalacion instalada(&impresion);
    QStringList vistos;
    QTimer salir;
    QObject::connect(&salir, &QTimer::timeout, [&] {
        FrmEnviar& v = ventana();
        if (!v.isVisible()) { return; }
        vistos << v.Caja(QStringLiteral("De")) << v.Caja(QStringLiteral("Para")) << v.Caja(QStringLiteral("Asunto"))
               << QFileInfo(v.txtAttach->text()).fileName();
        salir.stop();
        v.cmdExit->click();
    });
    salir.start(10);
    enviar(QStringLiteral("FC"));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("avisos@distribuidoraandina.com.ar"),
                                   QStringLiteral("administracion@distribuidoraandina.com.ar"),
                                   QStringLiteral("Factura(FC 000900000001A)"), QStringLiteral("000900000001A1.PDF")}));
    EXPECT_TRUE(sumidero.Mensajes().isEmpty());
    EXPECT_TRUE(filasLog(QStringLiteral("Status")).isEmpty());
}

// Two mails of the voucher in the same second share their run folder: when the second printing
// writes nothing, the first one's document is not sent in its place.
TEST_F(FrmEnviarAutomaticoTest, ElDocumentoDeOtroEnvioNoReemplazaAlQueNoSeEscribio)
{
    startup::setReloj([] { return QDateTime(QDate(2025, 3, 10), QTime(10, 0, 0)); });
    ServidorSmtp sumidero(comoProveedor());
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    enSumidero(sumidero, true);
    base::Servicio<sending::ImpresionComprobanteCorreo>::Instalacion instalada(&impresion);
    enviar(QStringLiteral("FC"));
    ASSERT_EQ(sumidero.Mensajes().size(), 1) << mensajes().join(QLatin1Char('\n')).toStdString();

    impresion.escribe = false;
    dialogs::MessageService::instance().clearShown();
    dialogs::DefaultInstance<FrmEnviar>::release();
    enviar(QStringLiteral("FC"));
    startup::setReloj({});
    EXPECT_EQ(impresion.llamadas.size(), 2);
    EXPECT_EQ(sumidero.Mensajes().size(), 1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador|No se pudo generar el documento del comprobante FC "
                                                     "000900000001A.\r\nEl correo no se envió.")});
    EXPECT_EQ(filasLog(QStringLiteral("Status")), QStringList{QStringLiteral("OK")});
}

// What stops the mail before it goes: no printing service, no document, no event.
TEST_F(FrmEnviarAutomaticoTest, SinImpresionSinDocumentoOSinEventoNoSeEnvia)
{
    struct Caso {
        const char* nombre;
        bool instalada;
        bool escribe;
        const char* tc;
        const char* mensaje;   // contained in the one box shown; nullptr: none
        int impresiones;
    };
    const Caso casos[] = {
        {"sin servicio de impresión", false, false, "FC", "La impresión de comprobantes no está disponible.", 0},
        {"el documento no se escribió", true, false, "FC",
         "No se pudo generar el documento del comprobante FC 000900000001A.\r\nEl correo no se envió.", 1},
        {"ningún evento del tipo", true, true, "XX", nullptr, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ServidorSmtp sumidero;
        ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
        enSumidero(sumidero, true);
        impresion.llamadas.clear();
        impresion.escribe = c.escribe;
        dialogs::MessageService::instance().clearShown();
        dialogs::DefaultInstance<FrmEnviar>::release();
        base::Servicio<sending::ImpresionComprobanteCorreo>::Instalacion instalada(c.instalada ? &impresion : nullptr);
        enviar(q(c.tc));
        EXPECT_EQ(impresion.llamadas.size(), c.impresiones);
        const QStringList vistos = mensajes();
        if (c.mensaje) {
            ASSERT_EQ(vistos.size(), 1);
            EXPECT_TRUE(vistos[0].contains(q(c.mensaje))) << vistos[0].toStdString();
        } else {
            EXPECT_TRUE(vistos.isEmpty());
        }
        EXPECT_TRUE(sumidero.Mensajes().isEmpty());
        EXPECT_TRUE(filasLog(QStringLiteral("Status")).isEmpty());
        EXPECT_FALSE(ventana().isVisible());
    }
}

// A voucher mail that goes at once is sent by the mail service alone: the mail
// the user is writing in the open send window stays as it is, on the screen.
TEST_F(FrmEnviarAutomaticoTest, ElEnvioDirectoNoTocaLaVentanaAbierta)
{
    ServidorSmtp sumidero(comoProveedor());
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    enSumidero(sumidero, true);
    base::Servicio<sending::ImpresionComprobanteCorreo>::Instalacion instalada(&impresion);
    FrmEnviar& v = ventana();
    v.Mostrar();
    v.setCaja(QStringLiteral("Para"), QStringLiteral("colega@x.com"));
    v.setCaja(QStringLiteral("Asunto"), QStringLiteral("Borrador"));
    enviar(QStringLiteral("FC"));

    const auto recibidos = sumidero.Mensajes();
    ASSERT_EQ(recibidos.size(), 1) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(recibidos[0].asunto, QStringLiteral("Factura(FC 000900000001A)"));
    EXPECT_EQ(recibidos[0].destinatarios, QStringList{QStringLiteral("administracion@distribuidoraandina.com.ar")});
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.Caja(QStringLiteral("Para")), QStringLiteral("colega@x.com"));
    EXPECT_EQ(v.Caja(QStringLiteral("Asunto")), QStringLiteral("Borrador"));
}
