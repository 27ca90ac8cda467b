#pragma once

// Scripts a modal dialog: the action runs once the dialog of type D is the
// active modal widget (inside its exec()), and must close it.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace testmodal {

template <class D>
void alAbrir(std::function<void(D*)> accion, int intentos = 200)
{
    QTimer::singleShot(0, [accion, intentos] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            QPointer<D> abierto(d);
            accion(d);
            // A script that failed half-way must not leave the test waiting forever.
            if (abierto && abierto->isVisible() && QApplication::activeModalWidget() == abierto) { abierto->reject(); }
        } else if (intentos > 0) {
            alAbrir<D>(accion, intentos - 1);
        }
    });
}

} // namespace testmodal
