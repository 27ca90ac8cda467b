// The WhatsApp side of the send window: the mode switch, the contact lookups,
// the WhatsApp send address and the picture of a message.
#include "sending/FrmEnviar.h"

#include "platform/base/Cp1252.h"
#include "platform/base/Vb.h"
#include "platform/browser/WebBrowser.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/FileDialogService.h"
#include "platform/dialogs/MessageService.h"
#include "sending/FrmImgNew.h"
#include "sending/Rt_ImgThumbs.h"
#include "startup/AjustesPrograma.h"
#include "startup/AyudasComunes.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QUrl>

namespace sending {

namespace {

const QString kAviso = QStringLiteral("Aviso");
const QString kLinkDocumento = QStringLiteral("Link del documento : ");

// Year, month, (day,) hour, minute and second as plain numbers, without leading zeros.
QString sello(const QDateTime& f, bool conDia)
{
    QString s = QString::number(f.date().year()) + QString::number(f.date().month());
    if (conDia) { s += QString::number(f.date().day()); }
    return s + QString::number(f.time().hour()) + QString::number(f.time().minute()) + QString::number(f.time().second());
}

QString carpetaPrograma() { return suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma()); }

// A picture read from its content, whatever its name says.
QImage leerImagen(const QString& ruta)
{
    QImageReader lector(ruta);
    lector.setDecideFormatFromContent(true);
    QImage imagen = lector.read();
    if (imagen.isNull()) {
        throw RuntimeError(ErrNumber::InvalidPropertyValue, QStringLiteral("No es una imagen válida: ") + ruta);
    }
    return imagen;
}

void mostrarError(const std::exception& e) { suite::Utilidades().MostrarError(e); }

} // namespace

void FrmEnviar::AplicarModo(bool whatsapp)
{
    setWindowTitle(whatsapp ? QStringLiteral("Formulario Envio de Whatsapp") : QStringLiteral("Formulario Envio de eMail"));
    frameWhatsapp->setVisible(whatsapp);
    Frame5->setVisible(!whatsapp);
    Frame3->setVisible(!whatsapp && !WebBrowser1->isHidden());
    Frame4->setVisible(!whatsapp);
    for (QWidget* w : {static_cast<QWidget*>(CmdConsultar), static_cast<QWidget*>(cmdSend), static_cast<QWidget*>(cmdExit)}) {
        w->setVisible(!whatsapp);
    }
}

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
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!vb::Trim(archAdjunto).isEmpty()) {
        QString nombre;
        QString ext;
        if (!TC.isEmpty()) {
            nombre = TC + IdComprobante;
            ext = QStringLiteral("PDF");
        } else if (!vb::Trim(archAdjunto).contains(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            if (archAdjunto.contains(QLatin1Char(';'))) { archAdjunto = archAdjunto.section(QLatin1Char(';'), 0, 0); }
            nombre = startup::Ahora().toString(QStringLiteral("yyyyMMdd"));
            ext = QStringLiteral("HTML");
        } else {
            nombre = startup::Ahora().toString(QStringLiteral("yyyyMMdd"));
            ext = QStringLiteral("PDF");
        }
        // Only a link made now for this attachment may go into the message.
        m_linkAdjunto.clear();
        uploadAdjuntoWeb(archAdjunto, nombre, ext, false);
    }
    frmEspera->hide();
    QString texto = vb::Trim(Caja(QStringLiteral("Asunto")));
    if (!m_linkAdjunto.isEmpty()) { texto += QStringLiteral("\r\n") + kLinkDocumento + m_linkAdjunto; }
    txtMensajeWhatsapp->setPlainText(texto);
}

