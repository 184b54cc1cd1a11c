/*
 * Hands work from the editor's thread to the serving thread through a queue guarded by one mutex,
 * and ends once with a stored outcome.
 */
#include "retouch/retouch_session.h"

namespace lumo {

bool RetouchSession::Submit(std::function<void()> job) {
    {
        const std::lock_guard guard(lock_);
        if (outcome_) {
            return false;
        }
        jobs_.push_back(std::move(job));
    }
    // Notified after the lock is released so the woken server can take it at once.
    wake_.notify_all();
    return true;
}

void RetouchSession::End(RetouchOutcome outcome) {
    {
        const std::lock_guard guard(lock_);
        if (outcome_) {
            return;
        }
        outcome_ = std::move(outcome);
        jobs_.clear();
    }
    wake_.notify_all();
}

void RetouchSession::Cancel() {
    RetouchOutcome outcome;
    outcome.picture = start_;
    End(std::move(outcome));
}

bool RetouchSession::Ended() const {
    const std::lock_guard guard(lock_);
    return outcome_.has_value();
}

RetouchOutcome RetouchSession::Serve() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return outcome_ || !jobs_.empty(); });
        // The outcome is checked before the queue, so jobs still waiting when the session ends are
        // dropped.
        if (outcome_) {
            return *outcome_;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked while the job runs so Submit and End can proceed meanwhile.
        guard.unlock();
        job();
        guard.lock();
    }
}

}  // namespace lumo
