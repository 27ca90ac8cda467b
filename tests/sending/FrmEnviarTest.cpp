// The send window: its account, the run over the recipients, a real mail to
// the SMTP sink, the server's refusals, the send log, WhatsApp links, the page
// mail of an account, the attachment dialog and the keys.
#include "PruebaEnviar.h"

#include "pages/ServiciosEnvio.h"
#include "platform/base/Cp1252.h"
#include "sending/ServicioEnvio.h"
#include "support/LimiteArchivo.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrlQuery>

using sending::FrmEnviar;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

} // namespace

class FrmEnviarTest : public PruebaEnviar {};

// The account of the user row, or of the settings when the row has no login.
TEST_F(FrmEnviarTest, LaCuentaDeEnvioSaleDelUsuarioODeLosAjustes)
{
    struct Caso {
        const char* proveedor;   // of the user row; nullptr: no row
        const char* usuario;
        const char* puertoAjuste;
        const char* esperado;    // Proveedor|Usuario|ServidorOtro|Puerto|Remitente
    };
    const Caso casos[] = {
        {"gmail", "ana@x.com", "", "gmail|ana@x.com||465|de@empresa.com"},
        {" Hotmail", "ana@x.com", "", " Hotmail|ana@x.com||25|de@empresa.com"},
        // A provider that is not the known word gets its port from the settings.
        {" Gmail", "ana@x.com", "587", " Gmail|ana@x.com||587|de@empresa.com"},
        // Without a login anywhere the fallback account of the settings is used.
        {nullptr, "", "", "Otro|respaldo@empresa.com|mail.empresa.com|25|de@empresa.com"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        ejecutar(QStringLiteral("DELETE FROM ta_usuarios"));
        if (c.proveedor) { cuentaDemo(q(c.proveedor), q(c.usuario), QStringLiteral("clave-secreta")); }
        ajuste(QStringLiteral("email_puerto"), q(c.puertoAjuste));
        ajuste(QStringLiteral("eMail_De"), QStringLiteral("de@empresa.com"));
        ajuste(QStringLiteral("email_respaldo_usuario"), QStringLiteral("respaldo@empresa.com"));
        ajuste(QStringLiteral("email_respaldo_password"), QStringLiteral("clave-secreta"));
        ajuste(QStringLiteral("email_respaldo_server"), QStringLiteral("mail.empresa.com"));
        dialogs::DefaultInstance<FrmEnviar>::release();
        FrmEnviar& v = ventana();
        v.Cargar();
        const sending::CuentaEnvio& cu = v.Cuenta_Envio();
        EXPECT_EQ(QStringList({cu.Proveedor, cu.Usuario, cu.ServidorOtro, cu.Puerto, cu.Remitente}).join(QLatin1Char('|')), q(c.esperado));
        EXPECT_EQ(cu.Clave, QStringLiteral("clave-secreta"));
        EXPECT_EQ(v.Caja(QStringLiteral("De")), QStringLiteral("de@empresa.com"));
        // The password is in no box of the window.
        for (QLineEdit* caja : v.findChildren<QLineEdit*>()) { EXPECT_FALSE(caja->text().contains(QStringLiteral("clave-secreta"))); }
        for (QPlainTextEdit* caja : v.findChildren<QPlainTextEdit*>()) {
            EXPECT_FALSE(caja->toPlainText().contains(QStringLiteral("clave-secreta")));
        }
    }
}

// The run over the recipients box: one message per address of a list, the
// port by provider, and where a refusal ends the run or goes on.
TEST_F(FrmEnviarTest, ElEnvioRecorreLosDestinatarios)
{
    struct Caso {
        const char* nombre;
        const char* proveedor;
        const char* puerto;
        const char* para;
        std::set<int> crearFalla;
        const char* destinatarioFalla;
        QStringList llamadas;
        bool botonHabilitado;
    };
    const QString conectarOtro = QStringLiteral("Conectar(smtp.otro.com,u@x.com,25)");
    const Caso casos[] = {
        {"lista con ; final", "Otro", "2525", "a@x.com;b@x.com;", {}, "",
         {conectarOtro, "Crear", "Para(a@x.com)", "Enviar(Asunto)", "Crear", "Para(b@x.com)", "Enviar(Asunto)"}, true},
        {"una dirección tal cual", "Otro", "", " a@x.com ", {}, "", {conectarOtro, "Crear", "Para( a@x.com )", "Enviar(Asunto)"}, true},
        {"selección múltiple vacía", "Otro", "", "Seleccion Multiple", {}, "", {conectarOtro}, true},
        {"Gmail sin puerto", "Gmail", "", "a@x.com", {}, "",
         {"Conectar(smtp.gmail.com,u@x.com,465)", "Crear", "Para(a@x.com)", "Enviar(Asunto)"}, true},
        {"Gmail 587", "Gmail", "587", "a@x.com", {}, "",
         {"Conectar(smtp.gmail.com,u@x.com,587)", "Crear", "Para(a@x.com)", "Enviar(Asunto)"}, true},
        {"proveedor desconocido", "Propio", "2526", "a@x.com", {}, "",
         {"Conectar(,u@x.com,2526)", "Crear", "Para(a@x.com)", "Enviar(Asunto)"}, true},
        {"Crear falla en el segundo de tres", "Otro", "", "a@x.com;b@x.com;c@x.com", {2}, "",
         {conectarOtro, "Crear", "Para(a@x.com)", "Enviar(Asunto)", "Crear", "Crear", "Para(c@x.com)", "Enviar(Asunto)"}, true},
        {"destinatario rechazado termina", "Otro", "", "a@x.com", {}, "a@x.com", {conectarOtro, "Crear", "Para(a@x.com)"}, false},
    };
    registrarXelMail();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        registro = RegistroXelMail{};
        registro.crearFalla = c.crearFalla;
        if (*c.destinatarioFalla) { registro.destinatarioFalla << q(c.destinatarioFalla); }
        dialogs::MessageService::instance().clearShown();
        ejecutar(QStringLiteral("DELETE FROM ta_usuarios"));
        cuentaDemo(q(c.proveedor), QStringLiteral("u@x.com"), QStringLiteral("k"), QStringLiteral("smtp.otro.com"));
        dialogs::DefaultInstance<FrmEnviar>::release();
        FrmEnviar& v = ventana();
        // An event's mail hides the window instead of confirming each message.
        v.IdEvento = QStringLiteral("EVT");
        v.Cargar();
        // The port of the row's account is fixed by its provider; a test port
        // reaches the run through the account as the settings would give it.
        const_cast<sending::CuentaEnvio&>(v.Cuenta_Envio()).Puerto = q(c.puerto);
        v.setCaja(QStringLiteral("De"), QStringLiteral("yo@x.com"));
        v.setCaja(QStringLiteral("Para"), q(c.para));
        v.setCaja(QStringLiteral("Asunto"), QStringLiteral("Asunto"));
        v.cmdSend_Click();
        EXPECT_EQ(registro.llamadas, c.llamadas);
        EXPECT_EQ(v.cmdSend->isEnabled(), c.botonHabilitado);
    }
}

