// Camera timing, progress, abort, power, trigger, auto exposure and injected faults, all on
// virtual time.

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "sim_fixture.h"

namespace lumo::test {
namespace {

using namespace std::chrono_literals;

// A flat scene without noise gives every pixel the same level, so timings and auto exposure come
// out the same on each run.
class TimingTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::Settings s;
        s.scene = sim::Scene::Flat;
        s.noise = false;
        configure(s);
    }
    // Starts from the current settings, so a change keeps the flat, noise-free scene that SetUp
    // configured.
    void with(void (*change)(sim::Settings&)) {
        sim::Settings s = sim::currentSettings();
        change(s);
        configure(s);
    }
};

TEST_F(TimingTest, LiveFramesArePacedLikeACamera) {
    struct Case {
        std::uint32_t exposure;
        double minMs, maxMs;  // per frame
    };
    // With 16020 units to the second, 8010 units are 500 ms of exposure, allowed 505 to 515 ms a
    // frame; 1335 units are about 83 ms, allowed 90 to 95 ms.
    const Case cases[] = {{160, 32, 36}, {1335, 90, 95}, {16020 / 2, 505, 515}};
    for (const Case& c : cases) {
        rec_.Exposure = c.exposure;
        SimFrame f = prepare();
        const double start = ms();
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(shoot(f), 1);
        }
        // Averaging over five shots of one frame block measures the steady per-frame pace.
        const double each = (ms() - start) / 5;
        EXPECT_GE(each, c.minMs) << c.exposure;
        EXPECT_LE(each, c.maxMs) << c.exposure;
    }
}

TEST_F(TimingTest, StillsTakeTheirExposureWhileProgressAdvances) {
    struct Case {
        std::uint32_t mode;
        double minMs;
    };
    // One second of exposure: a quick still exposes once, a fine still nine times.
    const Case cases[] = {{2, 1000}, {5, 9000}};
    rec_.Exposure = 16020;
    for (const Case& c : cases) {
        rec_.OperationMode = c.mode;
        SimFrame f = prepare({0, 0, 120, 96}, 10);
        std::vector<std::array<int, 3>> seen;
        // The hook runs on each step of the virtual clock and records the three progress bytes,
        // giving the sampled path the checks below walk through.
        clock_.setHook([&](Clock::Duration) {
            seen.push_back({rec_.Progress0, rec_.Progress1, rec_.Progress2});
        });
        const double start = ms();
        ASSERT_EQ(shoot(f, {0, 0, 120, 96}), 1);
        clock_.setHook(nullptr);
        EXPECT_GE(ms() - start, c.minMs);
        ASSERT_GT(seen.size(), 20u);
        for (std::size_t i = 1; i < seen.size(); ++i) {
            for (int b = 0; b < 3; ++b) {
                ASSERT_GE(seen[i][b], seen[i - 1][b]) << "byte " << b << " went back";
            }
        }
        // A fine still (mode 5) reports its exposures in Progress1 and stops at 99; a quick still
        // uses Progress0 and reaches 100. The sample a quarter of the way in must fall inside the
        // exposure, before Progress2 moves.
        const int exposureByte = c.mode == 5 ? 1 : 0;
        const auto halfway = seen[seen.size() / 4];
        EXPECT_GT(halfway[exposureByte], 5);
        EXPECT_LT(halfway[exposureByte], c.mode == 5 ? 99 : 100);
        EXPECT_EQ(halfway[2], 0);  // assembly has not begun
        EXPECT_EQ(seen.back()[exposureByte], c.mode == 5 ? 99 : 100);
        EXPECT_EQ(rec_.Progress2, 100);
    }
}

