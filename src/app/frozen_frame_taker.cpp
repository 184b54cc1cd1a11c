#include "app/frozen_frame_taker.h"

#include <system_error>

namespace lumo {

void FrozenFrameTaker::Request() {
    if (worker_.isActive()) {
        pending_ = true;  // the settings changed again while a frame is taken
        return;
    }
    worker_.join();
    pending_ = false;
    if (!hooks_.prepare()) {
        return;
    }
    const std::uint64_t run = ++run_;
    try {
        worker_.start([this](WorkerThread&) { lastTaken_.store(hooks_.take()); },
                      [this, run] {
                          const bool taken = lastTaken_.load();
                          hooks_.post([this, run, taken] { Finished(run, taken); });
                      });
    } catch (const std::system_error&) {
        // No thread could be made: the picture stays as it was.
    }
}

void FrozenFrameTaker::Finished(std::uint64_t run, bool taken) {
    if (run != run_) {
        return;  // stopped meanwhile: the camera went to live view or an operation
    }
    worker_.join();
    if (taken) {
        ++taken_;
    }
    hooks_.done(taken);
    if (pending_) {
        Request();
    }
}

void FrozenFrameTaker::Stop() {
    pending_ = false;
    ++run_;
    if (!worker_.isActive()) {
        worker_.join();
        return;
    }
    worker_.stopAborting(hooks_.abort);
}

}  // namespace lumo
