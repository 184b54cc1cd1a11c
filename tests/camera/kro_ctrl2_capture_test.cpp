/*
 * Checks CKroCtrl2 captures against the simulator, with the camera powered up before each test and
 * all waits on a virtual clock. Live frames keep their row padding and rotate with the direction.
 * Buffers that are too small or null are refused without being written. The analysis modes fill
 * the focus values and profile rows from the delivered frame. Other tests set progress bytes
 * directly in the record to check how the capture and balance progress is computed, and check that
 * balance measurements refuse bad input, keep or restore the settings, and leave no stop pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "base/virtual_clock.h"
#include "camera/frame_image.h"
#include "camera/kro_ctrl2.h"
#include "camera/sharpness.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

using std::chrono::milliseconds;

// In this fixture the camera is powered up in SetUp. A fatal failure there skips the test body, so
// no test runs against an unpowered camera.
class CameraCapture : public testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        ASSERT_EQ(camera.SetCameraPower(1, 0), 1u);
    }
    void TearDown() override {
        // The hook is cleared before the reset because several hooks capture the camera and test
        // locals by reference.
        clock.setHook(nullptr);
        sim::reset();
    }

    // A live frame buffer with rows padded to 4 bytes, every byte 0xAB.
    static std::vector<std::uint8_t> LiveBuffer(int width, int height) {
        // Filling the buffer with 0xAB lets tests tell written bytes from untouched ones, the
        // padding included.
        return std::vector<std::uint8_t>(static_cast<std::size_t>(BitmapRowLength(width)) * height,
                                         0xAB);
    }

    VirtualClock clock;
    ScopedClock scoped{clock};
    CKroCtrl2 camera;
};

// Turning by 90 or 270 swaps width and height. Full-screen mode (third argument 1) gives the 1372
// x 1024 quick frame rather than the 686 x 512 live frame.
TEST_F(CameraCapture, LiveFrameFillsThePixelsAndLeavesThePadding) {
    struct Case {
        std::uint32_t direction;
        int fullScreen;
        int width;
        int height;
    };
    const Case cases[] = {
        {0, 0, 686, 512}, {90, 0, 512, 686}, {0, 1, 1372, 1024}, {270, 1, 1024, 1372}};
    for (const Case& c : cases) {
        camera.SetDirection(c.direction);
        camera.SetLiveMode(1);
        auto buffer = LiveBuffer(c.width, c.height);
        ASSERT_EQ(camera.CaptureImage(buffer.data(), 1, c.fullScreen, buffer.size()), 1u)
            << "direction " << c.direction << " error " << camera.GetLastError();
        const std::int64_t rowLength = BitmapRowLength(c.width);
        std::size_t written = 0;
        for (int row = 0; row < c.height; ++row) {
            const std::uint8_t* p = buffer.data() + row * rowLength;
            // The padding bytes past 3·width in each row must keep their 0xAB fill.
            for (std::int64_t i = 3 * c.width; i < rowLength; ++i) {
                ASSERT_EQ(p[i], 0xAB) << "padding of row " << row;
            }
            for (int i = 0; i < 3 * c.width; ++i) {
                written += p[i] != 0xAB;
            }
        }
        // Requiring more than width·height changed bytes, a third of the pixel bytes, shows the
        // picture was written. Some real pixel bytes may happen to equal 0xAB.
        EXPECT_GT(written, static_cast<std::size_t>(c.width) * c.height) << c.direction;
    }
}

TEST_F(CameraCapture, FramesThatDoNotFitTheBufferAreRefused) {
    camera.SetLiveMode(1);
    // This buffer is one padded row short of a 686 x 512 live frame.
    auto small = LiveBuffer(686, 511);
    EXPECT_EQ(camera.CaptureImage(small.data(), 1, 0, small.size()), 0u);
    EXPECT_EQ(camera.GetLastError(), 20u);
    // A refused frame must leave the whole buffer untouched.
    for (std::uint8_t b : small) {
        ASSERT_EQ(b, 0xAB);
    }
    // A null buffer is refused with error 1. The buffer-size refusal above uses error 20.
    EXPECT_EQ(camera.CaptureImage(nullptr, 1, 0), 0u);
    EXPECT_EQ(camera.GetLastError(), 1u);

    camera.SetLiveMode(0);
    camera.SetSizeMode(1);
    RectL r{0, 0, 100, 50};
    ASSERT_EQ(camera.SetCaptureRect(r), 1u);
    // Stills are packed, so 100 x 50 needs exactly 15000 bytes. One byte fewer is refused and
    // exactly 15000 is accepted.
    std::vector<std::uint8_t> still(100 * 50 * 3 - 1);
    EXPECT_EQ(camera.CaptureImage(still.data(), 0, 0, still.size()), 0u);
    EXPECT_EQ(camera.GetLastError(), 20u);
    still.resize(100 * 50 * 3);
    EXPECT_EQ(camera.CaptureImage(still.data(), 0, 0, still.size()), 1u);
}

// With analyze mode 1, a full-screen frame leaves every focus value at 0, and an ordinary live
// frame sets them.
TEST_F(CameraCapture, OrdinaryLiveFramesAreAnalysedFullScreenOnesNot) {
    camera.SetLiveMode(1);
    ASSERT_EQ(camera.SetAnalyzeMode(1), 1u);
    auto full = LiveBuffer(1372, 1024);
    ASSERT_EQ(camera.CaptureImage(full.data(), 1, 1), 1u);
    EXPECT_EQ(camera.GetFocusData(0), 0u);
    EXPECT_EQ(camera.GetFocusData(), 0u);

    auto live = LiveBuffer(686, 512);
    ASSERT_EQ(camera.CaptureImage(live.data(), 1, 0), 1u);
    EXPECT_GE(camera.GetFocusData(0), 1u);
    EXPECT_GE(camera.GetFocusData(1), 1u);

    // A focus rectangle two pixels wide cannot be evaluated: the frame is there, the
    // capture fails with error 30 and the focus values stay.
    const std::uint32_t before = camera.GetFocusData(1);
    // SetFocusRect accepts a rectangle only two pixels wide, but evaluating it fails. The frame is
    // delivered and the earlier focus values are kept.
    RectL thin{300, 200, 302, 260};
    ASSERT_EQ(camera.SetFocusRect(thin), 1u);
    EXPECT_EQ(camera.CaptureImage(live.data(), 1, 0), 0u);
    EXPECT_EQ(camera.GetLastError(), 30u);
    EXPECT_EQ(camera.GetFocusData(1), before);
}

TEST_F(CameraCapture, FocusValuesMeasureTheFocusBlockOfTheDeliveredFrame) {
    // A small still rectangle must not change where the block of a live frame lies.
    camera.SetSizeMode(1);
    RectL still{0, 0, 100, 100};
    ASSERT_EQ(camera.SetCaptureRect(still), 1u);
    // This focus block is 80 x 80 pixels at (303, 216) in the live picture.
    RectL focus{303, 216, 383, 296};
    ASSERT_EQ(camera.SetFocusRect(focus), 1u);
    camera.SetAnalyzeMode(1);
    camera.SetLiveMode(1);
    auto buffer = LiveBuffer(686, 512);
    ASSERT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 1u);
    const std::int64_t rowLength = BitmapRowLength(686);
    // Picture rows 216..295 are memory rows 216..295 counted from the bottom: 512 - 296 on.
    const std::uint8_t* block = buffer.data() + (512 - 296) * rowLength + 3 * 303;
    // Value 0 is blue (byte 0), value 1 green, value 2 red.
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Each focus value must equal SharpnessMeasure over the same block, with the padded row
        // stride and the channel index.
        EXPECT_EQ(camera.GetFocusData(i),
                  SharpnessMeasure(block, 80, 80, rowLength, static_cast<int>(i)))
            << i;
    }
    // The argument-free value is the integer mean of the three channels, with the division
    // truncating.
    EXPECT_EQ(camera.GetFocusData(),
              (camera.GetFocusData(0) + camera.GetFocusData(1) + camera.GetFocusData(2)) / 3);
    EXPECT_NE(camera.GetFocusData(0), camera.GetFocusData(2)) << "the specimen is coloured";
}

TEST_F(CameraCapture, FocusRectangleSetBeforeARotationIsClampedToTheFrame) {
    // The rectangle is accepted against the unturned 686 x 512 frame. Once the frame is 512 wide,
    // its x range 600 to 686 lies wholly outside, so clamping leaves nothing and error 30 follows.
    RectL wide{600, 0, 686, 80};  // inside 686 x 512, outside 512 x 686
    ASSERT_EQ(camera.SetFocusRect(wide), 1u);
    camera.SetAnalyzeMode(1);
    camera.SetDirection(90);
    camera.SetLiveMode(1);
    auto buffer = LiveBuffer(512, 686);
    EXPECT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 0u);  // nothing of it is left
    EXPECT_EQ(camera.GetLastError(), 30u);

    RectL partly{500, 0, 600, 80};
    // The direction goes back to 0 so that SetFocusRect accepts x up to 600. After the turn,
    // clamping keeps columns 500 to 512, and the capture succeeds.
    ASSERT_EQ(camera.SetDirection(0), 1u);
    ASSERT_EQ(camera.SetFocusRect(partly), 1u);
    ASSERT_EQ(camera.SetDirection(90), 1u);
    EXPECT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 1u) << camera.GetLastError();
}

TEST_F(CameraCapture, ProfileReadsTheChosenPictureRow) {
    // Analyze mode 2 makes each live capture copy one picture row into the profile arrays.
    camera.SetAnalyzeMode(2);
    for (std::uint32_t direction : {0u, 90u}) {
        camera.SetDirection(direction);
        camera.SetLiveMode(1);
        const int width = direction ? 512 : 686;
        const int height = direction ? 686 : 512;
        // The rows tested are the top row, an inner row and the bottom row of the current picture
        // height.
        for (std::uint32_t line : {0u, 100u, static_cast<std::uint32_t>(height - 1)}) {
            ASSERT_EQ(camera.SetProfileLine(line), 1u);
            auto buffer = LiveBuffer(width, height);
            ASSERT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 1u);
            const std::uint8_t* row =
                buffer.data() + (height - 1 - static_cast<int>(line)) * BitmapRowLength(width);
            for (int x : {0, width / 2, width - 1}) {
                // The profile arrays run red, green, blue (pixel bytes 2, 1, 0), which is the
                // reverse of the focus values.
                EXPECT_EQ(camera.GetProfileData(0)[x], row[3 * x + 2]);
                EXPECT_EQ(camera.GetProfileData(1)[x], row[3 * x + 1]);
                EXPECT_EQ(camera.GetProfileData(2)[x], row[3 * x]);
            }
            // The profile arrays have 686 slots. In the 512-wide turned picture, the slots past
            // the width must stay 0.
            for (int x = width; x < 686; ++x) {
                ASSERT_EQ(camera.GetProfileData(1)[x], 0u) << x;
            }
        }
    }
}

// Progress in quick mode depends on the clock during the exposure. Worked values for a one-second
// exposure: at 500 ms it reads 25, at 980 ms 49, and at 3000 ms the percent is capped at 255,
// halved to 127 and capped at 50.
TEST_F(CameraCapture, QuickProgressFollowsTheClockAndSaturates) {
    camera.SetSizeMode(1);
    camera.SetExposureTime(16020);  // one second
    RectL r{0, 0, 40, 40};
    camera.SetCaptureRect(r);
    std::vector<std::uint8_t> out(40 * 40 * 3);
    // Half the bar is the exposure, by the clock: elapsed / 1 s * 100 percent, halved.
    auto expectedAt = [](VirtualClock::Duration elapsed) {
        // The existing 1 s = 100 percent scaling means a Duration tick is one nanosecond:
        // 10,000,000 ticks make one percent.
        const long long percent = elapsed.count() / 10'000'000;
        // The percent is capped at 255, as Progress0 is expected to saturate, then halved, then
        // held to the 50 of the first half.
        return static_cast<int>(std::min(std::min(percent, 255LL) / 2, 50LL));
    };
    const auto start = clock.now();
    int polled = 0;
    clock.setHook([&](VirtualClock::Duration now) {
        // The check runs only before the second half starts (Progress2 still 0), and for no more
        // than 50 polls.
        if (camera.Record().Progress2 == 0 && polled < 50) {
            ++polled;
            EXPECT_EQ(camera.GetCaptureProgressStatus(), expectedAt(now - start));
        }
    });
    ASSERT_EQ(camera.CaptureImage(out.data(), 0, 0), 1u);
    clock.setHook(nullptr);

    // Putting Progress2 back to 0 makes the status depend on the clock again, for the checks after
    // the shot.
    camera.Record().Progress2 = 0;
    for (milliseconds at :
         {milliseconds(500), milliseconds(980), milliseconds(3000), milliseconds(100000)}) {
        // Points the shot's own duration has already passed are skipped, because the clock cannot
        // move back.
        if (clock.now() - start > at) {
            continue;  // the shot itself took longer
        }
        // The clock advances to exactly `at` after the start, so expectedAt(at) is the value that
        // must be read.
        clock.advance(at - (clock.now() - start));
        EXPECT_EQ(camera.GetCaptureProgressStatus(), expectedAt(at)) << at.count();
    }
    EXPECT_EQ(camera.Record().Progress0, 255);  // saturated, not wrapped
    // With Progress2 at 60, the expected status is 80. The fine test expects 80 for the same byte.
    camera.Record().Progress2 = 60;
    EXPECT_EQ(camera.GetCaptureProgressStatus(), 80);
    EXPECT_EQ(camera.GetWhiteBalanceProgressStatus(), 100);
}

// A fresh powered camera is in operation mode 5, which is fine and not live. There the status
// comes from the two driver bytes. Progress1 fills the first half and reaches 50 from 99 upwards,
// for example 54 gives 20 and 98 gives 40. Progress2 then adds up to the full 100.
TEST_F(CameraCapture, FineProgressCountsDriverBytes) {
    ASSERT_EQ(camera.Record().OperationMode, 5u);
    const struct {
        std::uint8_t p1;
        std::uint8_t p2;
        int expected;
    } cases[] = {{0, 0, 0},    {54, 0, 20},  {98, 0, 40},  {99, 0, 50},
                 {255, 0, 50}, {99, 60, 80}, {0, 255, 100}};
    for (const auto& c : cases) {
        camera.Record().Progress1 = c.p1;
        camera.Record().Progress2 = c.p2;
        EXPECT_EQ(camera.GetCaptureProgressStatus(), c.expected) << int(c.p1) << "/" << int(c.p2);
    }
    // Operation mode 7 reports 100 whatever the bytes are.
    camera.Record().OperationMode = 7;
    EXPECT_EQ(camera.GetCaptureProgressStatus(), 100);
    // ResetProgressStatus is expected to clear both driver progress bytes.
    camera.ResetProgressStatus();
    EXPECT_EQ(camera.Record().Progress1 + camera.Record().Progress2, 0);
}

TEST_F(CameraCapture, WhiteBalanceRefusesABadRectangleBeforeChangingAnything) {
    camera.SetSizeMode(0);
    camera.SetLiveMode(1);
    // These record fields are preset to values that a refused measurement must leave alone.
    camera.Record().FactorB = 2.5;
    camera.Record().Progress0 = 33;
    const RectL balance = camera.GetBalanceRect();
    RectL empty{100, 100, 100, 200};
    // The rectangle has no width, so it is refused with error 40. The factor, the progress, the
    // operation mode (1, live) and the balance rectangle all stay as they were.
    EXPECT_EQ(camera.MeasureWhiteBalance(empty), 0u);
    EXPECT_EQ(camera.GetLastError(), 40u);
    EXPECT_EQ(camera.Record().FactorB, 2.5);
    EXPECT_EQ(camera.Record().Progress0, 33);
    EXPECT_EQ(camera.Record().OperationMode, 1u);
    EXPECT_EQ(camera.GetBalanceRect().right, balance.right);

    RectL good{100, 100, 200, 150};
    EXPECT_EQ(camera.MeasureWhiteBalance(good), 1u);
    // The accepted rectangle comes back doubled into quick coordinates, so right 200 becomes 400.
    // The measurement also resets FactorB to 1.0 and leaves operation mode 2.
    EXPECT_EQ(good.right, 400);
    EXPECT_EQ(camera.Record().FactorB, 1.0);
    EXPECT_EQ(camera.Record().OperationMode, 2u);
    EXPECT_EQ(camera.GetLiveMode(), 1);  // live state 0
}

// A scene too dark to tell a colour fails the measurement and leaves the balance in force;
// restoring a kept balance takes only gains a measurement could give.
TEST_F(CameraCapture, WhiteBalanceOnADarkSceneFailsAndKeepsTheBalanceInForce) {
    // The kept gains stay between the two refused values below, 0.1 and 5.
    const std::array<double, 3> kept{1.25, 1.0, 0.8};
    ASSERT_EQ(camera.SetWhiteGains(kept), 1u);
    // The test starts from the current settings so that only the scene, its level and the noise
    // change.
    sim::Settings dark = sim::currentSettings();
    dark.scene = sim::Scene::Flat;
    dark.flatLevel = 0.0;
    dark.noise = false;
    sim::configure(dark);
    ASSERT_EQ(camera.MeasureBlackBalance(), 1u);  // what is left is no light at all
    camera.SetSizeMode(0);
    camera.SetLiveMode(1);
    RectL area{100, 100, 200, 150};
    EXPECT_EQ(camera.MeasureWhiteBalance(area), 0u);
    // A failed measurement must leave the gains exactly as kept. std::array compares element by
    // element, with no tolerance.
    EXPECT_EQ(camera.GetLastError(), kErrorBalance);
    std::array<double, 3> now{};
    ASSERT_EQ(camera.GetWhiteGains(now), 1u);
    EXPECT_EQ(now, kept);

    // Gains below or above what a measurement can produce are refused, and the kept balance stays
    // in force.
    for (const auto& refused : {std::array<double, 3>{0.1, 1, 1}, std::array<double, 3>{1, 1, 5}}) {
        EXPECT_EQ(camera.SetWhiteGains(refused), 0u);
        ASSERT_EQ(camera.GetWhiteGains(now), 1u);
        EXPECT_EQ(now, kept);
    }
}

// The balance is measured without SetColorMode(1), so the restored word lacks the 0x40 that the
// simulator-level test expects.
TEST_F(CameraCapture, BlackBalanceRestoresOrientationAutoExposureAndExposure) {
    camera.SetDirection(90);
    camera.SetFlip(1);
    RectL area{10, 10, 100, 100};
    ASSERT_EQ(camera.SetAutoExposure(1, area, 50, 100), 1);
    camera.SetExposureTime(12345);
    EXPECT_EQ(camera.MeasureBlackBalance(), 1u);
    EXPECT_EQ(camera.GetDirection(), 90u);
    EXPECT_EQ(camera.GetFlip(), 1);
    EXPECT_EQ(camera.GetAutoExposureMode(), 1);
    EXPECT_EQ(camera.GetExposureTime(0), 12345u);
    EXPECT_EQ(camera.Record().ModeWord, 0x11818u);
    EXPECT_EQ(camera.GetSizeWidth(), 512u);  // rotated again (live state 0)
    // The balance rectangle afterwards is the whole unturned quick frame, 1372 x 1024, even though
    // the direction is 90.
    const RectL whole = camera.GetBalanceRect();
    EXPECT_EQ(whole.right, 1372);
    EXPECT_EQ(whole.bottom, 1024);
}

// A stop pressed while nothing is running must not cancel the next shot. That shot must also clear
// the request.
TEST_F(CameraCapture, AbortRaisedWhileIdleIsDiscardedByTheNextShot) {
    camera.AbortCaptureImage(1);
    camera.SetLiveMode(1);
    auto buffer = LiveBuffer(686, 512);
    EXPECT_EQ(camera.CaptureImage(buffer.data(), 1, 0), 1u);
    EXPECT_EQ(camera.Record().AbortRequest, 0u);
}

}  // namespace
}  // namespace lumo
