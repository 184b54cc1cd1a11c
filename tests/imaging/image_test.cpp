/*
 * Tests Image: rows padded to four bytes, zeroed creation, bottom-up storage, refusal of
 * impossible sizes without throwing, shared copies versus clone(), and crop() clamped to the
 * picture. row(y) counts picture rows from the top, while memRow and bits() follow memory order.
 */
#include "imaging/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace lumo {
namespace {

TEST(ImageTest, StrideIsBitmapRowLengthPaddedToFourBytes) {
    struct Case {
        int width;
        PixelFormat format;
        int stride;
    };
    // Stride is width times bytes per pixel rounded up to a multiple of 4. For example, 686 × 3 =
    // 2058 becomes 2060, and a Gray8 width of 5 becomes 8.
    const Case cases[] = {
        {1, PixelFormat::BGR24, 4},        {2, PixelFormat::BGR24, 8},
        {3, PixelFormat::BGR24, 12},       {5, PixelFormat::BGR24, 16},
        {686, PixelFormat::BGR24, 2060},   {1, PixelFormat::Gray8, 4},
        {4, PixelFormat::Gray8, 4},        {5, PixelFormat::Gray8, 8},
        {4116, PixelFormat::BGR24, 12348},
    };
    for (const Case& c : cases) {
        const Image image = Image::create(c.width, 2, c.format);
        ASSERT_FALSE(image.isNull()) << c.width;
        EXPECT_EQ(image.stride(), c.stride) << "width " << c.width;
        // byteSize includes the padding: stride × height.
        EXPECT_EQ(image.byteSize(), static_cast<std::size_t>(c.stride) * 2);
    }
}

TEST(ImageTest, CreationIsZeroFilled) {
    const Image image = Image::create(7, 5, PixelFormat::BGR24);
    for (std::size_t i = 0; i < image.byteSize(); ++i) {
        ASSERT_EQ(image.bits()[i], 0) << i;
    }
}

TEST(ImageTest, RowsAreStoredBottomUp) {
    Image image = Image::create(3, 4, PixelFormat::Gray8);
    for (int y = 0; y < 4; ++y) {
        image.row(y)[0] = static_cast<std::uint8_t>(10 + y);
    }
    // Memory row 0 is the bottom picture row.
    EXPECT_EQ(image.memRow(0)[0], 13);
    EXPECT_EQ(image.memRow(3)[0], 10);
    EXPECT_EQ(image.bits()[0], 13);
    EXPECT_EQ(image.bits()[3 * image.stride()], 10);
}

TEST(ImageTest, AbsurdSizesAreRefusedWithoutThrowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Zero and negative sides, sides past the limit and products too large for int are all refused
    // by returning a null image.
    const int sizes[][2] = {{0, 1},     {1, 0},         {-1, 5},   {5, -1},  {kMax, kMax},
                            {65536, 1}, {65535, 65535}, {kMax, 1}, {1, kMax}};
    for (const auto& s : sizes) {
        EXPECT_TRUE(Image::create(s[0], s[1], PixelFormat::BGR24).isNull()) << s[0] << "x" << s[1];
    }
    // sizeAcceptable takes a wide integer, so a 2^40 width is passed without overflowing at the
    // call.
    EXPECT_FALSE(Image::sizeAcceptable(1LL << 40, 1, PixelFormat::BGR24));
    EXPECT_TRUE(Image::sizeAcceptable(4116, 3072, PixelFormat::BGR24));
}

TEST(ImageTest, CopiesSharePixelsAndCloneDoesNot) {
    Image a = Image::create(4, 4, PixelFormat::BGR24);
    // A plain copy shares the pixel buffer, while clone() makes its own.
    Image shared = a;
    Image copy = a.clone();
    a.row(1)[2] = 99;
    EXPECT_TRUE(shared.sharesPixelsWith(a));
    EXPECT_EQ(shared.row(1)[2], 99);
    EXPECT_FALSE(copy.sharesPixelsWith(a));
    EXPECT_EQ(copy.row(1)[2], 0);
    // Cloning a null image stays null.
    EXPECT_TRUE(Image().clone().isNull());
}

// Each BGR pixel holds x in its first byte, y in its second and 7 in its third, so a crop's corner
// pixels show which source coordinates they came from. Test sides stay below 256.
Image numbered(int width, int height) {
    Image image = Image::create(width, height, PixelFormat::BGR24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
        }
    }
    return image;
}

TEST(ImageTest, CropClampsToThePicture) {
    const Image source = numbered(10, 8);
    struct Case {
        int left, top, width, height;
        int outWidth, outHeight, firstX, firstY;
    };
    // The rectangle is cut to the picture. For example, (-3, -2, 6, 5) spans x -3..2 and y -2..2,
    // leaving 3 × 3 from (0, 0); (7, 6, 10, 10) leaves 10 - 7 = 3 wide and 8 - 6 = 2 high.
    const Case cases[] = {
        {2, 3, 4, 2, 4, 2, 2, 3},    // inside
        {-3, -2, 6, 5, 3, 3, 0, 0},  // over the top-left corner
        {7, 6, 10, 10, 3, 2, 7, 6},  // over the bottom-right corner
        {-5, -5, 100, 100, 10, 8, 0, 0},
    };
    for (const Case& c : cases) {
        const Image part = source.crop(c.left, c.top, c.width, c.height);
        ASSERT_FALSE(part.isNull());
        EXPECT_EQ(part.width(), c.outWidth);
        EXPECT_EQ(part.height(), c.outHeight);
        EXPECT_EQ(part.row(0)[0], c.firstX);
        EXPECT_EQ(part.row(0)[1], c.firstY);
        // The far corner checks that the whole clamped span was copied, not just the start.
        const std::uint8_t* last = part.row(part.height() - 1) + 3 * (part.width() - 1);
        EXPECT_EQ(last[0], c.firstX + c.outWidth - 1);
        EXPECT_EQ(last[1], c.firstY + c.outHeight - 1);
    }
}

TEST(ImageTest, CropOutsideOrEmptyIsRefused) {
    const Image source = numbered(10, 8);
    // These rectangles start at or past the right or bottom edge, end at or before 0, have a zero
    // or negative side, or have a left plus width that would overflow int.
    const int rects[][4] = {
        {10, 0, 5, 5}, {0, 8, 5, 5},
        {-5, 0, 5, 5}, {0, -5, 5, 5},
        {2, 2, 0, 3},  {2, 2, 3, 0},
        {2, 2, -1, 3}, {std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::max(), 1}};
    for (const auto& r : rects) {
        EXPECT_TRUE(source.crop(r[0], r[1], r[2], r[3]).isNull())
            << r[0] << "," << r[1] << " " << r[2] << "x" << r[3];
    }
    // Cropping a null image gives null.
    EXPECT_TRUE(Image().crop(0, 0, 1, 1).isNull());
}

}  // namespace
}  // namespace lumo
