/*
 * Runs live view on a WorkerThread. Start marks it running and launches Loop, which sets the
 * camera mode, primes one frame if a hook is given, then repeats passes until a stop is requested
 * or a pass reports an error. Results reach the owner only through hooks_.post. Stop and Finish
 * both join the worker and put the camera back to mode 0.
 */
#include "app/live_runner.h"

#include <system_error>
#include <thread>

namespace lumo {

bool LiveRunner::Start(bool fullSize) {
    if (running_.load() || worker_.isActive()) {
        return false;
    }
    fullSize_ = fullSize;
    // Set before the thread starts and cleared on each failure path below, so IsRunning does not
    // stay true without a worker.
    running_.store(true);
    try {
        if (worker_.start([this](WorkerThread& self) { Loop(self); })) {
            return true;
        }
    } catch (const std::system_error&) {
        // No thread could be made: live view stays off.
    }
    running_.store(false);
    return false;
}

void LiveRunner::Loop(WorkerThread& self) {
    if (hooks_.closing && hooks_.closing()) {
        return;
    }
    hooks_.liveMode(fullSize_ ? 0 : 1);
    if (hooks_.prime && !self.stopRequested()) {
        hooks_.prime();
    }
    // The body runs before the stop check, so at least one pass happens even when a stop came
    // during priming.
    do {
        hooks_.pass();
        passes_.fetch_add(1, std::memory_order_relaxed);
        int code = 0;
        int subCode = 0;
        if (hooks_.error(code, subCode)) {
            // The worker ends; the owner takes live view down and reports the error once.
            hooks_.post([this, code, subCode] { hooks_.failed(code, subCode); });
            return;
        }
        std::this_thread::yield();
        if (TakeFirstPass()) {
            hooks_.post([this] { hooks_.firstPass(); });
        }
    } while (!self.stopRequested());
}

void LiveRunner::Stop() {
    if (!running_.load() && !worker_.isActive()) {
        return;
    }
    worker_.stopAborting(hooks_.abort);
    Finish();
}

void LiveRunner::Finish() {
    worker_.join();
    // exchange lets only the first of Stop or Finish reset the camera to mode 0.
    if (running_.exchange(false)) {
        hooks_.liveMode(0);
    }
}

}  // namespace lumo
