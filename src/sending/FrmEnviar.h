#pragma once

#include "sending/ServicioAdjuntos.h"
#include "sending/ServicioCorreo.h"
#include "sending/ServicioWhatsapp.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace browser {
class WebBrowser;
}

namespace sending {

class CajaImagen;

// The send window: an e-mail with attachments through the sending account, or
// a WhatsApp message opened in the desktop's browser, with its send log. The
// window gathers what the user wrote and hands it to its mail, WhatsApp and
// attachment services, which do the work without widgets.
// One shared instance (DefaultInstance<FrmEnviar>): callers set the public
// members, call Cargar() (the first touch of a control loads the window; its
// load reads the members), fill the boxes and show it without waiting. The
// members keep their values when the window is left and loaded again. The
// window sees the keys F2, F5 and Esc before its controls. UI thread only.
class FrmEnviar : public QWidget, private AvisosEnvio {
    Q_OBJECT
public:
    FrmEnviar();
    ~FrmEnviar() override;

    // --- public members -------------------------------------------------------
    QString IdEvento;          // set: a sent e-mail hides the window instead of confirming
    bool desdeTablero = false;
    QString NroOT;
    bool seEnvio = false;
    bool MostrarAntes = false; // the preview shows ArchivoWeb; failures are told; the sent window closes
    QString ArchivoWeb;        // the file of the preview
    QString TC;
    QString IdComprobante;
    QString Cuenta;
    bool EnvioManual = false;  // the message is typed: no preview
    QString archAdjunto;       // the caller's attachment; a report file becomes a PDF at load
    QString pTC;
    QString pIDCPTE;
    bool pSalir = false;       // set whenever the window is left or a message went out

    // --- controls ---------------------------------------------------------------
    QGroupBox* Frame1;
    QList<QRadioButton*> optMetodoEnvio;   // 0 "Email", 1 "Whatsapp"
    QLabel* LblMailWSapp;
    QGroupBox* Frame5;
    QLabel* lblFrom;
    QLabel* lblTo;
    QLabel* lblSubject;
    QLabel* lblAttach;
    QLabel* lblMsg;
    // The boxes found by their Tag: "De", "Para", "Asunto" (line boxes),
    // "Mensaje" (multi-line) and "RutaImagen"; txtfields(3) is the "Mensaje" box.
    QList<QWidget*> txtfields;
    QLineEdit* txtAttach;
    QPushButton* cmdBrowse;
    QPushButton* CmdAbrir;
    QPushButton* CmdConsultar;
    QPushButton* cmdSend;
    QPushButton* cmdExit;
    QGroupBox* Frame3;
    browser::WebBrowser* WebBrowser1;
    QLabel* Label1;
    QLabel* lblServer;
    QLineEdit* txtServer;
    QGroupBox* Frame4;
    QListWidget* lstStatus;
    QLabel* lblProgress;
    QGroupBox* frameWhatsapp;
    QLineEdit* txtParaWhatsapp;
    QPlainTextEdit* txtMensajeWhatsapp;
    QPushButton* cmdConsultarContacto;
    QPushButton* cmdEnviarWhatsapp;
    QPushButton* cmdSalir;
    CajaImagen* PicLogo;
    QLabel* imglogo;   // holds the current picture (PicLogo paints it); its tool tip is the picture's path
    QPushButton* cmdPegar;
    QPushButton* CmdBuscar;
    QPushButton* cmdAbrirImg;
    QLabel* Label2;
    QLabel* Label5;
    QGroupBox* frmEspera;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;

    // --- loading and leaving ------------------------------------------------------
    // Loads the window when it is not loaded: the boxes start empty, a report
    // attachment becomes a PDF, the last message, the account and the preview.
    void Cargar();
    bool Cargado() const { return m_cargado; }
    // Loads, shows and raises it, not modal.
    void Mostrar();
    // Leaves the window (its unload); the object and its members stay.
    void Descargar();

