/*
 * Tests the notification window from the pure arithmetic up to the real window. The first tests
 * feed taskbar rectangles through UbicarBarra and PosicionNotificacion, derive the taskbar from
 * the screen's free area, and check the list of heights used by the animation. The last one shows
 * and closes a real window through MostrarNotificacion. Taskbar rectangles are in pixels, while
 * offsets, positions and heights are in twips, 15 to the pixel.
 */
#include "sending/ModNotificacion.h"

#include "EntornoEnvio.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

using sending::Borde;
using sending::RectBarra;

// An empty barra stands for a screen without a taskbar; an empty posicion means that the window is
// not to be moved.
struct CasoBarra {
    const char* nombre;
    std::optional<RectBarra> barra;
    Borde borde;
    int desplazamiento;
    std::optional<QPoint> posicion;   // twips, on a 1920 x 1080 screen, window 6375 x 2190
};

class Ubicacion : public ::testing::TestWithParam<CasoBarra> {};

TEST_P(Ubicacion, LaVentanaVaALaEsquinaJuntoALaBarraDeTareas)
{
    const CasoBarra& c = GetParam();
    const sending::UbicacionBarra u = sending::UbicarBarra(c.barra);
    EXPECT_EQ(u.borde, c.borde);
    EXPECT_EQ(u.desplazamiento, c.desplazamiento);
    // The screen is passed in twips, 28800 x 16200. For the bar on the right, 60 pixels wide, the
    // offset is 60 * 15 = 900 and the left edge 28800 - 6375 - 900 = 21525.
    EXPECT_EQ(sending::PosicionNotificacion(u, 1920 * 15, 1080 * 15, 6375, 2190), c.posicion);
}

