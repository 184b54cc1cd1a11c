// The Aravis backend on Aravis's in-process fake camera ("Fake_1"): no network at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/frame_sizes.h"
#include "camera/kro_ctrl2.h"
#include "senslink/aravis/pixel_convert.h"
#include "senslink/camera_choice.h"
#include "senslink/frame_geometry.h"
#include "senslink_aravis/aravis_fixture.h"

namespace lumo::test {
namespace {

// Chosen before the first GB_ call of the process; a run inside a network namespace for the
// GigE Vision camera brings its own choice through the environment.
const bool kChosen = setenv("SENSLINK_CAMERA", "aravis:Fake_1", 0) == 0;

class FakeDevice : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kChosen);
        if (activeCameraChoice().deviceId != "Fake_1") {
            GTEST_SKIP() << "this run drives another camera";
        }
        ASSERT_EQ(GB_CheckCameraPower(&rec_), 1);
    }
    CameraRecord rec_ = initialRecord();
};

TEST_F(FakeDevice, ExposureAndGainReachTheDevice) {
    struct Case {
        std::uint32_t units;
        std::uint32_t gain;
        double microseconds;
        double gainValue;  // the fake camera's raw gain runs 0..10: x4 (12 dB) stops at 10
    };
    for (const Case& c :
         {Case{16020, 0, 1e6, 0}, Case{801, 1, 50000, 6}, Case{160, 2, 9987.5, 10}}) {
        rec_.Exposure = c.units;
        rec_.Gain = c.gain;
        EXPECT_EQ(GB_SetExposure(&rec_), 1);
        EXPECT_EQ(GB_SetCDSGain(0, &rec_), 1);
        double value = -1;
        ASSERT_TRUE(deviceFeature("ExposureTimeAbs", value));
        EXPECT_NEAR(value, c.microseconds, 1.0) << c.units;
        ASSERT_TRUE(deviceFeature("GainRaw", value));
        EXPECT_EQ(value, c.gainValue) << c.gain;
    }
    rec_.Exposure = 0;
    EXPECT_EQ(GB_SetExposure(&rec_), 0);
    rec_.Gain = 3;
    EXPECT_EQ(GB_SetCDSGain(0, &rec_), 0);
}

// Fine, quick and live frames of the table's sizes, turned and cut as asked, with progress.
TEST_F(FakeDevice, ShotsAndLiveFramesHaveTheTableSizes) {
    struct Case {
        const char* name;
        std::uint32_t mode;
        std::uint32_t modeWord;
        RectL rect;
        std::uint32_t captureMode;
        int width, height;
    };
    const Case cases[] = {
        {"fine", kOperationFine, 0x1800, {}, 10, kFineWidth, kFineHeight},
        {"quick", kOperationQuick, 0x1800, {}, 10, kQuickWidth, kQuickHeight},
        {"quick cut", kOperationQuick, 0x1800, {100, 50, 400, 250}, 10, 300, 200},
        {"quick turned", kOperationQuick, 0x1810, {}, 10, kQuickHeight, kQuickWidth},
        {"live", kOperationLive, 0x1800, {}, 0, kLiveWidth, kLiveHeight},
        {"live turned", kOperationLive, 0x181C, {}, 0, kLiveHeight, kLiveWidth},
        {"high-resolution live", kOperationQuick, 0x1800, {}, 0, kQuickWidth, kQuickHeight},
    };
    for (const Case& c : cases) {
        rec_.ModeWord = c.modeWord;
        DriverFrame f = describe(rec_, c.mode, c.rect, c.captureMode);
        ASSERT_EQ(f.frame.width, c.width) << c.name;
        ASSERT_EQ(f.frame.height, c.height) << c.name;
        ASSERT_EQ(GB_OnShutter(&f.frame, c.rect, 0, &rec_), 1) << c.name;
        EXPECT_TRUE(varies(f)) << c.name;
        if (c.captureMode == 10) {
            EXPECT_EQ(rec_.Progress2, 100) << c.name;
        }
        EXPECT_EQ(rec_.Busy, 0u);
    }
}

TEST_F(FakeDevice, LiveDeliversFramesOneAfterAnother) {
    DriverFrame f = describe(rec_, kOperationLive);
    for (int i = 0; i < 10; ++i) {
        std::fill(f.pixels.begin(), f.pixels.end(), 0);
        ASSERT_EQ(GB_OnShutter(&f.frame, {}, 0, &rec_), 1) << "frame " << i;
        ASSERT_TRUE(varies(f)) << "frame " << i;
    }
}

