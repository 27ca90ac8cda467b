#include "platform/base/Bombeo.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A loop of many short steps runs the pump once per interval, not once per step;
// the first call of a pump never started runs it at once, and what it throws
// does not reach the loop.
TEST(Bombeo, RunsThePumpOncePerIntervalAndDropsWhatItThrows)
{
    int veces = 0;
    base::Bombeo bombeo([&veces] {
        ++veces;
        throw std::runtime_error("el manejador falló");
    });
    EXPECT_NO_THROW(bombeo());
    EXPECT_EQ(veces, 1);
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < 100000; ++i) { bombeo(); }
    // Once per interval gone by at most (a busy machine may stop the loop for a while).
    EXPECT_LE(veces - 1, reloj.elapsed() / base::Bombeo::kIntervaloMs + 1) << "steps within the interval do not pump";
    const int antes = veces;
    QThread::msleep(base::Bombeo::kIntervaloMs + 5);
    bombeo();
    EXPECT_EQ(veces, antes + 1);

    bombeo.empezar();
    bombeo();
    EXPECT_EQ(veces, antes + 1) << "a pump started waits an interval";

    base::Bombeo sinBomba;
    EXPECT_FALSE(sinBomba.hay());
    EXPECT_NO_THROW(sinBomba());
}

} // namespace
