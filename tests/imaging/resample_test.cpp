/*
 * Tests scaledSide, which scales a side by a percent, and resizeImage. resizeImage averages blocks
 * with round-half-up when halving and interpolates linearly between pixel centres when enlarging.
 * A single colour stays exact at every size and the pixel format is kept. A null source, a side of
 * zero or less, or a side above Image::kMaxSide gives a null picture. Same-size output is a new
 * buffer.
 */
#include "imaging/resample.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumo {
namespace {

Image filledWith(int width, int height, PixelFormat format, std::uint8_t value) {
    Image picture = Image::create(width, height, format);
    std::memset(picture.bits(), value, picture.byteSize());
    return picture;
}

TEST(ResampleTest, ReducedSidesOfShotSizes) {
    struct Case {
        int width, height, percent, wantWidth, wantHeight;
    };
    // 4116 × 75% = 3087 exactly. 2250 × 25% = 562.5 rounds down to 562, while 3 × 25% = 0.75 still
    // gives 1, so a side never shrinks to 0.
    const Case cases[] = {{4116, 3072, 75, 3087, 2304}, {4116, 3072, 50, 2058, 1536},
                          {4116, 3072, 25, 1029, 768},  {1372, 1024, 75, 1029, 768},
                          {1372, 1024, 25, 343, 256},   {2250, 3, 25, 562, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(scaledSide(c.width, c.percent), c.wantWidth);
        EXPECT_EQ(scaledSide(c.height, c.percent), c.wantHeight);
    }
}

TEST(ResampleTest, OneColourStaysThatColourAtEverySize) {
    const Image source = [] {
        Image p = Image::create(101, 77, PixelFormat::BGR24);
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) {
                p.row(y)[3 * x] = 17;
                p.row(y)[3 * x + 1] = 200;
                p.row(y)[3 * x + 2] = 255;
            }
        }
        return p;
    }();
    // Sizes include reductions, an enlargement, 1 × 1 and a change to one axis only, so any
    // weights that did not sum to one would show.
    const int sizes[][2] = {{75, 57}, {50, 38}, {25, 19}, {1, 1}, {333, 250}, {101, 3}};
    for (const auto& size : sizes) {
        const Image out = resizeImage(source, size[0], size[1]);
        ASSERT_EQ(out.width(), size[0]);
        ASSERT_EQ(out.height(), size[1]);
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                const std::uint8_t* p = out.row(y) + 3 * x;
                ASSERT_EQ(p[0], 17);
                ASSERT_EQ(p[1], 200);
                ASSERT_EQ(p[2], 255) << size[0] << "x" << size[1] << " at " << x << "," << y;
            }
        }
    }
}

TEST(ResampleTest, HalvingTakesTheMeanOfEachBlockAndKeepsGrey) {
    Image grey = Image::create(4, 2, PixelFormat::Gray8);
    const std::uint8_t top[] = {10, 20, 0, 255};
    const std::uint8_t bottom[] = {30, 41, 255, 255};
    std::memcpy(grey.row(0), top, 4);
    std::memcpy(grey.row(1), bottom, 4);
    const Image half = resizeImage(grey, 2, 1);
    ASSERT_EQ(half.format(), PixelFormat::Gray8);
    // (101 + 2) / 4 = 25 and (765 + 2) / 4 = 191.
    EXPECT_EQ(half.row(0)[0], 25);   // 101 / 4 = 25.25
    EXPECT_EQ(half.row(0)[1], 191);  // 765 / 4 = 191.25

    // A fine picture on two threads gives the same block means as the formula.
    Image big = Image::create(1000, 800, PixelFormat::BGR24);
    for (int y = 0; y < big.height(); ++y) {
        for (int i = 0; i < big.width() * 3; ++i) {
            // The pattern differs for each byte and row, so a wrong block or channel offset would
            // change the mean.
            big.row(y)[i] = static_cast<std::uint8_t>((i * 7 + y * 13) & 0xff);
        }
    }
    const Image bigHalf = resizeImage(big, 500, 400);
    // Rows at both ends and on either side of the middle are checked, along with the first and
    // last bytes of a row.
    for (int y : {0, 199, 200, 399}) {
        for (int i : {0, 1, 2, 600, 1499}) {
            const int x = i / 3;
            const int c = i % 3;
            const int sum = big.row(2 * y)[6 * x + c] + big.row(2 * y)[6 * x + 3 + c] +
                            big.row(2 * y + 1)[6 * x + c] + big.row(2 * y + 1)[6 * x + 3 + c];
            // Adding 2 before dividing rounds a mean of .5 up: a sum of 102 gives 26.
            EXPECT_EQ(bigHalf.row(y)[i], (sum + 2) / 4) << y << "," << i;
        }
    }
}

TEST(ResampleTest, EnlargingInterpolatesBetweenCentres) {
    Image ramp = Image::create(2, 1, PixelFormat::Gray8);
    ramp.row(0)[0] = 0;
    ramp.row(0)[1] = 200;
    // Output centres map to source positions -0.25, 0.25, 0.75 and 1.25. Clamped to 0..1, these
    // weight 0 and 200 to give 0, 50, 150 and 200.
    const Image wide = resizeImage(ramp, 4, 1);
    const std::uint8_t want[] = {0, 50, 150, 200};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(wide.row(0)[x], want[x]) << x;
    }
}

TEST(ResampleTest, RefusesWhatCannotBeMade) {
    const Image source = filledWith(8, 8, PixelFormat::BGR24, 9);
    EXPECT_TRUE(resizeImage(Image{}, 4, 4).isNull());
    EXPECT_TRUE(resizeImage(source, 0, 4).isNull());
    EXPECT_TRUE(resizeImage(source, 4, -1).isNull());
    EXPECT_TRUE(resizeImage(source, Image::kMaxSide + 1, 1).isNull());
    const Image same = resizeImage(source, 8, 8);
    // Unlike the format converters, a same-size resize still makes its own buffer.
    EXPECT_FALSE(same.sharesPixelsWith(source));
}

}  // namespace
}  // namespace lumo
