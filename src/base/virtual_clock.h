#pragma once

// A clock for tests and benchmarks: sleeping advances virtual time at once, so power-ups,
// long exposures and pacing cost no wall time. An optional hook runs after every sleep with
// the new time, which lets a single-threaded test act "while" a blocking call waits (raise an
// abort at 30 ms, fire a trigger...).

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "base/clock.h"

namespace lumo {

class VirtualClock final : public Clock {
public:
    using Hook = std::function<void(Duration now)>;

    explicit VirtualClock(Duration start = Duration::zero()) : now_(start.count()) {}

    Duration now() const override { return Duration(now_.load(std::memory_order_acquire)); }

    void sleepFor(Duration d) override {
        if (d > Duration::zero()) {
            now_.fetch_add(d.count(), std::memory_order_acq_rel);
        }
        sleeps_.fetch_add(1, std::memory_order_relaxed);
        Hook hook;
        {
            std::lock_guard lock(hookMutex_);
            hook = hook_;
        }
        if (hook) {
            hook(now());
        }
        // Waiting loops (a stalled shot polling its abort) must not starve the thread that
        // will end them.
        std::this_thread::yield();
    }

    void advance(Duration d) { now_.fetch_add(d.count(), std::memory_order_acq_rel); }
    void setHook(Hook hook) {
        std::lock_guard lock(hookMutex_);
        hook_ = std::move(hook);
    }
    long long sleepCount() const { return sleeps_.load(std::memory_order_relaxed); }

private:
    std::atomic<Duration::rep> now_;
    std::atomic<long long> sleeps_{0};
    std::mutex hookMutex_;
    Hook hook_;
};

// Installs a clock for the lifetime of a scope and restores the previous one afterwards.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous_(&activeClock()) { installClock(&clock); }
    ~ScopedClock() { installClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace lumo
