/*
 * Drives CKroCCDInput against the simulated camera to check live frames, cropped shots, the frozen
 * frame and the errors it reports to the document. The simulator draws a coordinate scene, so each
 * written pixel can be decoded back to its sensor position. Bitmaps are filled with a pattern
 * first, so pixels left unwritten can be found. FakeCamDoc answers the document's settings and
 * records the errors and calls the input makes. The fault fixture reconfigures the simulator to
 * fail power checks or shutters.
 */
#include "flow/ccd_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/virtual_clock.h"
#include "camera/camera_port.h"
#include "camera/kro_ctrl2.h"
#include "flow/buffer_control.h"
#include "senslink/sim_control.h"

namespace lumo {
namespace {

// The fill pattern for bytes that no frame has written.
constexpr std::uint8_t kUnwritten = 0xAB;

// Every pixel of the coordinate scene names its sensor position; a pixel still holding the fill
// pattern was not written.
bool Written(const Image& picture, int x, int y) {
    // Bitmaps are BGR24, so pixel x starts at byte 3 * x of its row.
    const std::uint8_t* p = picture.row(y) + 3 * x;
    return !(p[0] == kUnwritten && p[1] == kUnwritten && p[2] == kUnwritten);
}

sim::SensorPoint SensorAt(const Image& picture, int x, int y) {
    const std::uint8_t* p = picture.row(y) + 3 * x;
    return sim::decodeCoordinate(p[0], p[1], p[2]);
}

// The image is taken by value, but it shares pixels with the table, so the fill reaches the slot's
// bitmap.
void Fill(Image picture) {
    std::memset(picture.bits(), kUnwritten, picture.byteSize());
}

// The fake document answers each setting from a public field the test sets. It records pending
// errors, size texts, capture-info calls and white-balance calls for the test to check.
class FakeCamDoc : public CameraInputDocument {
public:
    CKroCtrl2 camera;
    CameraPort port{camera};
    int liveGrab = 1, highRes = 0, dir90 = 0, stillMode = 0, shootBufferSize = 0;
    int shading = 0, rgb = 0, abort = 0;
    RectL liveRect{0, 0, 686, 512}, captureRect{}, cropRect{}, whiteRect{10, 10, 60, 60};
    int pendingCode = 0, pendingSub = 0, infoRecorded = 0, balanceKept = 0;
    std::string sizeText;

    CameraService& Camera() override { return port; }
    int GetLiveGrab() const override { return liveGrab; }
    int GetHighResolutionLive() const override { return highRes; }
    int GetDir90() const override { return dir90; }
    RectL GetLiveRect() const override { return liveRect; }
    RectL GetCaptureRect() const override { return captureRect; }
    RectL GetCropRect() const override { return cropRect; }
    RectL GetWhiteBalanceRect() const override { return whiteRect; }
    int GetStillMode() const override { return stillMode; }
    int GetShootBufferSize() const override { return shootBufferSize; }
    int GetShadingOption() const override { return shading; }
    int GetRGBOption() const override { return rgb; }
    int GetAbort() const override { return abort; }
    void SetPendingError(int code, int sub) override { pendingCode = code, pendingSub = sub; }
    void ClearPendingError() override { pendingCode = pendingSub = 0; }
    // Formats the size the way the picture state does, with three-digit padding.
    void SetImageSize(int w, int h) override {
        char text[32];
        std::snprintf(text, sizeof text, "%3dx%3d", w, h);
        sizeText = text;
    }
    void MarkExposureStart() override {}
    void RecordCaptureInfo() override { ++infoRecorded; }
    void KeepMeasuredWhiteBalance() override { ++balanceKept; }
};

class CameraInput : public ::testing::Test {
protected:
    // The simulator is reset and set to the coordinate scene before each test. The input then gets
    // the table and the document it reads its settings from.
    CameraInput() {
        sim::reset();
        sim::Settings settings;
        settings.scene = sim::Scene::Coordinates;
        sim::configure(settings);
        input.SetBufferControl(&table);
        input.AttachCameraDocument(&doc);
    }
    // Orientation as the document sets it: angle and mirror to the camera, Dir90 for 90/270.
    void Orient(int code) {
        // The low two bits of the code give the angle, codes 4 to 7 are mirrored, and odd codes
        // are 90 or 270 degrees. For example, code 5 gives 90 degrees, mirrored, with Dir90 set.
        const std::uint32_t degrees = 90u * static_cast<std::uint32_t>(code % 4);
        ASSERT_EQ(doc.camera.SetDirection(degrees), 1u);
        ASSERT_EQ(doc.camera.SetFlip(code >= 4 ? 1 : 0), 1u);
        doc.dir90 = code % 2;
    }

