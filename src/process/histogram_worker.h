#pragma once

// Counts histograms on a thread of its own, so the live route pays at most one copy of a frame
// for them: a frame offered while the worker still counts the previous one is skipped (the
// view shows a few histograms a second, not every frame). The thread starts with the first
// offer and is joined when the worker goes.

#include <condition_variable>
#include <mutex>
#include <thread>

#include "imaging/image.h"
#include "process/frame_histogram.h"

namespace lumo {

class HistogramWorker {
public:
    explicit HistogramWorker(HistogramMailbox& out) : out_(out) {}
    ~HistogramWorker();
    HistogramWorker(const HistogramWorker&) = delete;
    HistogramWorker& operator=(const HistogramWorker&) = delete;

    // Copies the frame for counting when the worker is idle (with `wait`, after the count in
    // progress); false when it was skipped or could not be copied. The copy buffer is made
    // only when the frame size changes.
    bool offer(const Image& frame, bool wait = false);
    // Waits until every frame taken has been counted and posted (tests, shutdown).
    void drain();

private:
    void run();

    HistogramMailbox& out_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool pending_ = false;  // a copied frame waits to be counted
    bool counting_ = false;
    bool stop_ = false;
    Image copy_;
    FrameHistogram histogram_;
    std::thread thread_;
};

}  // namespace lumo
