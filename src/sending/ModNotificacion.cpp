/*
 * Places a notification window beside the taskbar and slides it open or closed. The taskbar is
 * derived from the screen area that is not available, then turned into an edge and an offset, and
 * from these into a position. The animation heights are computed beforehand as a list, which
 * MostrarNotificacion applies one by one. Calculations are in twips and are divided down to pixels
 * only when the window is moved or resized.
 */
#include "sending/ModNotificacion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace sending {

namespace {

constexpr int kTwipsPorPixel = 15;
constexpr int kAnchoBarraIzquierda = 600;   // pixels: a left-top strip narrower than this is a left taskbar
// Twips, as is the closing limit below: 101 pixels open and about 34 closed.
constexpr int kAltoMostrado = 1515;
constexpr int kAltoCerrado = 520;
// Bounds the animation when the step is zero or has the wrong sign and the limit would never be
// reached.
constexpr int kMaxPasos = 1001;

// The window's outer size in twips, frame included.
int altoExterior(const QWidget& w) { return w.frameGeometry().height() * kTwipsPorPixel; }

void fijarAltoExterior(QWidget& w, int twips)
{
    // resize() sets the size without the frame, so the frame's share is taken off: 1515 twips with
    // a 30 pixel frame gives 101 - 30 = 71.
    const int marco = w.frameGeometry().height() - w.geometry().height();
    w.resize(w.width(), std::max(0, twips / kTwipsPorPixel - marco));
}

void fijarTamanoExterior(QWidget& w, int ancho, int alto)
{
    const int marcoAncho = w.frameGeometry().width() - w.geometry().width();
    const int marcoAlto = w.frameGeometry().height() - w.geometry().height();
    w.resize(std::max(0, ancho / kTwipsPorPixel - marcoAncho), std::max(0, alto / kTwipsPorPixel - marcoAlto));
}

} // namespace

// A 1920 by 1080 screen with 1920 by 1040 available gives the strip {0, 1040, 1920, 1080}. When
// several edges are reserved, the first match counts, in the order bottom, right, left, top.
std::optional<RectBarra> BarraDeTareas(const QRect& pantalla, const QRect& disponible)
{
    if (disponible == pantalla || !disponible.isValid()) { return std::nullopt; }
    const int x0 = pantalla.left();
    const int y0 = pantalla.top();
    // Left plus width is the edge just past the last pixel; QRect::right() would be one less.
    const int x1 = pantalla.left() + pantalla.width();
    const int y1 = pantalla.top() + pantalla.height();
    const int dx1 = disponible.left() + disponible.width();
    const int dy1 = disponible.top() + disponible.height();
    if (dy1 < y1) { return RectBarra{x0, dy1, x1, y1}; }
    if (dx1 < x1) { return RectBarra{dx1, y0, x1, y1}; }
    if (disponible.left() > x0) { return RectBarra{x0, y0, disponible.left(), y1}; }
    if (disponible.top() > y0) { return RectBarra{x0, y0, x1, disponible.top()}; }
    return std::nullopt;
}

UbicacionBarra UbicarBarra(const std::optional<RectBarra>& barra)
{
    // Without a taskbar the window goes to the bottom corner with no offset.
    if (!barra) { return {Borde::Abajo, 0}; }
    const RectBarra& r = *barra;
    // The strip's height is the offset for a bottom or top bar; the side bars replace it with a
    // width. A bottom strip from 1040 to 1080 gives 40 * 15 = 600 twips.
    UbicacionBarra u{Borde::Ninguno, (r.bottom - r.top) * kTwipsPorPixel};
    if (r.left <= 0 && r.top > 0) {
        u.borde = Borde::Abajo;
    } else if (r.left > 0 && r.top <= 0) {
        u.borde = Borde::Derecha;
        u.desplazamiento = (r.right - r.left) * kTwipsPorPixel;
    } else if (r.left <= 0 && r.top <= 0 && r.right < kAnchoBarraIzquierda) {
        u.borde = Borde::Izquierda;
        u.desplazamiento = r.right * kTwipsPorPixel;
    } else if (r.left <= 0 && r.top <= 0 && r.right > kAnchoBarraIzquierda) {
        u.borde = Borde::Arriba;
    }
    return u;
}

