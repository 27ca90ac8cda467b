/*
 * Tests the composing of mail messages and their delivery over SMTP, mostly against a local server
 * that keeps what it receives. The composing functions are checked alone first: which addresses
 * are accepted and how headers are encoded. The delivery tests then open a session, send through
 * it and read back the server's parsed copy, varying encryption, login and refusals by the options
 * given to the server and the transport. The last test needs a server that misbehaves before any
 * greeting, so it answers on a raw socket from the client's own pump callback.
 */
#include "platform/mail/ConexionSmtp.h"
#include "platform/mail/MensajeCorreo.h"

#include "support/ImprimirQString.h"
#include "support/ServidorSmtp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A fixed moment with an offset of -10800 seconds, so the Date header can be compared letter by
// letter: 09:07:03 -0300.
const QDateTime kFecha(QDate(2025, 3, 5), QTime(9, 7, 3), QTimeZone(-3 * 3600));

// Without login both user and password stay empty, which opens the session with no authentication.
mail::Acceso acceso(const ServidorSmtp& s, bool conLogin, const QString& clave = ServidorSmtp::Clave())
{
    return mail::Acceso{QStringLiteral("127.0.0.1"), s.Puerto(), conLogin ? ServidorSmtp::Usuario() : QString(),
                          conLogin ? clave : QString()};
}

// The smallest message the tests send: one recipient, plain text only, and replies directed to the
// sender.
mail::Mensaje mensajeSimple(const QString& para, const QString& asunto = QStringLiteral("Prueba"))
{
    mail::Mensaje m;
    m.remitente = QStringLiteral("ventas@lupario.test");
    m.responderA = m.remitente;
    m.destinatarios = {para};
    m.asunto = asunto;
    m.texto = QStringLiteral("Hola");
    return m;
}

bool enviar(mail::ConexionSmtp& c, const mail::Mensaje& m)
{
    QStringList para;
    for (const QString& d : m.destinatarios) { para << *mail::DireccionDe(d); }
    return c.enviar(*mail::DireccionDe(m.remitente), para, mail::ArmarMensaje(m, kFecha));
}

// An accepted text holds exactly one address: blanks around it and a display name are dropped,
// while a list, inner blanks or a stray bracket are refused. A line break is refused as well,
// since the rest could reach the server as another SMTP command.
TEST(MensajeCorreo, DireccionesAceptadasYRechazadas)
{
    const struct {
        const char* texto;
        const char* direccion;   // nullptr: refused
    } casos[] = {
        {"ana@ejemplo.com", "ana@ejemplo.com"},
        {"  ana.perez+fc@ejemplo.com.ar ", "ana.perez+fc@ejemplo.com.ar"},
        {"Ana Pérez <ana@ejemplo.com>", "ana@ejemplo.com"},
        {"", nullptr},
        {"   ", nullptr},
        {"ana", nullptr},
        {"ana@", nullptr},
        {"a b@ejemplo.com", nullptr},
        {"ana@ejemplo.com;beto@ejemplo.com", nullptr},
        {"ana@ejemplo.com\r\nRCPT TO:<otro@x.com>", nullptr},
        {"ana@ejemplo.com>", nullptr},
    };
    for (const auto& c : casos) {
        const auto d = mail::DireccionDe(QString::fromUtf8(c.texto));
        if (c.direccion) {
            ASSERT_TRUE(d.has_value()) << c.texto;
            EXPECT_EQ(d->toStdString(), c.direccion);
        } else {
            EXPECT_FALSE(d.has_value()) << c.texto;
        }
    }
}

// Plain ASCII passes unchanged, and a CR LF in the value shrinks to one blank, so the Bcc stays
// part of the subject text instead of starting a header of its own. Any other text becomes Base64
// encoded words.
TEST(MensajeCorreo, UnEncabezadoNoPuedeAbrirOtro)
{
    EXPECT_EQ(mail::EncabezadoCodificado(QStringLiteral("Factura FC 0001")), QByteArray("Factura FC 0001"));
    EXPECT_EQ(mail::EncabezadoCodificado(QStringLiteral("Hola\r\nBcc: otro@x.com")), QByteArray("Hola Bcc: otro@x.com"));
    const QByteArray codificado = mail::EncabezadoCodificado(QStringLiteral("Año 2025 – factura Nº 12 de la señora Müller con descripción larga"));
    EXPECT_TRUE(codificado.startsWith("=?UTF-8?B?"));
    // The standard allows 76 characters on a line with encoded words; splitting at LF can leave a
    // CR at the end, hence 77.
    for (const QByteArray& linea : codificado.split('\n')) { EXPECT_LE(linea.size(), 77) << linea.constData(); }
}

