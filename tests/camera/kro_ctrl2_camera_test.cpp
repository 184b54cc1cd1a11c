// The camera control object against the simulated camera: power-up with failing checks,
// shots of the coordinate scene in every orientation, shutter and frame faults, abort and
// progress from another thread, and the balance measurements under failure.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "base/virtual_clock.h"
#include "camera/frame_image.h"
#include "camera/kro_ctrl2.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Fixture for tests that drive one CKroCtrl2 against a simulator that is reset before and after
// each test. The member order matters: the virtual clock is built first, ScopedClock then installs
// it, and the camera is built while it is in force, so every wait the camera makes costs only
// virtual time.
class CameraOnSimulator : public testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    // The hook is cleared before the reset because tests set hooks that capture their own locals
    // and the camera by reference. A hook left in place could be called on a later clock step
    // after those objects are gone.
    void TearDown() override {
        clock.setHook(nullptr);
        sim::reset();
    }
    // Each caller builds its settings from a default sim::Settings, so only the fields it sets
    // differ from the simulator defaults.
    void configure(const sim::Settings& s) { sim::configure(s); }
    // Power option 0, and the last error is printed if power-up fails. An ASSERT inside a void
    // helper returns only from the helper, so the calling test goes on running after such a
    // failure.
    void powerUp() { ASSERT_EQ(camera.SetCameraPower(1, 0), 1u) << camera.GetLastError(); }

    VirtualClock clock;
    ScopedClock scoped{clock};
    CKroCtrl2 camera;
};

// Power-up is expected to check the camera status at most five times. With two failing tries of
// Status12, the third check passes, giving 3 checks and result 1. With five failing tries, or with
// -1 tries, all five checks fail and the fault's code (10 to 14) becomes the last error.
TEST_F(CameraOnSimulator, PowerUpRetriesAndReportsWhyTheCameraStaysDown) {
    // result is what SetCameraPower returns, error is GetLastError afterwards, and checks is the
    // simulator's count of power checks.
    struct Case {
        sim::PowerFault fault;
        int failingTries;
        std::uint32_t result;
        std::uint32_t error;
        long long checks;
    };
    const Case cases[] = {
        {sim::PowerFault::None, 0, 1, 0, 1},           {sim::PowerFault::Status12, 2, 1, 0, 3},
        {sim::PowerFault::NotConnected, -1, 0, 10, 5}, {sim::PowerFault::Status11, -1, 0, 11, 5},
        {sim::PowerFault::Status12, -1, 0, 12, 5},     {sim::PowerFault::Status13, 5, 0, 13, 5},
        {sim::PowerFault::Failure, -1, 0, 14, 5},
    };
    // Each case gets a freshly reset simulator and a new camera, so check counts and tries left
    // over from one case never reach the next.
    for (const Case& c : cases) {
        sim::reset();
        sim::Settings s;
        s.powerFault = c.fault;
        s.powerFaultTries = c.failingTries;
        configure(s);
        CKroCtrl2 cam;
        // The exposure is set while the camera is still unpowered and read back after power-up,
        // whether that succeeds or fails. Power-up must not lose it.
        ASSERT_EQ(cam.SetExposureTime(4321), 1u);
        const auto start = clock.now();
        EXPECT_EQ(cam.SetCameraPower(1, 3), c.result) << static_cast<int>(c.fault);
        EXPECT_EQ(cam.GetLastError(), c.error) << static_cast<int>(c.fault);
        // GetCameraPower is expected to report 1 even when power-up failed.
        EXPECT_EQ(cam.GetCameraPower(), 1);
        // The option passed to SetCameraPower is kept in the record in every case.
        EXPECT_EQ(cam.Record().PowerOption, 3u);
        EXPECT_EQ(sim::status().powerChecks, c.checks) << static_cast<int>(c.fault);
        EXPECT_EQ(cam.GetExposureTime(0), 4321u);
        const auto took = clock.now() - start;
        // Timing is checked only for the failing cases, where all five checks run.
        if (c.result == 0) {
            // Five checks one second apart, then exposure and gain are sent again.
            EXPECT_GE(took, seconds(5) + milliseconds(200)) << static_cast<int>(c.fault);
            // The 9 s ceiling, against the 5.2 s floor, leaves a margin while still catching extra
            // rounds of checks.
            EXPECT_LT(took, seconds(9)) << static_cast<int>(c.fault);
        }
    }
}

// Switching off is expected to succeed at once, and the simulator must see the power go.
TEST_F(CameraOnSimulator, PowerOffNeedsNoChecks) {
    powerUp();
    EXPECT_EQ(camera.SetCameraPower(0, 0), 1u);
    EXPECT_EQ(camera.GetCameraPower(), 0);
    EXPECT_FALSE(sim::status().powered);
}

