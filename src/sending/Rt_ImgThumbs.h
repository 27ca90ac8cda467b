#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace sending {

// Fitting keeps the single-precision steps of the suite's picture routines:
// every step's result is a float before the next step uses it, so the sizes
// (and the thumbnails' rounding, 712.5 -> 712) come out the same.

// Lado loses Exceso and Otro keeps its proportion to it (0 when Lado was not above 0).
void ReducirProporcional(float& Lado, float& Otro, float Exceso);
// W x H fitted into AnchoMax x AltoMax keeping the proportion, never enlarged;
// when both sides exceed, the larger side (W when equal) is reduced first.
void AjustarProporcion(float W, float H, float AnchoMax, float AltoMax, float& W2, float& H2);

// Copies the picture Archivo into the program folder as NombreNuevo (Carpeta,
// the trimmed ID, "_" and Secuencia when it is not 0, "." and the extension)
// and writes its thumbnail, at most Ancho x Alto pixels, as a 24-bit BMP named
// ID ".bmp" in Carpeta's "thumbs5" folder. Both folders are made when missing.
// False only when the copy failed (after saying so); a picture that cannot be
// read or a thumbnail that cannot be written is passed over.
bool CrearThumb(const QString& Carpeta, const QString& Archivo, const QString& ID, std::int16_t Secuencia,
                QString& NombreNuevo, std::int16_t Ancho, std::int16_t Alto);

// Saves the picture as a BMP file, written as every file of the program folder is
// (base::CarpetaPrograma::Escribir); false, with why in error, when it was not.
bool GuardarImagen(const QImage& imagen, const QString& ruta, QString* error = nullptr);

bool ExisteCarpeta(const QString& carpeta);
// Makes one folder; raises RuntimeError when it cannot (an existing one included).
void CrearCarpeta(const QString& carpeta);

// The full path of a picture file or folder: an absolute path ("/...", "\\..."
// or a drive letter) as it is, a relative one below the program folder; a
// name without a dot after its first character is a folder (ending in "/");
// two characters or fewer give the empty text.
QString RutaCompletaImagen(const QString& Ruta);

// A picture box: paints a picture into a rectangle of itself, nothing else.
class CajaImagen : public QWidget {
    Q_OBJECT
public:
    explicit CajaImagen(QWidget* parent = nullptr);
    void Cls();
    void Pintar(const QImage& imagen, const QRectF& destino);
    const QRectF& Pintado() const { return m_destino; }
    bool TieneDibujo() const { return !m_imagen.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imagen;
    QRectF m_destino;
};

// Paints the whole picture into the box fitted to the box's outer size and
// centred, after clearing the box; a null picture changes nothing.
void EscalarImagen(const QImage& Img1, CajaImagen& Destino);

} // namespace sending
