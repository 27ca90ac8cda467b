// Enter as the program's keyboard has it (installed by the test main as by the
// programs): a focused button takes it in any window or dialog; in a dialog,
// Enter that no control takes presses its default button; once per press.
#include "platform/dialogs/Teclado.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace {

// A window (or dialog) with a box and three buttons that count their clicks.
template <class Ventana>
struct Formulario {
    Ventana ventana;
    QLineEdit* caja = new QLineEdit(&ventana);
    QPushButton* aceptar = new QPushButton(QStringLiteral("Aceptar"), &ventana);
    QPushButton* cancelar = new QPushButton(QStringLiteral("Cancelar"), &ventana);
    QToolButton* herramienta = new QToolButton(&ventana);
    std::map<QString, int> clics;

    Formulario()
    {
        auto* l = new QVBoxLayout(&ventana);
        for (QWidget* w : {static_cast<QWidget*>(caja), static_cast<QWidget*>(aceptar), static_cast<QWidget*>(cancelar),
                           static_cast<QWidget*>(herramienta)}) {
            l->addWidget(w);
        }
        herramienta->setText(QStringLiteral("Herramienta"));
        herramienta->setFocusPolicy(Qt::StrongFocus);
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(aceptar), static_cast<QAbstractButton*>(cancelar),
                                   static_cast<QAbstractButton*>(herramienta)}) {
            QObject::connect(b, &QAbstractButton::clicked, [this, b] { ++clics[b->text()]; });
            if (auto* p = qobject_cast<QPushButton*>(b)) { p->setAutoDefault(false); }
        }
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    void enter(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::Key tecla = Qt::Key_Return)
    {
        w->setFocus();
        QTest::keyClick(w, tecla, mods);
    }
};

TEST(Teclado, EnterPressesTheFocusedButtonOfAnyWindow)
{
    Formulario<QWidget> f;
    f.enter(f.aceptar);
    f.enter(f.cancelar, Qt::KeypadModifier, Qt::Key_Enter);
    f.enter(f.herramienta);
    EXPECT_EQ(f.clics, (std::map<QString, int>{{"Aceptar", 1}, {"Cancelar", 1}, {"Herramienta", 1}}));

    // Enter with a modifier, or held down, presses nothing more.
    f.enter(f.aceptar, Qt::ShiftModifier);
    QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(f.aceptar, &repetida);
    EXPECT_EQ(f.clics[QStringLiteral("Aceptar")], 1);
    // A box keeps its Enter: no button of a plain window is pressed.
    f.enter(f.caja);
    EXPECT_EQ(f.clics, (std::map<QString, int>{{"Aceptar", 1}, {"Cancelar", 1}, {"Herramienta", 1}}));
}

TEST(Teclado, InADialogTheFocusedButtonGoesBeforeTheDefaultOne)
{
    Formulario<QDialog> f;
    f.aceptar->setDefault(true);
    f.enter(f.cancelar);
    EXPECT_EQ(f.clics, (std::map<QString, int>{{"Cancelar", 1}}));
    f.enter(f.caja);
    EXPECT_EQ(f.clics, (std::map<QString, int>{{"Aceptar", 1}, {"Cancelar", 1}}));
    f.enter(f.aceptar);
    EXPECT_EQ(f.clics, (std::map<QString, int>{{"Aceptar", 2}, {"Cancelar", 1}}));
}

} // namespace
