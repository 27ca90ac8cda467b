// The e-mail side of the send window: the send command, the run over the
// recipients through the mail server, the result reports and the send log.
#include "sending/FrmEnviar.h"

#include "platform/ado/Ado.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/DefaultInstance.h"
#include "platform/dialogs/MessageService.h"
#include "sending/AyudasCorreo.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace sending {

namespace {

const QString kAvisoOperador = QStringLiteral("Aviso al operador");
const QString kErrorEnvio = QStringLiteral("Error al enviar correo");

bool iguales(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// A number read at the start of a text, as the suite reads a port: 0 when there is none.
long numeroInicial(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype fin = 0;
    while (fin < t.size() && t[fin].isDigit()) { ++fin; }
    return fin == 0 ? 0 : t.left(fin).toLong();
}

void avisar(const QString& texto, const QString& titulo = kAvisoOperador) { ui::MsgBox(texto, ui::vbCritical, titulo); }

// The message of a refusal with the mail server's own reason under it, so the
// user sees what to mend (the reason never holds the password).
QString conMotivo(const QString& mensaje, const QString& motivo)
{
    const QString m = motivo.trimmed();
    return m.isEmpty() ? mensaje : mensaje + QStringLiteral("\r\n\r\nMotivo: ") + m;
}

// The message for an error that escaped the send, by its number.
void avisarError(const ErrObject& e)
{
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
        avisar(e.Description, QStringLiteral(" No se envió el correo. "));
        return;
    }
}

// A text cut to the width the database gives its column (none: whole).
QVariant ajustado(const ado::Field& campo, const QString& texto)
{
    const long ancho = campo.DefinedSize();
    return (ancho > 0 && texto.size() > ancho) ? QVariant(texto.left(ancho)) : QVariant(texto);
}

} // namespace

std::unique_ptr<XelEmail> FrmEnviar::getXelMail()
{
    try {
        return CrearXelMail();
    } catch (...) {
        return nullptr;
    }
}

