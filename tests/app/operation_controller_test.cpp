/*
 * Checks OperationController, which runs one operation at a time on a worker and hands its end
 * back to the owner's thread through a posted call. It pauses live view around each operation and
 * resumes it afterwards, unless live view was stopped in the meantime. Sessions such as a
 * time-lapse keep the controller busy across several shots. A close request aborts the running
 * work, asks the session to stop, and goes on only once both have ended. The fixture plays the
 * owner's thread with a queue it drains and live view with a flag, and records each step as a
 * string whose order the tests compare.
 */
#include "app/operation_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_operations.h"
#include "document/hint_bits.h"

namespace lumo {
namespace {

using Events = std::vector<std::string>;

// The owner's thread as a queue the test drains, and live view as a flag.
class ControllerTest : public ::testing::Test {
protected:
    // The post hook is called from the worker. It takes the mutex the test drains under, and wakes
    // a drainUntil that is waiting.
    ControllerTest()
        : ops_([this](std::function<void()> call) {
              std::lock_guard lock(mutex_);
              posted_.push_back(std::move(call));
              wake_.notify_all();
          }) {
        // The three hooks ask whether live view runs, start it and stop it. Each change is logged,
        // so the event lists show when the controller paused and resumed live view.
        ops_.SetLiveView({[this] { return live_; },
                          [this] {
                              live_ = true;
                              events_.push_back("live:1");
                          },
                          [this] {
                              live_ = false;
                              events_.push_back("live:0");
                          }});
        ops_.SetStateListener(
            [this](OperationState state) { states_.push_back(std::string(stateName(state))); });
        ops_.SetCloseListener([this] { events_.push_back("close"); });
    }

    // Runs posted calls until `done` holds (each wait bounded, so a lost post fails the test).
    bool drainUntil(const std::function<bool()>& done) {
        // Each call runs after the lock is dropped, since a posted call may post or release, and
        // both lock mutex_. If nothing is posted within 10 s, the drain ends with false.
        while (!done()) {
            std::function<void()> call;
            {
                std::unique_lock lock(mutex_);
                if (!wake_.wait_for(lock, std::chrono::seconds(10),
                                    [this] { return !posted_.empty(); })) {
                    return false;
                }
                call = std::move(posted_.front());
                posted_.pop_front();
            }
            call();
        }
        return true;
    }

    // An operation whose work blocks until released (or aborted).
    OperationController::Operation blocking(OperationKind kind, std::string name) {
        OperationController::Operation op;
        op.kind = kind;
        op.begin = [this, name] {
            events_.push_back(name + ":begin");
            return true;
        };
        // The work waits for release_ on the shared condition variable. release_ is never reset,
        // so after one release every later blocking work in the same test returns at once.
        op.work = [this] {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return release_; });
        };
        // The abort releases the work, so a close or the destructor can end it early.
        op.abort = [this, name] {
            events_.push_back(name + ":abort");
            release();
        };
        op.finished = [this, name](std::exception_ptr failure) {
            events_.push_back(name + (failure ? ":failed" : ":finished"));
        };
        return op;
    }
    void release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        wake_.notify_all();
    }

    // ops_ is declared last because members are built in declaration order and destroyed in
    // reverse. The mutex, condition variable and queue used by its post hook therefore exist for
    // its whole life, including the join in its destructor.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> posted_;
    bool release_ = false;
    bool live_ = false;
    Events events_;
    Events states_;
    OperationController ops_;
};

TEST_F(ControllerTest, OperationPausesLiveRefusesASecondAndResumesLiveAfter) {
    ops_.StartLive();
    EXPECT_EQ(ops_.State(), OperationState::Live);
    ASSERT_TRUE(ops_.Start(blocking(OperationKind::Capture, "shot")));
    EXPECT_EQ(ops_.State(), OperationState::Capturing);
    EXPECT_TRUE(ops_.IsWorking());
    // A second operation is refused while one is running.
    EXPECT_FALSE(ops_.Start(blocking(OperationKind::Save, "save")));
    // A start of live view during the shot only asks for it afterwards.
    ops_.StartLive();
    EXPECT_FALSE(live_);
    release();
    ASSERT_TRUE(drainUntil([this] { return !ops_.IsBusy(); }));
    // Live view stops before begin and restarts only after finished. The StartLive made during the
    // shot was deferred, not lost.
    EXPECT_EQ(events_, (Events{"live:1", "live:0", "shot:begin", "shot:finished", "live:1"}));
    EXPECT_EQ(states_, (Events{"live", "capturing", "live"}));
}

