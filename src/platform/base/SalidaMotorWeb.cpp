#include "platform/base/SalidaMotorWeb.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>

namespace base {

namespace {
std::atomic<bool> g_motorWeb{false};
// Long enough for the engine's own threads to close what the last pages left,
// short enough that an ending program is not felt to wait.
constexpr int kEsperaMs = 300;
} // namespace

void MarcarMotorWeb() { g_motorWeb = true; }

void DejarTerminarMotorWeb()
{
    if (!g_motorWeb || QCoreApplication::instance() == nullptr) { return; }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QEventLoop bucle;
    QTimer::singleShot(kEsperaMs, &bucle, &QEventLoop::quit);
    bucle.exec();
}

} // namespace base