TEST_F(TimingTest, AbortEndsAStalledShotQuickly) {
    with([](sim::Settings& s) {
        s.shutterFault = sim::ShutterFault::Stall;
        s.shutterFaultShots = -1;
    });
    // shutterFaultShots -1 stalls every shot here; mode 1 is live and takes capture mode 0, while
    // the stills take 10.
    for (const std::uint32_t mode : {1u, 2u, 5u}) {
        rec_.OperationMode = mode;
        SimFrame f = prepare({}, mode == 1 ? 0 : 10);
        // The abort comes from the clock hook 3 s of virtual time in; the shot must return 0
        // within 50 ms of it, with Busy cleared.
        const double abortAt = ms() + 3000;
        clock_.setHook([&](Clock::Duration now) {
            if (std::chrono::duration<double, std::milli>(now).count() >= abortAt) {
                rec_.AbortRequest = 1;
            }
        });
        EXPECT_EQ(shoot(f), 0);
        clock_.setHook(nullptr);
        EXPECT_GE(ms(), abortAt);
        EXPECT_LE(ms() - abortAt, 50.0);
        EXPECT_EQ(rec_.Busy, 0u);
        // Clearing the request is needed, otherwise the next mode's shot would abort at once.
        rec_.AbortRequest = 0;
    }
}

TEST_F(TimingTest, AbortDuringALongExposureReturnsWithoutAFrame) {
    rec_.OperationMode = 5;
    // Sixty seconds of exposure, aborted after 20 s; the first byte left at 0xAB shows that no
    // frame was written.
    rec_.Exposure = 16020 * 60;
    SimFrame f = prepare({0, 0, 12, 12}, 10);
    clock_.setHook([&](Clock::Duration now) {
        if (now >= 20s) {
            rec_.AbortRequest = 1;
        }
    });
    EXPECT_EQ(shoot(f, {0, 0, 12, 12}), 0);
    clock_.setHook(nullptr);
    EXPECT_LT(ms(), 20000 + 50.0);
    EXPECT_EQ(f.pixels[0], 0xAB);
}

TEST_F(TimingTest, AbortDuringAssemblyStopsTheRendering) {
    // Default settings bring back the slide scene, whose assembly takes real work, so an abort can
    // land while it runs.
    configure(sim::Settings{});  // the slide: real work to assemble
    rec_.OperationMode = 5;
    rec_.Exposure = 16;
    SimFrame f = prepare({}, 10);
    std::atomic<bool> finished{false};
    // Waits for Progress2 to leave 0, that is for assembly to begin, then aborts through atomic
    // access. finished lets the loop end if the shot returns before assembly, so join cannot hang.
    std::thread watcher([&] {
        while (!finished && LUMO_RECORD_BYTE(&rec_, Progress2).load() == 0) {
            std::this_thread::yield();
        }
        LUMO_RECORD_WORD(&rec_, AbortRequest).store(1);
    });
    EXPECT_EQ(shoot(f), 0);
    finished = true;
    watcher.join();
    // Rows were left unwritten: the work stopped rather than ran to the end.
    EXPECT_NE(std::count(f.pixels.begin(), f.pixels.end(), 0xAB), 0);
}

TEST_F(TimingTest, AbortFromAnotherThreadEndsAStall) {
    with([](sim::Settings& s) { s.shutterFault = sim::ShutterFault::Stall; });
    SimFrame f = prepare();
    std::atomic<bool> done{false};
    std::thread shot([&] {
        EXPECT_EQ(shoot(f), 0);
        done = true;
    });
    // The abort comes from a real thread rather than a clock hook: once the shot has set Busy, or
    // has already ended, the request is stored.
    while (LUMO_RECORD_WORD(&rec_, Busy).load() == 0 && !done) {
        std::this_thread::yield();
    }
    LUMO_RECORD_WORD(&rec_, AbortRequest).store(1);
    shot.join();
}

TEST_F(TimingTest, ColdPowerUpWarmsUpOnce) {
    // A cold power-up costs at least 1 s of virtual time; a second check on a powered camera costs
    // none. Once powered off, a shot must fail.
    GB_PowerOff(&rec_);
    double start = ms();
    EXPECT_EQ(GB_CheckCameraPower(&rec_), 1);
    EXPECT_GE(ms() - start, 1000.0);
    start = ms();
    EXPECT_EQ(GB_CheckCameraPower(&rec_), 1);
    EXPECT_EQ(ms(), start);
    GB_PowerOff(&rec_);
    SimFrame f = prepare();
    EXPECT_LT(shoot(f), 0);  // no exposure from a camera that is off
}