TEST_F(ControllerTest, SessionRunsItsShotsAndACloseStopsItBeforeShuttingDown) {
    ops_.StartLive();
    int stops = 0;
    // The callback is how the controller asks the session to stop, and the test counts its calls.
    ASSERT_TRUE(ops_.BeginSession(OperationKind::TimeLapse, [&] { ++stops; }));
    EXPECT_TRUE(ops_.IsBusy());
    EXPECT_EQ(ops_.State(), OperationState::TimeLapse);
    EXPECT_FALSE(ops_.BeginSession(OperationKind::TimeLapse, [] {}));

    // A shot of the run is an operation inside the session: live view pauses around it.
    ASSERT_TRUE(ops_.Start(blocking(OperationKind::Capture, "shot")));
    EXPECT_EQ(ops_.State(), OperationState::Capturing);
    // RequestClose returns false while work or a session remains, and the close event is logged
    // only once both have ended.
    EXPECT_FALSE(ops_.RequestClose());  // the shot is aborted and the run asked to stop
    EXPECT_EQ(stops, 1);
    ASSERT_TRUE(drainUntil([this] { return !ops_.IsOperationRunning(); }));
    EXPECT_TRUE(ops_.IsBusy());  // the run has not ended yet
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "close"), 0);
    // No new operation is accepted once a close is pending.
    EXPECT_FALSE(ops_.Start(blocking(OperationKind::Capture, "late")));

    EXPECT_FALSE(ops_.RequestClose());
    EXPECT_EQ(stops, 1);  // asked once
    // Ending the session lets the pending close go on, and live view is not resumed while closing.
    ops_.EndSession();
    EXPECT_FALSE(ops_.IsBusy());
    EXPECT_EQ(events_.back(), "close");
    EXPECT_FALSE(live_);  // nothing starts while closing
}

TEST_F(ControllerTest, LiveStoppedDuringAnOperationStaysOff) {
    ops_.StartLive();
    ASSERT_TRUE(ops_.Start(blocking(OperationKind::Balance, "balance")));
    // StopLive during an operation cancels the later resume, so the state ends as Idle instead of
    // Live.
    ops_.StopLive();
    release();
    ASSERT_TRUE(drainUntil([this] { return !ops_.IsBusy(); }));
    EXPECT_FALSE(live_);
    EXPECT_EQ(ops_.State(), OperationState::Idle);
}

TEST_F(ControllerTest, RefusedBeginEndsAtOnceAndAThrowReachesFinished) {
    ops_.StartLive();
    OperationController::Operation refused = blocking(OperationKind::Save, "save");
    // A begin that returns false ends the operation at once on the calling thread, and live view
    // resumes without any posted call.
    refused.begin = [] { return false; };
    ASSERT_TRUE(ops_.Start(std::move(refused)));
    EXPECT_FALSE(ops_.IsBusy());
    EXPECT_TRUE(live_);
    EXPECT_EQ(events_.back(), "live:1");

    OperationController::Operation throwing = blocking(OperationKind::Shading, "shading");
    throwing.work = [] { throw std::runtime_error("disk"); };
    ASSERT_TRUE(ops_.Start(std::move(throwing)));
    ASSERT_TRUE(drainUntil([this] { return !ops_.IsBusy(); }));
    // A throw from work reaches finished as an exception_ptr. The live restart is logged last, so
    // the failure is the second-to-last event.
    EXPECT_EQ(events_[events_.size() - 2], "shading:failed");
    EXPECT_TRUE(live_);
}

TEST_F(ControllerTest, FollowUpStartedByFinishedKeepsLivePausedUntilItEnds) {
    ops_.StartLive();
    OperationController::Operation shot = blocking(OperationKind::Capture, "shot");
    // Starting another operation from inside finished is accepted and keeps live view paused. The
    // print has only a kind and finished, so it ends at once, and live view resumes only after
    // print:finished.
    shot.finished = [this](std::exception_ptr) {
        events_.push_back("shot:finished");
        OperationController::Operation print;
        print.kind = OperationKind::Print;
        print.finished = [this](std::exception_ptr) { events_.push_back("print:finished"); };
        EXPECT_TRUE(ops_.Start(std::move(print)));
    };
    ASSERT_TRUE(ops_.Start(std::move(shot)));
    release();
    ASSERT_TRUE(drainUntil([this] { return !ops_.IsBusy(); }));
    EXPECT_EQ(events_, (Events{"live:1", "live:0", "shot:begin", "shot:finished", "print:finished",
                               "live:1"}));
}

TEST_F(ControllerTest, CloseAbortsTheOperationAndGoesOnOnceItEnded) {
    ops_.StartLive();
    ASSERT_TRUE(ops_.Start(blocking(OperationKind::Capture, "shot")));
    // The first close aborts the shot once and switches the state to Closing. Live view cannot be
    // restarted afterwards, and a close made after everything has ended returns true.
    EXPECT_FALSE(ops_.RequestClose());
    EXPECT_EQ(ops_.State(), OperationState::Closing);
    EXPECT_FALSE(ops_.RequestClose());  // a second close while waiting changes nothing
    EXPECT_FALSE(ops_.Start(blocking(OperationKind::Save, "save")));
    ASSERT_TRUE(drainUntil([this] { return !ops_.IsBusy(); }));
    // Aborted once, finished once, live view not resumed, then the close goes on.
    EXPECT_EQ(events_,
              (Events{"live:1", "live:0", "shot:begin", "shot:abort", "shot:finished", "close"}));
    EXPECT_FALSE(live_);
    ops_.StartLive();
    EXPECT_FALSE(live_);
    EXPECT_TRUE(ops_.RequestClose());
}

