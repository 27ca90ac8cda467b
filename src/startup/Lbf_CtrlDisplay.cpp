/*
 * Builds the wait window in code and keeps its picture turning. The constructor draws the frames
 * once and stores them, lays out the labels and the button, centres the window and starts the
 * timer. Each tick then goes through Timer1_Timer to mostrarCuadro, which only swaps the stored
 * picture, so nothing is redrawn while waiting.
 */
#include "startup/Lbf_CtrlDisplay.h"

#include "platform/skin/Aspecto.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace startup {

namespace {

// Twips to pixels at 96 dots per inch (1440 / 96 = 15), cutting off the remainder: 7845 becomes
// 523 and 2970 becomes 198.
constexpr int twips(int t) { return t / 15; }

// One frame of the animation: a ring of twelve dots, the dot of the frame's
// position dark and the ones behind it fading.
QPixmap cuadro(int numero)
{
    QPixmap p(32, 32);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    for (int i = 0; i < Lbf_CtrlDisplay::CantidadCuadros; ++i) {
        // The 90 degrees taken off put dot 0 at the top; as y grows downwards, the dots then
        // follow clockwise.
        const double angulo = (i * 30.0 - 90.0) * M_PI / 180.0;
        // Adding CantidadCuadros keeps the remainder from being negative. In frame 1, dot 0 has
        // distance 0 and grey 40, dot 11 has distance 1 and grey 70, and dot 1 has distance 11,
        // held at 220.
        const int distancia = (numero - 1 - i + Lbf_CtrlDisplay::CantidadCuadros) % Lbf_CtrlDisplay::CantidadCuadros;
        const int gris = std::min(220, 40 + distancia * 30);
        g.setBrush(QColor(gris, gris, std::min(255, gris + 30)));
        g.drawEllipse(QPointF(16 + 11 * std::cos(angulo), 16 + 11 * std::sin(angulo)), 2.6, 2.6);
    }
    return p;
}

} // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(twips(7845), twips(2970));

    for (int i = 1; i <= CantidadCuadros; ++i) { m_frames.append(cuadro(i)); }

    const QFont letra = skin::LetraNegrita(12);
    const int tops[] = {240, 600, 960};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblCtrol"));
        l->setProperty("Index", i);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(letra);
        l->setGeometry(0, twips(tops[i]), width(), twips(255) + 4);
        m_lineas.append(l);
    }

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(twips(240), twips(1500), 32, 32);

    m_cancelar = new QPushButton(this);
    m_cancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    m_cancelar->setGeometry((width() - twips(1815)) / 2, twips(1560), twips(1815), twips(495));
    // The click only changes the caption; it neither closes the window nor stops the timer.
    connect(m_cancelar, &QPushButton::clicked, this, [this] { m_cancelar->setText(QStringLiteral("Abortado")); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // The load: every step on its own.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
    m_cancelar->setText(QStringLiteral("&Cancelar"));
    mostrarCuadro(1);
    setWindowOpacity(200.0 / 255.0);
    m_timer->start();
}

void Lbf_CtrlDisplay::mostrarCuadro(int numero)
{
    // A number out of range leaves the previous picture in place.
    if (numero < 1 || numero > m_frames.size()) { return; }
    m_image->setPixmap(m_frames.at(numero - 1));
    m_cuadroMostrado = numero;
}

void Lbf_CtrlDisplay::Timer1_Timer()
{
    ++m_contador;
    mostrarCuadro(m_contador);
    // Reset after frame 12 has been shown, so the next tick gives 1; at 100 ms a tick, one turn
    // takes 1.2 seconds.
    if (m_contador == CantidadCuadros) { m_contador = 0; }
}

} // namespace startup