// A single failing Status13 check at shot time makes the capture return 0 with error 13. The fault
// is configured for one try only, so the second capture passes its check.
TEST_F(CameraOnSimulator, ShotFailsWithThePowerCheckCode) {
    powerUp();
    sim::Settings s;
    s.powerFault = sim::PowerFault::Status13;
    s.powerFaultTries = 1;
    configure(s);
    camera.SetLiveMode(1);
    // This is a 686 x 512 live frame with each row padded by BitmapRowLength.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(BitmapRowLength(686)) * 512);
    EXPECT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 0u);
    EXPECT_EQ(camera.GetLastError(), 13u);
    EXPECT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 1u);  // the caller may simply retry
}

// Fine-frame sensor position of pixel (X, Y) of the whole picture: the picture is the sensor
// turned clockwise by the direction and then mirrored left to right by the flip.
sim::SensorPoint Expected(int X, int Y, std::uint32_t direction, bool flip, bool fine) {
    // Quick frames are 1372 x 1024, a third of the fine 4116 x 3072 on each axis. Quick
    // coordinates are multiplied by 3 so that both modes compare in fine sensor units.
    const int scale = fine ? 1 : 3;
    const int w = fine ? 4116 : 1372;
    const int h = fine ? 3072 : 1024;
    // A quarter turn swaps the picture's width and height.
    const bool turned = direction == 90 || direction == 270;
    const int pictureWidth = turned ? h : w;
    // The flip is undone first because it is applied last, after the turn.
    const int x = flip ? pictureWidth - 1 - X : X;
    int sx = x, sy = Y;
    // For example, with fine, direction 90 and no flip, picture pixel (0, 0) comes from sensor (0,
    // 3071), the bottom-left of the sensor.
    if (direction == 90) {
        sx = Y;
        sy = h - 1 - x;
    } else if (direction == 180) {
        sx = w - 1 - x;
        sy = h - 1 - Y;
    } else if (direction == 270) {
        sx = w - 1 - Y;
        sy = x;
    }
    return {sx * scale, sy * scale};
}

// Covers 2 size modes × 4 directions × 2 flips, which makes 16 still shots of the coordinate
// scene. Each pixel of that scene encodes its own sensor position, which sim::decodeCoordinate
// reads back.
TEST_F(CameraOnSimulator, StillShotsHoldTheRequestedRectangleInEveryOrientation) {
    sim::Settings s;
    s.scene = sim::Scene::Coordinates;
    configure(s);
    powerUp();
    camera.SetExposureTime(160);  // 10 ms
    for (bool fine : {false, true}) {
        for (std::uint32_t direction : {0u, 90u, 180u, 270u}) {
            for (int flip : {0, 1}) {
                const std::string name = std::string(fine ? "fine" : "quick") + " " +
                                         std::to_string(direction) + (flip ? " flipped" : "");
                // Size mode 0 is fine and size mode 1 is quick.
                camera.SetSizeMode(fine ? 0 : 1);
                camera.SetDirection(direction);
                camera.SetFlip(flip);
                // With live mode 0, CaptureImage takes a still of the capture rectangle rather
                // than a live frame.
                camera.SetLiveMode(0);
                // The fine rectangle is 186 x 66 and the quick one is 288 x 148. Neither has
                // corners on an alignment boundary, so the trim step is exercised.
                const RectL wanted = fine ? RectL{25, 31, 211, 97} : RectL{13, 7, 301, 155};
                // SetCaptureRect may rewrite the rectangle it is given (the settings tests show it
                // widened to the aligned readout). The copy keeps `wanted` as the picture area the
                // caller asked for.
                RectL r = wanted;
                ASSERT_EQ(camera.SetCaptureRect(r), 1u) << name;
                const int w = wanted.right - wanted.left;
                const int h = wanted.bottom - wanted.top;
                // The buffer holds exactly w·h·3 packed bytes plus 6 guard bytes filled with 0x5A.
                // The size passed to the capture excludes the guard, so the capture may not write
                // past the image.
                std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 3 + 6, 0x5A);
                ASSERT_EQ(camera.CaptureImage(out.data(), 0, 0, out.size() - 6), 1u)
                    << name << " error " << camera.GetLastError();
                // Packed rows, bottom row first: picture row y is memory row h - 1 - y.
                auto at = [&](int x, int y) {
                    // Still rows are packed without padding, so the row stride is w·3 bytes.
                    const std::uint8_t* p = &out[(static_cast<std::size_t>(h - 1 - y) * w + x) * 3];
                    return sim::decodeCoordinate(p[0], p[1], p[2]);
                };
                // The four corners catch any error in the turn or the flip, and the interior point
                // catches a wrong stride.
                for (auto [x, y] :
                     {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 3}}) {
                    const sim::SensorPoint got = at(x, y);
                    // Pixel positions in the result are offset by the rectangle's corner to give
                    // positions in the whole picture, which is what Expected takes.
                    const sim::SensorPoint want =
                        Expected(wanted.left + x, wanted.top + y, direction, flip == 1, fine);
                    EXPECT_EQ(got.x, want.x) << name << " pixel " << x << "," << y;
                    EXPECT_EQ(got.y, want.y) << name << " pixel " << x << "," << y;
                }
                // The last guard byte must still hold its fill value.
                EXPECT_EQ(out[out.size() - 1], 0x5A) << name;
            }
        }
    }
}

