/*
 * Tests the process-wide clock. activeClock returns the installed clock, or the steady clock when
 * none is installed. ScopedClock installs a clock for one scope and restores the previous one when
 * the scope ends, in nesting order. VirtualClock moves only when a sleep or advance tells it to,
 * and runs a hook after each sleep.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "base/virtual_clock.h"

namespace lumo {
namespace {

using std::chrono::milliseconds;

TEST(Clock, ScopesInstallAndRestoreInNestingOrder) {
    // The steady clock is taken before anything is installed, so later checks can compare against
    // it.
    Clock& steady = activeClock();
    VirtualClock outer;
    VirtualClock inner(milliseconds(500));
    {
        ScopedClock a(outer);
        EXPECT_EQ(&activeClock(), &outer);
        {
            ScopedClock b(inner);
            EXPECT_EQ(&activeClock(), &inner);
            EXPECT_EQ(activeClock().now(), milliseconds(500));
        }
        EXPECT_EQ(&activeClock(), &outer);
    }
    EXPECT_EQ(&activeClock(), &steady);
    installClock(&outer);
    installClock(nullptr);  // back to the steady clock
    EXPECT_EQ(&activeClock(), &steady);
    const Clock::Duration before = steady.now();
    steady.sleepFor(milliseconds(2));
    EXPECT_GE(steady.now() - before, milliseconds(2));
}

TEST(Clock, VirtualSleepsAdvanceAtOnceAndRunTheHookWithTheNewTime) {
    VirtualClock clock(milliseconds(10));
    std::vector<Clock::Duration> seen;
    clock.setHook([&seen](Clock::Duration now) { seen.push_back(now); });
    // Trace: the clock starts at 10 ms and the 30 ms sleep moves it to 40. The zero and negative
    // sleeps leave it at 40, and each of the three sleeps runs the hook with 40. advance then adds
    // 100 without counting as a sleep or running the hook, giving 140.
    clock.sleepFor(milliseconds(30));
    clock.sleepFor(Clock::Duration::zero());
    clock.sleepFor(-milliseconds(5));  // a negative wait does not turn time back
    clock.advance(milliseconds(100));  // time passing without a sleep
    EXPECT_EQ(clock.now(), milliseconds(140));
    EXPECT_EQ(clock.sleepCount(), 3);
    EXPECT_EQ(seen,
              (std::vector<Clock::Duration>{milliseconds(40), milliseconds(40), milliseconds(40)}));
}

}  // namespace
}  // namespace lumo
