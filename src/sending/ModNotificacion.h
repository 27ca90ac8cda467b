#pragma once

#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace sending {

// The screen edge the taskbar sits on, and how far (twips) the window keeps from it.
enum class Borde { Ninguno, Abajo, Derecha, Izquierda, Arriba };

struct UbicacionBarra {
    Borde borde = Borde::Abajo;
    int desplazamiento = 0;   // twips
};

// A taskbar rectangle in screen pixels: left, top, right, bottom (right and bottom exclusive).
struct RectBarra {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The taskbar of a screen: the strip between its whole area and the area
// windows may use, or nothing when both are equal (no panel). With strips on
// several edges the bottom one counts, then right, left and top.
std::optional<RectBarra> BarraDeTareas(const QRect& pantalla, const QRect& disponible);

// Edge and offset of a taskbar (15 twips to the pixel); no taskbar: bottom, offset 0.
UbicacionBarra UbicarBarra(const std::optional<RectBarra>& barra);

// Where the window's top-left corner goes (twips), or nothing when it stays where it is.
std::optional<QPoint> PosicionNotificacion(const UbicacionBarra& u, int anchoPantalla, int altoPantalla, int ancho, int alto);

// The heights (twips) of the animation steps: growing until above 1515 twips
// when showing, shrinking until below 520 when closing, at most 1001 steps.
std::vector<int> PasosAnimacion(int alto, int paso, bool cerrando);

// Shows (Accion 0) the window translucent (Opacidad 0..255) and on top of the
// others, without taking the focus, at the screen's corner beside the taskbar,
// sized Ancho x Alto twips when there is a taskbar, growing by Paso twips a
// step while lower than 1515 twips; any other Accion shrinks it by Paso a step
// towards the taskbar until lower than 520 twips and then deletes it. Every
// step lets pending events run. The window must not be used after closing.
void MostrarNotificacion(QWidget& Ventana, long Accion, std::uint8_t Opacidad, std::int16_t Paso, std::int16_t Ancho,
                         std::int16_t Alto);

} // namespace sending
