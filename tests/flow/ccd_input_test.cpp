#include "flow/ccd_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "camera/kro_ctrl2.h"
#include "flow/buffer_control.h"
#include "senslink/virtual_clock.h"

namespace lumo {
namespace {

class FakeCamDoc : public CameraInputDocument {
public:
    CKroCtrl2 camera;
    int liveGrab = 1, highRes = 0, dir90 = 0, stillMode = 0, shootBufferSize = 0;
    int shading = 0, rgb = 0, abort = 0;
    RectL liveRect{0, 0, 686, 512}, captureRect{}, cropRect{}, whiteRect{10, 10, 60, 60};
    int pendingCode = 0, pendingSub = 0, infoRecorded = 0;
    std::string sizeText;

    CKroCtrl2& Camera() override { return camera; }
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
    void SetImageSize(int w, int h) override {
        char text[32];
        std::snprintf(text, sizeof text, "%3dx%3d", w, h);
        sizeText = text;
    }
    void RecordCaptureInfo() override { ++infoRecorded; }
};

class CameraInput : public ::testing::Test {
protected:
    CameraInput() {
        input.SetBufferControl(&table);
        input.AttachCameraDocument(&doc);
    }
    // Orientation as the document sets it: angle and mirror to the camera, Dir90 for 90/270.
    void Orient(int code) {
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
            ASSERT_EQ(table.CreateBuffer(0, w, h, doc.dir90 == 1), 0);
            const Image before = table.Fetch(0);
            ASSERT_EQ(input.Execute(0), 1);
            const Image live = table.Fetch(0);
            EXPECT_TRUE(live.sharesPixelsWith(before));  // no new bitmap per frame
            EXPECT_EQ(live.width(), doc.dir90 ? h : w);
            EXPECT_EQ(live.height(), doc.dir90 ? w : h);
            // The simulated frame has red 160 everywhere: both ends were written.
            EXPECT_EQ(live.row(0)[2], 160);
            EXPECT_EQ(live.row(live.height() - 1)[3 * (live.width() - 1) + 2], 160);
            EXPECT_EQ(doc.pendingCode, 0);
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
        EXPECT_EQ(input.Execute(0), 0);
        EXPECT_EQ(doc.pendingCode, 110);
        EXPECT_EQ(doc.pendingSub, 3);
        EXPECT_TRUE(table.Fetch(0).sharesPixelsWith(before));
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
            doc.infoRecorded = 0;
            ASSERT_EQ(input.Execute(2), 1);
            const Image shot = table.Fetch(2);
            const int cw = c.crop.right - c.crop.left, ch = c.crop.bottom - c.crop.top;
            EXPECT_EQ(shot.width(), dir90 ? ch : cw);
            EXPECT_EQ(shot.height(), dir90 ? cw : ch);
            if (!dir90) {
                EXPECT_EQ(doc.sizeText, c.sizeText);
            }
            EXPECT_EQ(doc.infoRecorded, 1);
            EXPECT_EQ(doc.pendingCode, 0);
            EXPECT_EQ(shot.row(0)[2], 160);
            EXPECT_EQ(shot.row(shot.height() - 1)[3 * (shot.width() - 1) + 2], 160);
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
    const Case cases[] = {{10, 7, 7},   {11, 15, 15}, {12, 16, 16}, {13, 17, 17},
                          {14, 18, 18}, {20, 3, 0},   {1, 3, 0},    {9, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CKroCCDInput::ShotErrorSubCode(c.error), c.shot) << c.error;
        EXPECT_EQ(CKroCCDInput::PowerErrorSubCode(c.error), c.power) << c.error;
    }
}

TEST_F(CameraInput, PowerCheckAndDirectOperations) {
    EXPECT_EQ(input.CheckPower(0), 0);
    EXPECT_EQ(doc.camera.GetCameraPower(), 0);
    EXPECT_EQ(input.CheckPower(1), 0);  // the simulated camera comes up
    EXPECT_EQ(doc.pendingCode, 0);
    EXPECT_NE(input.PowerOff(), 0u);
    EXPECT_EQ(input.ReadExternalTrigger(), 0);
    // Not in live mode: priming does nothing.
    ASSERT_EQ(doc.camera.SetLiveMode(0), 1u);
    EXPECT_EQ(input.PrimeCamera(), 1);
    ASSERT_EQ(doc.camera.SetLiveMode(1), 1u);
    doc.captureRect = {0, 0, 4116, 3072};
    EXPECT_EQ(input.PrimeCamera(), 1);
    EXPECT_EQ(doc.pendingCode, 0);
    EXPECT_NE(input.RunWhiteBalance(), 0u);
    EXPECT_NE(input.RunBlackBalance(), 0u);
}

TEST_F(CameraInput, FrozenFrameIsTakenIntoTheTable) {
    ASSERT_EQ(doc.camera.SetLiveMode(1), 1u);
    EXPECT_EQ(input.TakeFrozenFrame(), 0);  // not created yet
    EXPECT_EQ(doc.pendingSub, 3);
    Orient(1);
    ASSERT_EQ(table.CreateFrozenFrame(686, 512, true), 0);
    doc.pendingCode = 0;
    EXPECT_EQ(input.TakeFrozenFrame(), 1);
    EXPECT_EQ(doc.pendingCode, 0);
    const Image frozen = table.GetFrozenFrame();
    EXPECT_EQ(frozen.width(), 512);
    EXPECT_EQ(frozen.row(frozen.height() - 1)[3 * 511 + 2], 160);
}

}  // namespace
}  // namespace lumo
