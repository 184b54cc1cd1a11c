#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "app/worker_thread.h"

namespace lumo {

// Live view's worker: the live route pass after pass until it is asked to stop or a pass leaves
// an error. Qt-free; the owner gives it the route, the camera's switches and a way to post to its
// own thread, and hears of the first pass and of an error there.
class LiveRunner {
public:
    struct Hooks {
        std::function<void()> pass;                          // worker: one live route pass
        std::function<bool(int& code, int& subCode)> error;  // worker: the error a pass left
        std::function<void(int mode)> liveMode;  // the camera: 1 live, 0 full size or off
        std::function<void(int flag)> abort;     // the camera's abort request (1 raise, 0 clear)
        std::function<bool()> closing;           // worker: the program closes, no pass starts
        std::function<void(std::function<void()>)> post;    // queues a call to the owner's thread
        std::function<void(int code, int subCode)> failed;  // owner: the worker ended on an error
        std::function<void()> firstPass;  // owner: the first pass since the program started
        // Worker, once before the passes: a throw-away frame, so the first frame shown is
        // exposed with the settings in force. Optional.
        std::function<void()> prime;
    };

    explicit LiveRunner(Hooks hooks) : hooks_(std::move(hooks)) {}
    ~LiveRunner() { Stop(); }
    LiveRunner(const LiveRunner&) = delete;
    LiveRunner& operator=(const LiveRunner&) = delete;

    // Starts the worker; false while it still runs. `fullSize` takes full-size live frames.
    bool Start(bool fullSize);
    // Stops the worker and returns once it has ended: the camera clears an abort request when an
    // exposure starts, so the request is raised again until the worker has left its loop (a
    // stop never waits out a long exposure).
    void Stop();
    // After `failed`: the worker has ended by itself; joins it and marks live view off.
    void Finish();
    // Live view is on (from Start until Stop or Finish).
    bool IsRunning() const { return running_.load(); }
    // The worker thread has not returned yet.
    bool IsActive() const { return worker_.isActive(); }
    std::uint64_t Passes() const { return passes_.load(std::memory_order_relaxed); }
    // True once: the first pass (or the first failure) is taken as the window's start.
    bool TakeFirstPass() { return !firstPassDone_.exchange(true); }

private:
    void Loop(WorkerThread& self);

    Hooks hooks_;
    WorkerThread worker_;
    std::atomic<bool> running_{false};
    std::atomic<bool> firstPassDone_{false};
    std::atomic<std::uint64_t> passes_{0};
    bool fullSize_ = false;
};

}  // namespace lumo