QString FrmEnviar::GetStringFile(QString& Value, bool Force)
{
    if (Force) { Value.replace(QLatin1Char('+'), QLatin1Char(' ')); }
    Value.replace(QLatin1String("%25"), QString(QChar(0)));
    while (Value.contains(QLatin1Char('%'))) {
        const qsizetype i = Value.indexOf(QLatin1Char('%'));
        const QString hex = Value.mid(i + 1, 2);
        bool ok = hex.size() == 2;
        const int codigo = ok ? hex.toInt(&ok, 16) : 0;
        if (!ok) {
            throw RuntimeError(ErrNumber::TypeMismatch, QStringLiteral("Escape no válido en el nombre: ") + Value.mid(i, 3));
        }
        Value.replace(QLatin1Char('%') + hex, Cp1252::decode(QByteArray(1, static_cast<char>(codigo))), Qt::CaseInsensitive);
    }
    Value.replace(QChar(0), QLatin1Char('%'));
    Value.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(Value).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// --- contact lookups --------------------------------------------------------------------

void FrmEnviar::CmdConsultar_Click()
{
    try {
        Cargar();
        suite::Buscador& consultas = suite::Consultas();
        consultas.setSeleccionMultiple(true);
        consultas.setCampoClave(QStringLiteral("email"));
        consultas.Mostrar(QStringLiteral("Select * from vt_e_mail order by razonsocial"), nullptr, {}, {}, {}, {}, 0, {}, this);
        QString texto;
        const auto& elegidos = consultas.ValoresElegidos();
        if (elegidos && !elegidos->isEmpty()) {
            m_mailsSeleccionados = QStringList{QString()} + *elegidos;
            for (const QString& v : *elegidos) { texto = texto.isEmpty() ? v : QStringLiteral("Seleccion Multiple"); }
        }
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
    QString numero = txtParaWhatsapp->text();
    QString texto = TextoMultilinea(txtMensajeWhatsapp);
    if (vb::Trim(numero).isEmpty()) {
        ui::MsgBox(QStringLiteral("Debe informar el número de contacto"), ui::vbInformation, kAviso);
        return;
    }
    if (vb::Trim(texto).isEmpty()) {
        ui::MsgBox(QStringLiteral("Debe informar el mensaje a enviar"), ui::vbInformation, kAviso);
        return;
    }
    for (const char* c : {" ", "-", "/", "+"}) { numero.remove(QLatin1String(c)); }
    numero = suite::Utilidades().LimpiarTexto(numero);
    if (!numero.startsWith(QLatin1String("549"))) { numero.prepend(QStringLiteral("549")); }
    numero.prepend(QLatin1Char('+'));
    // Every character but the plain ones travels percent-encoded, so the text
    // arrives whole ("&", "#" or "%" in it included); a line break is one "%0A".
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray direccion = "https://" + QUrl::toAce(startup::ajustesPrograma().ServidorWhatsapp) + "/send?phone="
                                 + QUrl::toPercentEncoding(numero) + "&text=" + QUrl::toPercentEncoding(texto);
    const long abierto = suite::Sistema().AbrirConPrograma(0, QStringLiteral("open"), QString::fromLatin1(direccion), QString(), QString(), 1);
    // A message the browser never got was not sent: say so and log nothing.
    if (abierto <= 32) {
        ui::MsgBox(QStringLiteral("No se pudo abrir el navegador para enviar el mensaje de WhatsApp."), ui::vbExclamation, kAviso);
        return;
    }
    bool hayError = false;
    RegistrarEnvio(hayError, QString(), QString(), true);
    pSalir = true;
}

void FrmEnviar::cmdSalir_Click()
{
    pSalir = true;
    m_SalidaWhatsapp = true;
    EnvioManual = false;
    Descargar();
}

// --- pictures -------------------------------------------------------------------------------

void FrmEnviar::Escalar_Imagen(const QImage& Img1, CajaImagen& Destino) { EscalarImagen(Img1, Destino); }

void FrmEnviar::AsignarFoto(const QString& Imagen)
{
    try {
        if (startup::ExisteArchivo(Imagen)) {
            m_imagen = leerImagen(Imagen);
            imglogo->setToolTip(Imagen);
            Escalar_Imagen(m_imagen, *PicLogo);
        } else {
            imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
        }
        imglogo->update();
    } catch (const std::exception& e) {
        ui::MsgBox(errFromException(e).Description, ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
        m_imagen = QImage();
    }
}

void FrmEnviar::GeneraThumb(QString& Tmp, const QString& ID)
{
    frmEspera->show();
    QString nuevo;
    if (CrearThumb(QStringLiteral("IMAGENES/"), Tmp, ID, 0, nuevo, 1100, 950)) {
        m_linkAdjunto.clear();
        Tmp = carpetaPrograma() + QStringLiteral("IMAGENES/thumbs5/") + ID + QStringLiteral(".bmp");
        if (startup::ExisteArchivoSinComillas(Tmp)) {
            QString nombre = QStringLiteral("DOCUMENTO_IMAGEN");
            QString ext = QStringLiteral("bmp");
            uploadAdjuntoWeb(Tmp, nombre, ext, false);
            setCaja(QStringLiteral("RutaImagen"), Tmp);
            QFile::remove(carpetaPrograma() + QStringLiteral("IMAGENES/TMP_") + ID + QStringLiteral(".jpg"));
            frmEspera->hide();
            return;
        }
    }
    frmEspera->hide();
    ui::MsgBox(QStringLiteral("Error al subir la imagen. Intente nuevamente."), ui::vbInformation, kAviso);
}

void FrmEnviar::CmdBuscar_Click()
{
    // The first failure ends the operation without a word; what was done stays.
    try {
        Cargar();
        const auto elegido = ui::FileDialogService::instance().openFile(
            QStringLiteral("Buscar Archivos"), QStringLiteral("Archivos de Imagenes (*.Bmp *.bmp *.Wmf *.wmf *.Jpg *.jpg *.Gif *.gif *.ico)"));
        if (!elegido || elegido->isEmpty()) { return; }
        const QString ruta = vb::Trim(*elegido);
        setCaja(QStringLiteral("RutaImagen"), ruta);
        AsignarFoto(ruta);
        const QString id = sello(startup::FechaServidor(), true);
        QString tmp = carpetaPrograma() + QStringLiteral("IMAGENES/TMP_") + id + QStringLiteral(".jpg");
        if (m_imagen.isNull() || !m_imagen.save(tmp, "BMP")) { return; }
        m_imagen = leerImagen(tmp);
        Escalar_Imagen(m_imagen, *PicLogo);
        GeneraThumb(tmp, id);
        if (!m_linkAdjunto.isEmpty()) {
            txtMensajeWhatsapp->setPlainText(TextoMultilinea(txtMensajeWhatsapp) + QStringLiteral("\r\n") + kLinkDocumento + m_linkAdjunto);
        }
        AsignarFoto(ruta);
    } catch (...) {
    }
}

void FrmEnviar::cmdPegar_Click()
{
    Cargar();
    bool sinImagen = false;
    ui::ErrorSteps pasos(QStringLiteral("cmdPegar_Click"), [&sinImagen](const ErrObject& e) {
        if (e.Number == ErrNumber::InvalidPropertyValue) {
            sinImagen = true;
            return static_cast<int>(ui::vbAbort);
        }
        return suite::Utilidades().MostrarError(e);
    });
    frmEspera->show();
    QString id;
    QString tmp;
    pasos([&] {
        id = sello(startup::FechaServidor(), false);
        tmp = carpetaPrograma() + QStringLiteral("IMAGENES/TMP_") + id + QStringLiteral(".jpg");
    });
    pasos([&] {
        const QImage pegada = QGuiApplication::clipboard()->image();
        if (pegada.isNull()) { throw RuntimeError(ErrNumber::InvalidPropertyValue, QStringLiteral("Valor de propiedad no válido")); }
        m_imagen = pegada;
    });
    pasos([&] {
        if (!m_imagen.save(tmp, "BMP")) { throw RuntimeError(ErrNumber::PathNotFound, QStringLiteral("No se pudo guardar la imagen en ") + tmp); }
        m_imagen = leerImagen(tmp);
        Escalar_Imagen(m_imagen, *PicLogo);
    });
    pasos([&] { GeneraThumb(tmp, id); });
    pasos([&] {
        if (!m_linkAdjunto.isEmpty()) {
            txtMensajeWhatsapp->setPlainText(TextoMultilinea(txtMensajeWhatsapp) + QStringLiteral("\r\n") + kLinkDocumento + m_linkAdjunto);
        }
    });
    frmEspera->hide();
    if (sinImagen) { ui::MsgBox(QStringLiteral("Imagen no válida"), ui::vbCritical, kAviso); }
}

void FrmEnviar::imglogo_DblClick()
{
    const QString ruta = Caja(QStringLiteral("RutaImagen"));
    if (ruta.isEmpty()) { return; }
    FrmImgNew visor(this);
    visor.pImagen = ruta;
    visor.exec();
}

void FrmEnviar::cmdAbrirImg_Click() { imglogo_DblClick(); }

} // namespace sending