// A mail with two attachments to two recipients, through the real sink over
// STARTTLS with a login: what arrives, the notices and the log rows.
TEST_F(FrmEnviarTest, UnCorreoConAdjuntosLlegaAlServidor)
{
    ServidorSmtp::Opciones o;
    o.starttls = true;
    o.conLogin = true;
    ServidorSmtp sumidero(o);
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    cuentaEnSumidero(sumidero);
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 3000; ++i) { pdf += char(i % 251); }
    const QString a1 = archivo(QStringLiteral("Factura.pdf"), pdf);
    const QString a2 = archivo(q("Remito ñ.txt"), "remito\r\n");

    FrmEnviar& v = ventana();
    v.TC = QStringLiteral("FC");
    v.IdComprobante = QStringLiteral("000100001234A");
    v.Cuenta = QStringLiteral("C1");
    v.Cargar();
    v.setCaja(QStringLiteral("De"), QStringLiteral("ventas@lupario.test"));
    v.setCaja(QStringLiteral("Para"), QStringLiteral("ana@cliente.test;luis@cliente.test;"));
    v.setCaja(QStringLiteral("Asunto"), q("Factura de señas"));
    v.setCaja(QStringLiteral("Mensaje"), QStringLiteral("Hola <cliente> & cía\r\nSaludos"));
    v.txtAttach->setText(a1 + QLatin1Char(';') + a2);
    v.Mostrar();
    v.cmdSend_Click();

    const auto recibidos = sumidero.Mensajes();
    ASSERT_EQ(recibidos.size(), 2) << mensajes().join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 2; ++i) {
        const ServidorSmtp::Mensaje& m = recibidos[i];
        EXPECT_EQ(m.destinatarios, QStringList{i == 0 ? QStringLiteral("ana@cliente.test") : QStringLiteral("luis@cliente.test")});
        EXPECT_TRUE(m.tls);
        EXPECT_EQ(m.usuario, ServidorSmtp::Usuario());
        EXPECT_EQ(m.asunto, q("Factura de señas"));
        EXPECT_EQ(m.Encabezado(QStringLiteral("From")), QStringLiteral("ventas@lupario.test"));
        ASSERT_NE(m.Tipo(QStringLiteral("text/html")), nullptr);
        // The message text is escaped in the HTML body.
        EXPECT_TRUE(m.Tipo(QStringLiteral("text/html"))->texto.contains(QStringLiteral("Hola &lt;cliente&gt; &amp; c")));
        ASSERT_NE(m.Adjunto(QStringLiteral("Factura.pdf")), nullptr);
        EXPECT_EQ(m.Adjunto(QStringLiteral("Factura.pdf"))->bytes, pdf);
        ASSERT_NE(m.Adjunto(q("Remito ñ.txt")), nullptr);
        EXPECT_EQ(m.Adjunto(q("Remito ñ.txt"))->bytes, QByteArray("remito\r\n"));
        EXPECT_FALSE(m.crudo.contains(ServidorSmtp::Clave().toUtf8()));
    }
    // Two recipients of a typed list: one confirmation each.
    EXPECT_EQ(avisos, QStringList(2, QStringLiteral("Aviso del mail|Mensaje Enviado correctamente")));
    EXPECT_EQ(filasLog(QStringLiteral("De,Para,Asunto,adjunto,Usuario,TC,IdComprobante,Status,Cuenta,CuentaEmail,Tipo")),
              (QStringList{q("ventas@lupario.test|ana@cliente.test|Factura de señas|") + a1 + QLatin1Char(';') + a2
                               + QStringLiteral("|demo|FC|000100001234A|OK|C1|envios@lupario.test|E"),
                           q("ventas@lupario.test|luis@cliente.test|Factura de señas|") + a1 + QLatin1Char(';') + a2
                               + QStringLiteral("|demo|FC|000100001234A|OK|C1|envios@lupario.test|E")}));
    EXPECT_FALSE(filasLog(QStringLiteral("FechaHora")).value(0).isEmpty());
    // The last message is kept for the next time, and the window closes only
    // when the caller asked for the preview (it did not).
    EXPECT_EQ(escalar(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE LIKE 'UM_DEMO%'")).toString(),
              QStringLiteral("Hola <cliente> & cía\r\nSaludos"));
    EXPECT_TRUE(v.pSalir);
    EXPECT_TRUE(v.isVisible());
}

