/*
 * Counts histograms off the caller's thread. offer copies a frame into copy_ and sets pending_.
 * run clears pending_, sets counting_, then counts and posts without the lock. It then clears
 * counting_ and signals idle_, which both offer with wait and drain block on. The three flags and
 * copy_ change only under mutex_.
 */
#include "process/histogram_worker.h"

#include <cstring>
#include <system_error>

namespace lumo {

HistogramWorker::~HistogramWorker() {
    {
        // Setting stop_ under the lock keeps run from missing it between its check and its sleep.
        // A frame still pending is then dropped, not counted.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool HistogramWorker::offer(const Image& frame, bool wait) {
    if (frame.isNull()) {
        return false;
    }
    std::unique_lock lock(mutex_);
    if (wait) {
        idle_.wait(lock, [this] { return !pending_ && !counting_; });
    } else if (pending_ || counting_) {
        return false;
    }
    // The thread starts with the first accepted frame, so a worker that never took one has nothing
    // to join.
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    if (copy_.isNull() || copy_.width() != frame.width() || copy_.height() != frame.height() ||
        copy_.format() != frame.format()) {
        copy_ = Image::create(frame.width(), frame.height(), frame.format());
        if (copy_.isNull()) {
            return false;
        }
    }
    // Same size and format: the same stride, one block.
    std::memcpy(copy_.bits(), frame.bits(), frame.byteSize());
    pending_ = true;
    lock.unlock();
    wake_.notify_one();
    return true;
}

void HistogramWorker::drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !counting_; });
}

void HistogramWorker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return pending_ || stop_; });
        if (stop_) {
            return;
        }
        pending_ = false;
        counting_ = true;
        lock.unlock();
        // The copy is the worker's until counting_ drops: offers meanwhile are skipped.
        computeHistogram(copy_, histogram_);
        out_.post(histogram_);
        lock.lock();
        counting_ = false;
        idle_.notify_all();
    }
}

}  // namespace lumo
