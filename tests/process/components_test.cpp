/*
 * Tests each process component by wiring it to a CKroBufferControl of numbered picture slots and
 * to a FakeDocument. FakeDocument answers every ProcessDocument query from a plain field and
 * records what components report back: pending errors, image size, focus measurements and the
 * focus rectangle. Execute(src, dst) returns 1 on success. On failure it returns 0 and leaves a
 * (code, subCode) pending error. OnUpdateHint rereads settings only when the component's own bit
 * is set, so each test also checks that a foreign bit does nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "flow/buffer_control.h"
#include "process/focus_process.h"
#include "process/noise_cut_process.h"
#include "process/process_document.h"
#include "process/profile_process.h"
#include "process/rgb_process.h"
#include "process/shading_process.h"

namespace lumo {
namespace {

// Slot indices used for the live frame and the still shot.
constexpr short kLive = 0;
constexpr short kStill = 2;

struct FakeDocument : ProcessDocument {
    // The last pending error reported; {0, 0} means none is pending.
    std::pair<int, int> pending{0, 0};
    bool still = false, highRes = false, dir90 = false, fine = true, rgbOption = false;
    bool shadingOption = true;
    int shootBufferSize = 0;
    // Trim and crop default to the full 4116 by 3072 frame, so nothing is cut unless a test
    // narrows them.
    RectL trim{0, 0, 4116, 3072};
    RectL crop{0, 0, 4116, 3072};
    std::pair<int, int> imageSize{0, 0};
    std::int16_t shadingLevel = 100;
    int colorMode = 0;
    std::int16_t rgb[3] = {0, 0, 0};
    int focusMeasured = 0;
    LivePoint focus{320, 256};
    int rotateReverseMode = 0;
    LiveRect focusRect{};
    std::int16_t profilePosition = 256;
    int liveWindowLeft = 1;

    void SetPendingError(int code, int subCode) override { pending = {code, subCode}; }
    void ClearPendingError() override { pending = {0, 0}; }
    bool IsStillMode() const override { return still; }
    bool IsHighResolutionLive() const override { return highRes; }
    bool IsDir90() const override { return dir90; }
    bool IsFineMode() const override { return fine; }
    int GetShootBufferSize() const override { return shootBufferSize; }
    bool IsRGBOption() const override { return rgbOption; }
    RectL GetTrimRect() const override { return trim; }
    RectL GetCropRect() const override { return crop; }
    void SetImageSize(int width, int height) override { imageSize = {width, height}; }
    bool IsShadingOption() const override { return shadingOption; }
    std::int16_t GetShadingLevel() const override { return shadingLevel; }
    int GetCameraColorMode() override { return colorMode; }
    void GetRGBSettings(std::int16_t& r, std::int16_t& g, std::int16_t& b) const override {
        r = rgb[0];
        g = rgb[1];
        b = rgb[2];
    }
    void MeasureFocusValue() override { ++focusMeasured; }
    LivePoint GetFocusPosition() const override { return focus; }
    int GetRotateReverseMode() const override { return rotateReverseMode; }
    void SetCameraFocusRect(const LiveRect& rect) override { focusRect = rect; }
    std::int16_t GetProfilePosition() const override { return profilePosition; }
    int GetLiveWindowLeft() const override { return liveWindowLeft; }
};

// memset covers the row padding too, so every byte, padding included, starts at value.
Image filled(int width, int height, std::uint8_t value, PixelFormat format = PixelFormat::BGR24) {
    Image picture = Image::create(width, height, format);
    std::memset(picture.bits(), value, picture.byteSize());
    return picture;
}

// Each pixel's blue byte holds its column modulo 256.
Image columns(int width, int height) {
    Image picture = Image::create(width, height, PixelFormat::BGR24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the blue byte is written, so after a crop the first byte of a row shows which
            // column came first.
            picture.row(y)[3 * x] = static_cast<std::uint8_t>(x);
        }
    }
    return picture;
}

template <typename Component>
struct Wired {
    // Buffers and document are declared before the component, so they are built before it and
    // destroyed after it.
    CKroBufferControl buffers;
    FakeDocument document;
    Component component;
    Wired() {
        component.SetBufferControl(&buffers);
        component.AttachProcessDocument(&document);
    }
    Image slot(short index) { return buffers.Fetch(index); }
};

TEST(ShadingProcessTest, TablesFollowTheHintAndLiveFramesAreCorrectedInPlace) {
    Wired<CKroShadingProcess> w;
    const Image frame = filled(686, 512, 200);
    w.buffers.StoreBuffer(kLive, frame);
    // With no shading tables the frame passes through with its pixels unchanged.
    EXPECT_EQ(w.component.Execute(kLive, kLive), 1);  // no tables yet: passed on untouched
    EXPECT_EQ(frame.row(0)[0], 200);

    w.component.OnUpdateHint(0x200);  // not its hint
    EXPECT_FALSE(w.component.TablesExist());
    w.component.OnUpdateHint(0x400);
    ASSERT_TRUE(w.component.TablesExist());
    EXPECT_EQ(w.component.Execute(kLive, kLive), 1);
    // The slot still shares the frame's pixels, so correction was done in place. The corner rises
    // from 200 to 255 while the centre pixel (343, 256) stays at 200.
    EXPECT_TRUE(w.slot(kLive).sharesPixelsWith(frame));
    EXPECT_EQ(frame.row(0)[0], 255);
    EXPECT_EQ(frame.row(256)[3 * 343], 200);

    // A negative level keeps the last build; levels past 100 are built as 100.
    w.document.shadingLevel = -1;
    w.component.OnUpdateHint(0x400);
    EXPECT_EQ(w.component.Tables().level(), 100);
    w.document.shadingLevel = 500;
    w.document.shadingOption = true;
    w.component.OnUpdateHint(0x400);
    EXPECT_EQ(w.component.Tables().level(), 100);
    w.document.shadingOption = false;
    w.component.OnUpdateHint(0x400);
    EXPECT_FALSE(w.component.TablesExist());

    // A buffer that is not a 24-bit picture is refused and stays in its slot.
    w.document.shadingOption = true;
    w.component.OnUpdateHint(0x400);
    const Image gray = filled(686, 512, 9, PixelFormat::Gray8);
    w.buffers.StoreBuffer(kLive, gray);
    // A grey buffer is refused with error (260, 3) and stays in its slot untouched.
    EXPECT_EQ(w.component.Execute(kLive, kLive), 0);
    EXPECT_EQ(w.document.pending, std::make_pair(260, 3));
    EXPECT_TRUE(w.slot(kLive).sharesPixelsWith(gray));
}

TEST(ShadingProcessTest, UntrimmedShotIsTrimmedToItsCropRectangle) {
    struct Case {
        bool dir90, rgbOption, tables;
        int width, height;  // afterwards
    };
    // An untrimmed 2252 by 1800 shot cropped by {1, 0, 2251, 1800} becomes 2250 wide. With dir90
    // the shot is 1800 by 2252 and becomes 1800 by 2250.
    const Case cases[] = {
        {false, false, true, 2250, 1800},
        {true, false, true, 1800, 2250},
        {false, true, true, 2252, 1800},    // the colour process trims after it
        {false, false, false, 2250, 1800},  // no tables: still trimmed
    };
    for (const Case& c : cases) {
        Wired<CKroShadingProcess> w;
        w.document.still = true;
        w.document.shootBufferSize = 4;
        w.document.dir90 = c.dir90;
        w.document.rgbOption = c.rgbOption;
        w.document.shadingLevel = 0;
        // The trim rectangle is 3184 - 932 = 2252 by 2436 - 636 = 1800, the size of the untrimmed
        // shot.
        w.document.trim = {932, 636, 3184, 2436};
        w.document.crop = {1, 0, 2251, 1800};
        w.document.shadingOption = c.tables;
        w.component.OnUpdateHint(0x400);
        w.buffers.StoreBuffer(kStill, c.dir90 ? columns(1800, 2252) : columns(2252, 1800));
        ASSERT_EQ(w.component.Execute(kStill, kStill), 1);
        const Image shot = w.slot(kStill);
        EXPECT_EQ(shot.width(), c.width) << c.dir90 << c.rgbOption << c.tables;
        EXPECT_EQ(shot.height(), c.height);
        if (!c.rgbOption && !c.dir90) {
            // Column 0 was removed, so the first blue byte now holds 1.
            EXPECT_EQ(shot.row(0)[0], 1);  // the first column was cut off
            EXPECT_EQ(w.document.imageSize, std::make_pair(2250, 1800));
        }
    }
}

TEST(RgbProcessTest, ChannelsShiftAndOnlyTrueColourIsTaken) {
    Wired<CKroRGBProcess> w;
    // Each setting maps to table index setting + 10.
    w.document.rgb[0] = -10;  // red: table 0
    w.document.rgb[1] = 0;    // green: table 10
    w.document.rgb[2] = 10;   // blue: table 20
    w.component.OnUpdateHint(0x200);
    EXPECT_EQ(w.component.Tables().redIndex(), 0);
    EXPECT_EQ(w.component.Tables().greenIndex(), 10);
    EXPECT_EQ(w.component.Tables().blueIndex(), 20);

    const Image frame = filled(686, 512, 100);
    w.buffers.StoreBuffer(kLive, frame);
    ASSERT_EQ(w.component.Execute(kLive, kLive), 1);
    // In BGR order blue rose by 30, green by 10 and red fell by 10.
    EXPECT_EQ(frame.row(7)[0], 130);
    EXPECT_EQ(frame.row(7)[1], 110);
    EXPECT_EQ(frame.row(7)[2], 90);
    // 686 × 3 = 2058 is the first byte past the pixels of row 7, so the padding is left alone.
    EXPECT_EQ(frame.row(7)[2058], 100);  // padding

    const Image gray = filled(8, 8, 100, PixelFormat::Gray8);
    w.buffers.StoreBuffer(kLive, gray);
    // A grey buffer and the empty slot 5 are both refused with (250, 3), and the grey bytes stay
    // unchanged.
    EXPECT_EQ(w.component.Execute(kLive, kLive), 0);
    EXPECT_EQ(w.document.pending, std::make_pair(250, 3));
    EXPECT_TRUE(w.slot(kLive).sharesPixelsWith(gray));
    EXPECT_EQ(gray.bits()[0], 100);
    w.document.pending = {0, 0};
    EXPECT_EQ(w.component.Execute(5, 5), 0);  // an empty slot
    EXPECT_EQ(w.document.pending, std::make_pair(250, 3));
}

TEST(RgbProcessTest, TrimsAnUntrimmedShotWhenColourIsOnAndCorrectsTheFrozenFrame) {
    Wired<CKroRGBProcess> w;
    w.document.still = true;
    w.document.shootBufferSize = 4;
    w.document.rgbOption = true;
    w.document.crop = {1, 0, 2251, 1800};
    w.buffers.StoreBuffer(kStill, columns(2252, 1800));
    ASSERT_EQ(w.component.Execute(kStill, kStill), 1);
    // With the colour option on, this process makes the crop the shading test left undone: 2252 to
    // 2250.
    EXPECT_EQ(w.slot(kStill).width(), 2250);
    EXPECT_EQ(w.document.imageSize, std::make_pair(2250, 1800));

    // Correcting the frozen frame before one is set fails with the same (250, 3) error.
    EXPECT_EQ(w.component.CorrectFrozenFrame(), 0);  // no frozen frame yet
    EXPECT_EQ(w.document.pending, std::make_pair(250, 3));
    w.buffers.SetFrozenFrame(filled(686, 512, 50));
    w.component.OnUpdateHint(0x200);  // settings 0: every channel + 10
    ASSERT_EQ(w.component.CorrectFrozenFrame(), 1);
    // 50 + 10 = 60 with the settings reloaded by the hint.
    EXPECT_EQ(w.buffers.GetFrozenFrame().row(3)[4], 60);
}

TEST(NoiseCutProcessTest, FilterModesAndFailures) {
    struct Case {
        int mode;
        std::uint8_t atOutlier;
    };
    // Mode 0 replaces the 255 outlier with 50, the value around it. Mode 2 gives 73, and mode 1
    // leaves it at 255.
    const Case cases[] = {{0, 50}, {2, 73}, {1, 255}};
    for (const Case& c : cases) {
        Wired<CKroNoiseCutProcess> w;
        w.component.SetFilterMode(c.mode);
        Image picture = filled(9, 7, 50);
        // Bytes 12 to 14 of row 3 are all three channels of pixel 4 in the 9 by 7 picture.
        std::memset(picture.row(3) + 12, 255, 3);
        w.buffers.StoreBuffer(kStill, picture);
        ASSERT_EQ(w.component.Execute(kStill, kStill), 1);
        EXPECT_EQ(w.slot(kStill).row(3)[12], c.atOutlier) << c.mode;
        // Hint 0x100 resets the filter mode to 0 whatever it was.
        w.component.OnUpdateHint(0x100);
        EXPECT_EQ(w.component.FilterMode(), 0);
    }
    Wired<CKroNoiseCutProcess> empty;
    EXPECT_EQ(empty.component.Execute(kStill, kStill), 0);
    // Executing an empty slot fails with (210, 1).
    EXPECT_EQ(empty.document.pending, std::make_pair(210, 1));
}

TEST(FocusProcessTest, MeasuresEveryPassAndPlacesTheRectangleOnItsHint) {
    Wired<CKroFocusProcess> w;
    EXPECT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(w.component.Execute(kLive, kLive), 1);
    // Each Execute measures focus once, with or without a hint.
    EXPECT_EQ(w.document.focusMeasured, 2);

    w.document.focus = {680, 500};
    w.component.OnUpdateHint(0x20);  // not its hint
    EXPECT_EQ(w.document.focusRect, LiveRect{});
    w.component.OnUpdateHint(0x40);
    // The 80 by 80 rectangle around (680, 500) would overrun the 686 by 512 frame, so it is pushed
    // back to end at its edges.
    EXPECT_EQ(w.document.focusRect, (LiveRect{606, 432, 686, 512}));
    w.document.rotateReverseMode = 1;
    w.document.dir90 = true;
    w.document.focus = {10, 10};
    w.component.OnUpdateHint(0x40);
    // With rotation and dir90 set, a focus at (10, 10) yields a rectangle against the right of a
    // 512-wide frame.
    EXPECT_EQ(w.document.focusRect, (LiveRect{432, 0, 512, 80}));
}

TEST(ProfileProcessTest, DrawsThePositionedRowAndRefusesOtherPictures) {
    Wired<CKroProfileProcess> w;
    // Before any hint the profile row is 128; hint 0x20 reads the document's position.
    EXPECT_EQ(w.component.ProfileRow(), 128);
    w.document.profilePosition = 300;
    w.component.OnUpdateHint(0x20);
    EXPECT_EQ(w.component.ProfileRow(), 300);

    Image frame = filled(686, 512, 77);
    // A white row 300 puts the whole graph at its top.
    std::memset(frame.row(300), 255, 3 * 686);
    w.buffers.StoreBuffer(kLive, frame);
    ASSERT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(frame.row(53)[3 * 10], 255);  // blue, drawn last, on top at 255
    // With liveWindowLeft 1 the line is one pixel thick, so row 52 keeps 77. With 0 it is two
    // pixels thick and row 52 turns white.
    EXPECT_EQ(frame.row(52)[3 * 10], 77);   // main display: one pixel wide
    w.document.liveWindowLeft = 0;
    std::memset(frame.row(300), 255, 3 * 686);
    ASSERT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(frame.row(52)[3 * 10], 255);  // sub display: two pixels wide

    // Rows run 0 to 511, so position 512 draws nothing and the frame stays byte for byte the same.
    w.document.profilePosition = 512;  // below the last row
    w.component.OnUpdateHint(0x20);
    const Image before = frame.clone();
    ASSERT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(std::memcmp(before.bits(), frame.bits(), frame.byteSize()), 0);

    w.buffers.StoreBuffer(kLive, filled(8, 8, 1, PixelFormat::Gray8));
    // Grey pictures are refused with (220, 3).
    EXPECT_EQ(w.component.Execute(kLive, kLive), 0);
    EXPECT_EQ(w.document.pending, std::make_pair(220, 3));
}

}  // namespace
}  // namespace lumo