// A server that is not there, a wrong password, a server without TLS, an
// address that would carry a header of its own, a file that cannot be read:
// each is told, with the mail server's own reason under the message, and
// nothing goes out that should not; the password is never written anywhere.
TEST_F(FrmEnviarTest, LosRechazosSeInformanYNoEnvianNada)
{
    struct Caso {
        const char* nombre;
        bool detenido;
        const char* clave;
        const char* de;
        const char* para;
        bool adjuntoFaltante;
        const char* mensaje;
        const char* status;   // the log row's Status; nullptr: no row
        const char* motivo;   // how the reason shown under the message starts
        bool sinTls = false;  // the sink offers no STARTTLS (and would take the login in the clear)
        const char* sumidero = "";   // what the sink refuses: "remitente", "destinatario" or "certificado" (for another name)
        long registro = 0;           // the error number of QMERR.LOG's line after a failed send
    };
    const QString autenticar = QStringLiteral(
        "Aviso al operador|No se ha podido autenticar en el server SMTP con los parametros indicados, verifiquelo y vuelva a intentarlo");
    const char* cuenta = "No se pudo enviar el correo, verifique la configuracion de la cuenta";
    const std::string fallidoTexto = std::string("Lupario|El envío del Email falló por las posibles razones:: \r\n") + cuenta;
    const char* fallido = fallidoTexto.c_str();
    const Caso casos[] = {
        // The transport's failure named in Spanish; the server's own reply quoted as it wrote it.
        {"servidor detenido", true, "secreta", "a@lupario.test", "b@lupario.test", false, nullptr, nullptr,
         "No se pudo establecer la conexión con el servidor de correo (127.0.0.1 no acepta conexiones en el puerto {puerto})"},
        {"clave equivocada", false, "equivocada-123", "a@lupario.test", "b@lupario.test", false, nullptr, nullptr,
         "El servidor de correo rechazó el usuario o la contraseña (respuesta del servidor: 535 5.7.8 Authentication credentials "
         "invalid)"},
        {"servidor sin TLS", false, "secreta", "a@lupario.test", "b@lupario.test", false, nullptr, nullptr,
         "El servidor de correo no ofrece conexión segura (TLS): para proteger la contraseña, no se la envía sin ella", true},
        {"destinatario con un encabezado", false, "secreta", "a@lupario.test", "b@lupario.test\r\nBcc: otro@lupario.test", false,
         "Aviso al operador|No se ha podido agregar los destinatarios el correo con los parametros indicados, verifiquelo y vuelva a "
         "intentarlo",
         nullptr, "La dirección «b@lupario.test\r\nBcc: otro@lupario.test» no es válida"},
        {"remitente con un encabezado", false, "secreta", "a@lupario.test\r\nBcc: otro@lupario.test", "b@lupario.test", false,
         "Lupario|El envío del Email falló por las posibles razones:: \r\nNo se pudo enviar el correo, verifique la configuracion de la cuenta",
         "No se pudo enviar el correo, verifique la configuracion de la cuenta", "Faltan el remitente o los destinatarios del correo"},
        {"un adjunto que no existe", false, "secreta", "a@lupario.test", "b@lupario.test", true,
         "Aviso al operador|No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y vuelva a intentarlo", nullptr,
         "No se puede leer el archivo «/no/existe.pdf»"},
        // What the server refused named in Spanish, its reply quoted after it.
        {"remitente rechazado", false, "secreta", "a@lupario.test", "b@lupario.test", false, fallido, cuenta,
         "El servidor de correo rechazó el remitente a@lupario.test (respuesta del servidor: 553 5.7.1 Sender address rejected: not "
         "owned by user)",
         false, "remitente", -2147220973},
        {"destinatario rechazado", false, "secreta", "a@lupario.test", "b@lupario.test", false, fallido, cuenta,
         "El servidor de correo rechazó el destinatario b@lupario.test (respuesta del servidor: 550 5.1.1 Buzon inexistente)", false,
         "destinatario", -2147220973},
        {"certificado de otro nombre", false, "secreta", "a@lupario.test", "b@lupario.test", false, nullptr, nullptr,
         "Falló la conexión segura (TLS) con el servidor de correo (el certificado del servidor es de otro.example, no de 127.0.0.1)",
         false, "certificado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ServidorSmtp::Opciones o;
        o.starttls = !c.sinTls;
        o.conLogin = true;
        o.loginSinTls = c.sinTls;
        if (q(c.sumidero) == QStringLiteral("remitente")) { o.remitentesRechazados = {q(c.de)}; }
        if (q(c.sumidero) == QStringLiteral("destinatario")) { o.rechazados = {q(c.para)}; }
        if (q(c.sumidero) == QStringLiteral("certificado")) { o.nombreCertificado = QStringLiteral("otro.example"); }
        ServidorSmtp sumidero(o);
        ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
        ejecutar(QStringLiteral("DELETE FROM ta_usuarios; DELETE FROM V_MA_EMAILMOV"));
        cuentaEnSumidero(sumidero, q(c.clave));
        if (c.detenido) { sumidero.Detener(); }
        dialogs::MessageService::instance().clearShown();
        QFile::remove(carpetaRegistro + QStringLiteral("/QMERR.LOG"));
        dialogs::DefaultInstance<FrmEnviar>::release();
        FrmEnviar& v = ventana();
        v.MostrarAntes = true;
        v.Cargar();
        v.setCaja(QStringLiteral("De"), q(c.de));
        v.setCaja(QStringLiteral("Para"), q(c.para));
        v.setCaja(QStringLiteral("Asunto"), QStringLiteral("Prueba"));
        const QString existe = archivo(QStringLiteral("a.txt"), "a");
        v.txtAttach->setText(c.adjuntoFaltante ? existe + QStringLiteral(";/no/existe.pdf") : existe);
        v.Mostrar();
        QTest::mouseClick(v.cmdSend, Qt::LeftButton);
        const QString motivo = q(c.motivo).replace(QStringLiteral("{puerto}"), QString::number(sumidero.Puerto()));
        const QString esperado = (c.mensaje ? q(c.mensaje) : autenticar) + QStringLiteral("\r\n\r\nMotivo: ") + motivo;
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(mensajes().first().startsWith(esperado)) << mensajes().first().toStdString();
        // The server could not be used, or refused the message: the error log says why, in the same words.
        if (!c.mensaje || c.registro) {
            const QStringList lineas = PruebaImpresion::registro();
            ASSERT_EQ(lineas.size(), 1);
            EXPECT_TRUE(lineas.first().endsWith(QStringLiteral(" EnviarXelMail Mensaje Ha ocurrido el Siguiente Error (%1) ")
                                                    .arg(c.mensaje ? c.registro : -2147220975)
                                                + motivo))
                << lineas.first().toStdString();
        }
        EXPECT_TRUE(avisos.isEmpty());
        if (!c.detenido) { EXPECT_TRUE(sumidero.Mensajes().isEmpty()); }
        EXPECT_EQ(filasLog(QStringLiteral("Status")), c.status ? QStringList{q(c.status)} : QStringList{});
        // A failed run leaves the window open.
        EXPECT_TRUE(v.isVisible());
        EXPECT_FALSE(v.pSalir);
        EXPECT_FALSE(prueba::leerArchivo(carpetaRegistro + QStringLiteral("/QMERR.LOG")).contains(q(c.clave)));
        for (const QString& m : mensajes()) { EXPECT_FALSE(m.contains(q(c.clave))); }
    }
}

// An account like the demo company's, a user name and no password, mails a
// server without TLS: there is no password to protect. Given a password, the
// same server is refused, and the refusal says it protects the password.
TEST_F(FrmEnviarTest, SinClaveNoSeExigeTlsYConClaveSeLaProtege)
{
    ServidorSmtp sumidero;
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    for (const QString& clave : {QString(), QStringLiteral("secreta")}) {
        SCOPED_TRACE(clave.toStdString());
        ejecutar(QStringLiteral("DELETE FROM ta_usuarios"));
        dialogs::MessageService::instance().clearShown();
        cuentaEnSumidero(sumidero, clave);
        dialogs::DefaultInstance<FrmEnviar>::release();
        FrmEnviar& v = ventana();
        v.Cargar();
        v.setCaja(QStringLiteral("De"), QStringLiteral("demo@distribuidoraandina.com.ar"));
        v.setCaja(QStringLiteral("Para"), QStringLiteral("cliente@lupario.test"));
        v.setCaja(QStringLiteral("Asunto"), QStringLiteral("Prueba"));
        v.Mostrar();
        QTest::mouseClick(v.cmdSend, Qt::LeftButton);
        if (clave.isEmpty()) {
            EXPECT_EQ(mensajes(), QStringList{});
            ASSERT_EQ(sumidero.Mensajes().size(), 1);
            EXPECT_FALSE(sumidero.Mensajes()[0].tls);
            EXPECT_EQ(avisos, QStringList{QStringLiteral("Aviso del mail|Mensaje Enviado correctamente")});
        } else {
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador|No se ha podido autenticar en el server SMTP con los "
                                                             "parametros indicados, verifiquelo y vuelva a intentarlo\r\n\r\nMotivo: "
                                                             "El servidor de correo no ofrece conexión segura (TLS): para proteger la "
                                                             "contraseña, no se la envía sin ella")});
            EXPECT_EQ(sumidero.Mensajes().size(), 1);
        }
    }
}