void FrmEnviar::PunteroOcupado(bool ocupado)
{
    if (ocupado == m_punteroOcupado) { return; }
    m_punteroOcupado = ocupado;
    if (ocupado) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void FrmEnviar::cmdSend_Click()
{
    for (;;) {
        try {
            EnviarXelMail();
            return;
        } catch (const std::exception& ex) {
            const ErrObject e = errFromException(ex);
            runIgnoringErrors([] { startup::CartelGlobal().CartelCerrar(); });
            avisarError(e);
            PunteroOcupado(false);
            if (startup::InformarError(e, std::nullopt, QStringLiteral("cmdSend_Click")) != ui::vbRetry) { return; }
        }
    }
}

bool FrmEnviar::EnviarXelMail()
{
    // One run at a time: the keys reach this while a run waits on the server.
    if (m_enviando) { return false; }
    m_enviando = true;
    const struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{m_enviando};
    Cargar();
    m_huboFallo = false;

    // The last message, before anything can fail.
    startup::GrabaDfg(QStringLiteral("UM_") + vb::Trim(suite::Conexion().Usuario()) + vb::Trim(startup::NombreEjecutable()),
                      QString(), Caja(QStringLiteral("Mensaje")), false, QStringLiteral("DATOS"), true);

    const long p = numeroInicial(m_cuenta.Puerto);
    QString servidor;
    long puerto = p;
    if (iguales(m_cuenta.Proveedor, "Hotmail")) {
        servidor = startup::ajustesPrograma().ServidorHotmail;
        puerto = 587;
    } else if (iguales(m_cuenta.Proveedor, "Gmail")) {
        servidor = startup::ajustesPrograma().ServidorGmail;
        puerto = p == 0 ? 465 : p;
    } else if (iguales(m_cuenta.Proveedor, "Otro")) {
        servidor = m_cuenta.ServidorOtro;
        puerto = 25;
    }

    std::unique_ptr<XelEmail> mail = getXelMail();
    if (!mail) {
        avisar(QStringLiteral("No se encuentra la biblioteca XelEmail.DLL o la misma no esta registrada correctamente, verifiquelo y vuelva a intentarlo"));
        return false;
    }
    try {
        if (!mail->Conectar(servidor, m_cuenta.Usuario, m_cuenta.Clave, static_cast<qint32>(puerto))) {
            startup::AnotarError(ErrObject{-2147220975, mail->UltimoError(), QStringLiteral("XelEmail")}, QStringLiteral("EnviarXelMail"));
            avisar(conMotivo(QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados, verifiquelo y vuelva "
                                            "a intentarlo"),
                             mail->UltimoError()));
            return false;
        }
        auto* para = qobject_cast<QLineEdit*>(txtfields[1]);
        const QString r = vb::Trim(para->text());
        const bool multiple = iguales(r, "Seleccion Multiple");
        QStringList destinos;
        bool unaSola = false;
        if (multiple) {
            destinos = m_mailsSeleccionados;
        } else if (r.contains(QLatin1Char(';'))) {
            destinos = r.split(QLatin1Char(';'));
        } else {
            unaSola = true;
        }
        if (unaSola) {
            if (EnviarUno(*mail) == Resultado::Terminar) { return false; }
        } else {
            for (const QString& destino : std::as_const(destinos)) {
                para->setText(destino);
                if (vb::Trim(destino).isEmpty()) { continue; }
                if (EnviarUno(*mail) == Resultado::Terminar) { return false; }
            }
        }
    } catch (const std::exception& ex) {
        avisarError(errFromException(ex));
        PunteroOcupado(false);
        return false;
    }

    // The normal end. A message that did not go out keeps the window open for another try.
    cmdSend->setEnabled(true);
    if (!m_huboFallo) {
        EnvioManual = false;
        pSalir = true;
        if (MostrarAntes) {
            const QString de = vb::Trim(Caja(QStringLiteral("De")));
            if (!de.isEmpty() && vb::Trim(startup::Cfg(QStringLiteral("email_de"))).isEmpty()) {
                startup::GrabaDfg(QStringLiteral("email_de"), Caja(QStringLiteral("De")), QString(), false, QStringLiteral("DATOS"), true);
            }
            Descargar();
        }
    }
    PunteroOcupado(false);
    return false;
}