TEST_F(TimingTest, PowerFaultsReportTheirCodesForTheArmedTries) {
    struct Case {
        sim::PowerFault fault;
        std::int32_t result;
        std::int16_t status;
    };
    // NotConnected and Failure return -10 and -1; the status faults return 0 and leave -11 to -13
    // in StatusCode. Each fault is armed for two tries, and the third must succeed with StatusCode
    // back at 0.
    const Case cases[] = {{sim::PowerFault::NotConnected, -10, 0},
                          {sim::PowerFault::Status11, 0, -11},
                          {sim::PowerFault::Status12, 0, -12},
                          {sim::PowerFault::Status13, 0, -13},
                          {sim::PowerFault::Failure, -1, 0}};
    for (const Case& c : cases) {
        sim::Settings s = sim::currentSettings();
        s.powerFault = c.fault;
        s.powerFaultTries = 2;
        configure(s);
        // Cleared so that a status left over from the previous case cannot satisfy the checks.
        rec_.StatusCode = 0;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(GB_CheckCameraPower(&rec_), c.result);
            if (c.result == 0) {
                EXPECT_EQ(rec_.StatusCode, c.status);
            }
        }
        EXPECT_EQ(GB_CheckCameraPower(&rec_), 1);
        EXPECT_EQ(rec_.StatusCode, 0);
    }
    // Tries -1 keeps the fault armed: all seven checks fail.
    with([](sim::Settings& s) {
        s.powerFault = sim::PowerFault::Status12;
        s.powerFaultTries = -1;
    });
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(GB_CheckCameraPower(&rec_), 0);
    }
}

TEST_F(TimingTest, ShutterFaultsFailTheArmedShotsOnly) {
    struct Case {
        sim::ShutterFault fault;
        std::int32_t result;
        double minMs, maxMs;
    };
    rec_.OperationMode = 2;
    rec_.Exposure = 16020;
    // FailAtStart returns -4 without spending any time; FailMidExposure returns -5 about 500 ms
    // into the one-second exposure. Armed for one shot, so the next shot succeeds.
    const Case cases[] = {{sim::ShutterFault::FailAtStart, -4, 0, 0},
                          {sim::ShutterFault::FailMidExposure, -5, 490, 510}};
    for (const Case& c : cases) {
        sim::Settings s = sim::currentSettings();
        s.shutterFault = c.fault;
        s.shutterFaultShots = 1;
        configure(s);
        SimFrame f = prepare({}, 10);
        const double start = ms();
        EXPECT_EQ(shoot(f), c.result);
        EXPECT_GE(ms() - start, c.minMs);
        EXPECT_LE(ms() - start, c.maxMs);
        EXPECT_EQ(shoot(f), 1);
    }
}

TEST_F(TimingTest, BadFrameSizesAreDescribedAndNeverOverrun) {
    with([](sim::Settings& s) { s.frameSizeFault = sim::FrameSizeFault::Short; });
    // The short fault is described as 678 by 256; the 64 guard bytes past it must still hold 0xAB
    // after the shot. The zero fault describes an empty frame, and a shot of it fails.
    SimFrame f = prepare({}, 0, 64);
    EXPECT_EQ(f.frame.width, 686 - 8);
    EXPECT_EQ(f.frame.height, 256);
    EXPECT_EQ(shoot(f), 1);
    for (std::size_t i = f.pixels.size() - 64; i < f.pixels.size(); ++i) {
        ASSERT_EQ(f.pixels[i], 0xAB);
    }
    with([](sim::Settings& s) { s.frameSizeFault = sim::FrameSizeFault::Zero; });
    SimFrame z = prepare();
    EXPECT_EQ(z.frame.width, 0);
    EXPECT_EQ(z.header.sizeImage, 0u);
    EXPECT_LT(shoot(z), 0);
}