// An abort ends the wait for a frame at once, and the frame asked for cannot come first: the
// fake camera delivers its frames when the wall clock passes a multiple of its frame period
// (2 s here), so the shot starts just after such a moment and is aborted as soon as its wait
// shows progress, long before the next one.
TEST_F(FakeDevice, AbortEndsTheWaitForAFrame) {
    double rate = 0.5;
    ASSERT_TRUE(deviceFeature("AcquisitionFrameRate", rate, true));
    DriverFrame f = describe(rec_, kOperationQuick, {}, 10);
    const auto intoPeriod = [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 2000;
    };
    while (intoPeriod() < 50 || intoPeriod() >= 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread aborter([this] {
        while (LUMO_RECORD_BYTE(&rec_, Progress0).load() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        LUMO_RECORD_WORD(&rec_, AbortRequest).store(1);
    });
    EXPECT_EQ(GB_OnShutter(&f.frame, {}, 0, &rec_), 0);
    aborter.join();
    // The shot ended in its wait: the exposure never completed, the assembly never began.
    EXPECT_LT(rec_.Progress0, 100);
    EXPECT_EQ(rec_.Progress2, 0);
    LUMO_RECORD_WORD(&rec_, AbortRequest).store(0);
    rate = 25;
    ASSERT_TRUE(deviceFeature("AcquisitionFrameRate", rate, true));
    EXPECT_EQ(GB_OnShutter(&f.frame, {}, 0, &rec_), 1);
}

// The mean of each channel (blue, green, red) of a frame.
std::array<double, 3> channelMeans(const DriverFrame& f) {
    std::array<double, 3> sum{};
    for (int y = 0; y < f.frame.height; ++y) {
        const std::uint8_t* p =
            f.pixels.data() + static_cast<std::size_t>(y) * f.frame.bytesPerLine;
        for (int x = 0; x < f.frame.width; ++x, p += 3) {
            for (std::size_t c = 0; c < 3; ++c) {
                sum[c] += p[c];
            }
        }
    }
    for (double& s : sum) {
        s /= static_cast<double>(f.frame.width) * f.frame.height;
    }
    return sum;
}

double spread(const std::array<double, 3>& m) {
    return *std::max_element(m.begin(), m.end()) - *std::min_element(m.begin(), m.end());
}

// The fake camera has no balance features: both balances are measured and applied in
// software, and the reset takes them back. Its scene is a ramp through a colour map whose
// brightness follows the exposure: at 10 ms the channels' means differ by several units, at
// the shortest exposure the frame is the map's darkest colour, a dark blue (132, 0, 0).
TEST_F(FakeDevice, BalancesInSoftware) {
    const auto setExposure = [this](std::uint32_t units) {
        rec_.Exposure = units;
        ASSERT_EQ(GB_SetExposure(&rec_), 1);
    };
    const auto shotMeans = [this] {
        DriverFrame f = describe(rec_, kOperationQuick, {}, 10);
        EXPECT_EQ(GB_OnShutter(&f.frame, {}, 0, &rec_), 1);
        return channelMeans(f);
    };
    ASSERT_EQ(GB_ResetTable(&rec_), 1);
    setExposure(160);
    const std::array<double, 3> lit = shotMeans();
    ASSERT_GT(spread(lit), 5.0) << "the scene gives the balance nothing to do";

    // The white balance brings the channels together at green's level (as far as the bright
    // parts, already at 255, allow).
    EXPECT_EQ(GB_WhiteBalance(nullptr, {0, 0, 1372, 1024}, &rec_), 1);
    EXPECT_EQ(rec_.Progress0, 100);
    const std::array<double, 3> balanced = shotMeans();
    EXPECT_LT(spread(balanced), 0.75 * spread(lit));
    EXPECT_NEAR(balanced[1], lit[1], 1.0);

    // The black measured on the dark scene is taken off every frame: blue loses its 128 (the
    // most taken), green and red keep their level.
    setExposure(1);
    rec_.OperationMode = kOperationQuick;
    EXPECT_EQ(GB_BlackBalance({0, 0, 686, 512}, &rec_), 1);
    setExposure(160);
    const std::array<double, 3> blackened = shotMeans();
    EXPECT_LT(blackened[0], balanced[0] - 50.0);
    EXPECT_NEAR(blackened[1], balanced[1], 1.0);
    EXPECT_NEAR(blackened[2], balanced[2], 1.0);

    // The reset gives the frames back as they came.
    EXPECT_EQ(GB_ResetTable(&rec_), 1);
    const std::array<double, 3> reset = shotMeans();
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(reset[c], lit[c], 1.0) << c;
    }
    EXPECT_EQ(GB_CheckStatus(&rec_), 1);
}

// The camera library on top: power up, then a Fine and a Quick shot of a capture rectangle.
TEST_F(FakeDevice, CameraLibraryTakesFineAndQuickShots) {
    CKroCtrl2 camera;
    camera.SetCameraInitialize();
    ASSERT_EQ(camera.SetCameraPower(1, 0), 1u) << camera.GetLastError();
    camera.SetExposureTime(160);
    for (bool fine : {true, false}) {
        camera.SetSizeMode(fine ? 0 : 1);
        RectL r{40, 30, 240, 130};
        ASSERT_EQ(camera.SetCaptureRect(r), 1u);
        const std::size_t bytes =
            static_cast<std::size_t>(r.right - r.left) * (r.bottom - r.top) * 3;
        std::vector<std::uint8_t> out(bytes, 0);
        ASSERT_EQ(camera.CaptureImage(out.data(), 0, 0, out.size()), 1u)
            << (fine ? "fine" : "quick") << " error " << camera.GetLastError();
    }
    std::vector<std::uint8_t> live(static_cast<std::size_t>(sim::bytesPerLineFor(kLiveWidth)) *
                                   kLiveHeight);
    camera.SetLiveMode(1);
    EXPECT_EQ(camera.CaptureImage(live.data(), 1, 0, live.size()), 1u) << camera.GetLastError();
}

}  // namespace
}  // namespace lumo::test
