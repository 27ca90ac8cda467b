/*
 * Checks two windows: the progress sign that Dll_Display shows through a Lbf_CtrlDisplay, and the
 * message window FrmMsgBox, which can hide itself after a wait. Dll_Display creates its window on
 * the first start or update and drops it in CartelCerrar, so a pointer from Ventana() is good only
 * until then. FrmMsgBox is run with exec(), which blocks the test, so the checks and clicks are
 * queued as single-shot timers beforehand.
 */
#include "startup/Dll_Display.h"
#include "startup/FrmMsgBox.h"

#include "support/PruebaBaseDatos.h"
#include "platform/dialogs/DefaultInstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace startup;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Needs a loaded window, since Ventana() is null before the first start and after a close.
QString linea(const Dll_Display& d, int i) { return d.Ventana()->LblCtrol(i)->text(); }

} // namespace

TEST(Dll_Display, ShowsItsLinesAndTellsWhenCancelled)
{
    Dll_Display cartel;
    EXPECT_EQ(cartel.Ventana(), nullptr);
    cartel.CartelInicio(q("Exportando"), true);
    Lbf_CtrlDisplay* v = cartel.Ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->isModal());
    EXPECT_EQ(v->windowTitle(), q("Exportando"));
    // isVisibleTo asks whether the button would show together with its window, so it reflects the
    // Cancel flag given to CartelInicio.
    EXPECT_TRUE(v->CmdDisplayCancelar()->isVisibleTo(v));
    EXPECT_EQ(v->CmdDisplayCancelar()->text(), q("&Cancelar"));
    // 200 of 255 is about 0.784; the tolerance leaves room for rounding in the stored opacity.
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_EQ(v->size(), QSize(523, 198));

    // Starts as true so that the false below must have been written by the call.
    bool cancelado = true;
    cartel.CartelMostrar(cancelado, QVariant(q("Fila 1")), QVariant(12), QVariant(2.5));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(linea(cartel, 0), q("Fila 1"));
    EXPECT_EQ(linea(cartel, 1), q("12"));
    EXPECT_EQ(linea(cartel, 2), q("2,5")) << "numbers in their regional text form";

    cartel.CartelMostrar(cancelado, std::nullopt, QVariant(q("solo la segunda")));
    EXPECT_EQ(linea(cartel, 0), q("Fila 1"));
    EXPECT_EQ(linea(cartel, 1), q("solo la segunda"));
    EXPECT_EQ(linea(cartel, 2), q("2,5"));
    cartel.CartelMostrar(cancelado, QVariant());
    EXPECT_EQ(linea(cartel, 0), QString()) << "a null value empties its line";

    // The click changes the caption and is remembered; the working code learns of it from its next
    // CartelMostrar, which may be called without lines just to ask.
    v->CmdDisplayCancelar()->click();
    EXPECT_EQ(v->CmdDisplayCancelar()->text(), q("Abortado"));
    cartel.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    cartel.CartelMostrar(cancelado, QVariant(q("sigue")));
    EXPECT_TRUE(cancelado) << "every later call answers True";

    cartel.CartelCerrar();
    EXPECT_EQ(cartel.Ventana(), nullptr);
    // A new start after a close forgets the cancellation, as the false answer further down
    // confirms.
    cartel.CartelInicio(q("Otra vez"), false);
    EXPECT_EQ(cartel.Ventana()->CmdDisplayCancelar()->text(), q("&Cancelar")) << "a fresh window";
    EXPECT_FALSE(cartel.Ventana()->CmdDisplayCancelar()->isVisibleTo(cartel.Ventana()));
    cartel.CartelMostrar(cancelado, QVariant(q("x")));
    EXPECT_FALSE(cancelado);
    cartel.CartelCerrar();
    cartel.CartelCerrar();   // a second close makes and drops a fresh window without showing it
    EXPECT_EQ(cartel.Ventana(), nullptr);
}