// A WhatsApp message opens its link in the desktop's browser, every character
// of it encoded, and is logged only when the browser took it.
TEST_F(FrmEnviarTest, WhatsappAbreElEnlaceYLoRegistra)
{
    FrmEnviar& v = ventana();
    v.TC = QStringLiteral("FC");
    v.IdComprobante = QStringLiteral("000100001234A");
    v.Cuenta = QStringLiteral("C1");
    v.Cargar();
    v.optMetodoEnvio[1]->setChecked(true);
    v.optMetodoEnvio_Click(1);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Formulario Envio de Whatsapp"));
    v.txtParaWhatsapp->setText(QStringLiteral("11 4567-8901"));
    const QString texto = QStringLiteral("Hola & Juan #1 100%\r\nSaludos+");
    v.txtMensajeWhatsapp->setPlainText(texto);
    v.cmdEnviarWhatsapp_Click();

    ASSERT_EQ(abiertas.size(), 1);
    const QUrl url = abiertas[0];
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("web.whatsapp.com"));
    EXPECT_EQ(url.path(), QStringLiteral("/send"));
    const QUrlQuery consulta(url);
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), QStringLiteral("+5491145678901"));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("Hola & Juan #1 100%\nSaludos+"));
    EXPECT_TRUE(v.pSalir);
    EXPECT_EQ(filasLog(QStringLiteral("De,Para,Asunto,adjunto,Status,CuentaEmail,Tipo,TC,IdComprobante,Cuenta")),
              QStringList{QStringLiteral("demo|1145678901|Enviado Via Whatsapp||OK|Whatsapp|E|FC|000100001234A|C1")});
    EXPECT_EQ(filasLog(QStringLiteral("mensaje")), QStringList{texto});

    // A browser that cannot be opened: told, and no row.
    abrirResponde = false;
    v.cmdEnviarWhatsapp_Click();
    EXPECT_EQ(mensajes(), QStringList{q("Aviso|No se pudo abrir el navegador para enviar el mensaje de WhatsApp.")});
    EXPECT_EQ(filasLog(QStringLiteral("Status")).size(), 1);
}

