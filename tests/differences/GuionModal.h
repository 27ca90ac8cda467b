#pragma once

// Scripts a modal dialog: the action runs once a dialog of type D is the active
// modal widget (inside its exec()), and must close it. Polls on a timer for up to
// the given time, so event processing before the dialog opens (a page loading in
// a browser) cannot use the script up.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace guion {

template <class D>
void alAbrir(std::function<void(D*)> accion, int esperaMs = 15000)
{
    auto* timer = new QTimer(qApp);
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, reloj, accion, esperaMs] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            QPointer<D> abierto(d);
            accion(d);
            // A script that failed half-way must not leave the test waiting forever.
            if (abierto && abierto->isVisible() && QApplication::activeModalWidget() == abierto) { abierto->reject(); }
        } else if (reloj->elapsed() > esperaMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace guion
