/*
 * Sends mails over one SMTP connection kept in m_conexion. Conectar builds and opens that
 * connection, Crear starts an empty message on it, the recipient and attachment calls collect into
 * lists, and Enviar assembles everything into one block of data and hands it over. A failing step
 * returns false and leaves its reason in m_error. CrearXelMail is the way to obtain the object, so
 * that an installed maker can supply a substitute.
 */
#include "sending/XelEmail.h"

#include "platform/base/VbError.h"
#include "platform/mail/ConexionSmtp.h"
#include "platform/mail/MensajeCorreo.h"
#include "startup/AjustesPrograma.h"
#include "startup/Sesion.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sending {

namespace {

// The maker lives in a function so that it is constructed on first use. It stays empty until
// setFabricaXelMail fills it.
FabricaXelMail& fabrica()
{
    static FabricaXelMail f;
    return f;
}

constexpr qint32 kPuertoTlsImplicito = 465;

} // namespace

XelEmail::XelEmail() = default;
// Defined here because the header only forward-declares ConexionSmtp, and destroying the
// unique_ptr needs the full type.
XelEmail::~XelEmail() = default;

bool XelEmail::Conectar(const QString& servidor, const QString& usuario, const QString& clave, qint32 puerto)
{
    m_error.clear();
    const startup::AjustesPrograma& ajustes = startup::ajustesPrograma();
    mail::Transporte t;
    t.tlsObligatorio = ajustes.TlsObligatorioCorreo;
    t.claveSinTls = ajustes.ClaveSinTlsCorreo;
    t.tlsImplicito = puerto == kPuertoTlsImplicito;
    t.archivoCA = ajustes.ArchivoCACorreo;
    m_conexion = std::make_unique<mail::ConexionSmtp>(t);
    // Windows repaint while the server answers; what the user types waits.
    m_conexion->setBombeo([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    // Checked before the narrowing to 16 bits below, where 65561 would silently become port 25.
    if (puerto <= 0 || puerto > 65535) {
        m_error = QStringLiteral("El puerto del servidor de correo no es válido");
        m_conexion.reset();
        return false;
    }
    const mail::Acceso acceso{servidor.trimmed(), static_cast<quint16>(puerto), usuario.trimmed(), clave};
    if (!m_conexion->abrir(acceso)) {
        // The text is copied out before reset destroys the connection that holds it. A failed
        // Conectar must leave m_conexion null, because Crear takes its presence as being
        // connected.
        m_error = m_conexion->ultimoFallo().texto;
        m_conexion.reset();
        return false;
    }
    return true;
}

bool XelEmail::Crear()
{
    m_error.clear();
    Remitente.clear();
    ResponderA.clear();
    Motivo.clear();
    MensajeTexto.clear();
    MensajeHTML.clear();
    m_destinatarios.clear();
    m_adjuntos.clear();
    m_creado = m_conexion != nullptr;
    if (!m_creado) { m_error = QStringLiteral("No hay una conexión con el servidor de correo"); }
    return m_creado;
}

bool XelEmail::AgregarDestinatario(const QString& direccion)
{
    const auto d = mail::DireccionDe(direccion);
    if (!m_creado || !d) {
        m_error = QStringLiteral("La dirección «%1» no es válida").arg(direccion);
        return false;
    }
    m_destinatarios << *d;
    return true;
}

bool XelEmail::Adjuntar(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!m_creado || !info.isFile() || !info.isReadable()) {
        m_error = QStringLiteral("No se puede leer el archivo «%1»").arg(ruta);
        return false;
    }
    // Kept as an absolute path, so a later change of the working directory does not alter which
    // file is meant.
    m_adjuntos << info.absoluteFilePath();
    return true;
}

bool XelEmail::Enviar()
{
    m_error.clear();
    const auto remitente = mail::DireccionDe(Remitente);
    // m_creado can still be true from before a later Conectar that failed, so the connection is
    // tested as well.
    if (!m_creado || !m_conexion) {
        m_error = QStringLiteral("No hay un mensaje creado");
        return false;
    }
    if (!remitente || m_destinatarios.isEmpty()) {
        m_error = QStringLiteral("Faltan el remitente o los destinatarios del correo");
        return false;
    }
    mail::Mensaje m;
    m.remitente = *remitente;
    m.responderA = ResponderA;
    m.destinatarios = m_destinatarios;
    m.asunto = Motivo;
    m.texto = MensajeTexto;
    m.html = MensajeHTML;
    m.adjuntos = m_adjuntos;
    QByteArray datos;
    // Assembling reports its problems by throwing; here they become a false result like the other
    // failures.
    try {
        datos = mail::ArmarMensaje(m, startup::Ahora());
    } catch (const base::RuntimeError& e) {
        m_error = e.err().Description;
        return false;
    }
    if (!m_conexion->enviar(*remitente, m_destinatarios, datos)) {
        m_error = m_conexion->ultimoFallo().texto;
        return false;
    }
    // The message stays filled after sending. Calling Enviar again would send it again; Crear is
    // what empties it.
    return true;
}

void setFabricaXelMail(FabricaXelMail f) { fabrica() = std::move(f); }

std::unique_ptr<XelEmail> CrearXelMail()
{
    // An installed maker's null is passed on to the caller; it does not fall back to the real
    // object.
    if (fabrica()) { return fabrica()(); }
    return std::make_unique<XelEmail>();
}

} // namespace sending
