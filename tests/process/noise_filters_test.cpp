/*
 * Tests NoiseFilters::apply, a 3 x 3 median or mean filter that rewrites each colour byte of a
 * BGR24 or Gray8 picture in place. At the edges the border pixels repeat. The row padding is left
 * as it was, and a null image is refused.
 */
#include "process/noise_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace lumo {
namespace {

Image uniform(int width, int height, PixelFormat format, std::uint8_t value) {
    Image picture = Image::create(width, height, format);
    std::memset(picture.bits(), value, picture.byteSize());
    return picture;
}

TEST(NoiseFiltersTest, MedianRemovesAnOutlierAndMeanSpreadsIt) {
    struct Case {
        NoiseFilters::Kind kind;
        int x, y;  // the outlier, in picture coordinates
        std::uint8_t atOutlier, atNeighbour;
    };
    const Case cases[] = {
        {NoiseFilters::Kind::Median, 4, 3, 50, 50},
        {NoiseFilters::Kind::Mean, 4, 3, 73, 73},  // (8 * 50 + 255 + 4) / 9
        // In a corner the edge pixels repeat: the outlier is counted four times.
        {NoiseFilters::Kind::Mean, 0, 0, 141, 73},  // (4 * 255 + 5 * 50 + 4) / 9
        {NoiseFilters::Kind::Median, 0, 0, 50, 50},
    };
    // Each case runs in both formats. channels is 3 or 1, so the outlier sets every byte of its
    // pixel.
    for (PixelFormat format : {PixelFormat::BGR24, PixelFormat::Gray8}) {
        for (const Case& c : cases) {
            NoiseFilters filters;
            Image picture = uniform(9, 7, format, 50);
            const int channels = picture.bytesPerPixel();
            for (int k = 0; k < channels; ++k) {
                picture.row(c.y)[channels * c.x + k] = 255;
            }
            ASSERT_TRUE(filters.apply(picture, c.kind));
            for (int k = 0; k < channels; ++k) {
                EXPECT_EQ(picture.row(c.y)[channels * c.x + k], c.atOutlier);
                // The diagonal neighbour's window holds the outlier once. Its mean is (255 + 8 *
                // 50 + 4) / 9 = 73 both in the interior and at the corner, where (1, 1) sees (0,
                // 0) only once.
                EXPECT_EQ(picture.row(c.y + 1)[channels * (c.x + 1) + k], c.atNeighbour);
                // The far corner (8, 6) lies outside every window that holds the outlier, so it
                // stays 50.
                EXPECT_EQ(picture.row(6)[channels * 8 + k], 50);
            }
        }
    }
}

TEST(NoiseFiltersTest, MedianOfEveryWindowAndPaddingUntouched) {
    std::mt19937 random(11);
    NoiseFilters filters;
    for (int round = 0; round < 3; ++round) {
        Image picture = Image::create(13, 9, PixelFormat::BGR24);  // 39 of 40 bytes per row
        for (std::size_t i = 0; i < picture.byteSize(); ++i) {
            // The padding bytes are filled with random data too, so the check at byte 39 shows
            // whether the filter wrote past the pixels.
            picture.bits()[i] = static_cast<std::uint8_t>(random());
        }
        const Image before = picture.clone();
        ASSERT_TRUE(filters.apply(picture, NoiseFilters::Kind::Median));
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 13; ++x) {
                for (int c = 0; c < 3; ++c) {
                    std::uint8_t window[9];
                    int n = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            // Clamping the coordinates repeats the border pixels, which is the
                            // edge rule the filter is checked against.
                            const int yy = std::clamp(y + dy, 0, 8);
                            const int xx = std::clamp(x + dx, 0, 12);
                            window[n++] = before.row(yy)[3 * xx + c];
                        }
                    }
                    // nth_element at index 4 gives the median of the nine values.
                    std::nth_element(window, window + 4, window + 9);
                    ASSERT_EQ(picture.row(y)[3 * x + c], window[4]) << x << "," << y;
                }
            }
            // Byte 39 is the single padding byte after the 13 * 3 pixel bytes.
            EXPECT_EQ(picture.row(y)[39], before.row(y)[39]);
        }
    }
    // In a 1 x 1 picture every window is the one pixel repeated nine times, so the mean stays 9.
    Image one = uniform(1, 1, PixelFormat::BGR24, 9);
    EXPECT_TRUE(filters.apply(one, NoiseFilters::Kind::Mean));
    EXPECT_EQ(one.bits()[0], 9);
    Image null;
    // A default Image holds no pixels and apply returns false.
    EXPECT_FALSE(filters.apply(null, NoiseFilters::Kind::Median));
}

}  // namespace
}  // namespace lumo
