#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "app/operation_state.h"
#include "app/worker_thread.h"
#include "base/live_switch.h"

namespace lumo {

// The one home of the program's long operations (shot, save, balance, shading tables, retouch,
// merge saves, printing, and the time-lapse run as a session of shots). At most one runs at a
// time, on the controller's worker; its end comes back to the owner's thread through the posted
// call, so no window ever waits in an event loop of its own. Live view is paused for an operation
// and resumed after it. Closing is a state: a close during an operation aborts it, and the owner is
// told to go on closing once it has ended.
//
// Every member is called on the owner's (UI) thread; only `post` is called from the worker.
class OperationController : public LiveSwitch {
public:
    // Queues `call` to run later on the owner's thread; must be callable from any thread.
    using Post = std::function<void(std::function<void()>)>;

    // Live view as the owner runs it: stop returns once the live worker has ended.
    struct LiveView {
        std::function<bool()> running;
        std::function<void()> start;
        std::function<void()> stop;
    };

    struct Operation {
        OperationKind kind = OperationKind::Capture;
        // Owner thread, once live view is paused and before the worker starts; false ends the
        // operation at once (finished is still called), and so does a throw (finished gets it).
        std::function<bool()> begin;
        // Worker thread. Without work the operation is done in `begin` on the owner's thread
        // (a short step such as opening a picture): it still has live view paused and the
        // program busy, and `finished` follows at once.
        std::function<void()> work;
        // Owner thread: asks the work to end soon (a close arrived). May be empty: the work
        // then runs to its end.
        std::function<void()> abort;
        // Owner thread, exactly once, after the worker was joined and before live view
        // resumes; carries what the work threw, if anything.
        std::function<void(std::exception_ptr)> finished;
        bool pausesLive = true;
    };

    explicit OperationController(Post post);
    ~OperationController() override { Halt(); }
    OperationController(const OperationController&) = delete;
    OperationController& operator=(const OperationController&) = delete;

    void SetLiveView(LiveView live) { live_ = std::move(live); }
    // Called after every change of State().
    void SetStateListener(std::function<void(OperationState)> listener) {
        stateListener_ = std::move(listener);
    }
    // Called when a close that had to wait for an operation may go on.
    void SetCloseListener(std::function<void()> listener) { closeListener_ = std::move(listener); }

    // Starts `operation`; false (and nothing called) when another runs or the program closes.
    // Operations may start inside a session (the shots of a time-lapse run).
    bool Start(Operation operation);
    // A session is a long run made of operations (a time-lapse run): while it is open the
    // program is busy and its state is the session's between operations. `stop` (owner thread)
    // asks the session to end when a close arrives; the owner calls EndSession once it has.
    // False when an operation runs, a session is open or the program closes.
    bool BeginSession(OperationKind kind, std::function<void()> stop);
    void EndSession();
    bool InSession() const { return session_; }
    // The kind of the open session (meaningful while InSession()).
    OperationKind SessionKind() const { return sessionKind_; }
    // An operation runs (its begin, work or finished call is under way) or a session is open.
    bool IsBusy() const { return running_ || finishing_ || session_; }
    // An operation runs, session or not.
    bool IsOperationRunning() const { return running_ || finishing_; }
    // The work of an operation is under way on the worker (its begin and finished calls are
    // not): what would disturb the running route waits.
    bool IsWorking() const { return working_; }
    bool IsClosing() const { return closing_; }
    // The close was withdrawn (the user chose to save first): operations may start again.
    void CancelClose() {
        if (!IsBusy()) {
            closing_ = false;
        }
    }
    OperationState State() const;

    // LiveSwitch. During an operation live view is paused: a start or stop only changes whether
    // it resumes when the operation ends. Nothing starts once closing.
    bool IsLiveRunning() const override { return live_.running && live_.running(); }
    void StopLive() override;
    void StartLive() override;
    // Live view ended by itself (an error): listeners hear the new state.
    void LiveEnded() { notify(); }

    // Aborts a running operation and joins its worker; its finished call is dropped and nothing
    // starts any more. For an owner going away without a close.
    void Halt();

    // True when the owner may shut down now. False while an operation runs: it is asked to
    // abort, and the close listener is called once it has ended.
    bool RequestClose();

private:
    void onWorkEnded();
    void notify();

    Post post_;
    LiveView live_;
    std::function<void(OperationState)> stateListener_;
    std::function<void()> closeListener_;
    WorkerThread worker_;
    Operation current_;
    std::exception_ptr failure_;  // written by the worker before it ends, read after the join
    bool running_ = false;
    bool finishing_ = false;
    bool working_ = false;
    bool resumeLive_ = false;
    bool closing_ = false;
    bool session_ = false;
    OperationKind sessionKind_ = OperationKind::TimeLapse;
    std::function<void()> sessionStop_;
    // Posted calls hold it weakly: one that arrives after the controller went does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lumo
