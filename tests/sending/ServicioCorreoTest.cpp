// The mail service on its own, with no send window: a mail over the real sink,
// what it tells its caller as it goes, and the send log.
#include "PruebaEnviar.h"

#include "sending/ServicioAdjuntos.h"
#include "sending/ServicioCorreo.h"

namespace {

// What a run told, one text each.
class AvisosRegistrados : public sending::AvisosEnvio {
public:
    QStringList vistos;
    void AlDestino(const QString& para) override { vistos << QStringLiteral("Destino(%1)").arg(para); }
    void AlEmpezarMensaje() override { vistos << QStringLiteral("Empezar"); }
    void AlDetenerse() override { vistos << QStringLiteral("Detenerse"); }
    void AlEnviar() override { vistos << QStringLiteral("Enviado"); }
    void AlFallar(const QString& Razones, const QString&) override { vistos << QStringLiteral("Fallo(%1)").arg(Razones); }
};

} // namespace

class ServicioCorreoTest : public PruebaEnviar {};

// A list of two, the second refused by the server: the first arrives, each
// step is told, and the log keeps one line per recipient with its outcome.
TEST_F(ServicioCorreoTest, SinVentanaEnviaAvisaYRegistraCadaDestinatario)
{
    ServidorSmtp::Opciones o = tlsConLogin();
    o.rechazados = {QStringLiteral("rechazado@cliente.test")};
    ServidorSmtp sumidero(o);
    ASSERT_TRUE(sumidero.Activo()) << sumidero.Error().toStdString();
    cuentaEnSumidero(sumidero);

    sending::ServicioAdjuntos adjuntos;
    sending::ServicioCorreo servicio(adjuntos);
    sending::CuentaEnvio cuenta;
    ASSERT_TRUE(servicio.LeerCuenta(cuenta));
    sending::CorreoSaliente correo;
    correo.De = QStringLiteral("ventas@lupario.test");
    correo.Para = QStringLiteral("ana@cliente.test;rechazado@cliente.test");
    correo.Asunto = QStringLiteral("Resumen");
    correo.Mensaje = QStringLiteral("Hola\r\nSaludos");
    correo.TC = QStringLiteral("FC");
    correo.IdComprobante = QStringLiteral("000100001234A");
    correo.Cuenta = QStringLiteral("C1");
    AvisosRegistrados avisos;
    EXPECT_TRUE(servicio.Enviar(correo, cuenta, avisos));
    EXPECT_TRUE(servicio.HuboFallo());

    const auto recibidos = sumidero.Mensajes();
    ASSERT_EQ(recibidos.size(), 1) << mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(recibidos[0].destinatarios, QStringList{QStringLiteral("ana@cliente.test")});
    const QString fallo = QStringLiteral("Fallo(No se pudo enviar el correo, verifique la configuracion de la cuenta)");
    EXPECT_EQ(avisos.vistos, (QStringList{QStringLiteral("Destino(ana@cliente.test)"), QStringLiteral("Empezar"), QStringLiteral("Enviado"),
                                          QStringLiteral("Destino(rechazado@cliente.test)"), QStringLiteral("Empezar"), fallo}));
    EXPECT_EQ(filasLog(QStringLiteral("De,Para,Asunto,TC,IdComprobante,Cuenta,CuentaEmail,Status")),
              (QStringList{QStringLiteral("ventas@lupario.test|ana@cliente.test|Resumen|FC|000100001234A|C1|envios@lupario.test|OK"),
                           QStringLiteral("ventas@lupario.test|rechazado@cliente.test|Resumen|FC|000100001234A|C1|envios@lupario.test|"
                                          "No se pudo enviar el correo, verifique la configuracion de la cuenta")}));
    // No window was made for it.
    EXPECT_FALSE(dialogs::DefaultInstance<sending::FrmEnviar>::exists());
}