TEST(Dll_Display, UpdatesWithoutAStartLoadTheWindowHidden)
{
    Dll_Display cartel;
    bool cancelado = true;
    // An update without CartelInicio creates the window but leaves it hidden, and so does
    // setSiempre_Visible after the close.
    cartel.CartelMostrar(cancelado, QVariant(q("a")));
    ASSERT_NE(cartel.Ventana(), nullptr);
    EXPECT_FALSE(cartel.Ventana()->isVisible());
    EXPECT_FALSE(cancelado);
    cartel.CartelCerrar();
    cartel.setSiempre_Visible(true);
    ASSERT_NE(cartel.Ventana(), nullptr);
    EXPECT_FALSE(cartel.Ventana()->isVisible());
    EXPECT_TRUE(cartel.Ventana()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(Dll_Display, AlwaysOnTopKeepsPlaceAndSize)
{
    Dll_Display cartel;
    cartel.CartelInicio(q("t"), false);
    Lbf_CtrlDisplay* v = cartel.Ventana();
    v->move(40, 50);
    // Qt hides a widget when its window flags are set, so visibility and geometry are checked
    // after the switch to make sure that the window was put back where it was.
    const QRect antes = v->geometry();
    cartel.setSiempre_Visible(true);
    EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->geometry(), antes);
    cartel.setSiempre_Visible(false);
    EXPECT_FALSE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(v->geometry(), antes);
}

TEST(Dll_Display, TwelveFramesInTurn)
{
    Lbf_CtrlDisplay v;
    ASSERT_EQ(v.ImageList1().size(), 12);
    EXPECT_EQ(v.Timer1()->interval(), 100);
    EXPECT_TRUE(v.Timer1()->isActive());
    EXPECT_EQ(v.CuadroActual(), 1);
    QList<int> vistos;
    // The first tick shows frame 1, not 2, and the thirteenth wraps round to 1 again. The slot is
    // called directly and no event loop runs in between, so the timer's own ticks can't mix in.
    for (int i = 0; i < 14; ++i) {
        v.Timer1_Timer();
        vistos << v.CuadroActual();
    }
    EXPECT_EQ(vistos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
    EXPECT_NE(v.ImageList1()[0].toImage(), v.ImageList1()[1].toImage()) << "the frames differ";
}

TEST(Dll_Display, TheProgramsSharedInstance)
{
    Dll_Display& a = CartelGlobal();
    EXPECT_EQ(&a, &CartelGlobal());
    a.CartelInicio(q("x"), false);
    // A QPointer turns null when its object is destroyed, which makes the release visible; a plain
    // pointer would dangle.
    QPointer<Lbf_CtrlDisplay> v = a.Ventana();
    LiberarCartelGlobal();
    EXPECT_TRUE(v.isNull()) << "released with its window";
    EXPECT_EQ(CartelGlobal().Ventana(), nullptr);
    // Asking for CartelGlobal() after the first release brought an instance back into use, so it
    // is released once more.
    LiberarCartelGlobal();
}

TEST(FrmMsgBox, HidesItselfWhenTheWaitIsOver)
{
    // This is the shared default instance, so the test releases it at the end and checks that it
    // is gone.
    FrmMsgBox& f = dialogs::DefaultInstance<FrmMsgBox>::get();
    f.Titulo = q("Aviso del mail");
    f.mensaje = q("Mensaje Enviado correctamente");
    f.Espera = 1;
    bool vistoMientras = false;
    // Runs inside exec() while the wait is still going on, the one moment at which the texts can
    // be seen on the window.
    QTimer::singleShot(200, [&] {
        vistoMientras = f.isVisible() && f.windowTitle() == q("Aviso del mail")
            && f.LblMensaje()->text() == q("Mensaje Enviado correctamente");
    });
    bool guardia = false;
    // If the window didn't hide itself, exec() would block for good. This timer ends it after 15
    // seconds and leaves a mark that fails the test.
    QTimer::singleShot(15000, [&] {
        guardia = true;
        f.reject();
    });
    f.exec();
    EXPECT_FALSE(guardia) << "the window never hid itself";
    EXPECT_TRUE(vistoMientras);
    EXPECT_FALSE(f.isVisible());
    dialogs::DefaultInstance<FrmMsgBox>::release();
    EXPECT_FALSE(dialogs::DefaultInstance<FrmMsgBox>::exists());
}

TEST(FrmMsgBox, WithoutAWaitItStaysUntilAceptar)
{
    FrmMsgBox f;
    f.Titulo = q("T");
    f.mensaje = q("M");
    // A wait of 0 means that the window doesn't close by itself; it is still visible after 300 ms
    // and goes away with the click.
    f.Espera = 0;
    EXPECT_EQ(f.CmdAceptar()->text(), q("&Aceptar"));
    bool seguiaVisible = false;
    QTimer::singleShot(300, [&] {
        seguiaVisible = f.isVisible();
        f.CmdAceptar()->click();
    });
    f.exec();
    EXPECT_TRUE(seguiaVisible);
    EXPECT_FALSE(f.isVisible());
    // Once closed, the window carries the title "ATENCION" and an empty message instead of the "T"
    // and "M" of this run, so the texts have to be set again before the next use.
    EXPECT_EQ(f.windowTitle(), q("ATENCION"));
    EXPECT_EQ(f.LblMensaje()->text(), QString());
}

TEST(FrmMsgBox, AceptarDuringTheWaitHidesAtOnceAndTheCallerResumesAtItsEnd)
{
    FrmMsgBox f;
    f.Titulo = q("T");
    f.mensaje = q("M");
    f.Espera = 2;
    bool ocultaAlInstante = false;
    bool esperaSeguia = false;
    // The click at 300 ms hides the window, but exec() keeps processing events. The inner timer
    // therefore still fires at about 500 ms, before the wait is over.
    QTimer::singleShot(300, [&] {
        f.CmdAceptar()->click();
        ocultaAlInstante = !f.isVisible();
        QTimer::singleShot(200, [&] { esperaSeguia = true; });   // runs only while the wait goes on
    });
    f.exec();
    EXPECT_TRUE(ocultaAlInstante);
    EXPECT_TRUE(esperaSeguia) << "the modal caller resumed only after the wait";

    f.Titulo = q("Nuevo");
    f.mensaje = q("texto");
    // Copies the two fields to the window without running it.
    f.ActualizarLeyenda();
    EXPECT_EQ(f.windowTitle(), q("Nuevo"));
    EXPECT_EQ(f.LblMensaje()->text(), q("texto"));
}