// Each test gets its own instance and with it a fresh temporary folder, which is deleted with its
// files when the test ends.
class ConexionSmtpTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;

    // Writes a file into the temporary folder and returns its path. The QFile closes as the
    // function returns, so the data is on disk before the path is used as an attachment.
    QString archivo(const QString& nombre, const QByteArray& datos)
    {
        const QString ruta = m_dir.filePath(nombre);
        QFile f(ruta);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return ruta;
    }
};

TEST_F(ConexionSmtpTest, UnMensajeConCuerposYAdjuntosLlegaComoSeArmo)
{
    ServidorSmtp s;
    ASSERT_TRUE(s.Activo()) << s.Error().toStdString();
    QByteArray binario;
    // 768 bytes, each value from 0 to 255 three times, so zeros, line breaks and high bytes must
    // all survive the transport encoding.
    for (int i = 0; i < 3 * 256; ++i) { binario += static_cast<char>(i % 256); }
    const QString pdf = archivo(QStringLiteral("Factura Nº 12.pdf"), binario);
    // The byte E1 is á in Windows-1252 and invalid as UTF-8 here; the attachment must arrive byte
    // for byte, not re-encoded.
    const QString htm = archivo(QStringLiteral("pagina.htm"), "<HTML><BODY>p\xe1gina</BODY></HTML>");

    mail::ConexionSmtp c;
    ASSERT_TRUE(c.abrir(acceso(s, false))) << c.ultimoFallo().texto.toStdString();
    mail::Mensaje m = mensajeSimple(QStringLiteral("cliente@ejemplo.com"), QStringLiteral("Factura Nº 12 – año 2025"));
    m.destinatarios << QStringLiteral("Contador <conta@ejemplo.com>");
    // The text breaks its lines with CR LF and the HTML with a lone LF; both are expected back
    // exactly as given.
    m.texto = QStringLiteral("Estimado cliente:\r\nadjuntamos la factura.");
    m.html = QStringLiteral("<HTML><BODY>Estimado cliente:<BR>\nadjuntamos la factura.</BODY></HTML>");
    m.adjuntos = {pdf, htm};
    ASSERT_TRUE(enviar(c, m)) << c.ultimoFallo().texto.toStdString();

    const auto recibidos = s.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    const auto& r = recibidos[0];
    EXPECT_EQ(r.remitente, QStringLiteral("ventas@lupario.test"));
    // The second recipient was added with a display name, but the server must have been given the
    // bare address.
    EXPECT_EQ(r.destinatarios, (QStringList{QStringLiteral("cliente@ejemplo.com"), QStringLiteral("conta@ejemplo.com")}));
    EXPECT_EQ(r.asunto, QStringLiteral("Factura Nº 12 – año 2025"));
    EXPECT_EQ(r.Encabezado(QStringLiteral("From")), QStringLiteral("ventas@lupario.test"));
    EXPECT_EQ(r.Encabezado(QStringLiteral("Reply-To")), QStringLiteral("ventas@lupario.test"));
    EXPECT_EQ(r.Encabezado(QStringLiteral("Date")), QStringLiteral("Wed, 05 Mar 2025 09:07:03 -0300"));
    // The part after the @ comes from the sender's address.
    EXPECT_TRUE(r.Encabezado(QStringLiteral("Message-ID")).endsWith(QStringLiteral("@lupario.test>")));
    // The outer container holds the attachments, and the one inside it offers the plain text and
    // the HTML as two versions of the same body.
    EXPECT_EQ(r.tiposMultiparte, (QStringList{QStringLiteral("multipart/mixed"), QStringLiteral("multipart/alternative")}));
    ASSERT_NE(r.Tipo(QStringLiteral("text/plain")), nullptr);
    EXPECT_EQ(r.Tipo(QStringLiteral("text/plain"))->texto, m.texto);
    ASSERT_NE(r.Tipo(QStringLiteral("text/html")), nullptr);
    EXPECT_EQ(r.Tipo(QStringLiteral("text/html"))->texto, m.html);
    ASSERT_NE(r.Adjunto(QStringLiteral("Factura Nº 12.pdf")), nullptr);
    EXPECT_EQ(r.Adjunto(QStringLiteral("Factura Nº 12.pdf"))->tipo, QStringLiteral("application/pdf"));
    EXPECT_EQ(r.Adjunto(QStringLiteral("Factura Nº 12.pdf"))->bytes, binario);
    ASSERT_NE(r.Adjunto(QStringLiteral("pagina.htm")), nullptr);
    EXPECT_EQ(r.Adjunto(QStringLiteral("pagina.htm"))->bytes, QByteArray("<HTML><BODY>p\xe1gina</BODY></HTML>"));
    // Every line of the message within the limit of the standard.
    for (const QByteArray& linea : r.crudo.split('\n')) { EXPECT_LE(linea.size(), 999); }
}

