// The WhatsApp side of the send window: the mode switch, the contact lookups,
// the WhatsApp send and the picture of a message.
#include "sending/FrmEnviar.h"

#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Vb.h"
#include "platform/browser/WebBrowser.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/MessageService.h"
#include "sending/FrmImgNew.h"
#include "sending/Rt_ImgThumbs.h"
#include "sending/ServicioWhatsapp.h"
#include "startup/AjustesPrograma.h"
#include "startup/AyudasComunes.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace sending {

namespace {

const QString kAviso = QStringLiteral("Aviso");
// Callers append relative paths such as "IMAGENES/TMP_" directly to this text, so it has to end
// with a separator.
QString carpetaPrograma() { return suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma()); }

void mostrarError(const std::exception& e) { suite::Utilidades().MostrarError(e); }

} // namespace

// Only visibility and the caption change here; no field is emptied, so what was typed for one mode
// survives a switch to the other.
void FrmEnviar::AplicarModo(bool whatsapp)
{
    setWindowTitle(whatsapp ? QStringLiteral("Formulario Envio de Whatsapp") : QStringLiteral("Formulario Envio de eMail"));
    frameWhatsapp->setVisible(whatsapp);
    Frame5->setVisible(!whatsapp);
    // isHidden() tells whether the browser itself was hidden. isVisible() would also be false
    // while a parent is not shown yet, and would wrongly keep this frame away.
    Frame3->setVisible(!whatsapp && !WebBrowser1->isHidden());
    Frame4->setVisible(!whatsapp);
    for (QWidget* w : {static_cast<QWidget*>(CmdConsultar), static_cast<QWidget*>(cmdSend), static_cast<QWidget*>(cmdExit)}) {
        w->setVisible(!whatsapp);
    }
}

// Index 1 chooses WhatsApp and any other value chooses mail. The WhatsApp branch also uploads the
// pending attachment, so it can take a while, and it ends by filling the message box.
void FrmEnviar::optMetodoEnvio_Click(int Index)
{
    Cargar();
    optMetodoEnvio[Index == 1 ? 1 : 0]->setChecked(true);
    if (Index != 1) {
        AplicarModo(false);
        return;
    }
    AplicarModo(true);
    frmEspera->show();
    // Lets the waiting frame be painted before the work below holds the UI thread. User input
    // stays queued, so a second click cannot re-enter this method here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!base::Trim(archAdjunto).isEmpty()) {
        ServicioWhatsapp::DocumentoEnlace d = ServicioWhatsapp::Documento(archAdjunto, TC, IdComprobante, startup::Ahora());
        // Documento may answer with another path, so the member is replaced before the upload and
        // both refer to the same file.
        archAdjunto = d.archivo;
        // Only a link made now for this attachment may go into the message.
        m_linkAdjunto.clear();
        uploadAdjuntoWeb(archAdjunto, d.nombre, d.ext, false);
    }
    frmEspera->hide();
    // Replaces the whole text of the box with the subject plus the link, so a message edited
    // earlier is lost when this mode is chosen again.
    txtMensajeWhatsapp->setPlainText(ServicioWhatsapp::TextoConEnlace(base::Trim(Caja(QStringLiteral("Asunto"))), m_linkAdjunto));
}

QString FrmEnviar::GetStringFile(QString& Value, bool Force) { return ServicioWhatsapp::GetStringFile(Value, Force); }

// --- contact lookups --------------------------------------------------------------------

