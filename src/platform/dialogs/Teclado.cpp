#include "platform/dialogs/Teclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace dialogs {

namespace {

class TecladoPlataforma : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress) { return false; }
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) { return false; }
        if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) { return false; }
        // A key reaches the focused control first: a button here is the one that has the focus.
        auto* boton = qobject_cast<QAbstractButton*>(objeto);
        if (!boton || !(qobject_cast<QPushButton*>(boton) || qobject_cast<QToolButton*>(boton))) { return false; }
        if (!boton->isEnabled() || !boton->isVisible()) { return false; }
        // Enter held down presses the button once.
        if (!tecla->isAutoRepeat()) { boton->click(); }
        return true;
    }
};

} // namespace

void InstalarTeclado()
{
    static QPointer<TecladoPlataforma> instalado;
    if (instalado || !qApp) { return; }
    instalado = new TecladoPlataforma(qApp);
    qApp->installEventFilter(instalado);
}

} // namespace dialogs
