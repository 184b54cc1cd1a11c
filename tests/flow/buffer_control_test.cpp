/*
 * Checks CKroBufferControl, the table of image slots plus the current still and the frozen frame.
 * It covers the codes answered for out-of-range slots, how bitmaps are created with and without
 * rotation, and that stored and fetched images share pixels with the table instead of being
 * copied.
 */
#include "flow/buffer_control.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(BufferControl, OutOfRangeIndicesAnswerTheirCodesAndChangeNothing) {
    CKroBufferControl table;
    ASSERT_EQ(table.CreateBuffer(3, 8, 4, false), 3);
    const Image before = table.Fetch(3);
    // Each refusal has its own code: -998 for a fetch, -999 for a create and 0 for a store. None
    // of them changes slot 3.
    for (short index : {short{-1}, short{11}, short{-999}, short{32767}}) {
        Image out = before;
        EXPECT_EQ(table.FetchBuffer(index, out), -998) << index;
        // A refused fetch empties the output image, so the old pixels are not left behind in it.
        EXPECT_TRUE(out.isNull()) << index;
        EXPECT_EQ(table.CreateBuffer(index, 8, 4, false), -999) << index;
        EXPECT_EQ(table.StoreBuffer(index, before), 0) << index;
    }
    // Storing a null image is refused, and the slot keeps the same pixel buffer.
    EXPECT_EQ(table.StoreBuffer(3, Image()), 0);
    EXPECT_TRUE(table.Fetch(3).sharesPixelsWith(before));
}

TEST(BufferControl, CreateHonoursRotationAndRefusalKeepsSlot) {
    CKroBufferControl table;
    // A rotated bitmap swaps its sides: 686 x 512 becomes 512 wide and 686 high.
    ASSERT_EQ(table.CreateBuffer(2, 686, 512, true), 2);
    Image still = table.Fetch(2);
    EXPECT_EQ(still.width(), 512);
    EXPECT_EQ(still.height(), 686);
    EXPECT_EQ(still.format(), PixelFormat::BGR24);
    EXPECT_EQ(table.CreateBuffer(0, 686, 512, false), 0);
    EXPECT_EQ(table.Fetch(0).width(), 686);
    // A refused bitmap leaves the slot as it was.
    EXPECT_EQ(table.CreateBuffer(2, 0, 512, false), -999);
    EXPECT_EQ(table.CreateBuffer(2, 70000, 70000, false), -999);
    EXPECT_TRUE(table.Fetch(2).sharesPixelsWith(still));
    // A frozen frame has no slot index, so success is 0, and a refusal leaves it null.
    EXPECT_EQ(table.CreateFrozenFrame(-1, 5, false), -999);
    EXPECT_TRUE(table.GetFrozenFrame().isNull());
    EXPECT_EQ(table.CreateFrozenFrame(686, 512, true), 0);
    EXPECT_EQ(table.GetFrozenFrame().width(), 512);
}

TEST(BufferControl, SlotsShareThePixelsTheyAreGiven) {
    CKroBufferControl table;
    Image picture = Image::create(4, 2, PixelFormat::BGR24);
    ASSERT_EQ(table.StoreBuffer(5, picture), 1);
    Image fetched;
    ASSERT_EQ(table.FetchBuffer(5, fetched), 1);
    // Writing through the fetched image shows in the original, so a slot holds the caller's
    // pixels, not a copy.
    fetched.row(0)[0] = 77;
    EXPECT_EQ(picture.row(0)[0], 77);
    EXPECT_TRUE(table.Fetch(6).isNull());
    table.SetCurrentStill(picture);
    EXPECT_TRUE(table.GetCurrentStill().sharesPixelsWith(picture));
    table.SetFrozenFrame(picture);
    EXPECT_TRUE(table.GetFrozenFrame().sharesPixelsWith(picture));
}

}  // namespace
}  // namespace lumo