TEST_F(TimingTest, SlowdownStretchesEveryWait) {
    rec_.OperationMode = 2;
    rec_.Exposure = 16020;
    SimFrame f = prepare({}, 10);
    double start = ms();
    ASSERT_EQ(shoot(f), 1);
    const double normal = ms() - start;
    with([](sim::Settings& s) { s.slowdown = 3.0; });
    start = ms();
    ASSERT_EQ(shoot(f), 1);
    // A slowdown of 3 triples the whole still, to within 5 ms.
    EXPECT_NEAR(ms() - start, 3 * normal, 5.0);
}

TEST_F(TimingTest, TriggerFiresThroughTheApiOrItsPeriod) {
    EXPECT_EQ(GB_CheckStatus(&rec_), 1);
    EXPECT_EQ(rec_.TriggerFlag, 0u);
    // A trigger fired by hand is reported once; after the test clears the flag, the next check
    // leaves it at 0.
    sim::fireTrigger();
    GB_CheckStatus(&rec_);
    EXPECT_EQ(rec_.TriggerFlag, 1u);
    rec_.TriggerFlag = 0;
    GB_CheckStatus(&rec_);
    EXPECT_EQ(rec_.TriggerFlag, 0u);  // one trigger, one report

    // A 500 ms period over 3 s of polling every 100 ms gives 3000 / 500 = 6 triggers, each seen by
    // one poll.
    with([](sim::Settings& s) { s.triggerPeriodMs = 500; });
    int fired = 0;
    for (int i = 0; i < 30; ++i) {  // 3 s polled every 100 ms
        clock_.advance(100ms);
        GB_CheckStatus(&rec_);
        fired += static_cast<int>(rec_.TriggerFlag);
        rec_.TriggerFlag = 0;
    }
    EXPECT_EQ(fired, 6);
}

TEST_F(TimingTest, OneShotAutoExposureSettlesAndClearsItsBit) {
    with([](sim::Settings& s) { s.flatLevel = 0.3; });
    rec_.Exposure = 100;  // far too dark
    rec_.AECompensation = 65;
    rec_.AELevel = 1;
    // 0x410000 asks for one-shot auto exposure, whose bits are cleared after the shot; the
    // exposure must settle well above 1000 from 100.
    rec_.ModeWord = 0x1800 | 0x410000;
    SimFrame f = take();
    EXPECT_EQ(rec_.ModeWord & 0x410000, 0u);
    const std::uint32_t settled = rec_.Exposure;
    EXPECT_GT(settled, 1000u);
    // Without auto exposure the settled exposure is left alone.
    take();
    EXPECT_EQ(rec_.Exposure, settled);
    // A brighter target asks for a longer exposure.
    rec_.AECompensation = 130;
    rec_.ModeWord = 0x1800 | 0x410000;
    take();
    EXPECT_NEAR(rec_.Exposure, 2.0 * settled, 0.1 * settled);
    // A nonsense area measures the whole picture.
    rec_.AECompensation = 65;
    // An area beyond the picture falls back to the whole frame; on a flat scene that gives the
    // settled exposure again, within 5 %.
    rec_.AERect = {INT32_MIN, 5, INT32_MAX, INT32_MAX};
    rec_.ModeWord = 0x1800 | 0x410000;
    take();
    EXPECT_NEAR(rec_.Exposure, settled, 0.05 * settled);
}

TEST_F(TimingTest, ContinuousAutoExposureConvergesOverFramesAndKeepsItsBit) {
    rec_.Exposure = 20000;  // saturated
    rec_.AECompensation = 65;
    // 0x10000 asks for continuous auto exposure, which keeps its bit and moves the exposure down
    // from saturation over several frames.
    rec_.ModeWord = 0x1800 | 0x10000;
    std::vector<std::uint32_t> path;
    SimFrame f = prepare();
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(shoot(f), 1);
        path.push_back(rec_.Exposure);
    }
    EXPECT_EQ(rec_.ModeWord & 0x10000, 0x10000u);
    EXPECT_LT(path[0], 20000u);
    EXPECT_GT(path[0], path[3]);  // moves in steps, not at once
    // After twelve frames the last two exposures are within 3 % of each other, so the exposure has
    // converged.
    EXPECT_NEAR(path[11], path[10], path[10] * 0.03);
}

}  // namespace
}  // namespace lumo::test
