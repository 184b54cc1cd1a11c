// Live view's, the frozen frame's and the external trigger's workers without a screen: what runs on
// the worker, what reaches the owner's thread, and that a stop never waits out a long exposure.

#include "app/live_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/frozen_frame_taker.h"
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
    std::atomic<int> primes{0};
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
        h.prime = [this] { ++primes; };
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

    const std::uint64_t firstRun = runner.Passes();
    ASSERT_TRUE(runner.Start(true));  // full-size live frames
    ASSERT_TRUE(live.owner.runUntil([&] { return runner.Passes() >= firstRun + 3; }));
    runner.Stop();
    live.owner.runPosted();
    EXPECT_EQ(live.ownerEvents, std::vector<std::string>{"first pass"});
    EXPECT_EQ(live.modes, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(live.primes.load(), 2);  // one throw-away frame per start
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

// The frozen frame's worker: takes fold into one more while one runs, a stop aborts the take
// under way and forgets its end, and nothing is taken when there is nothing to take into.
struct FakeFrozen {
    OwnerQueue owner;
    std::atomic<int> abortFlag{0};
    std::atomic<bool> longExposure{false};
    std::atomic<int> takes{0};
    bool ready = true;
    std::vector<std::string> done;  // owner thread only

    FrozenFrameTaker::Hooks hooks() {
        FrozenFrameTaker::Hooks h;
        h.prepare = [this] { return ready; };
        h.take = [this] {
            while (longExposure && abortFlag.load() == 0) {
                std::this_thread::sleep_for(1ms);
            }
            ++takes;
            return abortFlag.load() == 0;
        };
        h.abort = [this](int flag) { abortFlag = flag; };
        h.post = [this](std::function<void()> call) { owner.post(std::move(call)); };
        h.done = [this](bool taken) { done.push_back(taken ? "taken" : "failed"); };
        return h;
    }
};

TEST(FrozenFrameTaker, RequestsDuringATakeFoldIntoOneMore) {
    FakeFrozen camera;
    camera.longExposure = true;
    FrozenFrameTaker taker(camera.hooks());
    taker.Request();
    taker.Request();
    taker.Request();
    EXPECT_TRUE(taker.IsActive());
    camera.longExposure = false;
    ASSERT_TRUE(camera.owner.runUntil([&] { return camera.done.size() == 2; }));
    camera.owner.runPosted();
    EXPECT_EQ(camera.done, (std::vector<std::string>{"taken", "taken"}));
    EXPECT_EQ(camera.takes.load(), 2);
    EXPECT_EQ(taker.Taken(), 2u);
}

TEST(FrozenFrameTaker, AStopAbortsTheTakeAndItsEndIsForgotten) {
    FakeFrozen camera;
    camera.longExposure = true;
    FrozenFrameTaker taker(camera.hooks());
    taker.Request();
    taker.Request();  // pending: forgotten by the stop
    std::this_thread::sleep_for(10ms);
    taker.Stop();  // returns only because the abort ends the exposure
    EXPECT_FALSE(taker.IsActive());
    EXPECT_EQ(camera.abortFlag.load(), 0);
    camera.owner.runPosted();
    EXPECT_TRUE(camera.done.empty());
    EXPECT_EQ(camera.takes.load(), 1);

    camera.ready = false;  // e.g. live view runs again
    taker.Request();
    EXPECT_FALSE(taker.IsActive());
    camera.ready = true;
    camera.longExposure = false;
    taker.Request();
    ASSERT_TRUE(camera.owner.runUntil([&] { return camera.done.size() == 1; }));
    EXPECT_EQ(camera.done, std::vector<std::string>{"taken"});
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
