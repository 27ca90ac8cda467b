#pragma once

#include <QElapsedTimer>

#include <functional>

namespace base {

// The caller's pump (typically letting pending window events run) for work that
// waits or loops, run at most every kIntervaloMs: often enough for windows to
// keep working, seldom enough that a run of many short steps is not spent
// painting. What the pump throws is dropped: the owner's handler does not
// decide the outcome of the work.
class Bombeo {
public:
    static constexpr int kIntervaloMs = 10;

    Bombeo() = default;
    explicit Bombeo(std::function<void()> bombeo) : m_bombeo(std::move(bombeo)) {}

    void fijar(std::function<void()> bombeo) { m_bombeo = std::move(bombeo); }
    bool hay() const { return bool(m_bombeo); }
    // The next pump comes an interval from now.
    void empezar() { m_desde.start(); }
    // Runs the pump when the interval has passed since the last one (or since
    // empezar); the first call of a pump never started runs it at once.
    void operator()();

private:
    std::function<void()> m_bombeo;
    QElapsedTimer m_desde;
};

} // namespace base
