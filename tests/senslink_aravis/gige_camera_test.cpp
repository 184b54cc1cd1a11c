// The Aravis backend on Aravis's fake GigE Vision camera (arv-fake-gv-camera-0.8), both inside
// a network namespace with only loopback: the camera listens on 127.0.0.1 and nothing the
// test sends can reach a real interface.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "base/frame_sizes.h"
#include "camera/kro_ctrl2.h"
#include "senslink/camera_choice.h"
#include "senslink_aravis/aravis_fixture.h"
#include "senslink_aravis/loopback_namespace.h"

namespace lumo::test {
namespace {

constexpr const char* kFakeCamera = "arv-fake-gv-camera-0.8";

std::vector<std::string> cameraCommand() {
    return {findTool(kFakeCamera), "-i", "127.0.0.1"};
}

// Power checks until the camera answers (each waits for one attempt to open it).
std::int32_t powerUp(CameraRecord& rec) {
    std::int32_t result = -10;
    for (int attempt = 0; attempt < 10 && result != 1; ++attempt) {
        result = GB_CheckCameraPower(&rec);
    }
    return result;
}

TEST(GigEFakeCamera, StopsAndComesBackInALoopbackOnlyNamespace) {
    if (!insideLoopbackNamespace()) {
        if (findTool(kFakeCamera).empty()) {
            GTEST_SKIP() << kFakeCamera << " is missing: install aravis-tools to run this test";
        }
        const int code = runInsideLoopbackNamespace({"--gtest_filter=GigEFakeCamera.*"},
                                                    {"SENSLINK_CAMERA=aravis:127.0.0.1"});
        if (code == -1) {
            GTEST_SKIP() << "no network namespace could be made (unshare refused): the fake "
                            "GigE Vision camera never runs outside one";
        }
        EXPECT_EQ(code, 0) << "the run inside the namespace failed (its output is above)";
        return;
    }
    ASSERT_EQ(activeCameraChoice().deviceId, "127.0.0.1");
    ASSERT_TRUE(loopbackUp());
    auto camera = std::make_unique<SpawnedProcess>(cameraCommand());
    ASSERT_TRUE(camera->running());
    CameraRecord rec = initialRecord();
    ASSERT_EQ(powerUp(rec), 1);

    // Exposure and gain reach the camera's registers.
    rec.Exposure = 8010;  // 0.5 s
    rec.Gain = 1;         // x2: 6 dB
    EXPECT_EQ(GB_SetExposure(&rec), 1);
    EXPECT_EQ(GB_SetCDSGain(0, &rec), 1);
    double value = 0;
    ASSERT_TRUE(deviceFeature("ExposureTimeAbs", value));
    EXPECT_NEAR(value, 500000, 1);
    ASSERT_TRUE(deviceFeature("GainRaw", value));
    EXPECT_EQ(value, 6);
    rec.Exposure = 160;
    EXPECT_EQ(GB_SetExposure(&rec), 1);

    // Fine and quick shots of the table's sizes, then live frames.
    for (auto [mode, w, h] : {std::tuple{kOperationFine, kFineWidth, kFineHeight},
                              std::tuple{kOperationQuick, kQuickWidth, kQuickHeight}}) {
        DriverFrame f = describe(rec, mode, {}, 10);
        ASSERT_EQ(f.frame.width, w);
        ASSERT_EQ(f.frame.height, h);
        ASSERT_EQ(GB_OnShutter(&f.frame, {}, 0, &rec), 1) << "mode " << mode;
        EXPECT_TRUE(varies(f)) << "mode " << mode;
    }
    DriverFrame live = describe(rec, kOperationLive);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(GB_OnShutter(&live.frame, {}, 0, &rec), 1) << "live frame " << i;
    }

    // The trigger input, watched while live view is off: the software source stands in for
    // the line, which nobody can pulse here.
    ASSERT_EQ(GB_PowerOff(&rec), 1);
    ASSERT_EQ(GB_CheckStatus(&rec), 1);
    double source = 1, pulse = 1;  // Software
    ASSERT_TRUE(deviceFeature("TriggerSource", source, true));
    ASSERT_TRUE(deviceFeature("TriggerSoftware", pulse, true));
    bool fired = false;
    for (int i = 0; i < 300 && !fired; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(GB_CheckStatus(&rec), 1);
        fired = LUMO_RECORD_WORD(&rec, TriggerFlag).exchange(0) == 1;
    }
    EXPECT_TRUE(fired);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(GB_OnShutter(&live.frame, {}, 0, &rec), 1) << "live frame " << i << " after";
    }

    // The camera goes away: live ends with the power-failure answers, not a hang.
    camera->stopNow();
    std::int32_t result = 1;
    for (int i = 0; i < 10 && result == 1; ++i) {
        result = GB_OnShutter(&live.frame, {}, 0, &rec);  // frames already received come first
    }
    EXPECT_EQ(result, -3);
    EXPECT_EQ(rec.StatusCode, -12);
    EXPECT_EQ(GB_CheckCameraPower(&rec), -10);
    {
        CKroCtrl2 library;
        library.SetCameraInitialize();
        library.SetSizeMode(1);
        RectL r{0, 0, 200, 100};
        ASSERT_EQ(library.SetCaptureRect(r), 1u);
        std::vector<std::uint8_t> out(200 * 100 * 3);
        EXPECT_EQ(library.CaptureImage(out.data(), 0, 0, out.size()), 0u);
        EXPECT_EQ(library.GetLastError(), kErrorPowerCheck10);
    }

    // It comes back: live resumes.
    camera = std::make_unique<SpawnedProcess>(cameraCommand());
    ASSERT_TRUE(camera->running());
    EXPECT_EQ(powerUp(rec), 1);
    for (int i = 0; i < 3; ++i) {
        std::fill(live.pixels.begin(), live.pixels.end(), 0);
        EXPECT_EQ(GB_OnShutter(&live.frame, {}, 0, &rec), 1) << "live frame " << i << " after";
        EXPECT_TRUE(varies(live));
    }
}

}  // namespace
}  // namespace lumo::test