INSTANTIATE_TEST_SUITE_P(
    Barras, Ubicacion,
    ::testing::Values(
        // 40 pixels at the bottom: the window's bottom-right corner 600 twips above the screen's.
        CasoBarra{"Abajo", RectBarra{0, 1040, 1920, 1080}, Borde::Abajo, 600, QPoint(28800 - 6375, 16200 - 2190 - 600)},
        CasoBarra{"Derecha", RectBarra{1860, 0, 1920, 1080}, Borde::Derecha, 900, QPoint(28800 - 6375 - 900, 16200 - 2190)},
        CasoBarra{"Izquierda", RectBarra{0, 0, 60, 1080}, Borde::Izquierda, 900, QPoint(900, 16200 - 2190)},
        CasoBarra{"Arriba", RectBarra{0, 0, 1920, 40}, Borde::Arriba, 600, QPoint(28800 - 6375, 600)},
        // Ending exactly at 600 pixels matches no edge: the window stays where it is.
        CasoBarra{"Ninguno", RectBarra{0, 0, 600, 40}, Borde::Ninguno, 600, std::nullopt},
        CasoBarra{"SinBarra", std::nullopt, Borde::Abajo, 0, QPoint(28800 - 6375, 16200 - 2190)}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(BarraDeTareas, EsLaFranjaQueLaPantallaNoDejaALasVentanas)
{
    const QRect pantalla(0, 0, 1920, 1080);
    struct Caso {
        QRect disponible;
        std::optional<RectBarra> barra;
    };
    // QRect takes x, y, width and height, while RectBarra holds the four edges, with right and
    // bottom one past the last pixel. A free area starting at x = 60 and 1860 wide therefore
    // leaves the strip from 0 to 60.
    const Caso casos[] = {
        {QRect(0, 0, 1920, 1040), RectBarra{0, 1040, 1920, 1080}},
        {QRect(0, 0, 1860, 1080), RectBarra{1860, 0, 1920, 1080}},
        {QRect(60, 0, 1860, 1080), RectBarra{0, 0, 60, 1080}},
        {QRect(0, 40, 1920, 1040), RectBarra{0, 0, 1920, 40}},
        {pantalla, std::nullopt},
    };
    for (const Caso& c : casos) {
        const auto b = sending::BarraDeTareas(pantalla, c.disponible);
        ASSERT_EQ(b.has_value(), c.barra.has_value());
        if (!b) { continue; }
        EXPECT_EQ(b->left, c.barra->left);
        EXPECT_EQ(b->top, c.barra->top);
        EXPECT_EQ(b->right, c.barra->right);
        EXPECT_EQ(b->bottom, c.barra->bottom);
    }
}

TEST(Animacion, ConLosValoresDeLaCorridaSeMuestraEnteraYSeCierraEn335Pasos)
{
    EXPECT_TRUE(sending::PasosAnimacion(2190, 5, false).empty());
    // Closing takes 5 off the height until it is below 520: step 334 gives exactly 520 and step
    // 335 gives 515, the last one. Growing from 1000 ends at 1520 after 520 / 5 = 104 steps, and
    // 2190 is already past that, so it gives no steps.
    const auto cierre = sending::PasosAnimacion(2190, 5, true);
    ASSERT_EQ(cierre.size(), 335u);
    EXPECT_EQ(cierre.front(), 2185);
    EXPECT_EQ(cierre.back(), 515);
    const auto crece = sending::PasosAnimacion(1000, 5, false);
    ASSERT_EQ(crece.size(), 104u);
    EXPECT_EQ(crece.back(), 1520);
    // With a step of 0 the height would never reach its end; the list stops at 1001 entries
    // instead of running forever.
    EXPECT_EQ(sending::PasosAnimacion(600, 0, true).size(), 1001u);
}

class VentanaNotificacion : public EntornoEnvio {};

TEST_F(VentanaNotificacion, SeMuestraTranslucidaEncimaSinFocoEnLaEsquinaYAlCerrarSeDescarga)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    // The corner checked below is that of the whole screen, which holds only if no taskbar takes
    // part of it.
    ASSERT_EQ(pantalla->availableGeometry(), pantalla->geometry()) << "the test platform has no taskbar";
    // QPointer turns null when the window is destroyed, so the test can still ask about it after
    // the closing run has deleted it.
    QPointer<sending::FrmNotificacionRecepcioon> n = &dialogs::DefaultInstance<sending::FrmNotificacionRecepcioon>::get();
    const QSize tamano = n->size();
    sending::MostrarNotificacion(*n, 0, 220, 5, 6375, 2190);
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->isVisible());
    EXPECT_NEAR(n->windowOpacity(), 220 / 255.0, 0.01);
    EXPECT_TRUE(n->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(n->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(n->testAttribute(Qt::WA_ShowWithoutActivating));
    // Without a taskbar: its own size, at the bottom-right corner.
    EXPECT_EQ(n->size(), tamano);
    EXPECT_EQ(n->frameGeometry().bottomRight(), pantalla->geometry().bottomRight());

    sending::MostrarNotificacion(*n, 0, 255, 5, 6375, 2190);
    EXPECT_DOUBLE_EQ(n->windowOpacity(), 1.0);

    // Each closing step lets events run: watch the window shrink towards the bottom edge.
    const int abajo = n->frameGeometry().bottom();
    std::vector<QRect> vistos;
    // A timer of 0 ms fires whenever events are processed, which samples the window's geometry
    // during the closing loop. The check on n is needed because the window disappears before the
    // timer is stopped.
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, &reloj, [&] {
        if (n) { vistos.push_back(n->frameGeometry()); }
    });
    reloj.start(0);
    sending::MostrarNotificacion(*n, 1, 220, 5, 6375, 2190);
    reloj.stop();
    EXPECT_TRUE(n.isNull());
    EXPECT_FALSE(dialogs::DefaultInstance<sending::FrmNotificacionRecepcioon>::exists());
    ASSERT_GT(vistos.size(), 100u);
    for (const QRect& r : vistos) { EXPECT_NEAR(r.bottom(), abajo, 1); }
    EXPECT_LT(vistos.back().height(), vistos.front().height());
    // The last height seen must be down to the end of the animation: 520 twips are 34.67 pixels,
    // so at most 34 whole pixels pass.
    EXPECT_LE(vistos.back().height() * 15, 520);
}

} // namespace
