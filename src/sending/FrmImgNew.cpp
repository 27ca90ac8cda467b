/*
 * Loads the picture named by pImagen at the first show and fits it into Picture1 again at each
 * resize. Both paths share Image1: Form_Load fills it and Form_Resize scales from it, so repeated
 * resizing loses no detail. A pImagen changed after the first show is not read, because m_cargado
 * blocks a second load.
 */
#include "sending/FrmImgNew.h"

#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "sending/Rt_ImgThumbs.h"
#include "startup/AspectoFormulario.h"
#include "suite/Instancias.h"

#include <QFileInfo>
#include <QImageReader>

namespace sending {

FrmImgNew::FrmImgNew(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    Picture1 = new sending::CajaImagen(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    resize(640, 480);
}

void FrmImgNew::Escalar_Imagen(const QImage& Img1, sending::CajaImagen& Destino) { sending::EscalarImagen(Img1, Destino); }

void FrmImgNew::Form_Load()
{
    // Set before the steps run, so a failed load is not tried again at the next show.
    m_cargado = true;
    dialogs::ErrorSteps pasos(QString(), [](const base::ErrObject& e) { return suite::Utilidades().MostrarError(e); });
    pasos([&] { startup::ConfigurarFormulario(this); });
    pasos([&] { setWindowTitle(pImagen); });
    pasos([&] {
        const QString ruta = sending::RutaCompletaImagen(pImagen);
        QImageReader lector(ruta);
        // The format is taken from the file's bytes, so a JPG named .bmp still opens.
        lector.setDecideFormatFromContent(true);
        Image1 = lector.read();
        if (Image1.isNull()) {
            // The reader gives a null image for either cause, so the file is checked to report the
            // right one.
            if (!QFileInfo(ruta).isFile()) { throw base::RuntimeError(base::ErrNumber::FileNotFound, QStringLiteral("No se encontró el archivo ") + ruta); }
            throw base::RuntimeError(481, QStringLiteral("Imagen no válida"));
        }
    });
    pasos([&] { Escalar_Imagen(Image1, *Picture1); });
}

void FrmImgNew::Form_Resize()
{
    const QSize exterior = frameGeometry().size();
    Picture1->setGeometry(0, 0, exterior.width(), exterior.height());
    Escalar_Imagen(Image1, *Picture1);
}

void FrmImgNew::showEvent(QShowEvent* event)
{
    if (!m_cargado) { Form_Load(); }
    QDialog::showEvent(event);
}

void FrmImgNew::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

} // namespace sending
