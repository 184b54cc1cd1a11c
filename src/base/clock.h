#pragma once

// The one clock of the program. The simulated driver, the camera control library and the core
// all read time and wait through it, so tests swap in a virtual clock and long sequences
// (power-up, long exposures) run instantly. The installed clock lives in the shared base
// library that all three link, so there is exactly one of it.

#include <chrono>
#include <cstdint>

namespace lumo {

class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary start.
    virtual Duration now() const = 0;
    virtual void sleepFor(Duration d) = 0;
};

// The clock in use (the steady clock unless a test installed another). Installing nullptr
// restores the steady clock. The caller keeps the installed clock alive while it is in use.
Clock& activeClock();
void installClock(Clock* clock);

}  // namespace lumo
