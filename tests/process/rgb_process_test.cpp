/*
 * Tests the RGB component. Hint 0x200 loads the document's red, green and blue settings into table
 * indices, and Execute shifts the channels of a BGR24 frame held in a slot. Gray8 pictures and
 * empty slots give pending error 250/3. With the colour option on, an untrimmed still shot is cut
 * to the crop rectangle, and CorrectFrozenFrame applies the same tables to the buffer control's
 * frozen frame.
 */
#include "process/rgb_process.h"

#include <gtest/gtest.h>

#include "process_fakes.h"

namespace lumo {
namespace {

using namespace lumo::test;

TEST(RgbProcessTest, ChannelsShiftAndOnlyTrueColourIsTaken) {
    Wired<CKroRGBProcess> w;
    w.document.rgb[0] = -10;  // red: table 0
    w.document.rgb[1] = 0;    // green: table 10
    w.document.rgb[2] = 10;   // blue: table 20
    w.component.OnUpdateHint(0x200);
    // Settings -10, 0 and 10 become indices 0, 10 and 20, that is the setting plus 10.
    EXPECT_EQ(w.component.Tables().redIndex(), 0);
    EXPECT_EQ(w.component.Tables().greenIndex(), 10);
    EXPECT_EQ(w.component.Tables().blueIndex(), 20);

    const Image frame = filled(686, 512, 100);
    w.buffers.StoreBuffer(kLive, frame);
    ASSERT_EQ(w.component.Execute(kLive, kLive), 1);
    // On a uniform 100, blue (index 20) goes to 130, green (index 10) to 110 and red (index 0) to
    // 90.
    EXPECT_EQ(frame.row(7)[0], 130);
    EXPECT_EQ(frame.row(7)[1], 110);
    EXPECT_EQ(frame.row(7)[2], 90);
    // Byte 2058 follows the 686 * 3 = 2058 pixel bytes, so it is row padding and stays 100.
    EXPECT_EQ(frame.row(7)[2058], 100);  // padding

    const Image gray = filled(8, 8, 100, PixelFormat::Gray8);
    w.buffers.StoreBuffer(kLive, gray);
    EXPECT_EQ(w.component.Execute(kLive, kLive), 0);
    EXPECT_EQ(w.document.pending, std::make_pair(250, 3));
    // A refused picture stays in its slot unchanged, still sharing pixels with gray.
    EXPECT_TRUE(w.slot(kLive).sharesPixelsWith(gray));
    EXPECT_EQ(gray.bits()[0], 100);
    w.document.pending = {0, 0};
    // Slot 5 holds no image.
    EXPECT_EQ(w.component.Execute(5, 5), 0);  // an empty slot
    EXPECT_EQ(w.document.pending, std::make_pair(250, 3));
}

TEST(RgbProcessTest, TrimsAnUntrimmedShotWhenColourIsOnAndCorrectsTheFrozenFrame) {
    Wired<CKroRGBProcess> w;
    w.document.still = true;
    w.document.shootBufferSize = 4;
    w.document.rgbOption = true;
    // The crop starts at column 1 and is 2250 wide, so the 2252-column still is cut down to 2250
    // columns.
    w.document.crop = {1, 0, 2251, 1800};
    w.buffers.StoreBuffer(kStill, columns(2252, 1800));
    ASSERT_EQ(w.component.Execute(kStill, kStill), 1);
    EXPECT_EQ(w.slot(kStill).width(), 2250);
    EXPECT_EQ(w.document.imageSize, std::make_pair(2250, 1800));

    EXPECT_EQ(w.component.CorrectFrozenFrame(), 0);  // no frozen frame yet
    EXPECT_EQ(w.document.pending, std::make_pair(250, 3));
    w.buffers.SetFrozenFrame(filled(686, 512, 50));
    w.component.OnUpdateHint(0x200);  // settings 0: every channel + 10
    ASSERT_EQ(w.component.CorrectFrozenFrame(), 1);
    // With settings 0, each channel index is 10, which takes 50 to 60 as green did on 100 above.
    EXPECT_EQ(w.buffers.GetFrozenFrame().row(3)[4], 60);
}

}  // namespace
}  // namespace lumo