    // The text of a box found by its Tag; a multi-line box gives CR LF line ends.
    QString Caja(const QString& tag) const;
    void setCaja(const QString& tag, const QString& texto);
    static QString TextoMultilinea(const QPlainTextEdit* caja);

    // --- public operations ----------------------------------------------------------
    QString uploadAdjuntoWeb(const QString& archivoOriginal, QString& NombreArchivo, QString& ext, bool MantenerNombre);
    bool crearArchivo(const QString& Ruta, const QString& dato, bool NoAgrega);
    QString ColorARGB(const QString& Color);
    void EnviarMail_Especial(const QString& Cuenta, const QString& Arch);
    void AbrirAdjunto(const QString& QueArchivo, const QVariant& MostrarVentana);
    void AsignarFoto(const QString& Imagen);
    void GeneraThumb(QString& Tmp, const QString& ID);
    void Escalar_Imagen(const QImage& Img1, CajaImagen& Destino);
    void cmdSend_Click();
    void ActualizaContestado(const QString& Usuario, const QString& UIDL, const QString& CuentaEmail);
    void CargaMensaje();
    void Rtf_Html_EliminarTemp(QString& Ruta);
    void RegistrarEnvio(bool& HayError, const QString& TextoError, const QString& CodigoActivador, const QVariant& esWhatsapp);
    void VerificaeMail(QString& Cuenta, const QString& TC, const QVariant& IdComprobante, bool& PorPantalla, bool ForzarEnvio);
    QString GetStringFile(QString& Value, bool Force);

    // --- handlers, by the names of their controls -------------------------------------
    void cmdExit_Click();
    void cmdBrowse_Click();
    void CmdAbrir_Click();
    void optMetodoEnvio_Click(int Index);
    void CmdConsultar_Click();
    void cmdConsultarContacto_Click();
    void cmdEnviarWhatsapp_Click();
    void cmdSalir_Click();
    void CmdBuscar_Click();
    void cmdPegar_Click();
    void imglogo_DblClick();
    void cmdAbrirImg_Click();

    // --- private state, read-only for the window's users ---------------------------------
    const CuentaEnvio& Cuenta_Envio() const { return m_cuenta; }
    const QStringList& MailsSeleccionados() const { return m_mailsSeleccionados; }
    const QString& LinkAdjunto() const { return m_linkAdjunto; }
    const QImage& ImagenActual() const { return m_imagen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void Form_KeyDown(int tecla);
    void CargarCuentaMail();
    void DisponerVistaPrevia();
    void LimpiarControles();
    void AplicarModo(bool whatsapp);

    // The mail as the boxes hold it now.
    CorreoSaliente CorreoDeLasCajas() const;
    // What the mail service tells of its run, shown in the window.
    void AlDestino(const QString& para) override;
    void AlEmpezarMensaje() override;
    void AlDetenerse() override;
    void AlEnviar() override;
    // motivo: the mail server's reason, shown under the message; the send log keeps Razones.
    void AlFallar(const QString& Razones, const QString& motivo) override;
    void AlEnlazarAdjuntos(const QString& enlace) override;
    // The automatic mail of a voucher sent at once, without the window: the
    // event's texts (or the forced mail's own), the voucher's document attached.
    void EnviarDirecto(const QString& TCVoucher, const QString& id, const QString& cuenta, const QString& adjunto, bool ForzarEnvio,
                       const QString& de, const QString& para, const QString& asunto, const QString& mensaje);

    QWidget* CajaPorTag(const QString& tag) const;

    ServicioAdjuntos m_adjuntos;
    ServicioCorreo m_correo{m_adjuntos};
    ServicioWhatsapp m_whatsapp;
    bool m_cargado = false;
    bool m_SalidaWhatsapp = false;
    CuentaEnvio m_cuenta;
    QStringList m_mailsSeleccionados{QString()};
    QString m_linkAdjunto;
    QString m_carpetaTemporal;
    QImage m_imagen;
};

} // namespace sending