FrmEnviar::Resultado FrmEnviar::EnviarUno(XelEmail& mail)
{
    cmdSend->setEnabled(false);
    lstStatus->clear();
    PunteroOcupado(true);
    if (!mail.Crear()) {
        avisar(conMotivo(QStringLiteral("No se ha podido crear el correo con los parametros indicados, verifiquelo y vuelva a intentarlo"),
                         mail.UltimoError()));
        m_huboFallo = true;
        return Resultado::Siguiente;
    }
    const QString de = Caja(QStringLiteral("De"));
    mail.Remitente = de;
    mail.ResponderA = de;

    const QString para = qobject_cast<QLineEdit*>(txtfields[1])->text();
    if (vb::Trim(para).contains(QLatin1Char(';'))) {
        for (const QString& d : vb::Trim(para).split(QLatin1Char(';'))) { mail.AgregarDestinatario(d); }
    } else if (!mail.AgregarDestinatario(para)) {
        avisar(conMotivo(QStringLiteral("No se ha podido agregar los destinatarios el correo con los parametros indicados, verifiquelo y "
                                        "vuelva a intentarlo"),
                         mail.UltimoError()));
        PunteroOcupado(false);
        return Resultado::Terminar;
    }
    mail.Motivo = Caja(QStringLiteral("Asunto"));
    const QString mensaje = Caja(QStringLiteral("Mensaje"));
    QString texto = mensaje;
    const QString html = TextoAHtml(texto);
    if (!txtfields[3]->isHidden()) {
        mail.MensajeTexto = suite::Utilidades().LimpiarTexto(mensaje);
        mail.MensajeHTML = suite::Utilidades().LimpiarTexto(html);
    } else if (!iguales(m_cuenta.Proveedor, "Otro")) {
        mail.MensajeTexto = mensaje;
        mail.MensajeHTML = mensaje;
    } else {
        SubirAdjuntosComoEnlace();
        // Without a link for this message's files, the message would carry none, or another's.
        if (m_linkAdjunto.isEmpty()) {
            m_huboFallo = true;
            InformarEnvioFallido(QStringLiteral("No se pudo subir el adjunto al sitio web para enviar su enlace"));
            return Resultado::Siguiente;
        }
        mail.MensajeHTML = QStringLiteral("Adjunto link con la informacion: ") + m_linkAdjunto;
        mail.MensajeTexto = mail.MensajeHTML;
    }
    const QString adjuntos = vb::Trim(txtAttach->text());
    if (!adjuntos.isEmpty()) {
        const QStringList rutas = adjuntos.contains(QLatin1Char(';')) ? adjuntos.split(QLatin1Char(';')) : QStringList{txtAttach->text()};
        for (const QString& ruta : rutas) {
            // An empty item of a list ("a.pdf;") names no file.
            if (rutas.size() > 1 && ruta.isEmpty()) { continue; }
            // A file left out would make the message go without it, reported as sent.
            if (!mail.Adjuntar(ruta)) {
                avisar(conMotivo(QStringLiteral("No se ha podido Adjuntar al correo con los parametros indicados, verifiquelo y vuelva a "
                                                "intentarlo"),
                                 mail.UltimoError()));
                m_huboFallo = true;
                return Resultado::Siguiente;
            }
        }
    }
    if (mail.Enviar()) {
        InformarEnvioCorrecto();
    } else {
        startup::AnotarError(ErrObject{-2147220973, mail.UltimoError(), QStringLiteral("XelEmail")}, QStringLiteral("EnviarXelMail"));
        m_huboFallo = true;
        InformarErrorCuenta(mail.UltimoError());
    }
    return Resultado::Siguiente;
}

void FrmEnviar::SubirAdjuntosComoEnlace()
{
    // Only a link made now for these files may go into the message.
    m_linkAdjunto.clear();
    const QStringList items = vb::Trim(txtAttach->text()).split(QLatin1Char(';'));
    const auto subir = [this](const QString& ruta, QString nombre, QString ext, bool mantener) {
        if (!startup::ExisteArchivo(ruta)) { return; }
        uploadAdjuntoWeb(ruta, nombre, ext, mantener);
    };
    if (items.size() > 1 && !items[1].isEmpty()) {
        const QFileInfo info(items[1]);
        subir(items[1], info.fileName().section(QLatin1Char('.'), 0, 0), info.suffix(), true);
    }
    if (!items[0].isEmpty()) {
        subir(items[0], startup::Ahora().toString(QStringLiteral("yyyyMMdd")), QFileInfo(items[0]).completeSuffix(), false);
    }
}

// --- result reports ------------------------------------------------------------------

void FrmEnviar::InformarEnvioCorrecto()
{
    bool hayError = false;
    runIgnoringErrors([&] { RegistrarEnvio(hayError, QString(), QString(), false); });
    if (!IdEvento.isEmpty()) {
        lblProgress->clear();
        hide();
        return;
    }
    if (m_mailsSeleccionados.size() >= 3) {
        lblProgress->clear();
        return;
    }
    runIgnoringErrors([] {
        startup::FrmMsgBox& aviso = DefaultInstance<startup::FrmMsgBox>::get();
        aviso.mensaje = QStringLiteral("Mensaje Enviado correctamente");
        aviso.Titulo = QStringLiteral("Aviso del mail");
        aviso.Espera = 3;
        aviso.exec();
        DefaultInstance<startup::FrmMsgBox>::release();
    });
    lblProgress->clear();
}

void FrmEnviar::InformarErrorCuenta(const QString& motivo)
{
    InformarEnvioFallido(QStringLiteral("No se pudo enviar el correo, verifique la configuracion de la cuenta"), motivo);
}

