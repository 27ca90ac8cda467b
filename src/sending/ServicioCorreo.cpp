// The mail side of sending: the account, the run over the recipients through
// the mail server, the result reports and the send log.
#include "sending/ServicioCorreo.h"

#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "sending/AyudasCorreo.h"
#include "sending/ServicioAdjuntos.h"
#include "sending/XelEmail.h"
#include "startup/AjustesPrograma.h"
#include "startup/AyudasComunes.h"
#include "startup/Configuracion.h"
#include "startup/Dll_Display.h"
#include "startup/FrmMsgBox.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QFileInfo>

namespace sending {

namespace {

// Sends an e-mail to one or many recipients over a single server connection and records the
// outcome in the send log. LeerCuenta supplies the account; Enviar guards against a second run and
// offers the retry; EnviarXelMail picks server and port, connects and walks the recipients;
// EnviarUno builds and sends one message. Progress goes to the caller through AvisosEnvio. A
// message that fails usually just sets m_huboFallo and the run goes on, so the return value of
// Enviar and HuboFallo have to be read together.
const QString kAvisoOperador = QStringLiteral("Aviso al operador");
const QString kErrorEnvio = QStringLiteral("Error al enviar correo");

// Ignores case but not blanks: a value with a trailing space does not match.
bool iguales(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// A number read at the start of a text, as the suite reads a port: 0 when there is none.
long numeroInicial(const QString& texto)
{
    // "587 tls" gives 587 and "ssl465" gives 0, because only digits at the very start count. A
    // number too large for long also gives 0, which callers treat as no port.
    const QString t = texto.trimmed();
    qsizetype fin = 0;
    while (fin < t.size() && t[fin].isDigit()) { ++fin; }
    return fin == 0 ? 0 : t.left(fin).toLong();
}

void avisar(const QString& texto, const QString& titulo = kAvisoOperador) { dialogs::MsgBox(texto, dialogs::vbCritical, titulo); }

// The message for an error that escaped the send, by its number.
void avisarError(const base::ErrObject& e)
{
    // The connection and send failures noted in the error log further down carry -2147220975 and
    // -2147220973, so those numbers must keep their meaning in both places.
    switch (e.Number) {
    case 3749:
        avisar(QStringLiteral("Los datos de cuenta no son correctos. Por favor verifique la configuración de su Cuenta"),
               QStringLiteral("Aviso al Operador"));
        return;
    case -2147220973:
        avisar(QStringLiteral(" No hay conexión a internet. Proceso cancelado."), kErrorEnvio);
        return;
    case -2147220979:
        avisar(QStringLiteral("Faltan Datos. Verifique su Configuracion"), kErrorEnvio);
        return;
    case -2147220975:
        avisar(QStringLiteral("La dirección de correo y/o la contraseña\r\nno son correctas."), QStringLiteral(" No se envió el correo "));
        return;
    default:
        // Any other number has no wording of its own, so the error's description is shown as it
        // came.
        avisar(e.Description, QStringLiteral(" No se envió el correo. "));
        return;
    }
}

// A text cut to the width the database gives its column (none: whole).
QVariant ajustado(const ado::Field& campo, const QString& texto)
{
    const long ancho = campo.DefinedSize();
    // With a column of 50, a text of 62 characters keeps its first 50; a width of 0 or less means
    // no limit and nothing is cut.
    return (ancho > 0 && texto.size() > ancho) ? QVariant(texto.left(ancho)) : QVariant(texto);
}

} // namespace

QString ConMotivo(const QString& mensaje, const QString& motivo)
{
    const QString m = motivo.trimmed();
    // A blank reason adds nothing, so the user never sees a "Motivo:" with no text after it.
    return m.isEmpty() ? mensaje : mensaje + QStringLiteral("\r\n\r\nMotivo: ") + m;
}

QString TextoDeCaja(const QString& texto)
{
    QString t = texto;
    // The pairs must be joined first; otherwise the CR of each CR LF would become a line feed of
    // its own in the loop and every line end would count twice.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar c : {QChar(QLatin1Char('\r')), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
        t.replace(c, QLatin1Char('\n'));
    }
    t.replace(QChar(QChar::Nbsp), QLatin1Char(' '));
    // By now each line end is a single LF, so widening them cannot double one. Running the
    // function on its own result changes nothing.
    return t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Gives the pointer back if the object goes away while still busy; otherwise the wait cursor would
// stay over the whole program.
AvisosEnvio::~AvisosEnvio() { PunteroOcupado(false); }

void AvisosEnvio::PunteroOcupado(bool ocupado)
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Ignoring a
    // repeated state keeps this object to one entry at most: two calls with true followed by one
    // with false still bring the normal pointer back.
    if (ocupado == m_punteroOcupado) { return; }
    m_punteroOcupado = ocupado;
    if (ocupado) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Only a reference is kept, so the attachment service must outlive this object.
ServicioCorreo::ServicioCorreo(ServicioAdjuntos& adjuntos) : m_adjuntos(adjuntos) {}

std::unique_ptr<XelEmail> ServicioCorreo::getXelMail()
{
    try {
        return CrearXelMail();
    } catch (...) {
        // Whatever the creation throws ends as null, so the caller has one case to test.
        return nullptr;
    }
}

bool ServicioCorreo::Enviar(const CorreoSaliente& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos)
{
    // The lambda holds a reference to correo, which is valid because the run ends before this call
    // returns. Every retry sends the same mail.
    return Enviar([&correo] { return correo; }, cuenta, avisos);
}

bool ServicioCorreo::Enviar(const std::function<CorreoSaliente()>& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos)
{
    // One run at a time: the keys reach this while a run waits on the server.
    if (m_enviando) { return false; }
    // The guard resets the flag on every exit, exceptions included; without it one failed run
    // would block all later ones.
    m_enviando = true;
    const struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{m_enviando};
    const QString rutina = QStringLiteral("cmdSend_Click");
    // Retry sends again; the reason is told before the error dialog asks.
    dialogs::ErrorSteps paso(rutina, [this, &avisos, &rutina](const base::ErrObject& e) {
        // Closing the notice is only a courtesy before the messages; an error in it must not hide
        // the one being reported.
        base::runIgnoringErrors([] { startup::CartelGlobal().CartelCerrar(); });
        avisarError(e);
        avisos.AlDetenerse();
        // The answer of the error dialog is returned to the step runner, which decides from it
        // whether the send is tried again.
        return startup::InformarError(e, std::nullopt, rutina);
    });
    bool enviado = false;
    // correo() is called inside the step, so a retry reads the mail again and picks up what the
    // user corrected meanwhile. If the step fails, enviado stays false.
    paso([&] { enviado = EnviarXelMail(correo(), cuenta, avisos); });
    return enviado;
}

bool ServicioCorreo::EnviarXelMail(const CorreoSaliente& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos)
{
    // Cleared on each try, so HuboFallo speaks of the last one only.
    m_huboFallo = false;

    // The last message, before anything can fail.
    startup::GrabaDfg(QStringLiteral("UM_") + base::Trim(suite::Conexion().Usuario()) + base::Trim(startup::NombreEjecutable()),
                      QString(), correo.Mensaje, false, QStringLiteral("DATOS"), true);

    const long p = numeroInicial(cuenta.Puerto);
    QString servidor;
    long puerto = p;
    // The provider decides how far the stored port counts. Hotmail always uses 587 and Otro always
    // 25; Gmail keeps a stored port such as 587 and takes 465 only when there is none. Any other
    // provider keeps the stored port but gets no server name.
    if (iguales(cuenta.Proveedor, "Hotmail")) {
        servidor = startup::ajustesPrograma().ServidorHotmail;
        puerto = 587;
    } else if (iguales(cuenta.Proveedor, "Gmail")) {
        servidor = startup::ajustesPrograma().ServidorGmail;
        puerto = p == 0 ? 465 : p;
    } else if (iguales(cuenta.Proveedor, "Otro")) {
        servidor = cuenta.ServidorOtro;
        puerto = 25;
    }

    // One object, and so one connection, serves every recipient of the run; it is freed on leaving
    // the method.
    std::unique_ptr<XelEmail> mail = getXelMail();
    if (!mail) {
        avisar(QStringLiteral("No se encuentra la biblioteca XelEmail.DLL o la misma no esta registrada correctamente, verifiquelo y vuelva a intentarlo"));
        return false;
    }
    try {
        if (!mail->Conectar(servidor, cuenta.Usuario, cuenta.Clave, static_cast<qint32>(puerto))) {
            // The server's own text goes to the error log under a fixed number, and the user sees
            // it under the general message. Returning false here does not bring up the retry
            // dialog, since nothing is thrown.
            startup::AnotarError(base::ErrObject{-2147220975, mail->UltimoError(), QStringLiteral("XelEmail")}, QStringLiteral("EnviarXelMail"));
            avisar(ConMotivo(QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados, verifiquelo y vuelva "
                                            "a intentarlo"),
                             mail->UltimoError()));
            return false;
        }
        const QString r = base::Trim(correo.Para);
        const bool multiple = iguales(r, "Seleccion Multiple");
        QStringList destinos;
        bool unaSola = false;
        if (multiple) {
            // The chosen recipients come from their own list; the Para text is just a marker in
            // this case and is never used as an address.
            destinos = correo.MailsSeleccionados;
        } else if (r.contains(QLatin1Char(';'))) {
            destinos = r.split(QLatin1Char(';'));
        } else {
            unaSola = true;
        }
        if (unaSola) {
            if (EnviarUno(*mail, correo, cuenta, avisos) == Resultado::Terminar) { return false; }
        } else {
            // A copy whose Para changes on each turn, so every message and its log line name one
            // recipient instead of the whole list.
            CorreoSaliente uno = correo;
            for (const QString& destino : std::as_const(destinos)) {
                uno.Para = destino;
                avisos.AlDestino(destino);
                // The blank first entry of the chosen recipients and the empty piece after a final
                // ";" are skipped here: "a;b;" splits into three items and sends two messages.
                // AlDestino has already been told of the blank one.
                if (base::Trim(destino).isEmpty()) { continue; }
                // Only Terminar ends the run. Messages already sent to earlier recipients stay
                // sent and logged.
                if (EnviarUno(*mail, uno, cuenta, avisos) == Resultado::Terminar) { return false; }
            }
        }
    } catch (const std::exception& ex) {
        // Standard exceptions from the connection or a message end here, so they do not reach the
        // retry in Enviar, which would send again to recipients already served. Errors before this
        // try block do reach it.
        avisarError(base::errFromException(ex));
        avisos.AlDetenerse();
        return false;
    }
    // True means every recipient was gone through, not that every message went out.
    return true;
}

ServicioCorreo::Resultado ServicioCorreo::EnviarUno(XelEmail& mail, const CorreoSaliente& correo, const CuentaEnvio& cuenta,
                                                    AvisosEnvio& avisos)
{
    avisos.AlEmpezarMensaje();
    // Called for each message before any field is filled in, since the same mail object is used
    // for the whole run.
    if (!mail.Crear()) {
        avisar(ConMotivo(QStringLiteral("No se ha podido crear el correo con los parametros indicados, verifiquelo y vuelva a intentarlo"),
                         mail.UltimoError()));
        // This failure is shown and flagged but writes no log line; the next recipient is still
        // tried.
        m_huboFallo = true;
        return Resultado::Siguiente;
    }
    const QString de = correo.De;
    mail.Remitente = de;
    // Answers go to the same address the mail is sent from.
    mail.ResponderA = de;

    const QString para = correo.Para;
    // The caller has already split a Para with ";", so a list can arrive here only as one entry of
    // the chosen recipients. It then becomes one message with several addressees.
    if (base::Trim(para).contains(QLatin1Char(';'))) {
        for (const QString& d : base::Trim(para).split(QLatin1Char(';'))) { mail.AgregarDestinatario(d); }
    } else if (!mail.AgregarDestinatario(para)) {
        avisar(ConMotivo(QStringLiteral("No se ha podido agregar los destinatarios el correo con los parametros indicados, verifiquelo y "
                                        "vuelva a intentarlo"),
                         mail.UltimoError()));
        avisos.AlDetenerse();
        // A refused address ends the whole run, unlike the other failures in this method, which
        // move on to the next recipient.
        return Resultado::Terminar;
    }
    mail.Motivo = correo.Asunto;
    const QString mensaje = correo.Mensaje;
    QString texto = mensaje;
    // The page is made from a copy, so mensaje stays as written for the plain text and the log
    // whatever the conversion does to its argument.
    const QString html = TextoAHtml(texto);
    // There are three kinds of body. A visible message goes as cleaned text plus a page; a hidden
    // one goes unchanged in both parts; a hidden one through an "Otro" account is replaced by a
    // link to the uploaded files.
    if (correo.MensajeVisible) {
        mail.MensajeTexto = suite::Utilidades().LimpiarTexto(mensaje);
        mail.MensajeHTML = suite::Utilidades().LimpiarTexto(html);
    } else if (!iguales(cuenta.Proveedor, "Otro")) {
        mail.MensajeTexto = mensaje;
        mail.MensajeHTML = mensaje;
    } else {
        // This runs once per message, so a list of five recipients uploads the files five times
        // and each recipient gets the link of their own upload.
        const QString enlace = m_adjuntos.SubirComoEnlace(correo.Adjuntos);
        avisos.AlEnlazarAdjuntos(enlace);
        // Without a link for this message's files, the message would carry none, or another's.
        if (enlace.isEmpty()) {
            m_huboFallo = true;
            InformarEnvioFallido(correo, cuenta, avisos, QStringLiteral("No se pudo subir el adjunto al sitio web para enviar su enlace"));
            return Resultado::Siguiente;
        }
        mail.MensajeHTML = QStringLiteral("Adjunto link con la informacion: ") + enlace;
        mail.MensajeTexto = mail.MensajeHTML;
    }
    const QString adjuntos = base::Trim(correo.Adjuntos);
    if (!adjuntos.isEmpty()) {
        const QStringList rutas = adjuntos.contains(QLatin1Char(';')) ? adjuntos.split(QLatin1Char(';')) : QStringList{correo.Adjuntos};
        for (const QString& ruta : rutas) {
            // An empty item of a list ("a.pdf;") names no file.
            if (rutas.size() > 1 && ruta.isEmpty()) { continue; }
            // A file left out would make the message go without it, reported as sent.
            if (!mail.Adjuntar(ruta)) {
                avisar(ConMotivo(QStringLiteral("No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y vuelva a "
                                                "intentarlo"),
                                 mail.UltimoError()));
                m_huboFallo = true;
                // Leaves before mail.Enviar, so nothing goes out to this recipient when one of the
                // files cannot be attached.
                return Resultado::Siguiente;
            }
        }
    }
    if (mail.Enviar()) {
        // The mail is already out, so an error while logging is swallowed; letting it through
        // would end the run and report a sent message as failed.
        base::runIgnoringErrors([&] { Registrar(RegistroDe(correo, cuenta), false, QString(), QString()); });
        avisos.AlEnviar();
    } else {
        startup::AnotarError(base::ErrObject{-2147220973, mail.UltimoError(), QStringLiteral("XelEmail")}, QStringLiteral("EnviarXelMail"));
        m_huboFallo = true;
        // The general reason and the server's text travel separately because only the first is
        // written to the log.
        InformarEnvioFallido(correo, cuenta, avisos,
                             QStringLiteral("No se pudo enviar el correo, verifique la configuracion de la cuenta"), mail.UltimoError());
    }
    // Reached after a failed send too, so one bad recipient does not keep the rest from getting
    // their mail.
    return Resultado::Siguiente;
}

void ServicioCorreo::InformarEnvioFallido(const CorreoSaliente& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos,
                                          const QString& Razones, const QString& motivo)
{
    avisos.AlFallar(Razones, motivo);
    // Razones ends up in the Status column of the log, where a sent message has "OK". The server's
    // motivo goes to the caller's notice only.
    Registrar(RegistroDe(correo, cuenta), true, Razones, QString());
}

// --- account -------------------------------------------------------------------------

bool ServicioCorreo::LeerCuenta(CuentaEnvio& c) const
{
    // Emptied first so that a failed read cannot leave parts of a previously loaded account. The
    // fields are then filled in order of preference: the user's own row, the general settings, and
    // last the backup account.
    c.Proveedor.clear();
    c.Usuario.clear();
    c.Clave.clear();
    c.ServidorOtro.clear();
    c.Remitente.clear();
    // A failing read ends the routine where it stands.
    try {
        suite::ConexionBaseDatos& cn = suite::Conexion();
        ado::Recordset rs;
        // A user without a row is no error: the fields stay blank and the settings below fill
        // them.
        if (cn.BuscarClave(QStringLiteral("ta_usuarios"), startup::sesion().UsuarioLogeado, QStringLiteral("nombre"), &rs)) {
            auto columna = [&rs](const char* nombre) {
                return suite::Utilidades().Nz(rs.Fields(QString::fromLatin1(nombre))).toString();
            };
            c.Proveedor = columna("eMail_Server");
            c.Usuario = columna("email_usuario");
            c.Clave = columna("email_Password");
            c.ServidorOtro = columna("email_ServerOtro");
            c.Remitente = columna("email_De");
            // Setting a port here keeps the general email_puerto from being used for these
            // providers, as only blank fields are filled later. The 25 given for Hotmail is
            // replaced by 587 when the run starts.
            if (c.Proveedor.compare(QLatin1String("Otro"), Qt::CaseInsensitive) == 0) {
                c.Puerto = QStringLiteral("25");
            } else if (c.Proveedor.compare(QLatin1String("Gmail"), Qt::CaseInsensitive) == 0) {
                c.Puerto = QStringLiteral("465");
            } else if (base::Trim(c.Proveedor).compare(QLatin1String("Hotmail"), Qt::CaseInsensitive) == 0) {
                c.Puerto = QStringLiteral("25");
            }
        }
        cn.CerrarRecordset(rs);
        const std::pair<QString*, const char*> ajustes[] = {
            {&c.Proveedor, "email_server"}, {&c.Usuario, "email_usuario"},   {&c.Clave, "email_password"},
            {&c.ServidorOtro, "eMail_OtroServer"}, {&c.Puerto, "email_puerto"},
        };
        for (const auto& [campo, clave] : ajustes) {
            // Each field is completed on its own, so a row with a login but no password keeps its
            // login and takes the password from the settings.
            if (base::Trim(*campo).isEmpty()) { *campo = base::Trim(startup::Cfg(QString::fromLatin1(clave))); }
        }
        // Still no login after row and settings: server, login, password and port are replaced
        // together, so the backup login is never paired with another account's password.
        if (base::Trim(c.Usuario).isEmpty()) {
            c.Usuario = base::Trim(startup::Cfg(QStringLiteral("email_respaldo_usuario")));
            c.Proveedor = QStringLiteral("Otro");
            c.Clave = base::Trim(startup::Cfg(QStringLiteral("email_respaldo_password")));
            c.ServidorOtro = base::Trim(startup::Cfg(QStringLiteral("email_respaldo_server")));
            c.Puerto = QStringLiteral("25");
        }
        // Comes last so that it also covers the backup account, which brings no sender of its own.
        if (base::Trim(c.Remitente).isEmpty()) { c.Remitente = base::Trim(startup::Cfg(QStringLiteral("eMail_De"))); }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

QString ServicioCorreo::MensajeInicial(const QString& mensaje)
{
    QString m = mensaje;
    if (base::Trim(m).isEmpty()) {
        // The key must be built exactly as where EnviarXelMail saves the last message: user "ana"
        // in program "ventas" gives "UM_anaventas". A change in one place alone would lose the
        // remembered text.
        startup::Cfg(QStringLiteral("UM_") + base::Trim(suite::Conexion().Usuario()) + base::Trim(startup::NombreEjecutable()), m);
    }
    if (base::Trim(m).isEmpty()) { m = QStringLiteral("\r\n\r\n") + base::Trim(startup::Cfg(QStringLiteral("Nombre"))); }
    return m;
}

void ServicioCorreo::ConfirmarEnvio(const QStringList& MailsSeleccionados)
{
    // A run over three or more chosen recipients goes without a notice per message.
    if (MailsSeleccionados.size() >= 3) { return; }
    // The mail has already gone, so a failure of this notice is ignored.
    base::runIgnoringErrors([] {
        startup::FrmMsgBox& aviso = dialogs::DefaultInstance<startup::FrmMsgBox>::get();
        aviso.mensaje = QStringLiteral("Mensaje Enviado correctamente");
        aviso.Titulo = QStringLiteral("Aviso del mail");
        aviso.Espera = 3;
        aviso.exec();
        // The form is a shared default instance; it is released once exec has returned, so the
        // next notice does not inherit these texts.
        dialogs::DefaultInstance<startup::FrmMsgBox>::release();
    });
}

// --- send log --------------------------------------------------------------------------

RegistroEnvio ServicioCorreo::RegistroDe(const CorreoSaliente& correo, const CuentaEnvio& cuenta)
{
    // The values are matched to the fields of RegistroEnvio by position. All are QString, so
    // reordering the struct without this line would still compile and put texts in the wrong
    // columns.
    return RegistroEnvio{correo.De,  correo.Para,          correo.Asunto, correo.Mensaje, correo.Adjuntos,
                         correo.TC,  correo.IdComprobante, correo.Cuenta, cuenta.Usuario};
}

void ServicioCorreo::Registrar(const RegistroEnvio& registro, bool HayError, const QString& TextoError, const QString& CodigoActivador)
{
    const QString rutina = QStringLiteral("RegistrarEnvio");
    // Each database step runs on its own under this handler, so a failure is reported at the step
    // where it happens. After most steps, left() tells whether to give up the rest.
    dialogs::ErrorSteps pasos(rutina, [&rutina](const base::ErrObject& e) { return startup::InformarError(e, std::nullopt, rutina); });
    suite::ConexionBaseDatos& cn = suite::Conexion();
    ado::Recordset rs;
    // The row read is not used; the query opens a recordset with the table's columns so that a new
    // row can be added through it.
    pasos([&] { cn.AbrirRecordset(QStringLiteral("select top 1 * from v_ma_emailmov"), rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic); });
    if (pasos.left()) { return; }
    pasos([&] { rs.AddNew(); });
    const QString usuario = startup::sesion().UsuarioLogeado;
    const std::pair<const char*, QString> columnas[] = {
        {"De", registro.De},
        {"Para", registro.Para},
        {"Asunto", registro.Asunto},
        {"mensaje", registro.Mensaje},
        {"adjunto", registro.Adjunto},
        {"CodigoActivador", CodigoActivador},
    };
    for (const auto& [columna, valor] : columnas) {
        // A lambda cannot portably capture a structured binding before C++20, so a plain reference
        // is made for it.
        const QString& v = valor;
        const QString nombre = QString::fromLatin1(columna);
        // The text is cut to the column's width first, so a long message or recipient list is
        // stored shortened instead of being refused by the database.
        pasos([&] { rs.Fields(nombre) = ajustado(rs.Fields(nombre), v); });
        if (pasos.left()) { return; }
    }
    // Stamped with the server's time, so lines from different computers can be put in order.
    pasos([&] { rs.Fields(QStringLiteral("FechaHora")) = startup::FechaServidor(); });
    const std::pair<const char*, QString> resto[] = {
        {"Usuario", usuario},
        {"TC", registro.TC},
        {"IdComprobante", registro.IdComprobante},
        {"Status", HayError ? TextoError : QStringLiteral("OK")},
        {"Cuenta", registro.Cuenta},
        {"CuentaEmail", registro.CuentaEmail},
        {"Tipo", QStringLiteral("E")},
    };
    for (const auto& [columna, valor] : resto) {
        const QString& v = valor;
        const QString nombre = QString::fromLatin1(columna);
        pasos([&] { rs.Fields(nombre) = ajustado(rs.Fields(nombre), v); });
        if (pasos.left()) { return; }
    }
    // The new row reaches the table only here; leaving at any earlier step records nothing.
    pasos([&] { rs.Update(); });
    if (pasos.left()) { return; }
    pasos([&] { cn.CerrarRecordset(rs); });
}

void ServicioCorreo::ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail)
{
    Q_UNUSED(CuentaEmail)
    if (base::Trim(UIDL).isEmpty()) { return; }
    // The values are bound in the order of the question marks, user first and uidl second, so
    // quotes in them cannot break the statement. Every row with that uidl is updated, and a
    // database error passes on to the caller.
    suite::Conexion().ConexionAdo().ExecuteBound(
        QStringLiteral("UPDATE V_MA_EMAILMOV SET STATUS = 'HTML', contestadopor = ? WHERE uidl = ?"),
        QVariantList{base::Trim(Usuario), UIDL});
}

} // namespace sending
