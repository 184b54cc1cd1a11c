/*
 * Tests toBgr24 and toGray8, which convert between grey and colour pictures row by row, and
 * isGreyPicture, which is true only when every pixel's three channels are equal. A picture already
 * in the wanted format comes back sharing its pixels, and a null picture stays null.
 */
#include "imaging/pixel_ops.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumo {
namespace {

// Odd widths give padded rows; each picture row holds its own values.
Image greyRamp(int width, int height) {
    Image grey = Image::create(width, height, PixelFormat::Gray8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The largest value, 7 × 16 + 2 = 114, fits a byte, and each row differs, so swapped
            // or misaligned rows would show.
            grey.row(y)[x] = static_cast<std::uint8_t>(x * 16 + y);
        }
    }
    return grey;
}

TEST(PixelOps, GreyAndColourConvertBothWaysRowByRow) {
    // Widths that are not multiples of 4 leave row padding, so a conversion that ignored stride
    // would shift later rows.
    for (const int width : {1, 3, 5, 8}) {
        const Image grey = greyRamp(width, 3);
        const Image colour = toBgr24(grey);
        ASSERT_EQ(colour.format(), PixelFormat::BGR24);
        ASSERT_EQ(colour.width(), width);
        ASSERT_EQ(colour.height(), 3);
        EXPECT_TRUE(isGreyPicture(colour));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = colour.row(y) + 3 * x;
                EXPECT_EQ(p[0], grey.row(y)[x]);
                EXPECT_EQ(p[1], grey.row(y)[x]);
                EXPECT_EQ(p[2], grey.row(y)[x]);
            }
        }
        const Image back = toGray8(colour);
        ASSERT_EQ(back.format(), PixelFormat::Gray8);
        for (int y = 0; y < 3; ++y) {
            // Only width bytes per row are compared, since the padding is not picture data.
            EXPECT_TRUE(std::equal(back.row(y), back.row(y) + width, grey.row(y))) << y;
        }
    }
}

TEST(PixelOps, PicturesAlreadyInTheFormatAreSharedNotCopied) {
    const Image grey = greyRamp(4, 2);
    const Image colour = toBgr24(grey);
    EXPECT_TRUE(toGray8(grey).sharesPixelsWith(grey));
    EXPECT_TRUE(toBgr24(colour).sharesPixelsWith(colour));
    EXPECT_TRUE(toBgr24(Image()).isNull());
    Image tinted = colour.clone();
    // Changing one byte of pixel (0, 1) makes its channels differ, which is enough to make the
    // picture not grey.
    tinted.row(1)[2] ^= 1;
    EXPECT_FALSE(isGreyPicture(tinted));
}

}  // namespace
}  // namespace lumo