// The result is relative to the screen's corner, in twips. For 28800 by 16200 with a 6285 by 1515
// window and a bottom bar of 600, it is (22515, 14085). Without a known edge there is no position
// and the caller leaves the window where it is.
std::optional<QPoint> PosicionNotificacion(const UbicacionBarra& u, int anchoPantalla, int altoPantalla, int ancho, int alto)
{
    switch (u.borde) {
    case Borde::Abajo: return QPoint(anchoPantalla - ancho, altoPantalla - alto - u.desplazamiento);
    case Borde::Derecha: return QPoint(anchoPantalla - ancho - u.desplazamiento, altoPantalla - alto);
    case Borde::Izquierda: return QPoint(u.desplazamiento, altoPantalla - alto);
    case Borde::Arriba: return QPoint(anchoPantalla - ancho, u.desplazamiento);
    case Borde::Ninguno: break;
    }
    return std::nullopt;
}

// The limit is tested before each step, so the last height passes it: opening from 1500 by 10
// gives 1510 and 1520, closing from 530 gives 520 and 510.
std::vector<int> PasosAnimacion(int alto, int paso, bool cerrando)
{
    std::vector<int> pasos;
    for (int i = 0; i < kMaxPasos; ++i) {
        if (cerrando ? alto < kAltoCerrado : alto > kAltoMostrado) { break; }
        alto += cerrando ? -paso : paso;
        pasos.push_back(alto);
    }
    return pasos;
}

// Accion 0 opens the window and any other value closes it. Closing deletes Ventana, so it must
// have been created with new and the caller must not use it afterwards.
void MostrarNotificacion(QWidget& Ventana, long Accion, std::uint8_t Opacidad, std::int16_t Paso, std::int16_t Ancho,
                         std::int16_t Alto)
{
    QScreen* pantalla = Ventana.screen() ? Ventana.screen() : QGuiApplication::primaryScreen();
    const std::optional<RectBarra> barra =
        pantalla ? BarraDeTareas(pantalla->geometry(), pantalla->availableGeometry()) : std::nullopt;
    const UbicacionBarra u = UbicarBarra(barra);

    // Translucent, on top, never taking the focus.
    if (!Ventana.isVisible()) {
        Ventana.setAttribute(Qt::WA_ShowWithoutActivating);
        // Done only while hidden, because changing window flags hides a visible widget.
        Ventana.setWindowFlag(Qt::WindowStaysOnTopHint);
        Ventana.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
    if (!qFuzzyCompare(Ventana.windowOpacity(), Opacidad / 255.0)) { Ventana.setWindowOpacity(Opacidad / 255.0); }

    const bool cerrando = Accion != 0;
    // Twips kept exactly: a step of 5 twips is a third of a pixel.
    int arriba = Ventana.frameGeometry().top() * kTwipsPorPixel;
    auto aplicar = [&Ventana, &u, &arriba](int alto, int anterior) {
        // Moving the top by the change in height keeps the bottom edge still, so the window grows
        // upwards. Under a top bar the top stays and the bottom moves.
        if (u.borde != Borde::Arriba) { arriba += anterior - alto; }
        fijarAltoExterior(Ventana, alto);
        Ventana.move(Ventana.frameGeometry().left(), arriba / kTwipsPorPixel);
    };

    if (cerrando) {
        if (barra) { fijarTamanoExterior(Ventana, Ancho, Alto); }
        int alto = altoExterior(Ventana);
        for (const int siguiente : PasosAnimacion(alto, Paso, true)) {
            // Lets the previous step be painted; without it only the final size would be seen.
            QCoreApplication::processEvents();
            aplicar(siguiente, alto);
            alto = siguiente;
        }
        delete &Ventana;
        return;
    }

    // Shown first: the frame's size is only known once the window is.
    if (!Ventana.isVisible()) {
        Ventana.show();
        Ventana.raise();
    }
    if (barra) { fijarTamanoExterior(Ventana, Ancho, Alto); }
    if (pantalla) {
        const QRect g = pantalla->geometry();
        const QRect marco = Ventana.frameGeometry();
        if (const auto p = PosicionNotificacion(u, g.width() * kTwipsPorPixel, g.height() * kTwipsPorPixel,
                                                marco.width() * kTwipsPorPixel, marco.height() * kTwipsPorPixel)) {
            Ventana.move(g.left() + p->x() / kTwipsPorPixel, g.top() + p->y() / kTwipsPorPixel);
        }
    }
    // Read again because showing, resizing and placing the window have moved its top since the
    // first reading.
    arriba = Ventana.frameGeometry().top() * kTwipsPorPixel;
    int alto = altoExterior(Ventana);
    for (const int siguiente : PasosAnimacion(alto, Paso, false)) {
        QCoreApplication::processEvents();
        aplicar(siguiente, alto);
        alto = siguiente;
    }
}

} // namespace sending
