/*
 * Checks the settings side of CKroCtrl2, mostly on an unpowered camera and a virtual clock. It
 * covers the defaults and what reinitialising or copying keeps, the accepted range of each setter
 * and the error 1 that a refusal leaves, the mode word for each orientation and for auto exposure,
 * and the frame size for each live state, size mode and direction. It also checks which setters
 * reach the driver, and how the capture, balance, auto-exposure and focus rectangles are
 * normalised, aligned, doubled, clamped or refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/virtual_clock.h"
#include "camera/frame_image.h"
#include "camera/kro_ctrl2.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

// RectL is compared field by field here, with no operator== used.
bool SameRect(const RectL& a, const RectL& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Formats a rectangle for failure messages only.
std::string Show(const RectL& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Every test runs on a virtual clock: the fixed waits of the driver handshakes cost nothing.
class CameraSettings : public testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }

    // The clock is declared before ScopedClock, which installs it, and the camera is declared
    // last, so the camera is created with the virtual clock already in force.
    VirtualClock clock;
    ScopedClock scoped{clock};
    CKroCtrl2 camera;
};

// What a caller reads before setting anything, and what the camera does with it: after power-up
// a live frame of the whole live picture comes back at the initial exposure.
TEST_F(CameraSettings, FreshCameraWorksFromItsDefaults) {
    EXPECT_EQ(camera.GetCameraPower(), 0);
    EXPECT_EQ(camera.GetLastError(), 0u);
    EXPECT_EQ(camera.GetLiveMode(), 0);
    EXPECT_EQ(camera.GetBitsPerPixel(), 24u);
    EXPECT_EQ(camera.GetExposureTime(0), 1024u);
    // Index 1 reads 16020, the count the capture tests use for one second of exposure.
    EXPECT_EQ(camera.GetExposureTime(1), 16020u);
    EXPECT_EQ(camera.GetProfileLine(), 256u);
    EXPECT_TRUE(SameRect(camera.GetFocusRect(), RectL{0, 0, 40, 40}));
    EXPECT_TRUE(SameRect(camera.GetCaptureRect(), RectL{0, 0, kLiveWidth, kLiveHeight}));
    EXPECT_TRUE(SameRect(camera.GetTrimRect(), RectL{0, 0, kLiveWidth, kLiveHeight}));
    EXPECT_EQ(camera.GetEdgeEnhance(), 4u);
    EXPECT_EQ(camera.GetContrastEnhance(), 0u);
    EXPECT_EQ(camera.GetDirection(), 0u);
    EXPECT_EQ(camera.GetCoolingMode(), 1);
    // Both sides are the same double literal, so an exact comparison holds.
    EXPECT_EQ(camera.GetCameraGamma(), 0.45);

    ASSERT_EQ(camera.SetCameraPower(1, 0), 1u) << camera.GetLastError();
    camera.SetLiveMode(1);
    // The frame is zero-filled, so more than half the bytes being non-zero shows a picture was
    // delivered.
    std::vector<std::uint8_t> frame(
        static_cast<std::size_t>(BitmapRowLength(kLiveWidth)) * kLiveHeight, 0);
    ASSERT_EQ(camera.CaptureImage(frame.data(), 1, 0, frame.size()), 1u) << camera.GetLastError();
    EXPECT_GT(std::count_if(frame.begin(), frame.end(), [](std::uint8_t v) { return v != 0; }),
              static_cast<std::ptrdiff_t>(frame.size() / 2));
    EXPECT_EQ(camera.GetExposureTime(0), 1024u);
    EXPECT_EQ(camera.GetLastError(), 0u);
}

TEST_F(CameraSettings, ReinitialisingKeepsPowerStateLastErrorAndDriverArea) {
    // Power option 7 lets the test show that the option is not reset.
    camera.SetCameraPower(1, 7);
    // The refused direction 45 sets error 1. That error must still be there after the accepted
    // setters that follow and after reinitialising.
    camera.SetDirection(45);
    // A byte written into the driver area must survive SetCameraInitialize, while the direction
    // and the exposure return to 0 and 1024.
    camera.Record().DriverArea[10] = 0xAB;
    camera.SetDirection(90);
    camera.SetExposureTime(5000);
    camera.SetCameraInitialize();
    EXPECT_EQ(camera.GetCameraPower(), 1);
    EXPECT_EQ(camera.GetLastError(), 1u);
    EXPECT_EQ(camera.Record().DriverArea[10], 0xAB);
    EXPECT_EQ(camera.GetDirection(), 0u);
    EXPECT_EQ(camera.GetExposureTime(0), 1024u);
    EXPECT_EQ(camera.Record().PowerOption, 7u);  // not an initial field
}

// A copy must give the same getter results and a byte-identical CameraRecord, checked with memcmp
// over sizeof(CameraRecord).
TEST_F(CameraSettings, CopyIsMemberWise) {
    camera.SetDirection(270);
    camera.SetExposureTime(777);
    CKroCtrl2 copy = camera;
    EXPECT_EQ(copy.GetDirection(), 270u);
    EXPECT_EQ(copy.GetExposureTime(0), 777u);
    EXPECT_EQ(std::memcmp(&copy.Record(), &camera.Record(), sizeof(CameraRecord)), 0);
}

// A refused value sets error 1 and leaves the stored one; an accepted value is stored.
TEST_F(CameraSettings, SettersAcceptTheirRangeAndRefuseTheRest) {
    // One table covers integer and double getters because every getter is read as a double.
    struct Case {
        const char* name;
        std::function<std::uint32_t(CKroCtrl2&)> set;
        std::function<double(CKroCtrl2&)> get;
        bool accepted;
        double expected;  // the value read back
    };
    using C = CKroCtrl2;
    const Case cases[] = {
        {"direction 0", [](C& c) { return c.SetDirection(0); },
         [](C& c) { return c.GetDirection(); }, true, 0},
        {"direction 270", [](C& c) { return c.SetDirection(270); },
         [](C& c) { return c.GetDirection(); }, true, 270},
        {"direction 45", [](C& c) { return c.SetDirection(45); },
         [](C& c) { return c.GetDirection(); }, false, 0},
        {"direction 360", [](C& c) { return c.SetDirection(360); },
         [](C& c) { return c.GetDirection(); }, false, 0},
        {"colour 1", [](C& c) { return c.SetColorMode(1); }, [](C& c) { return c.GetColorMode(); },
         true, 1},
        {"colour 2", [](C& c) { return c.SetColorMode(2); }, [](C& c) { return c.GetColorMode(); },
         false, 0},
        {"size 1", [](C& c) { return c.SetSizeMode(1); }, [](C& c) { return c.GetSizeMode(); },
         true, 1},
        {"size 2", [](C& c) { return c.SetSizeMode(2); }, [](C& c) { return c.GetSizeMode(); },
         false, 0},
        {"exposure 1", [](C& c) { return c.SetExposureTime(1); },
         [](C& c) { return c.GetExposureTime(0); }, true, 1},
        {"exposure 136 s", [](C& c) { return c.SetExposureTime(2178720); },
         [](C& c) { return c.GetExposureTime(0); }, true, 2178720},
        {"exposure 0", [](C& c) { return c.SetExposureTime(0); },
         [](C& c) { return c.GetExposureTime(0); }, false, 1024},
        {"exposure 136 s + 1", [](C& c) { return c.SetExposureTime(2178721); },
         [](C& c) { return c.GetExposureTime(0); }, false, 1024},
        {"gain 2", [](C& c) { return c.SetGain(2, 0); }, [](C& c) { return c.GetGain(); }, true, 2},
        {"gain 3", [](C& c) { return c.SetGain(3, 1); }, [](C& c) { return c.GetGain(); }, false,
         0},
        {"contrast 15", [](C& c) { return c.SetContrastEnhance(15); },
         [](C& c) { return c.GetContrastEnhance(); }, true, 15},
        {"contrast 16", [](C& c) { return c.SetContrastEnhance(16); },
         [](C& c) { return c.GetContrastEnhance(); }, false, 0},
        {"auto level 16", [](C& c) { return c.SetAutoLevelEnhance(16); },
         [](C& c) { return c.GetAutoLevelEnhance(); }, false, 0},
        {"edge 0", [](C& c) { return c.SetEdgeEnhance(0); },
         [](C& c) { return c.GetEdgeEnhance(); }, true, 0},
        {"edge 99", [](C& c) { return c.SetEdgeEnhance(99); },
         [](C& c) { return c.GetEdgeEnhance(); }, false, 4},
        {"gamma 0.1", [](C& c) { return c.SetCameraGamma(0.1); },
         [](C& c) { return c.GetCameraGamma(); }, true, 0.1},
        {"gamma 4.0", [](C& c) { return c.SetCameraGamma(4.0); },
         [](C& c) { return c.GetCameraGamma(); }, true, 4.0},
        {"gamma 0.09", [](C& c) { return c.SetCameraGamma(0.09); },
         [](C& c) { return c.GetCameraGamma(); }, false, 0.45},
        {"gamma 4.01", [](C& c) { return c.SetCameraGamma(4.01); },
         [](C& c) { return c.GetCameraGamma(); }, false, 0.45},
        {"gamma NaN", [](C& c) { return c.SetCameraGamma(std::nan("")); },
         [](C& c) { return c.GetCameraGamma(); }, false, 0.45},
        {"analyze 2", [](C& c) { return c.SetAnalyzeMode(2); },
         [](C& c) { return c.GetAnalyzeMode(); }, true, 2},
        {"analyze 3", [](C& c) { return c.SetAnalyzeMode(3); },
         [](C& c) { return c.GetAnalyzeMode(); }, false, 0},
        {"profile 511", [](C& c) { return c.SetProfileLine(511); },
         [](C& c) { return c.GetProfileLine(); }, true, 511},
        {"profile 512", [](C& c) { return c.SetProfileLine(512); },
         [](C& c) { return c.GetProfileLine(); }, false, 256},
        {"profile 685 rotated",
         [](C& c) { return c.SetDirection(90) == 1 ? c.SetProfileLine(685) : 0; },
         [](C& c) { return c.GetProfileLine(); }, true, 685},
        {"profile 686 rotated",
         [](C& c) { return c.SetDirection(270) == 1 ? c.SetProfileLine(686) : 1; },
         [](C& c) { return c.GetProfileLine(); }, false, 256},
    };
    // A new camera for each case keeps one case's refusal or accepted value from reaching the
    // next.
    for (const Case& c : cases) {
        CKroCtrl2 fresh;
        EXPECT_EQ(c.set(fresh), c.accepted ? 1u : 0u) << c.name;
        EXPECT_EQ(fresh.GetLastError(), c.accepted ? 0u : 1u) << c.name;
        // An exact comparison is used, so gamma 0.1 and 4.0 must read back bit for bit.
        EXPECT_EQ(c.get(fresh), c.expected) << c.name;
    }
}

TEST_F(CameraSettings, LevelSettersFillAllFourSlotsAndRecordSwitches) {
    // Each level setter is expected to copy its value into all four slots of its array.
    camera.SetEdgeEnhance(9);
    camera.SetContrastEnhance(3);
    camera.SetAutoLevelEnhance(11);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(camera.Record().EdgeLevel[i], 9u);
        EXPECT_EQ(camera.Record().ContrastLevel[i], 3u);
        EXPECT_EQ(camera.Record().AutoLevelLevel[i], 11u);
    }
    camera.SetEdgeEnhanceMode(1);
    // The contrast switch stores and returns 5 exactly as given, with no range check on it.
    camera.SetContrastEnhanceMode(5);
    EXPECT_EQ(camera.Record().EdgeOn, 1u);
    EXPECT_EQ(camera.Record().ContrastOn, 5u);
    EXPECT_EQ(camera.GetContrastEnhanceMode(), 5);

    // Cooling is kept in two fields. Switching it off clears both, and reading it back reports on
    // only when both are set.
    camera.SetCoolingMode(0);
    EXPECT_EQ(camera.Record().CoolingA, 0u);
    EXPECT_EQ(camera.Record().CoolingB, 0u);
    camera.Record().CoolingA = 1;
    EXPECT_EQ(camera.GetCoolingMode(), 0);  // both copies must be on
    camera.Record().CoolingB = 1;
    EXPECT_EQ(camera.GetCoolingMode(), 1);
}

TEST_F(CameraSettings, GettersWithBadIndexesFail) {
    // Only exposure indexes 0 and 1 exist. Index 2 returns 0 and sets error 1.
    EXPECT_EQ(camera.GetExposureTime(2), 0u);
    EXPECT_EQ(camera.GetLastError(), 1u);
    EXPECT_EQ(camera.GetProfileData(3), nullptr);
    // The profile channels are indexes 0 to 2.
    EXPECT_NE(camera.GetProfileData(2), nullptr);
    EXPECT_EQ(camera.GetFocusData(3), 0u);
}

// The table gives the mode word for each direction and flip. 0x1800 is the base, and each case is
// only read back, never derived. Colour mode and inverted colour together add 0x60 to every case.
TEST_F(CameraSettings, ModeWordForEveryOrientationColourAndAutoExposure) {
    struct Case {
        std::uint32_t direction;
        int flip;
        std::uint32_t word;
    };
    const Case cases[] = {
        {0, 0, 0x1800},   {0, 1, 0x1808},   {90, 0, 0x1810},  {90, 1, 0x1818},
        {180, 0, 0x180C}, {180, 1, 0x1804}, {270, 0, 0x181C}, {270, 1, 0x1814},
    };
    for (const Case& c : cases) {
        CKroCtrl2 cam;
        ASSERT_EQ(cam.SetDirection(c.direction), 1u);
        cam.SetFlip(c.flip);
        EXPECT_EQ(cam.Record().ModeWord, c.word) << c.direction << " flip " << c.flip;
        cam.SetColorMode(1);
        cam.SetInvertColorMode(1);
        EXPECT_EQ(cam.Record().ModeWord, c.word | 0x60) << c.direction << " flip " << c.flip;
    }

    // A refused direction leaves the direction, the mode word and the turned fine size (3072 wide)
    // as they were.
    camera.SetDirection(90);
    const std::uint32_t before = camera.Record().ModeWord;
    EXPECT_EQ(camera.SetDirection(45), 0u);
    EXPECT_EQ(camera.GetDirection(), 90u);
    EXPECT_EQ(camera.Record().ModeWord, before);
    EXPECT_EQ(camera.GetSizeWidth(), 3072u);  // still rotated

    // The area is given in live coordinates. The stored AE rectangle is doubled: {10, 20, 110, 70}
    // becomes {20, 40, 220, 140}.
    RectL area{10, 20, 110, 70};
    ASSERT_EQ(camera.SetAutoExposure(1, area, 60, 150), 1);
    // Continuous auto exposure adds bit 0x10000 to the turned word 0x1810.
    EXPECT_EQ(camera.Record().ModeWord, 0x11810u);
    EXPECT_EQ(camera.Record().AELevel, 60u);
    EXPECT_EQ(camera.Record().AECompensation, 150u);
    EXPECT_TRUE(SameRect(camera.Record().AERect, RectL{20, 40, 220, 140}));
    // One-shot auto exposure adds bit 0x400000 as well, giving 0x411810.
    ASSERT_EQ(camera.SetOneShotAutoExposure(area, 50, 100), 1);
    EXPECT_EQ(camera.Record().ModeWord, 0x411810u);
    EXPECT_EQ(camera.GetOneShotAEMode(), 1);
}

// The level must lie between 0 and 100, the compensation between 10 and 200, and the rectangle
// must be non-empty and non-negative. A refused call sets error 1 and leaves the mode, the
// compensation gain (100) and the base word unchanged.
TEST_F(CameraSettings, AutoExposureRefusalsChangeNothing) {
    RectL area{10, 20, 110, 70};
    const struct {
        int level;
        int cmp;
        RectL r;
    } refused[] = {
        {-1, 100, area},
        {101, 100, area},
        {50, 9, area},
        {50, 201, area},
        {50, 100, RectL{10, 10, 10, 50}},
        {50, 100, RectL{-1, 10, 20, 50}},
    };
    for (const auto& c : refused) {
        RectL r = c.r;
        EXPECT_EQ(camera.SetAutoExposure(1, r, c.level, c.cmp), 0);
        EXPECT_EQ(camera.GetLastError(), 1u);
        EXPECT_EQ(camera.GetAutoExposureMode(), 0);
        EXPECT_EQ(camera.GetAECMPGain(), 100);
        EXPECT_EQ(camera.Record().ModeWord, 0x1800u);
    }
}

TEST_F(CameraSettings, FrameSizeFollowsLiveStateSizeModeAndRotation) {
    // A fresh camera is neither live nor quick, so it reports the fine 4116 width.
    EXPECT_EQ(camera.GetSizeWidth(), 4116u);  // not live, fine
    camera.SetLiveMode(1);
    EXPECT_EQ(camera.GetSizeWidth(), 686u);
    EXPECT_EQ(camera.GetSizeHeight(), 512u);
    // Live state 0 reports the 686 x 512 live frame and operation mode 1.
    EXPECT_EQ(camera.Record().OperationMode, 1u);

    camera.SetLiveEnhance(1);
    camera.SetEdgeEnhanceMode(1);
    // With live enhance and edge enhance on, live mode gives live state 1, and the size reported
    // is the still's.
    camera.SetLiveMode(1);  // live state 1: the size reported is the still's
    EXPECT_EQ(camera.GetLiveMode(), 1);
    EXPECT_EQ(camera.GetSizeWidth(), 4116u);
    camera.SetSizeMode(1);
    camera.SetDirection(270);
    // Quick and turned by 270, the size is 1372 x 1024 with its sides swapped.
    EXPECT_EQ(camera.GetSizeWidth(), 1024u);
    EXPECT_EQ(camera.GetSizeHeight(), 1372u);

    camera.SetLiveMode(0);
    EXPECT_EQ(camera.GetLiveMode(), 0);
    // When not live, operation mode is 2 for quick and 5 for fine.
    EXPECT_EQ(camera.Record().OperationMode, 2u);
    camera.SetSizeMode(0);
    EXPECT_EQ(camera.Record().OperationMode, 5u);
}

TEST_F(CameraSettings, OnlyApplyingSettersTalkToTheDriver) {
    // sleepCount counts the clock's sleeps, so any driver handshake shows up as a change in it.
    const long long start = clock.sleepCount();
    // With a second argument of 0, the gain is only stored. With 1, it is sent, which costs two
    // sleeps.
    camera.SetGain(1, 0);
    EXPECT_EQ(camera.Record().Gain, 1u);
    EXPECT_EQ(clock.sleepCount(), start);  // no exposure-and-gain handshake
    camera.SetGain(2, 1);
    EXPECT_EQ(clock.sleepCount(), start + 2);
    const auto before = clock.now();
    camera.SetExposureTime(300);
    // Setting the exposure sends it at once, which takes 200 ms of virtual time.
    EXPECT_EQ(clock.now() - before, std::chrono::milliseconds(200));
}

// One case of the capture rectangle. given is passed in and caller is what the caller's rectangle
// holds afterwards. requested is the normalised, clamped rectangle in picture coordinates. readout
// is the aligned area in sensor orientation and aligned is that area's size at the origin. trim is
// the requested area relative to the readout's corner.
struct CaptureRectCase {
    const char* name;
    std::uint32_t sizeMode;
    std::uint32_t direction;
    RectL given;
    RectL caller;  // what the caller's rectangle holds afterwards
    RectL requested;
    RectL readout;
    RectL aligned;
    RectL trim;
};

// The cases show fine rectangles aligned outward to multiples of 12 and quick ones to multiples of
// 4. For "quick, offset", {13, 5, 30, 9} widens to {12, 4, 32, 12}, 20 x 8, and the trim is {13 −
// 12, 5 − 4, 30 − 12, 9 − 4} = {1, 1, 18, 5}. For the right-edge case, right 4200 is clamped to
// 4116, left 4100 aligns down to 4092, and the trim is {8, 0, 24, 72}. When turned, the readout
// has its axes swapped.
TEST_F(CameraSettings, CaptureRectangleAlgebra) {
    const CaptureRectCase cases[] = {
        {"fine, odd corners",
         0,
         0,
         {5, 7, 101, 50},
         {0, 0, 108, 60},
         {5, 7, 101, 50},
         {0, 0, 108, 60},
         {0, 0, 108, 60},
         {5, 7, 101, 50}},
        {"fine, inverted",
         0,
         0,
         {101, 50, 5, 7},
         {0, 0, 108, 60},
         {5, 7, 101, 50},
         {0, 0, 108, 60},
         {0, 0, 108, 60},
         {5, 7, 101, 50}},
        {"fine, already aligned",
         0,
         0,
         {12, 24, 36, 48},
         {12, 24, 36, 48},
         {12, 24, 36, 48},
         {12, 24, 36, 48},
         {0, 0, 24, 24},
         {0, 0, 24, 24}},
        {"quick, offset",
         1,
         0,
         {13, 5, 30, 9},
         {12, 4, 32, 12},
         {13, 5, 30, 9},
         {12, 4, 32, 12},
         {0, 0, 20, 8},
         {1, 1, 18, 5}},
        {"quick rotated, past the frame",
         1,
         90,
         {0, 0, 5000, 5000},
         {0, 0, 1024, 1372},
         {0, 0, 1024, 1372},
         {0, 0, 1372, 1024},
         {0, 0, 1024, 1372},
         {0, 0, 1024, 1372}},
        {"quick rotated, offset",
         1,
         270,
         {5, 9, 21, 30},
         {4, 8, 24, 32},
         {5, 9, 21, 30},
         {8, 4, 32, 24},
         {0, 0, 20, 24},
         {1, 1, 17, 22}},
        {"fine, right edge past the frame",
         0,
         0,
         {4100, 3000, 4200, 3100},
         {4092, 3000, 4116, 3072},
         {4100, 3000, 4116, 3072},
         {4092, 3000, 4116, 3072},
         {0, 0, 24, 72},
         {8, 0, 24, 72}},
    };
    // A new camera for each case means alignment starts from the defaults.
    for (const CaptureRectCase& c : cases) {
        CKroCtrl2 cam;
        // Size mode and direction are set before the rectangle because alignment and clamping
        // depend on both.
        cam.SetSizeMode(c.sizeMode);
        cam.SetDirection(c.direction);
        RectL r = c.given;
        ASSERT_EQ(cam.SetCaptureRect(r), 1u) << c.name;
        EXPECT_TRUE(SameRect(r, c.caller)) << c.name << ": caller " << Show(r);
        EXPECT_TRUE(SameRect(cam.GetCaptureRect(), c.requested))
            << c.name << ": requested " << Show(cam.GetCaptureRect());
        EXPECT_TRUE(SameRect(cam.GetReadoutRect(), c.readout))
            << c.name << ": readout " << Show(cam.GetReadoutRect());
        EXPECT_TRUE(SameRect(cam.GetAlignedRect(), c.aligned))
            << c.name << ": aligned " << Show(cam.GetAlignedRect());
        EXPECT_TRUE(SameRect(cam.GetTrimRect(), c.trim))
            << c.name << ": trim " << Show(cam.GetTrimRect());
        // The trim always lies inside the aligned frame.
        EXPECT_GE(cam.GetTrimRect().left, 0) << c.name;
        EXPECT_LE(cam.GetTrimRect().right, cam.GetAlignedRect().right) << c.name;
        EXPECT_LE(cam.GetTrimRect().bottom, cam.GetAlignedRect().bottom) << c.name;
    }
}

// A refused rectangle sets error 1 and leaves the caller's rectangle, the stored request and the
// trim exactly as they were.
TEST_F(CameraSettings, RefusedCaptureRectanglesChangeNothing) {
    const RectL refused[] = {
        {10, 10, 10, 50},      // no width
        {10, 10, 50, 10},      // no height
        {-1, 0, 50, 50},       // negative
        {5000, 0, 6000, 100},  // starts past the frame: empty once clamped
        {0, 3072, 100, 3100},  // starts at the bottom edge
    };
    // The starting rectangle is already on the fine 12-pixel grid, so the values stored from it
    // are easy to compare.
    RectL initial{24, 24, 120, 96};
    ASSERT_EQ(camera.SetCaptureRect(initial), 1u);
    const RectL requested = camera.GetCaptureRect();
    const RectL trim = camera.GetTrimRect();
    for (const RectL& given : refused) {
        RectL r = given;
        EXPECT_EQ(camera.SetCaptureRect(r), 0u) << Show(given);
        EXPECT_EQ(camera.GetLastError(), 1u);
        EXPECT_TRUE(SameRect(r, given)) << Show(given);
        EXPECT_TRUE(SameRect(camera.GetCaptureRect(), requested));
        EXPECT_TRUE(SameRect(camera.GetTrimRect(), trim));
    }
}

// Balance and auto-exposure rectangles follow the same rules. A live rectangle is normalised,
// doubled to quick coordinates and clamped to the quick frame. For example, {300, 200, 10, 10}
// becomes {20, 20, 600, 400}, and {600, 500, 700, 520} doubles to {1200, 1000, 1400, 1040} and is
// clamped to {1200, 1000, 1372, 1024}.
TEST_F(CameraSettings, BalanceAndAutoExposureRectanglesDoubleAndClamp) {
    struct Case {
        std::uint32_t direction;
        RectL given;
        bool accepted;
        RectL result;
    };
    const Case cases[] = {
        {0, {300, 200, 10, 10}, true, {20, 20, 600, 400}},
        {0, {600, 500, 700, 520}, true, {1200, 1000, 1372, 1024}},
        {90, {0, 0, 686, 686}, true, {0, 0, 1024, 1372}},
        {0, {10, 10, 10, 20}, false, {}},
        {0, {10, -10, 20, 20}, false, {}},
        {0, {700, 10, 800, 20}, false, {}},  // past the right edge: would reach the driver inverted
        {0, {0x40000000, 0, 0x7FFFFFFF, 20}, false, {}},  // doubling must not wrap
    };
    for (const Case& c : cases) {
        // Each case runs once through each of the two setters.
        for (bool balance : {true, false}) {
            CKroCtrl2 cam;
            cam.SetDirection(c.direction);
            RectL r = c.given;
            // The value stored before the call is kept, so a refusal can be shown to change
            // nothing.
            const RectL before = balance ? cam.GetBalanceRect() : cam.GetAutoExpRect();
            const std::uint32_t ok = balance ? cam.SetBalanceRect(r) : cam.SetAutoExpRect(r);
            const RectL stored = balance ? cam.GetBalanceRect() : cam.GetAutoExpRect();
            EXPECT_EQ(ok, c.accepted ? 1u : 0u) << Show(c.given);
            if (c.accepted) {
                EXPECT_TRUE(SameRect(r, c.result)) << Show(c.given) << " -> " << Show(r);
                EXPECT_TRUE(SameRect(stored, c.result)) << Show(c.given);
            } else {
                EXPECT_EQ(cam.GetLastError(), 1u);
                EXPECT_TRUE(SameRect(r, c.given)) << Show(c.given);
                EXPECT_TRUE(SameRect(stored, before)) << Show(c.given);
            }
        }
    }
}

// A focus rectangle must lie inside the live frame for the current direction, 686 x 512 or 512 x
// 686 when turned. A refused rectangle leaves the default {0, 0, 40, 40}. An inverted rectangle is
// accepted and stored without being normalised.
TEST_F(CameraSettings, FocusRectangleMustLieInTheLiveFrame) {
    const struct {
        std::uint32_t direction;
        RectL r;
        bool accepted;
    } cases[] = {
        {0, {0, 0, 686, 512}, true},   {0, {300, 200, 302, 260}, true},
        {0, {0, 0, 687, 512}, false},  {0, {0, 0, 686, 513}, false},
        {0, {-1, 0, 40, 40}, false},   {90, {0, 0, 512, 686}, true},
        {90, {0, 0, 686, 512}, false}, {0, {80, 80, 0, 0}, true},  // kept as given
    };
    for (const auto& c : cases) {
        CKroCtrl2 cam;
        cam.SetDirection(c.direction);
        RectL r = c.r;
        EXPECT_EQ(cam.SetFocusRect(r), c.accepted ? 1u : 0u) << Show(c.r);
        EXPECT_TRUE(SameRect(cam.GetFocusRect(), c.accepted ? c.r : RectL{0, 0, 40, 40}))
            << Show(c.r);
    }
}

}  // namespace
}  // namespace lumo
