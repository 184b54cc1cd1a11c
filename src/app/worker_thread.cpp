/*
 * Runs one body at a time on its own std::thread, with atomic stop and running flags shared by
 * owner and worker; start, the destructor and stopAborting each join before the thread object is
 * reused or dropped.
 */
#include "app/worker_thread.h"

namespace lumo {

WorkerThread::~WorkerThread() {
    requestStop();
    join();
}

bool WorkerThread::start(std::function<void(WorkerThread&)> body, std::function<void()> onEnd) {
    if (active_.load()) {
        return false;
    }
    // Assigning to a still-joinable std::thread would call std::terminate.
    join();
    stop_.store(false);
    active_.store(true);
    try {
        thread_ = std::thread([this, body = std::move(body), onEnd = std::move(onEnd)] {
            body(*this);
            active_.store(false);
            if (onEnd) {
                onEnd();
            }
        });
    } catch (...) {
        active_.store(false);  // no thread: the next start may try again
        throw;
    }
    return true;
}

void WorkerThread::stopAborting(const std::function<void(int flag)>& abort) {
    requestStop();
    do {
        abort(1);
        std::this_thread::yield();
    } while (isActive());
    join();
    abort(0);
}

void WorkerThread::join() {
    // Skipped on the worker itself, where joining its own thread would throw.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

}  // namespace lumo