TEST_F(ConexionSmtpTest, LosMensajesDeUnaSesionVanPorUnaConexion)
{
    ServidorSmtp s;
    ASSERT_TRUE(s.Activo()) << s.Error().toStdString();
    mail::ConexionSmtp c;
    ASSERT_TRUE(c.abrir(acceso(s, false)));
    for (int i = 0; i < 3; ++i) { ASSERT_TRUE(enviar(c, mensajeSimple(QStringLiteral("c%1@ejemplo.com").arg(i)))); }
    const auto recibidos = s.Mensajes();
    ASSERT_EQ(recibidos.size(), 3);
    // A set keeps distinct values only, so a size of 1 means the three messages share the same
    // par; the client's own count of connections must agree.
    QSet<QString> pares;
    for (const auto& r : recibidos) { pares.insert(r.par); }
    EXPECT_EQ(pares.size(), 1);
    EXPECT_EQ(c.conexionesAbiertas(), 1);
}

TEST_F(ConexionSmtpTest, StarttlsConLoginConfiandoEnElCertificadoDeLaPrueba)
{
    ServidorSmtp::Opciones o;
    o.starttls = true;
    o.conLogin = true;
    ServidorSmtp s(o);
    ASSERT_TRUE(s.Activo()) << s.Error().toStdString();

    mail::Transporte t;
    // The test certificate is signed by itself, so it has to serve as its own authority for the
    // client to accept it.
    t.archivoCA = s.Certificado();
    mail::ConexionSmtp c(t);
    ASSERT_TRUE(c.abrir(acceso(s, true))) << c.ultimoFallo().texto.toStdString();
    ASSERT_TRUE(enviar(c, mensajeSimple(QStringLiteral("cliente@ejemplo.com"))));
    const auto recibidos = s.Mensajes();
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_TRUE(recibidos[0].tls);
    EXPECT_EQ(recibidos[0].usuario, ServidorSmtp::Usuario());

    // A wrong password is refused by the server, and its text never shows the password.
    mail::ConexionSmtp errada(t);
    EXPECT_FALSE(errada.abrir(acceso(s, true, QStringLiteral("otra-clave"))));
    EXPECT_EQ(errada.ultimoFallo().codigo, mail::Codigo::ClaveIncorrecta);
    EXPECT_FALSE(errada.ultimoFallo().texto.contains(QStringLiteral("otra-clave")));

    // The certificate is checked: without the authority that signed it, no connection.
    mail::ConexionSmtp sinCA;
    EXPECT_FALSE(sinCA.abrir(acceso(s, true)));
    EXPECT_EQ(sinCA.ultimoFallo().codigo, mail::Codigo::CanalSeguro);
    EXPECT_EQ(sinCA.ultimoFallo().texto, QStringLiteral("Falló la conexión segura (TLS) con el servidor de correo (el certificado del "
                                                        "servidor está firmado por él mismo, no por una autoridad de confianza)"));
    // Still the one message from before: neither failed attempt delivered anything.
    EXPECT_EQ(s.Mensajes().size(), 1);
}

// Here the TLS handshake comes before the server's greeting, unlike STARTTLS, which upgrades a
// session begun in the clear.
TEST_F(ConexionSmtpTest, TlsDesdeElPrimerByte)
{
    ServidorSmtp::Opciones o;
    o.tlsImplicito = true;
    o.conLogin = true;
    ServidorSmtp s(o);
    ASSERT_TRUE(s.Activo()) << s.Error().toStdString();
    mail::Transporte t;
    // Client and server must agree on this: a client waiting for a plain greeting and a server
    // waiting for a handshake would each wait for the other.
    t.tlsImplicito = true;
    t.archivoCA = s.Certificado();
    mail::ConexionSmtp c(t);
    ASSERT_TRUE(c.abrir(acceso(s, true))) << c.ultimoFallo().texto.toStdString();
    ASSERT_TRUE(enviar(c, mensajeSimple(QStringLiteral("cliente@ejemplo.com")))) << c.ultimoFallo().texto.toStdString();
    ASSERT_EQ(s.Mensajes().size(), 1);
    EXPECT_EQ(s.Mensajes()[0].usuario, ServidorSmtp::Usuario());
}

