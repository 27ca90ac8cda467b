/*
 * Fits pictures into size limits and uses the result in two ways: to write thumbnail files and to
 * draw a picture centred in a box. CrearThumb copies a picture into the program folder, reads that
 * copy back, sizes it with AjustarProporcion and hands the reduced image to GuardarImagen.
 * EscalarImagen does the same fitting in twips and gives CajaImagen the picture and its target
 * rectangle, which paintEvent draws later.
 */
#include "sending/Rt_ImgThumbs.h"

#include "platform/base/CarpetaPrograma.h"
#include "platform/base/Vb.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/MessageService.h"
#include "startup/AyudasComunes.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace sending {

namespace {

constexpr int kTwipsPorPixel = 15;

QString carpetaPrograma() { return suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma()); }

QString conBarrasNormales(QString ruta) { return ruta.replace(QLatin1Char('\\'), QLatin1Char('/')); }

} // namespace

// Works through a percentage: with Lado 1000, Otro 750 and Exceso 800, porcentaje is 75, Lado
// becomes 200 and Otro 200 * 75 / 100 = 150. The percentage must be taken before Lado shrinks.
void ReducirProporcional(float& Lado, float& Otro, float Exceso)
{
    float porcentaje = 0.0f;
    if (Lado > 0.0f) {
        const float porCien = static_cast<float>(static_cast<double>(Otro) * 100.0);
        porcentaje = static_cast<float>(static_cast<double>(porCien) / static_cast<double>(Lado));
    }
    Lado = static_cast<float>(static_cast<double>(Lado) - static_cast<double>(Exceso));
    const float producto = static_cast<float>(static_cast<double>(Lado) * static_cast<double>(porcentaje));
    Otro = static_cast<float>(static_cast<double>(producto) / 100.0);
}

void AjustarProporcion(float W, float H, float AnchoMax, float AltoMax, float& W2, float& H2)
{
    auto exceso = [](float lado, float maximo) { return static_cast<float>(static_cast<double>(lado) - static_cast<double>(maximo)); };
    // Each pass removes the excess of one side; the cap only guards against NaN sizes.
    for (int pasada = 0; pasada < 1000; ++pasada) {
        // One pass may leave the other side too long, hence the loop: 4000 x 3000 into 200 x 100
        // becomes 200 x 150 in the first pass and about 133.3 x 100 in the second.
        const bool anchoSobra = W > AnchoMax;
        const bool altoSobra = H > AltoMax;
        if (anchoSobra && (!altoSobra || W >= H)) {
            ReducirProporcional(W, H, exceso(W, AnchoMax));
        } else if (altoSobra) {
            ReducirProporcional(H, W, exceso(H, AltoMax));
        } else {
            break;
        }
    }
    W2 = W;
    H2 = H;
}

bool ExisteCarpeta(const QString& carpeta) { return QFileInfo(carpeta).isDir(); }

void CrearCarpeta(const QString& carpeta)
{
    QString error;
    // An existing path leaves error empty, so the exception then carries the general text; a
    // failed creation passes on its own reason when there is one.
    if (QFileInfo::exists(carpeta) || !base::CarpetaPrograma::CrearCarpeta(carpeta, &error)) {
        throw base::RuntimeError(base::ErrNumber::PathNotFound, error.isEmpty() ? QStringLiteral("No se pudo crear la carpeta ") + carpeta : error);
    }
}

QString RutaCompletaImagen(const QString& Ruta)
{
    // Ruled out first because at(1) below needs a second character.
    if (Ruta.size() <= 2) { return {}; }
    const bool absoluta = Ruta.startsWith(QLatin1String("\\\\")) || Ruta.at(1) == QLatin1Char(':') || Ruta.startsWith(QLatin1Char('/'));
    const QString completa = absoluta ? Ruta : carpetaPrograma() + conBarrasNormales(Ruta);
    if (Ruta.indexOf(QLatin1Char('.')) >= 1) { return absoluta ? completa : base::CarpetaPrograma::ParaLeer(completa); }
    return suite::Utilidades().RutaConBarra(completa);
}

bool GuardarImagen(const QImage& imagen, const QString& ruta, QString* error)
{
    // The BMP is encoded in memory first, so a picture that cannot be encoded never reaches the
    // file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!imagen.save(&buffer, "BMP")) {
        if (error) { *error = QStringLiteral("No se pudo guardar la imagen en ") + ruta; }
        return false;
    }
    return base::CarpetaPrograma::Escribir(ruta, bytes, base::CarpetaPrograma::Escritura::Completa, error);
}