TEST_F(ControllerTest, DestroyedWhileWorkingJoinsAndDropsTheLateEnd) {
    // This post hook does not notify, since nothing drains while the controller is destroyed; it
    // only collects the late call.
    auto ops = std::make_unique<OperationController>([this](std::function<void()> call) {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(call));
    });
    bool finished = false;
    OperationController::Operation op = blocking(OperationKind::Save, "save");
    op.finished = [&](std::exception_ptr) { finished = true; };
    ASSERT_TRUE(ops->Start(std::move(op)));
    // The destructor aborts the work, which releases it, and joins the worker. The finished call
    // the worker posted stays in the queue.
    ops.reset();  // aborts (releases) and joins
    std::lock_guard lock(mutex_);
    ASSERT_EQ(posted_.size(), 1u);
    posted_.front()();  // arrives after the controller went: nothing happens
    EXPECT_FALSE(finished);
}

// Opening a picture or loading a setting file: done in begin, on the owner's thread, with live
// view resting and the program busy; a throw ends it like any operation.
TEST_F(ControllerTest, AnOperationWithoutWorkIsDoneOnTheOwnersThread) {
    // Setting the flag directly makes live view count as running without a live:1 event, so the
    // first logged step is the pause.
    live_ = true;
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws);
        events_.clear();
        bool busyInside = false;
        std::exception_ptr seen;
        OperationController::Operation open;
        open.kind = OperationKind::Open;
        // With no work, begin runs inside Start on this thread, so busyInside is already set when
        // Start returns.
        open.begin = [&] {
            busyInside = ops_.IsBusy() && !live_;
            events_.push_back("open");
            if (throws) {
                throw std::runtime_error("unreadable");
            }
            return true;
        };
        open.finished = [&](std::exception_ptr failure) {
            seen = failure;
            events_.push_back("finished");
        };
        ASSERT_TRUE(ops_.Start(std::move(open)));
        EXPECT_TRUE(busyInside);
        // A throw from begin ends the operation like a throw from work: finished gets the
        // exception and live view still resumes.
        EXPECT_EQ(events_, (Events{"live:0", "open", "finished", "live:1"}));
        EXPECT_EQ(seen != nullptr, throws);
        EXPECT_FALSE(ops_.IsBusy());
    }
}

// The save: a new file adds a thumbnail, a replaced one renews it, and an error or a throw is
// reported once with no refresh.
TEST_F(ControllerTest, SaveRefreshesByWhatHappenedToTheFile) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / "controller_save.jpg";
    // The cases share the file, so it must not exist before the first one. The first save creates
    // it and refreshes with kFileAdded; the second finds it and refreshes with kFileReplaced.
    std::filesystem::remove(file);
    struct Case {
        const char* name;
        bool pendingError;
        bool throws;
        std::vector<std::uint32_t> refreshes;
        bool saved;
        Events reports;
    } cases[] = {
        {"new file", false, false, {hint::kFileAdded}, true, {}},
        {"replaced", false, false, {hint::kFileReplaced}, true, {}},
        {"route error", true, false, {}, false, {"error"}},
        {"throw", false, true, {}, false, {"failure"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool result = false;
        std::atomic<bool> written{false};
        std::vector<std::uint32_t> refreshes;
        Events reports;
        int ended = 0;
        SaveSteps steps;
        steps.target = [&] { return file.string(); };
        steps.clearResult = [&] { written = false; };
        steps.write = [&] {
            if (c.throws) {
                throw std::runtime_error("disk gone");
            }
            if (!c.pendingError) {
                std::ofstream(file) << "picture";
                written = true;
            }
        };
        steps.written = [&] { return written.load(); };
        // reportError answers whether an error was pending. When it was, the save ends as not
        // saved, with no refresh.
        steps.reportError = [&] {
            if (c.pendingError) {
                reports.push_back("error");
            }
            return c.pendingError;
        };
        steps.reportFailure = [&](std::exception_ptr) { reports.push_back("failure"); };
        steps.refresh = [&](std::uint32_t hints) { refreshes.push_back(hints); };
        steps.ended = [&] { ++ended; };
        bool finished = false;
        ASSERT_TRUE(ops_.Start(makeSaveOperation(std::move(steps), [&](bool saved) {
            result = saved;
            finished = true;
        })));
        ASSERT_TRUE(drainUntil([&] { return finished; }));
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(result, c.saved);
        EXPECT_EQ(reports, c.reports);
        // ended is called exactly once in every case, success or failure.
        EXPECT_EQ(ended, 1);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace lumo