void FrmEnviar::CmdConsultar_Click()
{
    try {
        Cargar();
        suite::Buscador& consultas = suite::Consultas();
        // Each lookup sets the selection mode and the key field itself before showing the search,
        // and so does not depend on what an earlier search left there.
        consultas.setSeleccionMultiple(true);
        consultas.setCampoClave(QStringLiteral("email"));
        consultas.Mostrar(QStringLiteral("Select * from vt_e_mail order by razonsocial"), nullptr, {}, {}, {}, {}, 0, {}, this);
        QString texto;
        const auto& elegidos = consultas.ValoresElegidos();
        if (elegidos && !elegidos->isEmpty()) {
            // The addresses start at index 1 behind an empty entry: choosing a and b stores {"",
            // a, b}. Code that walks this list must skip index 0.
            m_mailsSeleccionados = QStringList{QString()} + *elegidos;
            // One choice leaves its address in the text. From the second on the text is the fixed
            // label, and the real addresses are only in m_mailsSeleccionados.
            for (const QString& v : *elegidos) { texto = texto.isEmpty() ? v : QStringLiteral("Seleccion Multiple"); }
        }
        // With nothing chosen the text is still empty, so the recipient box is cleared.
        setCaja(QStringLiteral("Para"), texto);
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void FrmEnviar::cmdConsultarContacto_Click()
{
    try {
        Cargar();
        suite::Buscador& consultas = suite::Consultas();
        consultas.setSeleccionMultiple(false);
        consultas.setCampoClave(QStringLiteral("telefono"));
        // The query puts no quotes around the account, so TextoParaSQL has to supply the complete
        // SQL literal.
        consultas.Mostrar(QStringLiteral("select nombre_y_apellido, telefono from ma_contactos where cuentarel = ")
                              + suite::Utilidades().TextoParaSQL(Cuenta) + QStringLiteral(" order by nombre_y_apellido"),
                          nullptr, {}, {}, {}, {}, 0, {}, this);
        txtParaWhatsapp->setText(consultas.ValorElegido());
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

// --- WhatsApp send ------------------------------------------------------------------------

void FrmEnviar::cmdEnviarWhatsapp_Click()
{
    // A send that returns false is not recorded and leaves pSalir alone, so the form stays open
    // with its number and text.
    if (!m_whatsapp.Enviar(txtParaWhatsapp->text(), TextoMultilinea(txtMensajeWhatsapp))) { return; }
    bool hayError = false;
    RegistrarEnvio(hayError, QString(), QString(), true);
    pSalir = true;
}

void FrmEnviar::cmdSalir_Click()
{
    // The flags are set before Descargar so that they are already in place while the form unloads.
    pSalir = true;
    m_SalidaWhatsapp = true;
    EnvioManual = false;
    Descargar();
}

// --- pictures -------------------------------------------------------------------------------

void FrmEnviar::Escalar_Imagen(const QImage& Img1, CajaImagen& Destino) { EscalarImagen(Img1, Destino); }

// A missing file changes only the tooltip, and the previous picture stays in m_imagen and PicLogo.
// A file that cannot be read is reported and leaves m_imagen null, which CmdBuscar_Click tests
// before it saves.
void FrmEnviar::AsignarFoto(const QString& Imagen)
{
    try {
        if (startup::ExisteArchivo(Imagen)) {
            m_imagen = ServicioWhatsapp::LeerImagen(Imagen);
            imglogo->setToolTip(Imagen);
            Escalar_Imagen(m_imagen, *PicLogo);
        } else {
            imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
        }
        imglogo->update();
    } catch (const std::exception& e) {
        dialogs::MsgBox(base::errFromException(e).Description, dialogs::vbCritical, QStringLiteral("Aviso al operador!!!"));
        m_imagen = QImage();
    }
}

// Tmp goes in as the temporary JPG and comes out as the thumbnail's path once CrearThumb succeeds.
// Success returns from inside the nested test, so both failures, no thumbnail made or its file not
// found, fall through to the one message at the end.
void FrmEnviar::GeneraThumb(QString& Tmp, const QString& ID)
{
    frmEspera->show();
    QString nuevo;
    if (CrearThumb(QStringLiteral("IMAGENES/"), Tmp, ID, 0, nuevo, 1100, 950)) {
        // Emptied before the upload so that a caller finding text here afterwards knows it came
        // from this picture. The upload's outcome is not tested in this method.
        m_linkAdjunto.clear();
        Tmp = carpetaPrograma() + QStringLiteral("IMAGENES/thumbs5/") + ID + QStringLiteral(".bmp");
        if (startup::ExisteArchivoSinComillas(Tmp)) {
            QString nombre = QStringLiteral("DOCUMENTO_IMAGEN");
            QString ext = QStringLiteral("bmp");
            uploadAdjuntoWeb(Tmp, nombre, ext, false);
            setCaja(QStringLiteral("RutaImagen"), Tmp);
            // Tmp already names the thumbnail, so the temporary path is rebuilt from ID. The JPG
            // is removed only on success and stays on disk after a failure.
            base::CarpetaPrograma::Quitar(carpetaPrograma() + QStringLiteral("IMAGENES/TMP_") + ID + QStringLiteral(".jpg"));
            frmEspera->hide();
            return;
        }
    }
    frmEspera->hide();
    dialogs::MsgBox(QStringLiteral("Error al subir la imagen. Intente nuevamente."), dialogs::vbInformation, kAviso);
}

// The chosen picture is saved as a JPG under the program folder, and the thumbnail and upload work
// from that copy, leaving the chosen file untouched.
void FrmEnviar::CmdBuscar_Click()
{
    // The first failure ends the operation without a word; what was done stays.
    try {
        Cargar();
        const auto elegido = dialogs::FileDialogService::instance().openFile(
            QStringLiteral("Buscar Archivos"), QStringLiteral("Archivos de Imagenes (*.Bmp *.bmp *.Wmf *.wmf *.Jpg *.jpg *.Gif *.gif *.ico)"));
        if (!elegido || elegido->isEmpty()) { return; }
        const QString ruta = base::Trim(*elegido);
        setCaja(QStringLiteral("RutaImagen"), ruta);
        AsignarFoto(ruta);
        const QString id = ServicioWhatsapp::Sello(startup::FechaServidor(), true);
        QString tmp = carpetaPrograma() + QStringLiteral("IMAGENES/TMP_") + id + QStringLiteral(".jpg");
        if (m_imagen.isNull() || !GuardarImagen(m_imagen, tmp)) { return; }
        // Read back from disk so that the picture shown is the JPG just written and not the one in
        // memory before saving.
        m_imagen = ServicioWhatsapp::LeerImagen(tmp);
        Escalar_Imagen(m_imagen, *PicLogo);
        GeneraThumb(tmp, id);
        if (!m_linkAdjunto.isEmpty()) {
            txtMensajeWhatsapp->setPlainText(ServicioWhatsapp::TextoConEnlace(TextoMultilinea(txtMensajeWhatsapp), m_linkAdjunto));
        }
        // GeneraThumb has put the thumbnail's path in RutaImagen. This brings the chosen file back
        // to the screen and the tooltip, while RutaImagen keeps the thumbnail.
        AsignarFoto(ruta);
    } catch (...) {
    }
}

void FrmEnviar::cmdPegar_Click()
{
    Cargar();
    bool sinImagen = false;
    // An invalid picture answers Abort without a dialog, which skips the remaining steps. The
    // message waits until the waiting frame is hidden; other errors are shown at once and the
    // user's answer decides.
    dialogs::ErrorSteps pasos(QStringLiteral("cmdPegar_Click"), [&sinImagen](const base::ErrObject& e) {
        if (e.Number == base::ErrNumber::InvalidPropertyValue) {
            sinImagen = true;
            return static_cast<int>(dialogs::vbAbort);
        }
        return suite::Utilidades().MostrarError(e);
    });
    frmEspera->show();
    // Declared outside the steps because each step is its own lambda and the later ones need both
    // values.
    QString id;
    QString tmp;
    pasos([&] {
        id = ServicioWhatsapp::Sello(startup::FechaServidor(), false);
        tmp = carpetaPrograma() + QStringLiteral("IMAGENES/TMP_") + id + QStringLiteral(".jpg");
    });
    pasos([&] {
        // Tested before it is assigned, so a clipboard without a picture leaves the previous
        // m_imagen in place.
        const QImage pegada = QGuiApplication::clipboard()->image();
        if (pegada.isNull()) { throw base::RuntimeError(base::ErrNumber::InvalidPropertyValue, QStringLiteral("Valor de propiedad no válido")); }
        m_imagen = pegada;
    });
    pasos([&] {
        // A false result is turned into an exception because the step runner reacts only to
        // exceptions; otherwise the next steps would go on without the file.
        if (QString error; !GuardarImagen(m_imagen, tmp, &error)) { throw base::RuntimeError(base::ErrNumber::PathNotFound, error); }
        m_imagen = ServicioWhatsapp::LeerImagen(tmp);
        Escalar_Imagen(m_imagen, *PicLogo);
    });
    pasos([&] { GeneraThumb(tmp, id); });
    pasos([&] {
        // The current text is kept and passed on with the link; without a link the box is not
        // touched.
        if (!m_linkAdjunto.isEmpty()) {
            txtMensajeWhatsapp->setPlainText(ServicioWhatsapp::TextoConEnlace(TextoMultilinea(txtMensajeWhatsapp), m_linkAdjunto));
        }
    });
    frmEspera->hide();
    if (sinImagen) { dialogs::MsgBox(QStringLiteral("Imagen no válida"), dialogs::vbCritical, kAviso); }
}

void FrmEnviar::imglogo_DblClick()
{
    const QString ruta = Caja(QStringLiteral("RutaImagen"));
    if (ruta.isEmpty()) { return; }
    FrmImgNew visor(this);
    // The path must be set before exec(), since the viewer loads its picture at the first show.
    // After a successful search or paste this path is the thumbnail's.
    visor.pImagen = ruta;
    visor.exec();
}

void FrmEnviar::cmdAbrirImg_Click() { imglogo_DblClick(); }

} // namespace sending