// The log's texts are cut to their columns; the answered flag finds its row by
// the exact message id.
TEST_F(FrmEnviarTest, ElRegistroCortaLosTextosYMarcaLoContestado)
{
    FrmEnviar& v = ventana();
    v.Cargar();
    v.setCaja(QStringLiteral("Para"), QString(300, QLatin1Char('p')));
    bool hayError = true;
    v.RegistrarEnvio(hayError, QString(400, QLatin1Char('r')), QStringLiteral("EVT"), false);
    EXPECT_EQ(filasLog(QStringLiteral("length(Para),length(Status),CodigoActivador")), QStringList{QStringLiteral("255|255|EVT")});

    ejecutar(QStringLiteral("INSERT INTO V_MA_EMAILMOV (UIDL, STATUS) VALUES ('x''1', 'NUEVO'), ('x1', 'NUEVO')"));
    v.ActualizaContestado(QStringLiteral(" ana "), QStringLiteral("x'1"), QString());
    EXPECT_EQ(filasLog(QStringLiteral("uidl,Status,contestadopor")).mid(1),
              (QStringList{QStringLiteral("x'1|HTML|ana"), QStringLiteral("x1|NUEVO|<null>")}));
}

// The page of an account in the send window: its text as the message, the page
// as the attachment and the account's address as the recipient.
TEST_F(FrmEnviarTest, ElCorreoDeUnaCuentaLlevaSuPagina)
{
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, MAIL) VALUES ('C1', 'cliente@x.com')"));
    cuentaDemo(QStringLiteral("Otro"), QStringLiteral("demo@empresa.com"), QString());
    const QString pagina = archivo(QStringLiteral("cuenta.htm"), base::Cp1252::encode(q("<HTML>\r\n<BODY>Saldo año\r\n</BODY></HTML>\r\n")));
    FrmEnviar& v = ventana();
    v.EnviarMail_Especial(QStringLiteral("C1"), pagina);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.Caja(QStringLiteral("Mensaje")), q("<HTML><BODY>Saldo año</BODY></HTML>"));
    EXPECT_EQ(v.txtAttach->text(), pagina + QLatin1Char(';'));
    EXPECT_EQ(v.Caja(QStringLiteral("Para")), QStringLiteral("cliente@x.com"));
    EXPECT_EQ(v.Caja(QStringLiteral("De")), QStringLiteral("demo@empresa.com"));
    EXPECT_TRUE(v.MostrarAntes);
    EXPECT_EQ(v.ArchivoWeb, pagina);

    // An account without a row gets no recipient; no page, no window.
    dialogs::DefaultInstance<FrmEnviar>::release();
    ventana().EnviarMail_Especial(QStringLiteral("C2"), pagina);
    EXPECT_EQ(ventana().Caja(QStringLiteral("Para")), QString());
    dialogs::DefaultInstance<FrmEnviar>::release();
    ventana().EnviarMail_Especial(QStringLiteral("C1"), QString());
    EXPECT_FALSE(ventana().isVisible());
}

