#pragma once

// One run of the retouch editor. The retouch process waits in Serve() on the operation
// controller's worker while the editor runs on the UI thread; the editor hands its full-size
// edits to Submit(), so they run on that worker and the UI stays responsive, and ends the
// session with its outcome. Every member may be called from any thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "imaging/image.h"

namespace lumo {

struct RetouchOutcome {
    bool accepted = false;    // OK; otherwise the starting picture comes back
    Image picture;            // what goes back into the buffers
    int failureNumber = 0;    // 1..5: the editor could not be built (error 241 + n)
    int errorDetail = 0;      // an edit failed: error 241 with this detail
    double sizeFactor = 1.0;  // new side over old side of a size change, 1 without one
};

class RetouchSession {
public:
    explicit RetouchSession(Image start) : start_(std::move(start)) {}

    // The picture the run started with.
    const Image& Start() const { return start_; }

    // Queues `job` for the serving thread; false (and dropped) once the session has ended.
    bool Submit(std::function<void()> job);
    // Ends the session; the first end counts, later ones are ignored.
    void End(RetouchOutcome outcome);
    // Ends the session like Cancel (the starting picture comes back).
    void Cancel();
    bool Ended() const;

    // Runs the submitted jobs until the session ends, then answers its outcome. Jobs still
    // queued at the end are dropped; one already running completes first.
    RetouchOutcome Serve();

private:
    const Image start_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::optional<RetouchOutcome> outcome_;
};

}  // namespace lumo
