/*
 * Supplies the steady-clock default and the atomic pointer through which a test clock replaces it;
 * activeClock reads that pointer on every call, so an install takes effect at once.
 */
#include "base/clock.h"

#include <atomic>
#include <thread>

namespace lumo {
namespace {

class SteadyClock final : public Clock {
public:
    Duration now() const override {
        return std::chrono::duration_cast<Duration>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleepFor(Duration d) override {
        // Zero and negative waits return at once.
        if (d > Duration::zero()) {
            std::this_thread::sleep_for(d);
        }
    }
};

SteadyClock& steadyClock() {
    static SteadyClock clock;
    return clock;
}

std::atomic<Clock*> g_installed{nullptr};

}  // namespace

Clock& activeClock() {
    Clock* c = g_installed.load(std::memory_order_acquire);
    return c ? *c : steadyClock();
}

void installClock(Clock* clock) {
    g_installed.store(clock, std::memory_order_release);
}

}  // namespace lumo