// The live picture is the fine sensor reduced by 6 on each axis: 686 × 6 = 4116 and 512 × 6 =
// 3072. Live pixel (x, y) therefore decodes to sensor (6x, 6y).
TEST_F(CameraOnSimulator, LiveFrameRowsAreBottomUpInTheCallersBuffer) {
    sim::Settings s;
    s.scene = sim::Scene::Coordinates;
    configure(s);
    powerUp();
    camera.SetLiveMode(1);
    const std::int64_t rowLength = BitmapRowLength(686);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(rowLength) * 512, 0xAB);
    ASSERT_EQ(camera.CaptureImage(buffer.data(), 1, 0, buffer.size()), 1u);
    for (auto [x, y] : {std::pair{0, 0}, {685, 0}, {0, 511}, {685, 511}, {300, 200}}) {
        // Live rows keep their BitmapRowLength padding in the caller's buffer, and picture row y
        // sits at memory row 511 − y.
        const std::uint8_t* p = buffer.data() + (511 - y) * rowLength + 3 * x;
        const sim::SensorPoint got = sim::decodeCoordinate(p[0], p[1], p[2]);
        EXPECT_EQ(got.x, x * 6);
        EXPECT_EQ(got.y, y * 6);
    }
}

// Every shutter or frame-size fault from the simulator is expected to end the capture with 0 and
// error 20.
TEST_F(CameraOnSimulator, DriverFaultsFailTheShotWithoutTouchingTheBuffer) {
    powerUp();
    struct Case {
        const char* name;
        sim::ShutterFault shutter;
        sim::FrameSizeFault size;
        int live;
    };
    const Case cases[] = {
        {"shutter fails at once", sim::ShutterFault::FailAtStart, sim::FrameSizeFault::None, 0},
        {"shutter fails half way", sim::ShutterFault::FailMidExposure, sim::FrameSizeFault::None,
         0},
        {"short live frame", sim::ShutterFault::None, sim::FrameSizeFault::Short, 1},
        {"empty live frame", sim::ShutterFault::None, sim::FrameSizeFault::Zero, 1},
        {"short still frame", sim::ShutterFault::None, sim::FrameSizeFault::Short, 0},
        {"empty still frame", sim::ShutterFault::None, sim::FrameSizeFault::Zero, 0},
    };
    // A quick 200 x 100 capture rectangle is set once and serves the still cases.
    camera.SetSizeMode(1);
    RectL r{0, 0, 200, 100};
    ASSERT_EQ(camera.SetCaptureRect(r), 1u);
    for (const Case& c : cases) {
        sim::Settings s;
        s.shutterFault = c.shutter;
        s.frameSizeFault = c.size;
        // Each case starts from default settings, so only that case's fault is active.
        configure(s);
        camera.SetLiveMode(c.live);
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(BitmapRowLength(686)) * 512,
                                         0xAB);
        EXPECT_EQ(camera.CaptureImage(buffer.data(), c.live, 0), 0u) << c.name;
        EXPECT_EQ(camera.GetLastError(), 20u) << c.name;
        // The buffer is checked for untouched bytes only in the frame-size cases. The shutter
        // cases are only required to fail.
        if (c.shutter == sim::ShutterFault::None) {
            for (std::uint8_t b : buffer) {
                ASSERT_EQ(b, 0xAB) << c.name;
            }
        }
    }
    // After all the faults, a default configuration must give a normal live capture again.
    configure(sim::Settings{});
    camera.SetLiveMode(1);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(BitmapRowLength(686)) * 512);
    EXPECT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 1u);
}

