// Live view's and the external trigger's workers without a screen: what runs on the worker, what
// reaches the owner's thread, and that a stop never waits out a long exposure.

#include "app/live_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/trigger_watcher.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;

// The owner's thread: calls posted by a worker wait here until the test runs them.
class OwnerQueue {
public:
    void post(std::function<void()> call) {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    // Runs what was posted until `done` holds (false after five seconds).
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            runPosted();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void runPosted() {
        std::deque<std::function<void()>> calls;
        {
            const std::lock_guard lock(mutex_);
            calls.swap(calls_);
        }
        for (auto& call : calls) {
            call();
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};

// A camera whose pass takes until the abort flag is raised when `longExposure` is set.
struct FakeLive {
    OwnerQueue owner;
    std::atomic<int> abortFlag{0};
    std::atomic<bool> longExposure{false};
    std::atomic<int> failAfter{-1};  // the pass that leaves an error; -1 none
    std::atomic<int> passes{0};
    std::vector<std::string> ownerEvents;  // owner thread only
    std::vector<int> modes;                // worker or owner, never both at once

    LiveRunner::Hooks hooks() {
        LiveRunner::Hooks h;
        h.pass = [this] {
            while (longExposure && abortFlag.load() == 0) {
                std::this_thread::sleep_for(1ms);
            }
            ++passes;
        };
        h.error = [this](int& code, int& subCode) {
            if (failAfter >= 0 && passes >= failAfter) {
                code = 110;
                subCode = 3;
                return true;
            }
            return false;
        };
        h.liveMode = [this](int mode) { modes.push_back(mode); };
        h.abort = [this](int flag) { abortFlag = flag; };
        h.post = [this](std::function<void()> call) { owner.post(std::move(call)); };
        h.failed = [this](int code, int subCode) {
            ownerEvents.push_back("failed " + std::to_string(code) + ":" + std::to_string(subCode));
        };
        h.firstPass = [this] { ownerEvents.push_back("first pass"); };
        return h;
    }
};

TEST(LiveRunner, RunsPassesUntilStoppedAndTellsTheFirstPassOnce) {
    FakeLive live;
    LiveRunner runner(live.hooks());
    ASSERT_TRUE(runner.Start(false));
    EXPECT_FALSE(runner.Start(false));  // already running
    ASSERT_TRUE(live.owner.runUntil([&] { return runner.Passes() >= 3; }));
    runner.Stop();
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_FALSE(runner.IsActive());
    EXPECT_EQ(live.abortFlag.load(), 0);  // cleared for the next exposure

    ASSERT_TRUE(runner.Start(true));  // full-size live frames
    ASSERT_TRUE(live.owner.runUntil([&] { return runner.Passes() >= 6; }));
    runner.Stop();
    live.owner.runPosted();
    EXPECT_EQ(live.ownerEvents, std::vector<std::string>{"first pass"});
    EXPECT_EQ(live.modes, (std::vector<int>{1, 0, 0, 0}));
}

TEST(LiveRunner, AStopDuringALongExposureAbortsIt) {
    FakeLive live;
    live.longExposure = true;
    LiveRunner runner(live.hooks());
    ASSERT_TRUE(runner.Start(false));
    std::this_thread::sleep_for(20ms);
    runner.Stop();  // returns only because the abort ends the exposure
    EXPECT_FALSE(runner.IsActive());
    EXPECT_EQ(live.passes.load(), 1);
}

TEST(LiveRunner, AnErrorEndsTheWorkerAndReachesTheOwnerOnce) {
    FakeLive live;
    live.failAfter = 2;
    LiveRunner runner(live.hooks());
    ASSERT_TRUE(runner.Start(false));
    ASSERT_TRUE(live.owner.runUntil([&] { return live.ownerEvents.size() == 2; }));
    EXPECT_EQ(live.ownerEvents, (std::vector<std::string>{"first pass", "failed 110:3"}));
    EXPECT_TRUE(runner.IsRunning());  // until the owner takes it down
    runner.Finish();
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(live.passes.load(), 2);
    EXPECT_FALSE(runner.TakeFirstPass());  // the window was enabled by the first pass
}

TEST(TriggerWatcher, EachFiringReachesTheOwnerAndStopEndsTheWorker) {
    OwnerQueue owner;
    std::atomic<int> pending{2};
    int fired = 0;
    TriggerWatcher watcher({[&] { return pending.load() > 0 && pending-- > 0; },
                            [&](std::function<void()> call) { owner.post(std::move(call)); },
                            [&] { ++fired; }});
    ASSERT_TRUE(watcher.Start());
    EXPECT_TRUE(owner.runUntil([&] { return fired == 2; }));
    watcher.Stop();
    EXPECT_FALSE(watcher.IsActive());
    owner.runPosted();
    EXPECT_EQ(fired, 2);
}

}  // namespace
}  // namespace lumo