    VirtualClock clock;
    ScopedClock scoped{clock};
    CKroBufferControl table;
    FakeCamDoc doc;
    CKroCCDInput input;
};

TEST_F(CameraInput, LiveFramesFillTheWholeBitmapInEveryOrientation) {
    for (int code = 0; code < 8; ++code) {
        for (int highRes : {0, 1}) {
            SCOPED_TRACE("direction " + std::to_string(code) + " high-res " +
                         std::to_string(highRes));
            Orient(code);
            doc.highRes = highRes;
            doc.liveRect = highRes ? RectL{0, 0, 1372, 1024} : RectL{0, 0, 686, 512};
            ASSERT_EQ(doc.camera.SetSizeMode(highRes ? 1 : 0), 1u);
            ASSERT_EQ(doc.camera.SetLiveMode(1), 1u);
            const int w = highRes ? 1372 : 686, h = highRes ? 1024 : 512;
            // The live bitmap is created rotated whenever Dir90 is set, to match the frame the
            // input will write.
            ASSERT_EQ(table.CreateBuffer(0, w, h, doc.dir90 == 1), 0);
            const Image before = table.Fetch(0);
            Fill(before);
            ASSERT_EQ(input.Execute(0), 1);
            const Image live = table.Fetch(0);
            EXPECT_TRUE(live.sharesPixelsWith(before));  // no new bitmap per frame
            EXPECT_EQ(live.width(), doc.dir90 ? h : w);
            EXPECT_EQ(live.height(), doc.dir90 ? w : h);
            // Both the first and the last pixel must be written, so the frame covers the whole
            // bitmap.
            EXPECT_TRUE(Written(live, 0, 0));
            EXPECT_TRUE(Written(live, live.width() - 1, live.height() - 1));
            EXPECT_EQ(doc.pendingCode, 0);
            // A live frame records no capture info.
            EXPECT_EQ(doc.infoRecorded, 0);
        }
    }
}

TEST_F(CameraInput, LiveFrameOfTheWrongGeometryIsRefusedNotCopied) {
    struct Case {
        int dir90;
        int width, height;
    };
    // A bitmap made before a rotation change, or at the other live size.
    for (const Case& c : {Case{1, 686, 512}, Case{0, 512, 686}, Case{0, 1372, 1024}}) {
        Orient(c.dir90);
        ASSERT_EQ(doc.camera.SetLiveMode(1), 1u);
        ASSERT_EQ(table.CreateBuffer(0, c.width, c.height, false), 0);
        const Image before = table.Fetch(0);
        doc.pendingCode = 0;
        // The frame is refused with 110:3, and the slot keeps its bitmap.
        EXPECT_EQ(input.Execute(0), 0);
        EXPECT_EQ(doc.pendingCode, 110);
        EXPECT_EQ(doc.pendingSub, 3);
        EXPECT_TRUE(table.Fetch(0).sharesPixelsWith(before));
        // The new bitmap's first pixel still reads 0, so nothing was copied into it.
        EXPECT_EQ(before.row(0)[2], 0);
    }
}

TEST_F(CameraInput, ShotsAreCroppedToTheirResolution) {
    struct Case {
        int index;
        int sizeMode;
        int width, height;
        RectL crop;
        const char* sizeText;
    };
    const Case cases[] = {
        {0, 0, 4116, 3072, {0, 0, 4116, 3072}, "4116x3072"},
        {1, 0, 3600, 2880, {0, 0, 3600, 2880}, "3600x2880"},
        {3, 0, 2560, 2048, {0, 0, 2560, 2048}, "2560x2048"},
        {4, 0, 2252, 1800, {1, 0, 2251, 1800}, "2250x1800"},
        {5, 0, 1600, 1200, {0, 0, 1600, 1200}, "1600x1200"},
        {7, 0, 1024, 768, {0, 0, 1024, 768}, "1024x768"},
        {9, 0, 640, 480, {0, 0, 640, 480}, "640x480"},
        {10, 1, 1372, 1024, {0, 0, 1372, 1024}, "1372x1024"},
        {13, 1, 640, 480, {0, 0, 640, 480}, "640x480"},
    };
    doc.liveGrab = 0;
    doc.stillMode = 1;
    for (const Case& c : cases) {
        for (int dir90 : {0, 1}) {
            SCOPED_TRACE(std::string(c.sizeText) + (dir90 ? " rotated" : ""));
            Orient(dir90);
            ASSERT_EQ(doc.camera.SetSizeMode(c.sizeMode), 1u);
            doc.shootBufferSize = c.index;
            doc.captureRect = {0, 0, c.width, c.height};
            doc.cropRect = c.crop;
            ASSERT_EQ(table.CreateBuffer(2, c.width, c.height, dir90 == 1), 2);
            Fill(table.Fetch(2));
            doc.infoRecorded = 0;
            ASSERT_EQ(input.Execute(2), 1);
            const Image shot = table.Fetch(2);
            const int cw = c.crop.right - c.crop.left, ch = c.crop.bottom - c.crop.top;
            EXPECT_EQ(shot.width(), dir90 ? ch : cw);
            EXPECT_EQ(shot.height(), dir90 ? cw : ch);
            if (!dir90) {
                EXPECT_EQ(doc.sizeText, c.sizeText);
                // The crop keeps the sensor pixels of the crop rectangle.
                const int scale = c.sizeMode == 0 ? 1 : 3;
                const sim::SensorPoint first = SensorAt(shot, 0, 0);
                const sim::SensorPoint last = SensorAt(shot, cw - 1, ch - 1);
                // The first and last pixels must decode to the corners of the crop rectangle, so
                // the crop is neither shifted nor scaled wrongly.
                EXPECT_EQ(first.x, c.crop.left * scale);
                EXPECT_EQ(first.y, c.crop.top * scale);
                EXPECT_EQ(last.x, (c.crop.right - 1) * scale);
                EXPECT_EQ(last.y, (c.crop.bottom - 1) * scale);
            }
            // Each successful shot records capture info exactly once.
            EXPECT_EQ(doc.infoRecorded, 1);
            EXPECT_EQ(doc.pendingCode, 0);
            EXPECT_TRUE(Written(shot, 0, 0));
            EXPECT_TRUE(Written(shot, shot.width() - 1, shot.height() - 1));
        }
    }
}

TEST_F(CameraInput, ResolutionFourIsLeftForTheProcessesToCrop) {
    doc.liveGrab = 0;
    doc.stillMode = 1;
    doc.shootBufferSize = 4;
    doc.captureRect = {0, 0, 2252, 1800};
    doc.cropRect = {1, 0, 2251, 1800};
    struct Case {
        int shading, rgb, stillMode, width;
    };
    // The resolution 4 crop to 2250 happens only in still mode with shading and RGB both off.
    // Otherwise the shot keeps its full 2252 columns.
    for (const Case& c :
         {Case{1, 0, 1, 2252}, Case{0, 1, 1, 2252}, Case{0, 0, 1, 2250}, Case{0, 0, 0, 2252}}) {
        doc.shading = c.shading;
        doc.rgb = c.rgb;
        doc.stillMode = c.stillMode;
        ASSERT_EQ(table.CreateBuffer(2, 2252, 1800, false), 2);
        ASSERT_EQ(input.Execute(2), 1);
        EXPECT_EQ(table.Fetch(2).width(), c.width);
    }
}

TEST_F(CameraInput, AbortAndUnsuitableBitmapsEndTheShot) {
    doc.liveGrab = 0;
    doc.captureRect = {0, 0, 640, 480};
    ASSERT_EQ(table.CreateBuffer(2, 640, 480, false), 2);
    const Image still = table.Fetch(2);
    // With the document's abort set, the shot returns 0, reports no error and leaves the slot's
    // bitmap in place.
    doc.abort = 1;
    EXPECT_EQ(input.Execute(2), 0);
    EXPECT_EQ(doc.pendingCode, 0);  // an abort is no error
    EXPECT_TRUE(table.Fetch(2).sharesPixelsWith(still));

    doc.abort = 0;
    struct Case {
        short slot;
        int width, height;
        int sub;
    };
    // An empty slot, a bitmap of another size, and one whose rows would need padding.
    for (const Case& c : {Case{5, 0, 0, 1}, Case{2, 800, 600, 3}, Case{2, 642, 480, 3}}) {
        if (c.width > 0) {
            ASSERT_EQ(table.CreateBuffer(c.slot, c.width, c.height, false), c.slot);
            // The capture rectangle matches the 642-wide bitmap, so only its row padding makes it
            // unsuitable.
            doc.captureRect = {0, 0, c.width == 642 ? 642 : 640, 480};
        }
        doc.pendingCode = 0;
        EXPECT_EQ(input.Execute(c.slot), 0);
        EXPECT_EQ(doc.pendingCode, 110);
        EXPECT_EQ(doc.pendingSub, c.sub);
    }
}

TEST_F(CameraInput, CameraErrorsMapToPendingErrors) {
    struct Case {
        std::uint32_t error;
        int shot, power;
    };
    // Camera errors 10 to 14 map to their own sub-codes for shots and power checks alike. Errors
    // 20, 1 and 9 give shot sub-code 3 and no power sub-code. Error 50 gives 6 for both.
    const Case cases[] = {
        {10, 7, 7}, {11, 15, 15}, {12, 16, 16}, {13, 17, 17}, {14, 18, 18},
        {20, 3, 0}, {1, 3, 0},    {9, 3, 0},    {50, 6, 6}};  // another program owns the camera
    for (const Case& c : cases) {
        EXPECT_EQ(CKroCCDInput::ShotErrorSubCode(c.error), c.shot) << c.error;
        EXPECT_EQ(CKroCCDInput::PowerErrorSubCode(c.error), c.power) << c.error;
    }
}

TEST_F(CameraInput, PowerCheckAndDirectOperations) {
    // A check without power-up answers 0 and leaves the simulated camera unpowered.
    EXPECT_EQ(input.CheckPower(0), 0);
    EXPECT_EQ(doc.camera.GetCameraPower(), 0);
    EXPECT_EQ(input.CheckPower(1), 0);  // the simulated camera comes up
    EXPECT_EQ(doc.pendingCode, 0);
    EXPECT_NE(input.PowerOff(), 0u);
    EXPECT_EQ(input.ReadExternalTrigger(), 0);
    // Not in live mode: priming does nothing.
    ASSERT_EQ(doc.camera.SetLiveMode(0), 1u);
    // Priming answers 1 both outside live mode, where it does nothing, and in live mode with a
    // full-size capture rectangle.
    EXPECT_EQ(input.PrimeCamera(), 1);
    ASSERT_EQ(doc.camera.SetLiveMode(1), 1u);
    doc.captureRect = {0, 0, 4116, 3072};
    EXPECT_EQ(input.PrimeCamera(), 1);
    EXPECT_EQ(doc.pendingCode, 0);
    EXPECT_NE(input.RunWhiteBalance(), 0u);
    // A white balance passes the measured balance to the document once.
    EXPECT_EQ(doc.balanceKept, 1);
    EXPECT_NE(input.RunBlackBalance(), 0u);
}

TEST_F(CameraInput, FrozenFrameIsTakenIntoTheTable) {
    ASSERT_EQ(doc.camera.SetLiveMode(1), 1u);
    // Before the frozen frame exists, taking it fails with sub-code 3.
    EXPECT_EQ(input.TakeFrozenFrame(), 0);  // not created yet
    EXPECT_EQ(doc.pendingSub, 3);
    Orient(1);
    ASSERT_EQ(table.CreateFrozenFrame(686, 512, true), 0);
    Fill(table.GetFrozenFrame());
    doc.pendingCode = 0;
    EXPECT_EQ(input.TakeFrozenFrame(), 1);
    EXPECT_EQ(doc.pendingCode, 0);
    const Image frozen = table.GetFrozenFrame();
    EXPECT_EQ(frozen.width(), 512);
    EXPECT_TRUE(Written(frozen, 0, 0));
    // The rotated frozen frame is 512 x 686, so (511, 685) is its last pixel.
    EXPECT_TRUE(Written(frozen, 511, 685));
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Adds simulator faults on top of the fixture's settings.
class CameraInputFaults : public CameraInput {
protected:
    void Arm(sim::PowerFault power, sim::ShutterFault shutter) {
        // Starts from the current settings, so the coordinate scene stays, and only the fault
        // fields change.
        sim::Settings settings = sim::currentSettings();
        settings.powerFault = power;
        settings.powerFaultTries = -1;
        settings.shutterFault = shutter;
        settings.shutterFaultShots = -1;
        sim::configure(settings);
    }
};

// Each fault makes a shot return 0 with error 110 and the mapped sub-code, leave slot 2 unchanged
// and record no capture info. A live frame under the same fault also returns 0 but sets no pending
// error.
TEST_F(CameraInputFaults, FailedShotsLeaveThePendingErrorFailedLiveFramesStaySilent) {
    struct Case {
        const char* name;
        sim::PowerFault power;
        sim::ShutterFault shutter;
        int sub;
    };
    const Case cases[] = {
        {"shutter fails at start", sim::PowerFault::None, sim::ShutterFault::FailAtStart, 3},
        {"shutter fails mid-exposure", sim::PowerFault::None, sim::ShutterFault::FailMidExposure,
         3},
        {"camera not connected", sim::PowerFault::NotConnected, sim::ShutterFault::None, 7},
        {"no supply", sim::PowerFault::Status11, sim::ShutterFault::None, 15},
        {"no answer", sim::PowerFault::Status12, sim::ShutterFault::None, 16},
        {"cooler not ready", sim::PowerFault::Status13, sim::ShutterFault::None, 17},
        {"power check fails", sim::PowerFault::Failure, sim::ShutterFault::None, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arm(c.power, c.shutter);
        doc.liveGrab = 0;
        doc.captureRect = {0, 0, 640, 480};
        ASSERT_EQ(doc.camera.SetSizeMode(0), 1u);
        ASSERT_EQ(table.CreateBuffer(2, 640, 480, false), 2);
        const Image still = table.Fetch(2);
        doc.pendingCode = doc.pendingSub = 0;
        EXPECT_EQ(input.Execute(2), 0);
        EXPECT_EQ(doc.pendingCode, 110);
        EXPECT_EQ(doc.pendingSub, c.sub);
        EXPECT_TRUE(table.Fetch(2).sharesPixelsWith(still));
        EXPECT_EQ(doc.infoRecorded, 0);

        doc.liveGrab = 1;
        ASSERT_EQ(doc.camera.SetLiveMode(1), 1u);
        ASSERT_EQ(table.CreateBuffer(0, 686, 512, false), 0);
        doc.pendingCode = 0;
        EXPECT_EQ(input.Execute(0), 0);
        EXPECT_EQ(doc.pendingCode, 0);
    }
}

TEST_F(CameraInputFaults, AbortEndsAStalledShotWithoutAnError) {
    Arm(sim::PowerFault::None, sim::ShutterFault::Stall);
    doc.liveGrab = 0;
    doc.captureRect = {0, 0, 640, 480};
    ASSERT_EQ(doc.camera.SetSizeMode(0), 1u);
    ASSERT_EQ(table.CreateBuffer(2, 640, 480, false), 2);
    const Image still = table.Fetch(2);
    // STOP pressed a while into the exposure: the document's abort reaches the camera.
    const auto start = clock.now();
    clock.setHook([&](VirtualClock::Duration now) {
        if (now - start > std::chrono::seconds(3) && doc.abort == 0) {
            doc.abort = 1;
            doc.camera.AbortCaptureImage(1);
        }
    });
    // The stalled exposure ends through the abort, with 0, no error and slot 2 unchanged.
    EXPECT_EQ(input.Execute(2), 0);
    clock.setHook(nullptr);
    EXPECT_EQ(doc.abort, 1);
    EXPECT_EQ(doc.pendingCode, 0);
    EXPECT_TRUE(table.Fetch(2).sharesPixelsWith(still));
}

TEST_F(CameraInputFaults, PowerCheckCodes) {
    struct Case {
        sim::PowerFault fault;
        int answer;
        int sub;
    };
    const Case cases[] = {
        {sim::PowerFault::None, 0, 0},      {sim::PowerFault::NotConnected, 2, 7},
        {sim::PowerFault::Status11, 1, 15}, {sim::PowerFault::Status12, 1, 16},
        {sim::PowerFault::Status13, 1, 17}, {sim::PowerFault::Failure, 1, 18},
    };
    for (const Case& c : cases) {
        // Each case first calls SetCameraPower with faults off, then arms the fault being tested
        // before checking power.
        Arm(sim::PowerFault::None, sim::ShutterFault::None);
        ASSERT_EQ(doc.camera.SetCameraPower(1, 0), 1u);
        Arm(c.fault, sim::ShutterFault::None);
        doc.pendingCode = doc.pendingSub = 0;
        // A check with power-up answers 0 when it passes, 2 when the camera is not connected and 1
        // for the other faults. Each failure also sets the sub-code mapped from its status.
        EXPECT_EQ(input.CheckPower(1), c.answer) << static_cast<int>(c.fault);
        EXPECT_EQ(doc.pendingSub, c.sub) << static_cast<int>(c.fault);
    }
}

}  // namespace
}  // namespace lumo
