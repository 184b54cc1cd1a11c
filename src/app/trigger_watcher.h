#pragma once

#include <functional>

#include "app/worker_thread.h"

namespace lumo {

// The external trigger's worker: reads the camera's trigger input ten times a second and tells
// the owner, on its own thread, when it fired. Qt-free; whether a shot may be taken then is the
// owner's call.
class TriggerWatcher {
public:
    struct Hooks {
        std::function<bool()> read;  // worker: the trigger fired since last read
        std::function<void(std::function<void()>)> post;  // queues a call to the owner's thread
        std::function<void()> fired;                      // owner: the trigger fired
    };

    explicit TriggerWatcher(Hooks hooks) : hooks_(std::move(hooks)) {}
    ~TriggerWatcher() { Stop(); }
    TriggerWatcher(const TriggerWatcher&) = delete;
    TriggerWatcher& operator=(const TriggerWatcher&) = delete;

    bool Start();
    // Returns once the worker has ended (it looks at its stop flag every 10 ms).
    void Stop();
    bool IsActive() const { return worker_.isActive(); }

private:
    Hooks hooks_;
    WorkerThread worker_;
};

}  // namespace lumo
