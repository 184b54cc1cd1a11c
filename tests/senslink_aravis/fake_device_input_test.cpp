// What the in-process fake camera ("Fake_1") offers beyond exposure and gain: a trigger input
// (lines and a software source), no gamma node, no cooler; enhancement is done in software.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "senslink/camera_choice.h"
#include "senslink/camera_features.h"
#include "senslink_aravis/aravis_fixture.h"

namespace lumo::test {
namespace {

const bool kInputsChosen = setenv("SENSLINK_CAMERA", "aravis:Fake_1", 0) == 0;

class FakeInputs : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kInputsChosen);
        if (activeCameraChoice().deviceId != "Fake_1") {
            GTEST_SKIP() << "this run drives another camera";
        }
        ASSERT_EQ(GB_CheckCameraPower(&rec_), 1);
    }
    void TearDown() override { GB_PowerOff(&rec_); }

    double feature(const char* name) {
        double value = -1;
        EXPECT_TRUE(deviceFeature(name, value)) << name;
        return value;
    }
    // Polls as the trigger watcher does until the flag rises (bounded: a lost trigger fails
    // the test instead of hanging it).
    bool triggerFlagRises() {
        for (int i = 0; i < 400; ++i) {
            EXPECT_EQ(GB_CheckStatus(&rec_), 1);
            if (LUMO_RECORD_WORD(&rec_, TriggerFlag).exchange(0) == 1) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    CameraRecord rec_ = initialRecord();
};

TEST_F(FakeInputs, OffersTriggerAndEnhancementOnly) {
    EXPECT_EQ(senslink_camera_features(), kCameraOffersTrigger | kCameraOffersEnhancement);
}

// Watching the input arms the camera's frame trigger while it is idle; a pulse raises the flag
// once; a shot or live view takes the camera back and the watch resumes after them.
TEST_F(FakeInputs, TriggerInputRaisesTheFlag) {
    constexpr double kOn = 1, kOff = 0, kSoftware = 1;
    ASSERT_EQ(GB_CheckStatus(&rec_), 1);
    EXPECT_EQ(rec_.TriggerFlag, 0u);
    EXPECT_EQ(feature("TriggerMode"), kOn);
    EXPECT_EQ(feature("TriggerSource"), 0) << "the line is the trigger input";

    // The fake camera's line cannot be pulsed: its software source stands in for it.
    double source = kSoftware, pulse = 1;
    ASSERT_TRUE(deviceFeature("TriggerSource", source, true));
    ASSERT_TRUE(deviceFeature("TriggerSoftware", pulse, true));
    EXPECT_TRUE(triggerFlagRises());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GB_CheckStatus(&rec_), 1);
        EXPECT_EQ(rec_.TriggerFlag, 0u) << "one pulse, one trigger";
    }

    // The shot the trigger starts runs free, and leaves the trigger off until the next watch.
    DriverFrame shot = describe(rec_, kOperationQuick, {}, 10);
    ASSERT_EQ(GB_OnShutter(&shot.frame, {}, 0, &rec_), 1);
    EXPECT_TRUE(varies(shot));
    EXPECT_EQ(feature("TriggerMode"), kOff);

    // Live view keeps the camera running free between its frames.
    DriverFrame live = describe(rec_, kOperationLive);
    ASSERT_EQ(GB_OnShutter(&live.frame, {}, 0, &rec_), 1);
    EXPECT_EQ(GB_CheckStatus(&rec_), 1);
    EXPECT_EQ(feature("TriggerMode"), kOff);
    ASSERT_EQ(GB_OnShutter(&live.frame, {}, 0, &rec_), 1);
    ASSERT_EQ(GB_PowerOff(&rec_), 1);
    EXPECT_EQ(GB_CheckStatus(&rec_), 1);
    EXPECT_EQ(feature("TriggerMode"), kOn);
    ASSERT_TRUE(deviceFeature("TriggerSource", source, true));
    ASSERT_TRUE(deviceFeature("TriggerSoftware", pulse, true));
    EXPECT_TRUE(triggerFlagRises());
}

// Spread of a frame's values (contrast and level stretch it) and mean step between neighbours
// (sharpness raises it). The fake camera's frames move, so frames are compared by these; its
// ramp already spans most of the range, so contrast and level stretch it by a few percent.
struct Texture {
    double spread = 0;
    double step = 0;
};

Texture textureOf(const DriverFrame& f) {
    double sum = 0, sum2 = 0, steps = 0;
    std::size_t n = 0, m = 0;
    for (int y = 0; y < f.frame.height; ++y) {
        const std::uint8_t* row =
            f.pixels.data() + static_cast<std::size_t>(y) * f.frame.bytesPerLine;
        for (int i = 0; i < 3 * f.frame.width; ++i, ++n) {
            sum += row[i];
            sum2 += double(row[i]) * row[i];
            if (i >= 3) {
                steps += std::abs(int(row[i]) - int(row[i - 3]));
                ++m;
            }
        }
    }
    const double mean = sum / n;
    return {std::sqrt(sum2 / n - mean * mean), steps / m};
}

// Contrast, level and sharpness change a shot as on the simulated camera, and leave live
// frames alone unless enhanced live is asked for (capture mode 1).
TEST_F(FakeInputs, EnhancementInSoftware) {
    struct Case {
        const char* name;
        std::size_t onOffset;
        std::size_t levelsOffset;
        double Texture::*grows;
    };
    const Case cases[] = {
        {"contrast", offsetof(CameraRecord, ContrastOn), offsetof(CameraRecord, ContrastLevel),
         &Texture::spread},
        {"level", offsetof(CameraRecord, AutoLevelOn), offsetof(CameraRecord, AutoLevelLevel),
         &Texture::spread},
        {"sharpness", offsetof(CameraRecord, EdgeOn), offsetof(CameraRecord, EdgeLevel),
         &Texture::step},
    };
    const auto frame = [this](std::uint32_t mode, std::uint32_t captureMode) {
        DriverFrame f = describe(rec_, mode, {}, captureMode);
        EXPECT_EQ(GB_OnShutter(&f.frame, {}, 0, &rec_), 1);
        return textureOf(f);
    };
    const Texture plainShot = frame(kOperationQuick, 10);
    const Texture plainLive = frame(kOperationLive, 0);
    for (const Case& c : cases) {
        auto* bytes = reinterpret_cast<std::byte*>(&rec_);
        const std::uint32_t on = 1, level = 15, off = 0;
        std::memcpy(bytes + c.onOffset, &on, sizeof on);
        std::memcpy(bytes + c.levelsOffset + sizeof level, &level, sizeof level);
        const Texture shot = frame(kOperationQuick, 10);
        const Texture live = frame(kOperationLive, 0);
        const Texture enhancedLive = frame(kOperationLive, 1);
        EXPECT_GT(shot.*c.grows, 1.02 * (plainShot.*c.grows)) << c.name;
        EXPECT_NEAR(live.*c.grows, plainLive.*c.grows, 0.005 * (plainLive.*c.grows)) << c.name;
        EXPECT_GT(enhancedLive.*c.grows, 1.02 * (plainLive.*c.grows)) << c.name;
        std::memcpy(bytes + c.onOffset, &off, sizeof off);
    }
}

}  // namespace
}  // namespace lumo::test
