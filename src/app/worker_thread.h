#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace lumo {

// One worker thread (live, capture, save, balance, shading, external trigger) with its running
// and stop flags. Nobody waits for it in an event loop: `onEnd`, run on the worker after the
// body, tells the owner (usually by posting a call to the UI thread), and the owner joins the
// thread when that call arrives. A thread is joined before it is started again and before the
// object goes; it is never killed.
class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `body` on a new thread (joining a finished previous one first). The running flag is
    // set before `body` runs and cleared after it returns; `onEnd` runs after that, on the
    // worker. False while a thread is still active.
    bool start(std::function<void(WorkerThread&)> body, std::function<void()> onEnd = {});

    void requestStop() { stop_.store(true); }
    bool stopRequested() const { return stop_.load(); }
    // A thread was started and its body has not returned yet.
    bool isActive() const { return active_.load(); }

    // Joins the thread. The caller makes sure the body ends soon (stop flag, camera abort).
    void join();
    // Asks the body to stop and returns once it has ended: the camera clears an abort request
    // when an exposure starts, so `abort(1)` is raised again until the body has returned, then
    // the thread is joined and `abort(0)` clears the request for the next exposure.
    void stopAborting(const std::function<void(int flag)>& abort);

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> active_{false};
};

}  // namespace lumo
