/*
 * These tests drive a toolbar whose buttons are found by a text key and can be pressed by mouse,
 * by keyboard or from code, each press arriving as one Click signal. Numbered flags bound to
 * buttons enable and disable them, and a style property changes how they look. The fixture adds
 * three buttons, binds two flags and shows the bar before each test.
 */
#include "platform/toolbar/Tesela.h"

#include "platform/base/VbError.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using toolbar::Tesela;

constexpr std::uint32_t kGrabar = 0x6803000B;
constexpr std::uint32_t kCancelar = 0x6803000A;

class TeselaTest : public ::testing::Test {
protected:
    // The buttons come first because binding a flag to an unknown key throws. The flag is bound
    // with "grabar" although the button was added as "GRABAR", which relies on keys ignoring case.
    void SetUp() override
    {
        barra.AgregarBoton(QStringLiteral("GRABAR"), QStringLiteral("Grabar"), Qt::Key_F10);
        barra.AgregarBoton(QStringLiteral("Consultar"), QStringLiteral("Consultar"), Qt::Key_F5);
        barra.AgregarBoton(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"));
        barra.VincularBandera(kGrabar, QStringLiteral("grabar"));
        barra.VincularBandera(kCancelar, QStringLiteral("CANCELAR"));
        barra.show();
    }
    Tesela barra;
};

TEST_F(TeselaTest, AClickCarriesTheButtonKeyAsAdded)
{
    QSignalSpy clicks(&barra, &Tesela::Click);
    auto* boton = qobject_cast<QToolButton*>(barra.widgetForAction(barra.Boton(QStringLiteral("consultar"))));
    // An assertion that stops the test, since the click below would use a null pointer.
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1);
    // The button was looked up as "consultar", but the signal carries the key as it was added.
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("Consultar"));
    EXPECT_EQ(barra.Claves(), (QStringList{QStringLiteral("GRABAR"), QStringLiteral("Consultar"), QStringLiteral("CANCELAR")}));
    EXPECT_EQ(barra.Boton(QStringLiteral("NUEVO")), nullptr);
    // A key that differs only in case counts as a duplicate.
    EXPECT_THROW(barra.AgregarBoton(QStringLiteral("grabar"), QStringLiteral("Otra vez")), base::RuntimeError);
}

TEST_F(TeselaTest, BoundFlagsGovernTheirButtonAndUnboundOnesOnlyKeepTheirValue)
{
    // The range includes both ends, and each flag starts out true.
    for (std::uint32_t id = Tesela::PrimeraBandera; id <= Tesela::UltimaBandera; ++id) { EXPECT_TRUE(barra.Bandera(id)); }
    barra.setBandera(kGrabar, false);
    EXPECT_FALSE(barra.Bandera(kGrabar));
    EXPECT_FALSE(barra.Boton(QStringLiteral("GRABAR"))->isEnabled());
    EXPECT_TRUE(barra.Boton(QStringLiteral("CANCELAR"))->isEnabled());

    barra.setBandera(0x68030011, false);   // governs nothing
    EXPECT_FALSE(barra.Bandera(0x68030011));
    EXPECT_TRUE(barra.Boton(QStringLiteral("CONSULTAR"))->isEnabled());

    barra.setBandera(kGrabar, true);
    EXPECT_TRUE(barra.Boton(QStringLiteral("GRABAR"))->isEnabled());

    // The ids 0x68030012 and 0x68030009 lie just outside the valid range, one past each end.
    EXPECT_THROW(barra.setBandera(0x68030012, true), base::RuntimeError);
    EXPECT_THROW(barra.Bandera(0x68030009), base::RuntimeError);
    // Here the flag id is valid; it is the button key that does not exist.
    EXPECT_THROW(barra.VincularBandera(0x6803000C, QStringLiteral("BORRAR")), base::RuntimeError);
}

TEST_F(TeselaTest, TheKeyMethodClicksOnlyAnEnabledVisibleButtonAndConsumesItsKey)
{
    QSignalSpy clicks(&barra, &Tesela::Click);
    // The key is passed by reference, and the toolbar sets it to 0 once it has used it, so it is
    // assigned again before each call.
    int tecla = Qt::Key_F10;
    barra.ProcesarTecla(tecla);
    EXPECT_EQ(tecla, 0);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("GRABAR"));

    // A disabled button leaves its key to the window.
    barra.setBandera(kGrabar, false);
    tecla = Qt::Key_F10;
    barra.ProcesarTecla(tecla);
    EXPECT_EQ(tecla, int(Qt::Key_F10));
    // So does a hidden one, and a key no button has.
    barra.Boton(QStringLiteral("CONSULTAR"))->setVisible(false);
    tecla = Qt::Key_F5;
    barra.ProcesarTecla(tecla);
    EXPECT_EQ(tecla, int(Qt::Key_F5));
    tecla = Qt::Key_A;
    barra.ProcesarTecla(tecla);
    EXPECT_EQ(tecla, int(Qt::Key_A));
    // Still the one click from the start: none of the three keys left alone produced a signal.
    EXPECT_EQ(clicks.size(), 1);

    // GRABAR is still disabled here, so nothing is pressed. CANCELAR has no shortcut but can be
    // pressed by its key.
    EXPECT_FALSE(barra.Pulsar(QStringLiteral("GRABAR")));
    EXPECT_TRUE(barra.Pulsar(QStringLiteral("cancelar")));
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(TeselaTest, StyleBarWrittenByNameMakesTheButtonsFlatOrRaised)
{
    auto* boton = qobject_cast<QToolButton*>(barra.widgetForAction(barra.Boton(QStringLiteral("GRABAR"))));
    ASSERT_NE(boton, nullptr);
    EXPECT_FALSE(boton->autoRaise());
    // Qt returns true only for a declared property, so this also proves that StyleBar is not just
    // a dynamic one.
    ASSERT_TRUE(barra.setProperty("StyleBar", 1.0));
    EXPECT_DOUBLE_EQ(barra.StyleBar(), 1.0);
    EXPECT_TRUE(boton->autoRaise());
    // A button added later follows the style too.
    barra.AgregarBoton(QStringLiteral("CERRAR"), QStringLiteral("Cerrar"));
    EXPECT_TRUE(qobject_cast<QToolButton*>(barra.widgetForAction(barra.Boton(QStringLiteral("CERRAR"))))->autoRaise());
    barra.setProperty("StyleBar", 0.0);
    EXPECT_FALSE(boton->autoRaise());
}

} // namespace