// Attachments chosen in the file dialog are added to the list; cancelling says nothing.
TEST_F(FrmEnviarTest, ElDialogoDeAdjuntosAgregaYCancelarNoAvisa)
{
    FrmEnviar& v = ventana();
    v.Cargar();
    v.txtAttach->setText(QStringLiteral("/d/a.pdf"));
    dialogs::FileDialogService::instance().queueAnswer(QStringLiteral("/d/b.pdf\n/d/c.pdf"));
    v.cmdBrowse_Click();
    EXPECT_EQ(v.txtAttach->text(), QStringLiteral("/d/a.pdf;/d/b.pdf;/d/c.pdf"));
    v.cmdBrowse_Click();
    EXPECT_EQ(v.txtAttach->text(), QStringLiteral("/d/a.pdf;/d/b.pdf;/d/c.pdf"));
    EXPECT_TRUE(mensajes().isEmpty());
}

// Opening the attachments: each document of the list with the desktop's
// program; a program, a script or a missing file is refused with a message.
TEST_F(FrmEnviarTest, AbrirAdjuntosSoloAbreDocumentos)
{
    const QString doc = archivo(QStringLiteral("Factura 1.pdf"), "%PDF");
    const QString script = archivo(QStringLiteral("instalar.sh"), "#!/bin/sh\n");
    const QString programa = archivo(QStringLiteral("programa"), "\x7f" "ELF");
    QFile(programa).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FrmEnviar& v = ventana();
    v.AbrirAdjunto(doc + QLatin1Char(';') + script + QLatin1Char(';') + programa + QStringLiteral(";/no/existe.pdf;"), 2);
    EXPECT_EQ(abiertas, QList<QUrl>{QUrl::fromLocalFile(doc)});
    EXPECT_EQ(mensajes().size(), 3);
}

