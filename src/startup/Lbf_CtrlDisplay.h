#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace startup {

// The wait window: a title, an animated picture, three lines of progress text
// and an optional cancel button, drawn slightly translucent. Driven by
// Dll_Display; callers never use it directly. UI thread only.
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    explicit Lbf_CtrlDisplay(QWidget* parent = nullptr);

    QLabel* Image1() const { return m_image; }
    const QList<QPixmap>& ImageList1() const { return m_frames; }   // frames 1..12 at indexes 0..11
    QTimer* Timer1() const { return m_timer; }
    QLabel* LblCtrol(int indice) const { return m_lineas.value(indice); }
    QPushButton* CmdDisplayCancelar() const { return m_cancelar; }
    // The frame shown last (1..12).
    int CuadroActual() const { return m_cuadroMostrado; }

    // One tick of Timer1: the next frame.
    void Timer1_Timer();

    static constexpr int CantidadCuadros = 12;

private:
    void mostrarCuadro(int numero);

    QLabel* m_image;
    QList<QPixmap> m_frames;
    QTimer* m_timer;
    QList<QLabel*> m_lineas;
    QPushButton* m_cancelar;
    int m_contador = 0;
    int m_cuadroMostrado = 0;
};

} // namespace startup
