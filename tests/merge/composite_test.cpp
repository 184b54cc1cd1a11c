/*
 * Checks recompose, which adds the BGR bytes of up to nine shifted layers into one composite as
 * large as the widest and tallest layer, and reports the largest sum. When that sum M is above 255
 * every byte becomes sum * 255 / M, so a single bright overlap dims the whole picture; otherwise
 * the plain sum is stored. Grey and null layers add nothing, layers past nine are dropped, and a
 * composite over the size caps fails and leaves the output null. The last test compares the
 * 16-byte row kernels against a plain per-byte sum over random layouts.
 */
#include "merge/composite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "merge/merge_fixture.h"

namespace lumo {
namespace {

using merge_test::at;
using merge_test::Bgr;
using merge_test::filled;
using merge_test::put;

TEST(Composite, SumsScaleByTheOneLargestSum) {
    // Two red channels overlap at one pixel: M = 510 halves everything, elsewhere too.
    Image a = filled(4, 2, {0, 0, 0});
    Image b = filled(4, 2, {0, 0, 0});
    put(a, 1, 1, {0, 0, 255});
    put(b, 1, 1, {0, 0, 255});
    put(a, 3, 0, {0, 0, 255});
    put(b, 0, 0, {0, 100, 0});
    const CompositeLayer layers[] = {{&a, 0, 0}, {&b, 0, 0}};
    Image composite;
    // Red sums are 510 at (1,1) and 255 at (3,0); with M = 510 they become 255 and 255 * 255 / 510
    // = 127, and the lone green 100 becomes 50.
    const CompositeResult result = recompose(layers, composite);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.largestSum, 510);
    EXPECT_EQ(at(composite, 1, 1), (Bgr{0, 0, 255}));
    EXPECT_EQ(at(composite, 3, 0), (Bgr{0, 0, 127}));
    EXPECT_EQ(at(composite, 0, 0), (Bgr{0, 50, 0}));