// The FTP list's line that does not fit (the file-size limit reached part way):
// the list stays as it was, without half a name for the upload to send, and the
// user is told, with its line in QMERR.LOG.
TEST_F(FrmEnviarTest, UnaLineaQueNoCabeEnLaListaFtpSeAvisaYLaListaQuedaComoEstaba)
{
    const QByteArray antes = QByteArray(4088, 'x') + "\r\n";
    const QString lista = archivo(QStringLiteral("ComandosI.txt"), antes);
    FrmEnviar& v = ventana();
    bool escrito = true;
    {
        LimiteArchivo limite(4096);
        ASSERT_TRUE(limite.Activo());
        escrito = v.crearArchivo(lista, QStringLiteral("factura-0001-00012345.pdf"), false);
    }
    EXPECT_FALSE(escrito);
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    const QString motivo = QStringLiteral("No se pudo escribir el archivo %1: superó el tamaño máximo que se permite a un archivo en la "
                                          "carpeta %2. El archivo queda como estaba.")
                               .arg(lista, QFileInfo(lista).absolutePath());
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes()[0].endsWith(QStringLiteral("Error (75) ") + motivo)) << mensajes()[0].toStdString();
    const QStringList lineas = PruebaImpresion::registro();
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].contains(QStringLiteral("Rutina: - crearArchivo Mensaje Ha ocurrido el Siguiente Error (75) ") + motivo))
        << lineas[0].toStdString();
}

// A typed-out mail of the "Otro" account sends a link instead of its text;
// when no link could be made for this message's file, the message does not go
// (neither empty nor with an earlier link) and the failure is logged.
TEST_F(FrmEnviarTest, SinEnlaceDelAdjuntoNoSeEnviaElMensaje)
{
    registrarXelMail();
    cuentaDemo(QStringLiteral("Otro"), QStringLiteral("u@x.com"), QStringLiteral("k"), QStringLiteral("smtp.otro.com"));
    // The FTP settings live on the statistics connection; here they have no customer code.
    suite::ConexionBaseDatos& estadisticas = suite::ConexionEstadisticas();
    estadisticas.setServidor(QStringLiteral("sqlite"));
    estadisticas.setBaseDatos(m_archivo);
    estadisticas.setUsuario(QStringLiteral("demo"));
    QString texto;
    ASSERT_TRUE(estadisticas.Conectar(false, 3, texto, true, false));
    FrmEnviar& v = ventana();
    v.MostrarAntes = true;
    v.Cargar();
    v.txtfields[3]->hide();
    v.setCaja(QStringLiteral("De"), QStringLiteral("yo@x.com"));
    v.setCaja(QStringLiteral("Para"), QStringLiteral("a@x.com"));
    v.txtAttach->setText(archivo(QStringLiteral("Factura.pdf"), "%PDF"));
    v.cmdSend_Click();
    EXPECT_EQ(registro.llamadas, (QStringList{QStringLiteral("Conectar(smtp.otro.com,u@x.com,25)"), QStringLiteral("Crear"),
                                              QStringLiteral("Para(a@x.com)")}));
    const QString razon = QStringLiteral("No se pudo subir el adjunto al sitio web para enviar su enlace");
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("Aviso|Debe configurar el codigo de cliente!\r\nComuniquese con Brisca Plus."),
                                       QStringLiteral("Lupario|El envío del Email falló por las posibles razones:: \r\n") + razon}));
    EXPECT_EQ(filasLog(QStringLiteral("Status")), QStringList{razon});
    EXPECT_TRUE(v.LinkAdjunto().isEmpty());
    EXPECT_TRUE(v.cmdSend->isEnabled());
}