TEST_F(ConexionSmtpTest, UnaClaveNoViajaSinTlsSalvoQueLaConfiguracionLoPermita)
{
    ServidorSmtp::Opciones o;
    o.conLogin = true;
    // The server would take the password without TLS, as the permitted session further down shows,
    // so the first refusal is the client's own decision.
    o.loginSinTls = true;
    ServidorSmtp s(o);
    ASSERT_TRUE(s.Activo()) << s.Error().toStdString();

    mail::ConexionSmtp segura;
    EXPECT_FALSE(segura.abrir(acceso(s, true)));
    EXPECT_EQ(segura.ultimoFallo().codigo, mail::Codigo::CanalSeguro);
    EXPECT_EQ(segura.ultimoFallo().texto, QStringLiteral("El servidor de correo no ofrece conexión segura (TLS): para proteger la "
                                                         "contraseña, no se la envía sin ella"));

    mail::Transporte t;
    // The explicit setting that lets the password travel unencrypted; by default it is not sent.
    t.claveSinTls = true;
    mail::ConexionSmtp permitida(t);
    ASSERT_TRUE(permitida.abrir(acceso(s, true))) << permitida.ultimoFallo().texto.toStdString();
    ASSERT_TRUE(enviar(permitida, mensajeSimple(QStringLiteral("cliente@ejemplo.com"))));
    ASSERT_EQ(s.Mensajes().size(), 1);
    EXPECT_FALSE(s.Mensajes()[0].tls);

    // A relay takes the message without TLS from an account without a password (a user name
    // alone has nothing to protect), unless the settings require TLS.
    ServidorSmtp abierto;
    ASSERT_TRUE(abierto.Activo());
    mail::ConexionSmtp sinClave;
    ASSERT_TRUE(sinClave.abrir(mail::Acceso{QStringLiteral("127.0.0.1"), abierto.Puerto(), ServidorSmtp::Usuario(), QString()}))
        << sinClave.ultimoFallo().texto.toStdString();
    ASSERT_TRUE(enviar(sinClave, mensajeSimple(QStringLiteral("cliente@ejemplo.com"))));
    ASSERT_EQ(abierto.Mensajes().size(), 1);
    EXPECT_FALSE(abierto.Mensajes()[0].tls);
    mail::Transporte exigente;
    // Requiring TLS refuses the same kind of relay even though no password is involved.
    exigente.tlsObligatorio = true;
    mail::ConexionSmtp exige(exigente);
    EXPECT_FALSE(exige.abrir(acceso(abierto, false)));
    EXPECT_EQ(exige.ultimoFallo().codigo, mail::Codigo::CanalSeguro);
    EXPECT_EQ(exige.ultimoFallo().texto, QStringLiteral("El servidor de correo no ofrece conexión segura (TLS) y la configuración la exige"));
}

