#pragma once

// Scripts a modal dialog: the action runs once a dialog of type D is the active
// modal widget (inside its exec()), and must close it; a dialog it leaves open is
// rejected, so no test waits forever. The script polls on a timer, so event
// processing before the dialog opens (a page loading in a browser) cannot use it
// up, and it ends with the test that set it: in a process that runs many tests, a
// later test's dialog is never answered by it.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace guion {

struct Espera {
    int ms = 15000;          // how long the script waits for its dialog
    bool exigida = false;    // a dialog that does not open in that time fails the test
};

template <class D>
void alAbrir(std::function<void(D*)> accion, Espera espera = {})
{
    const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    auto* timer = new QTimer(qApp);
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, reloj, accion, espera, prueba] {
        auto terminar = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        if (::testing::UnitTest::GetInstance()->current_test_info() != prueba) {
            terminar();
        } else if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            terminar();
            QPointer<D> abierto(d);
            accion(d);
            if (abierto && abierto->isVisible() && QApplication::activeModalWidget() == abierto) { abierto->reject(); }
        } else if (reloj->elapsed() > espera.ms) {
            terminar();
            if (espera.exigida) { ADD_FAILURE() << "no " << D::staticMetaObject.className() << " was shown"; }
        }
    });
    timer->start();
}

} // namespace guion