// A stalled shutter would block the capture indefinitely. Only AbortCaptureImage from another
// thread ends it, and the capture is expected to report error 21.
TEST_F(CameraOnSimulator, StopDuringAStalledShotEndsItWithError21) {
    powerUp();
    sim::Settings s;
    s.shutterFault = sim::ShutterFault::Stall;
    configure(s);
    camera.SetSizeMode(1);
    // The exposure is 16020 units, which is one second as the capture tests count it.
    camera.SetExposureTime(16020);
    RectL r{0, 0, 300, 200};
    camera.SetCaptureRect(r);
    std::vector<std::uint8_t> out(300 * 200 * 3);

    // A progress thread polls while the shot blocks and presses stop once it is under way.
    std::atomic<bool> done{false};
    // polls counts only the polls that saw the camera busy.
    std::atomic<int> polls{0};
    std::atomic<int> lastProgress{-1};
    std::thread progress([&] {
        while (!done.load()) {
            const int p = camera.GetCaptureProgressStatus();
            lastProgress.store(p);
            // fetch_add returns the count before the increment, so the stop is pressed once, on
            // the 21st busy poll. The && skips the increment while the camera is idle.
            if (camera.GetCameraBusy() == 1 && polls.fetch_add(1) == 20) {
                camera.AbortCaptureImage(1);
            }
            std::this_thread::yield();
        }
    });
    const auto start = clock.now();
    // This call blocks on the stall until the progress thread presses stop.
    const std::uint32_t result = camera.CaptureImage(out.data(), 0, 0);
    // done is set only after the capture returns, and the thread is joined before the checks so it
    // no longer reads the camera.
    done.store(true);
    progress.join();
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(camera.GetLastError(), 21u);
    // The stop request must be cleared once the shot ends, or it would cut short the next shot.
    EXPECT_EQ(camera.Record().AbortRequest, 0u);
    // The bound is on virtual time, so a stall that waited out long timeouts would still be seen.
    EXPECT_LT(clock.now() - start, seconds(60)) << "virtual time";
    // The stall falls in the exposure half, so the progress seen never passes 50.
    EXPECT_GE(lastProgress.load(), 0);
    EXPECT_LE(lastProgress.load(), 50);

    configure(sim::Settings{});
    // With the stall removed, the same camera must shoot normally. This shows the stop did not
    // stay pending.
    EXPECT_EQ(camera.CaptureImage(out.data(), 0, 0), 1u);  // nothing left over from the stop
}

// The fine-mode progress runs over two halves. The hook samples it at every clock step, and the
// samples must never fall, must reach 90 by the last step, and must read 100 once the shot
// returns.
TEST_F(CameraOnSimulator, FineProgressRisesThroughBothHalves) {
    powerUp();
    camera.SetSizeMode(0);
    camera.SetExposureTime(1602);  // 0.1 s
    RectL r{0, 0, 120, 120};
    camera.SetCaptureRect(r);
    std::vector<std::uint8_t> out(120 * 120 * 3);
    std::vector<int> seen;
    // The hook runs inside the capture, on every virtual clock step it makes.
    clock.setHook(
        [&](VirtualClock::Duration) { seen.push_back(camera.GetCaptureProgressStatus()); });
    ASSERT_EQ(camera.CaptureImage(out.data(), 0, 0), 1u);
    clock.setHook(nullptr);
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]) << "at poll " << i;
    }
    EXPECT_GE(seen.back(), 90);
    EXPECT_EQ(camera.GetCaptureProgressStatus(), 100);
}