bool CrearThumb(const QString& Carpeta, const QString& Archivo, const QString& ID, std::int16_t Secuencia,
                QString& NombreNuevo, std::int16_t Ancho, std::int16_t Alto)
{
    // Names are appended to Carpeta directly, so it has to end with a separator already: "fotos/",
    // ID "A1", Secuencia 3 and extension "jpg" give "fotos/A1_ 3.jpg", while Secuencia -3 gives
    // "fotos/A1_-3.jpg".
    const QString carpeta = conBarrasNormales(Carpeta);
    const QString extension = suite::Utilidades().SepararRuta(Archivo).extension;
    NombreNuevo = carpeta + base::Trim(ID);
    if (Secuencia != 0) {
        NombreNuevo += QLatin1Char('_') + (Secuencia >= 0 ? QStringLiteral(" ") : QString()) + QString::number(Secuencia);
    }
    NombreNuevo += QLatin1Char('.') + extension;

    const QString programa = carpetaPrograma();
    // A source that already is the target must not be copied onto itself.
    const bool enSuLugar = NombreNuevo == Archivo || programa + NombreNuevo == Archivo;
    const QString miniaturas = suite::Utilidades().RutaConBarra(carpeta + QStringLiteral("thumbs5"));
    // Every step passes over its failure, as the folders may already be there.
    for (const QString& c : {programa + carpeta, programa + miniaturas}) {
        try {
            // The parent comes first in the list because thumbs5 lies inside it.
            if (!ExisteCarpeta(c)) { CrearCarpeta(c); }
        } catch (const base::RuntimeError&) {
        }
    }
    if (!enSuLugar && !startup::CopiarArchivo(Archivo, programa + NombreNuevo)) {
        dialogs::MsgBox(QStringLiteral("No se pudo cargar la imagen ") + Archivo + QStringLiteral("\r\nen ") + NombreNuevo, dialogs::vbOKOnly);
        return false;
    }

    QImageReader lector(programa + NombreNuevo);
    // The format comes from the file's bytes, so a picture with the wrong extension can still
    // load.
    lector.setDecideFormatFromContent(true);
    const QImage imagen = lector.read();
    if (imagen.isNull()) { return true; }
    float ancho = 0.0f;
    float alto = 0.0f;
    AjustarProporcion(static_cast<float>(imagen.width()), static_cast<float>(imagen.height()), Ancho, Alto, ancho, alto);
    const int w = static_cast<int>(base::RoundHalfEven(ancho));
    const int h = static_cast<int>(base::RoundHalfEven(alto));
    // A very flat picture can round to nothing: 1000 x 1 fitted into 100 x 100 is 100 x 0.1, whose
    // height rounds to 0, and no thumbnail is written.
    if (w <= 0 || h <= 0) { return true; }
    const QImage miniatura = imagen.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB888);
    GuardarImagen(miniatura, programa + miniaturas + ID + QStringLiteral(".bmp"));
    return true;
}

CajaImagen::CajaImagen(QWidget* parent)
    : QWidget(parent)
{
}

void CajaImagen::Cls()
{
    m_imagen = QImage();
    m_destino = QRectF();
    update();
}

void CajaImagen::Pintar(const QImage& imagen, const QRectF& destino)
{
    m_imagen = imagen;
    m_destino = destino;
    // update() only queues a repaint, so picture and rectangle stay in members for paintEvent.
    update();
}

void CajaImagen::paintEvent(QPaintEvent*)
{
    if (m_imagen.isNull()) { return; }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(m_destino, m_imagen);
}

void EscalarImagen(const QImage& Img1, CajaImagen& Destino)
{
    if (Img1.isNull()) { return; }
    Destino.Cls();
    const QRect marco = Destino.isWindow() ? Destino.frameGeometry() : Destino.geometry();
    const float anchoCaja = static_cast<float>(marco.width() * kTwipsPorPixel);
    const float altoCaja = static_cast<float>(marco.height() * kTwipsPorPixel);
    float ancho = 0.0f;
    float alto = 0.0f;
    AjustarProporcion(static_cast<float>(Img1.width() * kTwipsPorPixel), static_cast<float>(Img1.height() * kTwipsPorPixel),
                      anchoCaja, altoCaja, ancho, alto);
    // Half the spare space goes on each side: a 100 x 100 pixel picture in a 200 x 100 box is 1500
    // twips wide in 3000, so it starts at 750 twips, or 50 pixels.
    const double izquierda = (static_cast<double>(anchoCaja) - ancho) / 2.0;
    const double arriba = (static_cast<double>(altoCaja) - alto) / 2.0;
    Destino.Pintar(Img1, QRectF(izquierda / kTwipsPorPixel, arriba / kTwipsPorPixel, static_cast<double>(ancho) / kTwipsPorPixel,
                               static_cast<double>(alto) / kTwipsPorPixel));
}

} // namespace sending