    // No sum above 255: the plain sum.
    Image c = filled(4, 2, {10, 20, 30});
    const CompositeLayer plain[] = {{&c, 0, 0}, {&c, 0, 0}};
    // The largest sum, 30 + 30 = 60, is under 256, so each byte is the plain sum of the two
    // layers.
    EXPECT_EQ(recompose(plain, composite).largestSum, 60);
    EXPECT_EQ(at(composite, 2, 1), (Bgr{20, 40, 60}));
}

TEST(Composite, ShiftsPlaceAChannelInStoredRows) {
    const Image field = filled(200, 200, {});
    const Image channel = filled(100, 100, {0, 0, 9});
    struct Case {
        int dx, dy;
        int left, right, bottom, top;  // covered columns and memory rows, end exclusive
    };
    const Case cases[] = {
        {0, 0, 0, 100, 0, 100},      // lower-left quarter
        {0, 100, 0, 100, 100, 200},  // upper-left quarter
        {150, 0, 150, 200, 0, 100},  // only its left 50 columns fall inside
        {-30, -40, 0, 70, 0, 60},    // its upper-right part at the corner
        {500, 0, 0, 0, 0, 0},        // wholly outside: left out
        {0, -100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The 200x200 black field fixes the canvas size, so the channel's shift decides which part
        // lands inside; dx moves columns right and dy moves memory rows up.
        const CompositeLayer layers[] = {{&field, 0, 0}, {&channel, c.dx, c.dy}};
        Image composite;
        ASSERT_TRUE(recompose(layers, composite).ok);
        ASSERT_EQ(composite.width(), 200);
        ASSERT_EQ(composite.height(), 200);
        // Every case's bounds are multiples of ten, so sampling each tenth column and row still
        // lands on both sides of every edge.
        for (int i = 0; i < 200; i += 10) {
            for (int x = 0; x < 200; x += 10) {
                const bool inside = x >= c.left && x < c.right && i >= c.bottom && i < c.top;
                ASSERT_EQ(at(composite, x, i).r, inside ? 9 : 0)
                    << c.dx << "," << c.dy << " at " << x << "," << i;
            }
        }
    }
}

TEST(Composite, SizeFollowsTheLayersAndNoLayerClearsToBlack) {
    const Image wide = filled(300, 10, {1, 1, 1});
    const Image tall = filled(10, 200, {2, 2, 2});
    const Image grey = Image::create(500, 500, PixelFormat::Gray8);
    Image composite = filled(686, 512, {5, 5, 5});
    // The default-constructed last layer has no image; it and the Gray8 layer neither widen the
    // canvas nor add to it, so the size is 300x200 from the BGR layers and (5,5) holds 1 + 2.
    const std::vector<CompositeLayer> layers = {{&wide, 0, 0}, {&tall, 0, 0}, {&grey, 0, 0}, {}};
    ASSERT_TRUE(recompose(layers, composite).ok);
    EXPECT_EQ(composite.width(), 300);
    EXPECT_EQ(composite.height(), 200);
    EXPECT_EQ(at(composite, 5, 5), (Bgr{3, 3, 3}));
    EXPECT_EQ(at(composite, 299, 199), (Bgr{0, 0, 0}));
    EXPECT_EQ(at(composite, 5, 199), (Bgr{2, 2, 2}));  // rows are split between two threads

    // With no layers the previous 300x200 size is kept and every byte is cleared to 0.
    ASSERT_TRUE(recompose({}, composite).ok);
    EXPECT_EQ(composite.width(), 300);
    EXPECT_EQ(at(composite, 5, 5), (Bgr{0, 0, 0}));
}

TEST(Composite, AtMostNineChannelsAndACappedSize) {
    const Image full = filled(2, 2, {255, 255, 255});
    const std::vector<CompositeLayer> many(40, CompositeLayer{&full, 0, 0});
    Image composite;
    // Forty full layers would sum 40 * 255, but only nine are added; scaling 9 * 255 by itself
    // gives 255.
    EXPECT_EQ(recompose(many, composite).largestSum, 9 * 255);
    EXPECT_EQ(at(composite, 0, 0), (Bgr{255, 255, 255}));

    // Widest and tallest from two layers: their product is beyond the caps.
    const Image wide = Image::create(Image::kMaxSide, 1, PixelFormat::BGR24);
    const Image tall = Image::create(1, Image::kMaxSide, PixelFormat::BGR24);
    const CompositeLayer huge[] = {{&wide, 0, 0}, {&tall, 0, 0}};
    // Each layer fits the side limit alone, but the canvas takes the largest width and the largest
    // height, kMaxSide squared pixels, which is refused.
    EXPECT_FALSE(recompose(huge, composite).ok);
    EXPECT_TRUE(composite.isNull());
}

// The row kernels cut each row where layers start and end and work 16 bytes at a time: random
// sizes, shifts and channel counts against a plain per-byte sum catch a stretch or tail that
// is summed wrongly, in the byte pass and in the scaled one.
TEST(Composite, MatchesAPlainSumForAnyShiftAndCount) {
    // A fixed seed makes the 300 trials repeat the same layouts on every run.
    std::mt19937 random(21);
    for (int trial = 0; trial < 300; ++trial) {
        const int count = 1 + static_cast<int>(random() % 9);
        // Values below 256 / count keep any sum of count values at most 255, testing the plain
        // pass; every third trial allows up to 255 so the scaled pass is hit. For count 3, values
        // run 0 to 84 and sums reach at most 252.
        const int top = trial % 3 == 0 ? 256 : 256 / count;  // a third may pass 255
        std::vector<Image> images;
        std::vector<CompositeLayer> layers;
        for (int k = 0; k < count; ++k) {
            const int w = 1 + static_cast<int>(random() % 40);
            const int h = 1 + static_cast<int>(random() % 6);
            images.push_back(Image::create(w, h, PixelFormat::BGR24));
            for (int i = 0; i < h; ++i) {
                for (int x = 0; x < w * 3; ++x) {
                    images.back().memRow(i)[x] = static_cast<std::uint8_t>(random() % top);
                }
            }
        }
        for (int k = 0; k < count; ++k) {
            // Shifts of -15 to 14 columns and -3 to 2 rows push layers past both edges of a canvas
            // at most 40 by 6.
            const int dx = static_cast<int>(random() % 30) - 15;
            const int dy = static_cast<int>(random() % 6) - 3;
            layers.push_back({&images[static_cast<std::size_t>(k)], dx, dy});
        }
        int width = 0;
        int height = 0;
        for (const Image& image : images) {
            width = std::max(width, image.width());
            height = std::max(height, image.height());
        }
        // The reference adds each layer byte at its shifted position, dropping what falls outside
        // the canvas of largest width and height.
        std::vector<int> sums(static_cast<std::size_t>(width * 3 * height), 0);
        for (const CompositeLayer& layer : layers) {
            for (int i = 0; i < layer.image->height(); ++i) {
                for (int x = 0; x < layer.image->width(); ++x) {
                    const int cx = x + layer.dx;
                    const int ci = i + layer.dy;
                    if (cx < 0 || cx >= width || ci < 0 || ci >= height) {
                        continue;
                    }
                    for (int c = 0; c < 3; ++c) {
                        sums[static_cast<std::size_t>((ci * width + cx) * 3 + c)] +=
                            layer.image->memRow(i)[x * 3 + c];
                    }
                }
            }
        }
        const int largest = *std::max_element(sums.begin(), sums.end());
        Image composite;
        const CompositeResult result = recompose(layers, composite);
        ASSERT_TRUE(result.ok);
        ASSERT_EQ(result.largestSum, largest) << "trial " << trial;
        for (int i = 0; i < height; ++i) {
            for (int x = 0; x < width * 3; ++x) {
                const int sum = sums[static_cast<std::size_t>(i * width * 3 + x)];
                // Integer division truncates here, and the composite must match it byte for byte.
                const int expected = largest > 255 ? sum * 255 / largest : sum;
                ASSERT_EQ(composite.memRow(i)[x], expected)
                    << "trial " << trial << " row " << i << " byte " << x;
            }
        }
    }
}

}  // namespace
}  // namespace lumo
