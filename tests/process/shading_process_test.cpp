/*
 * Checks the shading process component through the Wired fake from process_fakes. Update hint
 * 0x400 builds, rebuilds or releases the gain tables from the document's level and option, and
 * Execute corrects a live frame in place. ExecuteWithNext joins shading with a following colour
 * process in one sweep for live frames only. A still shot is trimmed to its crop rectangle unless
 * the colour option is set.
 */
#include "process/shading_process.h"

#include <gtest/gtest.h>

#include <cstring>

#include "process/rgb_process.h"
#include "process_fakes.h"

namespace lumo {
namespace {

using namespace lumo::test;

TEST(ShadingProcessTest, TablesFollowTheHintAndLiveFramesAreCorrectedInPlace) {
    Wired<CKroShadingProcess> w;
    const Image frame = filled(686, 512, 200);
    w.buffers.StoreBuffer(kLive, frame);
    // With no tables built yet the frame is passed on with its bytes unchanged.
    EXPECT_EQ(w.component.Execute(kLive, kLive), 1);  // no tables yet: passed on untouched
    EXPECT_EQ(frame.row(0)[0], 200);

    // 0x200 is the hint the colour process reacts to in the next test. The shading process ignores
    // it.
    w.component.OnUpdateHint(0x200);  // not its hint
    EXPECT_FALSE(w.component.TablesExist());
    w.component.OnUpdateHint(0x400);
    ASSERT_TRUE(w.component.TablesExist());
    EXPECT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_TRUE(w.slot(kLive).sharesPixelsWith(frame));
    // The corner goes from 200 to 255, the clamp seen at level 100, which the next check confirms
    // is the level built. The centre pixel is unchanged.
    EXPECT_EQ(frame.row(0)[0], 255);
    EXPECT_EQ(frame.row(256)[3 * 343], 200);

    // A negative level keeps the last build; levels past 100 are built as 100.
    w.document.shadingLevel = -1;
    // −1 is not rebuilt, so the level-100 tables from the last build stay.
    w.component.OnUpdateHint(0x400);
    EXPECT_EQ(w.component.Tables().level(), 100);
    w.document.shadingLevel = 500;
    w.document.shadingOption = true;
    w.component.OnUpdateHint(0x400);
    EXPECT_EQ(w.component.Tables().level(), 100);
    w.document.shadingOption = false;
    w.component.OnUpdateHint(0x400);
    // Turning the option off releases the tables.
    EXPECT_FALSE(w.component.TablesExist());

    // A buffer that is not a 24-bit picture is refused and stays in its slot.
    w.document.shadingOption = true;
    w.component.OnUpdateHint(0x400);
    const Image gray = filled(686, 512, 9, PixelFormat::Gray8);
    w.buffers.StoreBuffer(kLive, gray);
    // The gray buffer is refused with 0, and the document is left with the pending pair (260, 3).
    EXPECT_EQ(w.component.Execute(kLive, kLive), 0);
    EXPECT_EQ(w.document.pending, std::make_pair(260, 3));
    EXPECT_TRUE(w.slot(kLive).sharesPixelsWith(gray));
}

// Shading and colour joined in one sweep give a live frame the bytes of the two in turn; shots
// and any other following process are left to run on their own.
TEST(ShadingProcessTest, LiveFrameTakesShadingAndColourInOneSweep) {
    // With the option off, no shading is applied and the joined sweep must match the colour
    // process alone.
    for (const bool tables : {true, false}) {
        Wired<CKroShadingProcess> joined;
        Wired<CKroShadingProcess> alone;
        Wired<CKroRGBProcess> colour;
        colour.document.rgb[0] = 7;
        colour.document.rgb[1] = -4;
        colour.document.rgb[2] = 2;
        colour.component.OnUpdateHint(0x200);
        for (auto* w : {&joined, &alone}) {
            w->document.shadingLevel = 60;
            w->document.shadingOption = tables;
            w->component.OnUpdateHint(0x400);
        }
        Image frame = filled(686, 512, 0);
        for (std::size_t i = 0; i < frame.byteSize(); ++i) {
            // Multiplying by 7919 and shifting gives a varied byte pattern, so any mix-up between
            // the channels or the order of the steps shows.
            frame.bits()[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
        }
        Image expected = frame.clone();
        joined.buffers.StoreBuffer(kLive, frame);
        ASSERT_EQ(joined.component.ExecuteWithNext(kLive, colour.component), 1);
        EXPECT_TRUE(joined.slot(kLive).sharesPixelsWith(frame));

        alone.buffers.StoreBuffer(kLive, expected);
        ASSERT_EQ(alone.component.Execute(kLive, kLive), 1);
        colour.buffers.StoreBuffer(kLive, expected);
        ASSERT_EQ(colour.component.Execute(kLive, kLive), 1);
        // The joined result must equal shading followed by colour, byte for byte.
        EXPECT_EQ(std::memcmp(frame.bits(), expected.bits(), frame.byteSize()), 0) << tables;
    }

    Wired<CKroShadingProcess> shot;
    Wired<CKroRGBProcess> colour;
    shot.document.still = true;
    // ExecuteWithNext returns −1 for a still shot, and for a next process that is not the colour
    // process, leaving each to run separately.
    EXPECT_EQ(shot.component.ExecuteWithNext(kStill, colour.component), -1);
    Wired<CKroShadingProcess> live;
    CKroItoIProcess other;
    EXPECT_EQ(live.component.ExecuteWithNext(kLive, other), -1);
}

TEST(ShadingProcessTest, UntrimmedShotIsTrimmedToItsCropRectangle) {
    struct Case {
        bool dir90, rgbOption, tables;
        int width, height;  // afterwards
    };
    const Case cases[] = {
        {false, false, true, 2250, 1800},
        {true, false, true, 1800, 2250},
        {false, true, true, 2252, 1800},    // the colour process trims after it
        {false, false, false, 2250, 1800},  // no tables: still trimmed
    };
    for (const Case& c : cases) {
        Wired<CKroShadingProcess> w;
        // Only still shots of this buffer size, carrying trim and crop rectangles, are trimmed.
        w.document.still = true;
        w.document.shootBufferSize = 4;
        w.document.dir90 = c.dir90;
        w.document.rgbOption = c.rgbOption;
        w.document.shadingLevel = 0;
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
            EXPECT_EQ(shot.row(0)[0], 1);  // the first column was cut off
            // The document's image size follows the trimmed picture.
            EXPECT_EQ(w.document.imageSize, std::make_pair(2250, 1800));
        }
    }
}

}  // namespace
}  // namespace lumo