// MeasureBlackBalance is expected to return 1 in each of three cases, with the camera off, with
// the measurement stopped, and when measured normally, and to restore every setting it touched.
TEST_F(CameraOnSimulator, BlackBalanceRestoresEverySettingAfterAFailure) {
    struct Case {
        const char* name;
        bool poweredOff;
        bool abort;
    };
    const Case cases[] = {
        {"camera off", true, false}, {"stopped", false, true}, {"measured", false, false}};
    for (const Case& c : cases) {
        sim::reset();
        CKroCtrl2 cam;
        // Every case first powers up. The "camera off" case then switches off again before
        // measuring.
        ASSERT_EQ(cam.SetCameraPower(1, 0), 1u);
        cam.SetDirection(90);
        cam.SetFlip(1);
        cam.SetColorMode(1);
        RectL area{10, 10, 100, 100};
        ASSERT_EQ(cam.SetAutoExposure(1, area, 50, 100), 1);
        cam.SetExposureTime(12345);
        // The mode word is recorded after all the settings, with SetColorMode(1) included, and
        // must be unchanged after the balance.
        const std::uint32_t modeWord = cam.Record().ModeWord;
        if (c.poweredOff) {
            cam.SetCameraPower(0, 0);
        }
        const auto start = clock.now();
        if (c.abort) {
            // This hook presses stop on every clock step once 300 ms of virtual time have passed
            // since the start.
            clock.setHook([&](VirtualClock::Duration now) {
                if (now - start > milliseconds(300)) {
                    cam.AbortMeasureWhiteBlackBalance(1);
                }
            });
        }
        // Progress is reset before each measurement so the cases do not share it.
        cam.ResetProgressStatus();
        EXPECT_EQ(cam.MeasureBlackBalance(), 1u) << c.name;
        clock.setHook(nullptr);
        EXPECT_EQ(cam.GetDirection(), 90u) << c.name;
        EXPECT_EQ(cam.GetFlip(), 1) << c.name;
        EXPECT_EQ(cam.GetAutoExposureMode(), 1) << c.name;
        EXPECT_EQ(cam.GetExposureTime(0), 12345u) << c.name;
        EXPECT_EQ(cam.Record().ModeWord, modeWord) << c.name;
        // This word includes the 0x40 that SetColorMode(1) adds. The capture test, which does not
        // set colour, expects the same word without it.
        EXPECT_EQ(modeWord, 0x11858u);
        EXPECT_EQ(cam.Record().OperationMode, 2u) << c.name;
        EXPECT_EQ(cam.GetLiveMode(), 1) << c.name;
    }
}

// The rectangle is given in live coordinates and rewritten to quick coordinates, with each value
// doubled: right 300 becomes 600.
TEST_F(CameraOnSimulator, WhiteBalanceMeasuresInQuickGeometry) {
    powerUp();
    camera.SetExposureTime(1602);
    RectL r{100, 100, 300, 200};
    const auto start = clock.now();
    int lastProgress = 0;
    // The hook records the highest white-balance progress seen during the measurement.
    clock.setHook([&](VirtualClock::Duration) {
        lastProgress = std::max(lastProgress, camera.GetWhiteBalanceProgressStatus());
    });
    EXPECT_EQ(camera.MeasureWhiteBalance(r), 1u);
    clock.setHook(nullptr);
    // The measurement must take at least the 0.1 s exposure of 1602 units.
    EXPECT_GT(clock.now() - start, milliseconds(100));  // the exposure at least
    EXPECT_GT(lastProgress, 0);
    EXPECT_LE(lastProgress, 100);
    EXPECT_EQ(r.right, 600);
    const sim::Status status = sim::status();
    EXPECT_NE(status.whiteGain[0], 1.0);  // the specimen's colour cast was measured
    // ResetColorBalance is expected to put the simulator's first white gain back to 1.0.
    EXPECT_EQ(camera.ResetColorBalance(), 1u);
    EXPECT_EQ(sim::status().whiteGain[0], 1.0);
}

// Reading the trigger clears it. After one simulated trigger the first read gives 1 and the next
// gives 0.
TEST_F(CameraOnSimulator, ExternalTriggerIsReadAndCleared) {
    powerUp();
    EXPECT_EQ(camera.GetExternalTrigger(), 0);
    sim::fireTrigger();
    EXPECT_EQ(camera.GetExternalTrigger(), 1);
    EXPECT_EQ(camera.GetExternalTrigger(), 0);
}

// One-shot auto exposure must end within 40 live frames and clear bit 0x400000. Continuous auto
// exposure sets bit 0x10000, and each live capture must put that bit back if the record has lost
// it.
TEST_F(CameraOnSimulator, ContinuousAutoExposureKeepsItsBitAndOneShotEnds) {
    powerUp();
    camera.SetLiveMode(1);
    RectL area{100, 100, 300, 300};
    ASSERT_EQ(camera.SetOneShotAutoExposure(area, 50, 100), 1);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(BitmapRowLength(686)) * 512);
    // The loop stops as soon as one-shot mode reports it has ended, so the number of frames taken
    // stays open.
    for (int i = 0; i < 40 && camera.GetOneShotAEMode() == 1; ++i) {
        ASSERT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 1u);
    }
    EXPECT_EQ(camera.GetOneShotAEMode(), 0);
    EXPECT_EQ(camera.Record().ModeWord & 0x400000u, 0u);

    ASSERT_EQ(camera.SetAutoExposure(1, area, 50, 100), 1);
    // The bit is cleared straight in the record to check that the capture restores it.
    camera.Record().ModeWord &= ~0x10000u;  // as if the driver had dropped it
    ASSERT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 1u);
    EXPECT_NE(camera.Record().ModeWord & 0x10000u, 0u);
}

}  // namespace
}  // namespace lumo
