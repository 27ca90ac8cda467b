#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace sending {

class ServicioAdjuntos;
class XelEmail;

// The account e-mails go out through.
struct CuentaEnvio {
    QString Proveedor;     // "Hotmail", "Gmail" or "Otro" (any other server)
    QString Usuario;       // login, normally the account's address
    QString Clave;         // never shown, logged or written anywhere
    QString ServidorOtro;  // the server of "Otro"
    QString Puerto;
    QString Remitente;     // the sender proposed in the "De" box
};

// The message of a refusal with the mail server's own reason under it, so the
// user sees what to mend (the reason never holds the password).
QString ConMotivo(const QString& mensaje, const QString& motivo);

// A message's text as the send window's message box gives it back: every line
// end (CR LF, CR, LF or a Unicode line or paragraph separator) as CR LF, a
// no-break space as a blank. A mail filled in without the window goes out as
// the window would send it.
QString TextoDeCaja(const QString& texto);

// One e-mail as its sender wrote it: the boxes of the send window, or what the
// automatic voucher mail fills in without one.
struct CorreoSaliente {
    QString De;
    QString Para;          // one address, a list split by ";", or "Seleccion Multiple"
    QString Asunto;
    QString Mensaje;       // CR LF line ends
    QString Adjuntos;      // paths split by ";"
    bool MensajeVisible = true;      // the message box is shown: the text goes as typed and as a page
    QStringList MailsSeleccionados;  // the recipients of "Seleccion Multiple" (the first one empty)
    // The voucher the mail belongs to, for the send log.
    QString TC;
    QString IdComprobante;
    QString Cuenta;
};

// One line of the send log (v_ma_emailmov): who, to whom, what and the outcome.
struct RegistroEnvio {
    QString De;
    QString Para;
    QString Asunto;
    QString Mensaje;
    QString Adjunto;
    QString TC;
    QString IdComprobante;
    QString Cuenta;
    QString CuentaEmail;   // the sending account's user, "Whatsapp" for a WhatsApp message
};

// What a send run tells whoever started it, as it goes. The send window shows
// it; without a window only the confirmation and the log remain.
class AvisosEnvio {
public:
    virtual ~AvisosEnvio();
    // The recipient of the next message of a list ("Para" follows it).
    virtual void AlDestino(const QString& para) = 0;
    // A message is being put together: the send is busy.
    virtual void AlEmpezarMensaje() = 0;
    // The run stopped early or ended: the send is no longer busy.
    virtual void AlDetenerse() = 0;
    // A message went out (already in the send log).
    virtual void AlEnviar() = 0;
    // A message did not go out for Razones (the server's motivo, if any); the
    // log line is written after this.
    virtual void AlFallar(const QString& Razones, const QString& motivo) = 0;
    // The link the files of a message were uploaded under (empty: none).
    virtual void AlEnlazarAdjuntos(const QString& enlace) { Q_UNUSED(enlace) }

    // The busy pointer over the program while a message is put together.
    void PunteroOcupado(bool ocupado);

private:
    bool m_punteroOcupado = false;
};

// The mail side of sending, without widgets: the sending account, the run of
// one e-mail over its recipients through the mail server, the send log and the
// messages it tells the user. One run at a time: a run started while another
// one waits on the server returns at once. UI thread only.
class ServicioCorreo {
public:
    explicit ServicioCorreo(ServicioAdjuntos& adjuntos);

    // The sending account of the user logged in, completed from the settings
    // (and from the backup account when the user has none). False when a read
    // failed: the account holds what was read up to there.
    bool LeerCuenta(CuentaEnvio& c) const;

    // The run: the last message remembered, the server of the account, one
    // message to each recipient. A failure escaping it is told, and the error
    // dialog's Retry runs it again. Returns true when the run reached its end
    // (a message may have failed: HuboFallo), false when it stopped early or
    // another run was going.
    bool Enviar(const CorreoSaliente& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos);
    // The same, with the mail taken afresh for each try (a window's boxes).
    bool Enviar(const std::function<CorreoSaliente()>& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos);
    bool Enviando() const { return m_enviando; }
    // A message of the last run did not go out.
    bool HuboFallo() const { return m_huboFallo; }

    // One line in the send log; a failing step goes to the error dialog.
    void Registrar(const RegistroEnvio& registro, bool HayError, const QString& TextoError, const QString& CodigoActivador);
    static RegistroEnvio RegistroDe(const CorreoSaliente& correo, const CuentaEnvio& cuenta);

    // The message a blank one starts from: the user's last message in this
    // program, else two empty lines and the company name. A message with text stays.
    static QString MensajeInicial(const QString& mensaje);

    // The timed "Mensaje Enviado correctamente" of a message gone out (none for
    // a list of three or more chosen recipients).
    static void ConfirmarEnvio(const QStringList& MailsSeleccionados);

    // Marks a received mail as answered by Usuario.
    void ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail);

    // The mail server object; null when it cannot be created.
    static std::unique_ptr<XelEmail> getXelMail();

private:
    enum class Resultado { Siguiente, Terminar };
    bool EnviarXelMail(const CorreoSaliente& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos);
    Resultado EnviarUno(XelEmail& servidor, const CorreoSaliente& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos);
    void InformarEnvioFallido(const CorreoSaliente& correo, const CuentaEnvio& cuenta, AvisosEnvio& avisos,
                              const QString& Razones, const QString& motivo = {});

    ServicioAdjuntos& m_adjuntos;
    bool m_enviando = false;
    bool m_huboFallo = false;
};

} // namespace sending
