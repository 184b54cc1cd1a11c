/*
 * Gives the simulated-camera tests a fixture that installs a virtual clock, resets the simulator
 * and powers up a camera record before each test, then undoes both afterwards. Frames are sized by
 * GB_GetMallocSize from the record and rectangle, backed by a vector filled with 0xAB so that
 * bytes the driver never wrote stay recognisable, and handed to GB_OnShutter by shoot. shoot
 * re-points the frame's header and pixel pointers before each shot, because a SimFrame returned by
 * value may no longer sit where prepare set them. centreMean reads pixels through at, which counts
 * rows from the top of a bottom-up buffer.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/virtual_clock.h"
#include "senslink/record_access.h"
#include "senslink/senslink.h"
#include "senslink/sim_control.h"

namespace lumo::test {

// Frame block with the geometry the driver describes, filled with a sentinel.
struct SimFrame {
    SenslinkBitmapHeader header{};
    SenslinkFrame frame;
    std::vector<std::uint8_t> pixels;
    const std::uint8_t* at(int x, int y) const {  // y from the top
        return pixels.data() + static_cast<std::size_t>(frame.height - 1 - y) * frame.bytesPerLine +
               3 * x;
    }
};

// A record as the camera library initialises it, a virtual clock, and a powered camera.
class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        installClock(&clock_);
        sim::reset();
        rec_ = CameraRecord{};
        rec_.Exposure = 1335;
        rec_.OperationMode = kOperationLive;
        rec_.ModeWord = 0x1800;
        rec_.AELevel = 1;
        rec_.AECompensation = 100;
        rec_.CoolingA = rec_.CoolingB = 1;
        rec_.Gamma = 0.45;
        rec_.FactorA = rec_.FactorB = 1.0;
        rec_.AERect = {0, 0, 1372, 1024};
        // A fatal failure in SetUp stops the test before its body runs, so every test body starts
        // with a powered camera.
        ASSERT_EQ(GB_CheckCameraPower(&rec_), 1);
    }
    void TearDown() override {
        // The hook is cleared first because hooks capture references to locals of a test body that
        // has already ended.
        clock_.setHook(nullptr);
        sim::reset();
        installClock(nullptr);
    }

    void configure(sim::Settings s) { sim::configure(s); }

    // guard adds sentinel bytes past bytesPerLine*height, so a test can check that a shot never
    // writes beyond the frame it was described.
    SimFrame prepare(RectL rect = {}, std::uint32_t captureMode = 0, std::size_t guard = 0) {
        SimFrame f;
        f.frame.header = &f.header;
        f.frame.captureMode = captureMode;
        GB_GetMallocSize(&f.frame, rect, &rec_);
        f.pixels.assign(static_cast<std::size_t>(f.frame.bytesPerLine) * f.frame.height + guard,
                        0xAB);
        f.frame.pixels = f.pixels.data();
        f.frame.header = &f.header;
        return f;
    }
    std::int32_t shoot(SimFrame& f, RectL rect = {}) {
        f.frame.pixels = f.pixels.data();
        f.frame.header = &f.header;
        return GB_OnShutter(&f.frame, rect, 0, &rec_);
    }
    SimFrame take(RectL rect = {}, std::uint32_t captureMode = 0) {
        SimFrame f = prepare(rect, captureMode);
        EXPECT_EQ(shoot(f, rect), 1);
        return f;
    }
    double ms() const { return std::chrono::duration<double, std::milli>(clock_.now()).count(); }

    VirtualClock clock_;
    CameraRecord rec_{};
};

// Mean of one channel (0 blue, 1 green, 2 red) over a centred window.
inline double centreMean(const SimFrame& f, int channel, int half = 20) {
    double sum = 0;
    int n = 0;
    const int cx = f.frame.width / 2, cy = f.frame.height / 2;
    // The window is 2*half pixels square: with half 20 that is 40x40, or 1600 pixels, so the frame
    // must be at least 40 wide and high.
    for (int y = cy - half; y < cy + half; ++y) {
        for (int x = cx - half; x < cx + half; ++x) {
            sum += f.at(x, y)[channel];
            ++n;
        }
    }
    return sum / n;
}

}  // namespace lumo::test
