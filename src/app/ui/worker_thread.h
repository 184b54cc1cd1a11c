#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QEventLoop;

namespace lumo {

// One worker thread of the main frame (live, capture, save, balance, external trigger) with
// its running and stop flags. The UI thread waits for it inside a local event loop, so it keeps
// painting; the worker wakes that loop with a queued call whenever its state changes, so a
// wait ends when the thread has ended, never on a flag the UI could miss. The thread is
// joined before it is started again and before the object goes; it is never killed.
class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts `body` on a new thread (joining a finished previous one first). The running flag
    // is set before `body` runs and cleared after it returns. False while a thread still runs.
    bool start(std::function<void(WorkerThread&)> body);

    void requestStop() { stop_.store(1); }
    bool stopRequested() const { return stop_.load() != 0; }
    // The thread is running its body.
    bool isRunning() const { return running_.load() != 0; }
    // A thread was started and has not ended yet.
    bool isActive() const { return active_.load(); }

    // UI thread: pumps events until the body has started (or the thread ended).
    void waitUntilStarted();
    // UI thread: pumps events until the thread has ended, then joins it.
    void waitAndJoin();
    // Joins without pumping events (shutdown paths where no event may run any more).
    void join();

    // How many waits of any worker are in progress on the UI thread (nested event loops).
    static int waitDepth() { return s_waitDepth; }

private:
    void waitFor(const std::function<bool()>& done);
    void wake();

    std::thread thread_;
    std::atomic<int> running_{0};
    std::atomic<int> stop_{0};
    std::atomic<bool> active_{false};
    std::atomic<bool> started_{false};
    std::mutex mutex_;
    std::vector<QEventLoop*> loops_;    // the local loops waiting on this thread, innermost last
    static inline int s_waitDepth = 0;  // UI thread only
};

}  // namespace lumo
