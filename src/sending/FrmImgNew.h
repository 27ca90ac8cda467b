#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

namespace sending {

class CajaImagen;

// "Ver imagen": one picture fitted into the window, never enlarged, following
// the window's size. The caller sets pImagen (absolute, or relative to the
// program folder) and shows it modally; the picture loads at the first show.
class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget* parent = nullptr);

    QString pImagen;

    // The loaded picture (null when none could be loaded).
    QImage Image1;
    // The box the picture is painted into.
    sending::CajaImagen* Picture1;

    void Escalar_Imagen(const QImage& Img1, sending::CajaImagen& Destino);
    // What the first show does: the window's set-up, the caption, the picture.
    // Failures go to the error dialog: Retry repeats the step, Ignore goes on,
    // any other answer leaves the window as it is.
    void Form_Load();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();
    bool m_cargado = false;
};

} // namespace sending