TEST_F(ConexionSmtpTest, RemitenteODestinatarioRechazadoYServidorAusente)
{
    ServidorSmtp::Opciones o;
    // Addresses the server turns down, first as recipients and then as senders, each with its own
    // reply.
    o.rechazados = {QStringLiteral("nadie@ejemplo.com")};
    o.remitentesRechazados = {QStringLiteral("otro@lupario.test")};
    ServidorSmtp s(o);
    ASSERT_TRUE(s.Activo()) << s.Error().toStdString();
    mail::ConexionSmtp c;
    ASSERT_TRUE(c.abrir(acceso(s, false)));
    // The refused one of two recipients is named, the server's reply quoted after it.
    mail::Mensaje dos = mensajeSimple(QStringLiteral("alguien@ejemplo.com"));
    // One acceptable recipient and one refused: the whole message counts as failed, not as half
    // delivered.
    dos.destinatarios << QStringLiteral("nadie@ejemplo.com");
    EXPECT_FALSE(enviar(c, dos));
    EXPECT_EQ(c.ultimoFallo().codigo, mail::Codigo::RespuestaServidor);
    EXPECT_EQ(c.ultimoFallo().texto, QStringLiteral("El servidor de correo rechazó el destinatario nadie@ejemplo.com (respuesta del "
                                                    "servidor: 550 5.1.1 Buzon inexistente)"));
    // A refused sender is named as the sender.
    mail::Mensaje ajeno = mensajeSimple(QStringLiteral("alguien@ejemplo.com"));
    ajeno.remitente = QStringLiteral("otro@lupario.test");
    EXPECT_FALSE(enviar(c, ajeno));
    EXPECT_EQ(c.ultimoFallo().codigo, mail::Codigo::RespuestaServidor);
    EXPECT_EQ(c.ultimoFallo().texto, QStringLiteral("El servidor de correo rechazó el remitente otro@lupario.test (respuesta del "
                                                    "servidor: 553 5.7.1 Sender address rejected: not owned by user)"));
    // The session goes on after a refused message.
    EXPECT_TRUE(enviar(c, mensajeSimple(QStringLiteral("alguien@ejemplo.com"))));
    // Only the message sent after the refusals arrived; the one with two recipients did not reach
    // even the accepted one.
    EXPECT_EQ(s.Mensajes().size(), 1);

    // Noted before stopping, so the next attempt goes to a port where nobody listens any more.
    const quint16 puerto = s.Puerto();
    s.Detener();
    mail::ConexionSmtp sinServidor;
    EXPECT_FALSE(sinServidor.abrir(mail::Acceso{QStringLiteral("127.0.0.1"), puerto, {}, {}}));
    EXPECT_EQ(sinServidor.ultimoFallo().codigo, mail::Codigo::SinConexion);
    EXPECT_EQ(sinServidor.ultimoFallo().texto,
              QStringLiteral("No se pudo establecer la conexión con el servidor de correo (127.0.0.1 no acepta conexiones en el puerto %1)")
                  .arg(puerto));
    // An empty server name is reported as missing data, a different code from a server that does
    // not answer.
    EXPECT_FALSE(sinServidor.abrir(mail::Acceso{QString(), 25, {}, {}}));
    EXPECT_EQ(sinServidor.ultimoFallo().codigo, mail::Codigo::FaltanDatos);
}

// A server whose certificate, signed by an authority the account trusts, is
// for another host: the refusal names whose it is, with STARTTLS and with TLS
// from the first byte.
TEST_F(ConexionSmtpTest, UnCertificadoDeOtroNombreDiceDeQuienEs)
{
    // The same mismatch by both routes to TLS; SCOPED_TRACE adds the route to the message of a
    // failed check.
    for (const bool implicito : {false, true}) {
        SCOPED_TRACE(implicito ? "TLS from the first byte" : "STARTTLS");
        ServidorSmtp::Opciones o;
        o.starttls = !implicito;
        o.tlsImplicito = implicito;
        // The certificate names this host while the client connects to 127.0.0.1. As it is also
        // given to the client as authority, trust is settled and only the name check can fail.
        o.nombreCertificado = QStringLiteral("otro.example");
        ServidorSmtp s(o);
        ASSERT_TRUE(s.Activo()) << s.Error().toStdString();
        mail::Transporte t;
        t.tlsObligatorio = true;
        t.tlsImplicito = implicito;
        t.archivoCA = s.Certificado();
        mail::ConexionSmtp c(t);
        EXPECT_FALSE(c.abrir(acceso(s, false)));
        EXPECT_EQ(c.ultimoFallo().codigo, mail::Codigo::CanalSeguro);
        EXPECT_EQ(c.ultimoFallo().texto, QStringLiteral("Falló la conexión segura (TLS) con el servidor de correo (el certificado del "
                                                        "servidor es de otro.example, no de 127.0.0.1)"));
    }
}

// A socket listening on 127.0.0.1 that the test answers by hand: clients wait
// in its queue until aceptar() takes one.
struct Escucha {
    // -1 when there is no listening socket, either because opening failed or because cerrar() has
    // run.
    int fd = -1;
    // Keeps its value after cerrar(), so a test can still aim at the port it has just closed.
    quint16 puerto = 0;
    // Sockets accepted so far, owned here and closed only in the destructor.
    QList<int> clientes;