// The mail of a page window (the analysis window's "Enviar via e-Mail") as the
// user sends it: the recipient and subject typed into the window, then one F2
// wherever the focus is. One key, one connection, one message; what arrives is
// what was typed, and the window closes after it.
TEST_F(FrmEnviarTest, UnF2EnviaUnaVezLoQueSeEscribio)
{
    ServidorSmtp sumidero(tlsConLogin());
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    cuentaEnSumidero(sumidero);
    const QString pagina = archivo(QStringLiteral("RP_lupario_1.htm"), "<HTML><BODY>Analisis de PR</BODY></HTML>\r\n");
    sending::ServicioEnvio envio;

    // The focused control when F2 is pressed.
    const char* focos[] = {"Para", "Asunto", "Mensaje"};
    int enviados = 0;
    for (const char* foco : focos) {
        SCOPED_TRACE(foco);
        pages::CorreoPreparado correo;
        correo.paginaVista = pagina;
        correo.remitente = QStringLiteral("ventas@lupario.test");
        correo.mensaje = QStringLiteral("Analisis de PR");
        correo.adjuntos = {pagina};
        envio.EnviarCorreo(correo);
        FrmEnviar& v = ventana();
        ASSERT_TRUE(v.isVisible());
        QTest::keyClicks(v.txtfields[1], QStringLiteral("ana@cliente.test"));
        QTest::keyClicks(v.txtfields[2], q("Informe de marzo ") + q(foco));
        QWidget* enfocado = v.txtfields[suite::AyudaFormularios().IndiceControl(q(foco), v.txtfields)];
        enfocado->setFocus();
        QTest::keyClick(enfocado, Qt::Key_F2);
        ++enviados;

        EXPECT_EQ(mensajes(), QStringList{});
        EXPECT_EQ(sumidero.Conexiones(), enviados);
        const auto recibidos = sumidero.Mensajes();
        ASSERT_EQ(recibidos.size(), enviados);
        const ServidorSmtp::Mensaje& m = recibidos.last();
        EXPECT_EQ(m.destinatarios, QStringList{QStringLiteral("ana@cliente.test")});
        EXPECT_EQ(m.asunto, q("Informe de marzo ") + q(foco));
        EXPECT_EQ(m.Encabezado(QStringLiteral("From")), QStringLiteral("ventas@lupario.test"));
        ASSERT_NE(m.Tipo(QStringLiteral("text/plain")), nullptr);
        EXPECT_TRUE(m.Tipo(QStringLiteral("text/plain"))->texto.contains(QStringLiteral("Analisis de PR")));
        EXPECT_NE(m.Adjunto(QStringLiteral("RP_lupario_1.htm")), nullptr);
        EXPECT_EQ(avisos.size(), enviados);
        // Sent: the window of a page mail closes.
        EXPECT_FALSE(v.isVisible());
    }
}

// A send that ends early (an address the mail cannot take) is told once per
// key, and the window opened again for the next mail has its send button back.
TEST_F(FrmEnviarTest, TrasUnEnvioFallidoLaVentanaVuelveConElBotonDeEnvio)
{
    ServidorSmtp sumidero(tlsConLogin());
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    cuentaEnSumidero(sumidero);
    sending::ServicioEnvio envio;
    pages::CorreoPreparado correo;
    correo.paginaVista = archivo(QStringLiteral("RP_lupario_2.htm"), "<HTML><BODY>x</BODY></HTML>\r\n");
    correo.remitente = QStringLiteral("ventas@lupario.test");
    correo.mensaje = QStringLiteral("x");
    envio.EnviarCorreo(correo);
    FrmEnviar& v = ventana();
    QTest::keyClicks(v.txtfields[1], QStringLiteral("sin arroba"));
    QTest::keyClick(v.txtfields[1], Qt::Key_F2);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Aviso al operador|No se ha podido agregar los destinatarios el correo con "
                                                     "los parametros indicados, verifiquelo y vuelva a intentarlo\r\n\r\n"
                                                     "Motivo: La dirección «sin arroba» no es válida")});
    EXPECT_TRUE(sumidero.Mensajes().isEmpty());
    EXPECT_TRUE(v.isVisible());
    EXPECT_FALSE(v.cmdSend->isEnabled());

    // Esc leaves it; the next mail opens it with its button and none of the old boxes.
    QTest::keyClick(v.txtfields[1], Qt::Key_Escape);
    EXPECT_FALSE(v.isVisible());
    envio.EnviarCorreo(correo);
    EXPECT_TRUE(v.isVisible());
    EXPECT_TRUE(v.cmdSend->isEnabled());
    EXPECT_EQ(v.Caja(QStringLiteral("Para")), QString());
    EXPECT_EQ(v.Caja(QStringLiteral("Mensaje")), QStringLiteral("x"));
}

// A mail filled in without the window (the automatic voucher mail) carries its
// message as the window's message box would give it back.
TEST_F(FrmEnviarTest, ElTextoSinVentanaEsElDeLaCaja)
{
    const QString textos[] = {
        QStringLiteral("una línea"),
        QStringLiteral("\r\n\r\nEmpresa S.A."),
        QStringLiteral("lf\nsolo\ry cr\r\rfin"),
        QStringLiteral("sep\u2029parrafo\u2028linea"),
        QStringLiteral("no\u00a0separa"),
        QStringLiteral("  \r\n"),
    };
    FrmEnviar& v = ventana();
    v.Cargar();
    for (const QString& t : textos) {
        SCOPED_TRACE(t.toStdString());
        v.setCaja(QStringLiteral("Mensaje"), t);
        EXPECT_EQ(sending::TextoDeCaja(t), v.Caja(QStringLiteral("Mensaje")));
    }
}
