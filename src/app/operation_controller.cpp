/*
 * Runs one long operation at a time. Start stores it in current_, pauses live view if asked and
 * calls begin on the owner's thread, then either hands work to worker_ or ends at once. Every path
 * ends in onWorkEnded, which joins the worker and calls finished with any captured exception. It
 * then restarts live view if it was paused and no follow-up began, and tells the listeners. An
 * open session keeps the controller busy between operations; closing_ blocks new starts, and the
 * close listener fires once nothing is busy.
 */
#include "app/operation_controller.h"

#include <stdexcept>
#include <system_error>
#include <utility>

namespace lumo {

OperationController::OperationController(Post post) : post_(std::move(post)) {}

void OperationController::Halt() {
    // alive_ is dropped before the join, so an end call posted earlier finds its weak pointer
    // expired and never calls finished.
    closing_ = true;
    alive_.reset();
    if (worker_.isActive() && current_.abort) {
        current_.abort();
    }
    worker_.join();
    running_ = working_ = false;
}

// Order of precedence: closing, then a running operation's kind, then an open session's kind, then
// live or idle.
OperationState OperationController::State() const {
    if (closing_) {
        return OperationState::Closing;
    }
    if (IsOperationRunning()) {
        return stateOf(current_.kind);
    }
    if (session_) {
        return stateOf(sessionKind_);
    }
    return IsLiveRunning() ? OperationState::Live : OperationState::Idle;
}

bool OperationController::Start(Operation operation) {
    // A finished call may start a follow-up; only a running operation refuses another.
    if (running_ || closing_) {
        return false;
    }
    current_ = std::move(operation);
    // Cleared here so an earlier operation's exception never reaches this finished call.
    failure_ = nullptr;
    running_ = true;
    if (current_.pausesLive && IsLiveRunning()) {
        // Remembers that live view was on; onWorkEnded restarts it.
        resumeLive_ = true;
        live_.stop();
    }
    notify();
    bool begun = true;
    try {
        begun = !current_.begin || current_.begin();
    } catch (...) {
        // Ends the one way every operation ends, with what was thrown.
        failure_ = std::current_exception();
        begun = false;
    }
    // Also reached when begin returned false or threw: finished then runs inside Start, which
    // still returns true.
    if (!begun || !current_.work) {
        onWorkEnded();
        return true;
    }
    std::weak_ptr<int> alive = alive_;
    working_ = true;
    bool started = false;
    try {
        started = worker_.start(
            [this](WorkerThread&) {
                try {
                    if (current_.work) {
                        current_.work();
                    }
                } catch (...) {
                    failure_ = std::current_exception();
                }
            },
            [this, alive] {
                post_([this, alive] {
                    if (alive.lock()) {
                        onWorkEnded();
                    }
                });
            });
    } catch (const std::system_error&) {
        started = false;  // no thread could be made
    }
    // With no thread, finished is still called, with a runtime_error in place of an exception from
    // the work.
    if (!started) {
        // The operation still ends the one way every operation ends.
        working_ = false;
        failure_ = std::make_exception_ptr(std::runtime_error("no worker thread could be started"));
        onWorkEnded();
    }
    return true;
}

bool OperationController::BeginSession(OperationKind kind, std::function<void()> stop) {
    if (IsBusy() || closing_) {
        return false;
    }
    session_ = true;
    sessionKind_ = kind;
    sessionStop_ = std::move(stop);
    notify();
    return true;
}

void OperationController::EndSession() {
    if (!session_) {
        return;
    }
    session_ = false;
    sessionStop_ = nullptr;
    notify();
    if (closing_ && !IsBusy() && closeListener_) {
        closeListener_();
    }
}

void OperationController::onWorkEnded() {
    // The join comes first, so failure_ is read only after the worker has written it.
    worker_.join();
    working_ = false;
    Operation done = std::move(current_);
    // current_ keeps only the kind, so State() still reports it during finished, through
    // finishing_.
    current_ = Operation{done.kind};
    running_ = false;
    // finishing_ keeps IsBusy true during finished, so a StartLive or StopLive made there only
    // changes resumeLive_.
    finishing_ = true;
    const bool resume = std::exchange(resumeLive_, false);
    if (done.finished) {
        done.finished(std::exchange(failure_, nullptr));
    }
    finishing_ = false;
    // running_ set again means finished called Start; the paused live view then also waits for
    // that follow-up.
    if (running_) {
        // The finished call started a follow-up operation: live view resumes after that one.
        resumeLive_ = resumeLive_ || resume;
    } else if (resume && !closing_ && live_.start) {
        live_.start();
    }
    notify();
    if (closing_ && !IsBusy() && closeListener_) {
        closeListener_();
    }
}

void OperationController::StopLive() {
    if (IsBusy()) {
        // Live view is paused during an operation; the stop only cancels its restart.
        resumeLive_ = false;
        return;
    }
    if (IsLiveRunning()) {
        live_.stop();
        notify();
    }
}

void OperationController::StartLive() {
    if (closing_) {
        return;
    }
    if (IsBusy()) {
        resumeLive_ = true;
        return;
    }
    if (!IsLiveRunning() && live_.start) {
        live_.start();
        notify();
    }
}

bool OperationController::RequestClose() {
    // A repeated close while waiting neither aborts again nor calls the session stop again.
    const bool wasClosing = std::exchange(closing_, true);
    if (!IsBusy()) {
        return true;
    }
    if (!wasClosing) {
        if (running_ && current_.abort) {
            current_.abort();
        }
        if (session_ && sessionStop_) {
            // The session ends its shot under way and then itself; EndSession lets the close
            // go on.
            std::function<void()> stop = sessionStop_;
            stop();
        }
        notify();
    }
    return false;
}

void OperationController::notify() {
    if (stateListener_) {
        stateListener_(State());
    }
}

}  // namespace lumo