    // The port is left at 0, so the system picks a free one at bind and getsockname reads it back.
    // The checks are chained, so the first call that fails stops the rest, and a socket already
    // opened is still closed by the destructor.
    Escucha()
    {
        // Non-blocking, so accept returns at once when no client is waiting.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &largo) != 0) {
            ADD_FAILURE() << "no se pudo escuchar en 127.0.0.1";
            return;
        }
        puerto = ntohs(a.sin_port);
    }
    ~Escucha()
    {
        for (int c : clientes) { ::close(c); }
        cerrar();
    }
    // Can be called repeatedly: resetting fd keeps the destructor from closing the same number
    // again after a test has closed it, when it might already belong to something else.
    void cerrar()
    {
        if (fd >= 0) { ::close(fd); }
        fd = -1;
    }
    // Returns -1 without waiting if the queue is empty or the socket is closed; otherwise the new
    // connection, which stays owned by clientes.
    int aceptar()
    {
        const int c = fd >= 0 ? ::accept(fd, nullptr, nullptr) : -1;
        if (c >= 0) { clientes << c; }
        return c;
    }
};

// The failures of the transport, named in Spanish for the user, never in the
// library's English: a port nobody listens on (bound and closed just before),
// a server that never greets, one that hangs up at once; and the reply of one
// that refuses, quoted as the server wrote it.
TEST_F(ConexionSmtpTest, LosFallosDelTransporteSeDicenEnCastellano)
{
    // Ausente has nobody listening, Mudo lets the client connect but never speaks, Cuelga ends the
    // connection at once, and Rechaza answers with a refusal.
    enum class Servidor { Ausente, Mudo, Cuelga, Rechaza };
    const struct {
        Servidor servidor;
        long codigo;
        const char* texto;   // %1: the port
    } casos[] = {
        {Servidor::Ausente, mail::Codigo::SinConexion,
         "No se pudo establecer la conexión con el servidor de correo (127.0.0.1 no acepta conexiones en el puerto %1)"},
        {Servidor::Mudo, mail::Codigo::TiempoAgotado,
         "Se agotó el tiempo de espera del servidor de correo (127.0.0.1 no contestó a tiempo en el puerto %1)"},
        {Servidor::Cuelga, mail::Codigo::SinConexion,
         "Se interrumpió la conexión con el servidor de correo (falló la recepción de datos de 127.0.0.1)"},
        {Servidor::Rechaza, mail::Codigo::RespuestaServidor, "554 5.3.2 Service not available"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Escucha escucha;
        // The socket was opened only to obtain a port number that is now known to have no
        // listener.
        if (c.servidor == Servidor::Ausente) { escucha.cerrar(); }
        mail::Transporte t;
        // Keeps the silent case short. The system completes the connection from the listen queue
        // without any accept, so the client does connect and then runs out of time waiting for a
        // greeting.
        t.segundosSinAvance = 1;
        mail::ConexionSmtp conexion(t);
        // The pump runs while abrir waits, in the same thread, so it can play the server's part
        // without a second one. It captures by reference; escucha is declared before conexion and
        // therefore outlives it.
        conexion.setBombeo([&escucha, &c] {
            // For Ausente and Mudo nothing is accepted. For the others only the call that finds a
            // waiting client goes on; later calls get -1 and return.
            const int cliente = c.servidor == Servidor::Cuelga || c.servidor == Servidor::Rechaza ? escucha.aceptar() : -1;
            if (cliente < 0) { return; }
            // A refusal is written and the connection left open, while Cuelga shuts it down in
            // both directions; in both cases the descriptor stays in clientes to be closed later.
            if (c.servidor == Servidor::Rechaza) {
                const char respuesta[] = "554 5.3.2 Service not available\r\n";
                // The size less 1 leaves out the zero that ends the C string.
                EXPECT_GT(::write(cliente, respuesta, sizeof respuesta - 1), 0);
            } else {
                ::shutdown(cliente, SHUT_RDWR);
            }
        });
        EXPECT_FALSE(conexion.abrir(mail::Acceso{QStringLiteral("127.0.0.1"), escucha.puerto, {}, {}}));
        EXPECT_EQ(conexion.ultimoFallo().codigo, c.codigo);
        // Two of the texts have no %1; QString::arg then returns them unchanged and merely logs a
        // warning.
        EXPECT_EQ(conexion.ultimoFallo().texto, QString::fromUtf8(c.texto).arg(escucha.puerto));
    }
}

} // namespace
