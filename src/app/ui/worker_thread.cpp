/*
 * Runs one body at a time on a std::thread. The UI thread waits for it in nested QEventLoops,
 * which the thread quits with queued calls when it starts and when it ends.
 */
#include "app/ui/worker_thread.h"

#include <QEventLoop>
#include <QMetaObject>

namespace lumo {

WorkerThread::~WorkerThread() {
    requestStop();
    join();
}

bool WorkerThread::start(std::function<void(WorkerThread&)> body) {
    if (active_.load()) {
        return false;
    }
    join();
    stop_.store(0);
    started_.store(false);
    // active_ is set before the thread exists, so a second start fails and an immediate
    // waitUntilStarted keeps waiting.
    active_.store(true);
    thread_ = std::thread([this, body = std::move(body)] {
        running_.store(1);
        started_.store(true);
        wake();
        body(*this);
        running_.store(0);
        // active_ is cleared before wake, and waitFor checks its condition under the mutex that
        // wake takes. A waiter therefore either sees the end or has its loop listed in time to be
        // quit.
        active_.store(false);
        wake();
    });
    return true;
}

void WorkerThread::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void WorkerThread::waitUntilStarted() {
    waitFor([this] { return started_.load() || !active_.load(); });
}

void WorkerThread::waitAndJoin() {
    waitFor([this] { return !active_.load(); });
    join();
}

void WorkerThread::waitFor(const std::function<bool()>& done) {
    for (;;) {
        std::unique_lock lock(mutex_);
        if (done()) {
            return;
        }
        QEventLoop loop;
        loops_.push_back(&loop);
        // The loop is listed before the mutex is released, and a quit queued before exec starts is
        // still delivered once the loop runs.
        lock.unlock();
        ++s_waitDepth;
        loop.exec();
        --s_waitDepth;
        lock.lock();
        std::erase(loops_, &loop);
    }
}

void WorkerThread::wake() {
    // Every waiting loop is woken: a nested wait must not leave an outer one asleep.
    std::lock_guard lock(mutex_);
    for (QEventLoop* loop : loops_) {
        QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
    }
}

}  // namespace lumo