void FrmEnviar::InformarEnvioFallido(const QString& Razones, const QString& motivo)
{
    if (MostrarAntes) { ui::MsgBox(conMotivo(QStringLiteral("El envío del Email falló por las posibles razones:: \r\n") + Razones, motivo)); }
    lblProgress->clear();
    PunteroOcupado(false);
    cmdSend->setEnabled(true);
    bool hayError = true;
    RegistrarEnvio(hayError, Razones, QString(), false);
}

// --- send log --------------------------------------------------------------------------

void FrmEnviar::RegistrarEnvio(bool& HayError, const QString& TextoError, const QString& CodigoActivador, const QVariant& esWhatsapp)
{
    const QString rutina = QStringLiteral("RegistrarEnvio");
    ui::ErrorSteps pasos(rutina, [&rutina](const ErrObject& e) { return startup::InformarError(e, std::nullopt, rutina); });
    const bool whatsapp = esWhatsapp.isValid() && esWhatsapp.toBool();
    suite::ConexionBaseDatos& cn = suite::Conexion();
    ado::Recordset rs;
    pasos([&] { cn.AbrirRecordset(QStringLiteral("select top 1 * from v_ma_emailmov"), rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic); });
    if (pasos.left()) { return; }
    pasos([&] { rs.AddNew(); });
    const QString usuario = startup::sesion().UsuarioLogeado;
    QString numero = txtParaWhatsapp->text();
    for (const char* c : {" ", "-", "/"}) { numero.remove(QLatin1String(c)); }
    const std::pair<const char*, QString> columnas[] = {
        {"De", whatsapp ? usuario : Caja(QStringLiteral("De"))},
        {"Para", whatsapp ? suite::Utilidades().LimpiarTexto(numero) : Caja(QStringLiteral("Para"))},
        {"Asunto", whatsapp ? QStringLiteral("Enviado Via Whatsapp") : Caja(QStringLiteral("Asunto"))},
        {"mensaje", whatsapp ? TextoMultilinea(txtMensajeWhatsapp) : Caja(QStringLiteral("Mensaje"))},
        {"adjunto", whatsapp ? QString() : txtAttach->text()},
        {"CodigoActivador", CodigoActivador},
    };
    for (const auto& [columna, valor] : columnas) {
        const QString& v = valor;
        const QString nombre = QString::fromLatin1(columna);
        pasos([&] { rs.Fields(nombre) = ajustado(rs.Fields(nombre), v); });
        if (pasos.left()) { return; }
    }
    pasos([&] { rs.Fields(QStringLiteral("FechaHora")) = startup::FechaServidor(); });
    const std::pair<const char*, QString> resto[] = {
        {"Usuario", usuario},
        {"TC", TC},
        {"IdComprobante", IdComprobante},
        {"Status", HayError ? TextoError : QStringLiteral("OK")},
        {"Cuenta", Cuenta},
        {"CuentaEmail", whatsapp ? QStringLiteral("Whatsapp") : m_cuenta.Usuario},
        {"Tipo", QStringLiteral("E")},
    };
    for (const auto& [columna, valor] : resto) {
        const QString& v = valor;
        const QString nombre = QString::fromLatin1(columna);
        pasos([&] { rs.Fields(nombre) = ajustado(rs.Fields(nombre), v); });
        if (pasos.left()) { return; }
    }
    pasos([&] { rs.Update(); });
    if (pasos.left()) { return; }
    pasos([&] { cn.CerrarRecordset(rs); });
}

void FrmEnviar::ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail)
{
    Q_UNUSED(CuentaEmail)
    if (vb::Trim(UIDL).isEmpty()) { return; }
    suite::Conexion().ConexionAdo().ExecuteBound(
        QStringLiteral("UPDATE V_MA_EMAILMOV SET STATUS = 'HTML', contestadopor = ? WHERE uidl = ?"),
        QVariantList{vb::Trim(Usuario), UIDL});
}

} // namespace sending
