#pragma once

// The live picture while live view is off: one live frame taken on a worker whenever a setting
// that shows in it changes, so the user sees the effect without starting live view. Requests
// that come while a frame is under way are folded into one more frame after it.

#include <atomic>
#include <cstdint>
#include <functional>

#include "app/worker_thread.h"

namespace lumo {

class FrozenFrameTaker {
public:
    struct Hooks {
        // Owner's thread: settings to the camera and a fresh frame bitmap; false: nothing to
        // take (the take is skipped).
        std::function<bool()> prepare;
        // Worker: prime the camera, take the frame and correct it; false on failure.
        std::function<bool()> take;
        std::function<void(int flag)> abort;  // the camera's abort request (1 raise, 0 clear)
        std::function<void(std::function<void()>)> post;  // queues a call to the owner's thread
        // Owner's thread: the frame is ready (taken) or the take failed.
        std::function<void(bool taken)> done;
    };

    explicit FrozenFrameTaker(Hooks hooks) : hooks_(std::move(hooks)) {}
    ~FrozenFrameTaker() { Stop(); }
    FrozenFrameTaker(const FrozenFrameTaker&) = delete;
    FrozenFrameTaker& operator=(const FrozenFrameTaker&) = delete;

    // Owner's thread.
    void Request();
    // Ends a take under way (the camera is aborted) and forgets a pending request; returns once
    // the worker has ended, so the camera is free for live view or an operation.
    void Stop();
    bool IsActive() const { return worker_.isActive(); }
    std::uint64_t Taken() const { return taken_; }

private:
    void Finished(std::uint64_t run, bool taken);

    Hooks hooks_;
    WorkerThread worker_;
    std::uint64_t run_ = 0;  // owner's thread only: the take whose end is awaited
    bool pending_ = false;
    std::atomic<bool> lastTaken_{false};  // the worker's answer, read in its end call
    std::uint64_t taken_ = 0;
};

}  // namespace lumo
