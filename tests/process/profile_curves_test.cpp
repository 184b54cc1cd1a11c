#include "process/profile_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace lumo {
namespace {

struct Bgr {
    std::uint8_t b, g, r;
    bool operator==(const Bgr&) const = default;
};

Bgr pixel(const Image& frame, int x, int y) {
    const std::uint8_t* p = frame.row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

constexpr Bgr kRed{0, 0, 255};
constexpr Bgr kGreen{0, 255, 0};
constexpr Bgr kBlue{255, 0, 0};
constexpr Bgr kGrey{77, 77, 77};

// A live frame of grey with one row holding the given colour.
Image frameWithRow(int width, int height, int row, Bgr colour) {
    Image frame = Image::create(width, height, PixelFormat::BGR24);
    std::memset(frame.bits(), 77, frame.byteSize());
    for (int x = 0; x < width; ++x) {
        std::memcpy(frame.row(row) + 3 * x, &colour, 3);
    }
    return frame;
}

TEST(ProfileCurvesTest, ValuesMapToRowsAboveTheBottom) {
    struct Case {
        int height, value, y;
    };
    const Case cases[] = {
        {512, 0, 512},   {512, 255, 53},  {512, 1, 510},    {512, 100, 332},
        {512, 128, 281}, {686, 255, 227}, {1024, 255, 565}, {100, 255, -359},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileCurves::curveY(c.height, c.value), c.y) << c.height << " " << c.value;
    }
}

TEST(ProfileCurvesTest, CurvesOfTheRowAsReadBeforeDrawing) {
    // The profile row itself lies where the red curve is drawn; green and blue still come
    // from the row as it was.
    for (int penWidth : {1, 2}) {
        SCOPED_TRACE(penWidth);
        ProfileCurves curves;
        Image frame = frameWithRow(686, 512, 53, Bgr{0, 100, 255});
        ASSERT_TRUE(curves.draw(frame, 53, penWidth));
        for (int x : {0, 10, 400, 684}) {
            EXPECT_EQ(pixel(frame, x, 53), kRed) << x;
            EXPECT_EQ(pixel(frame, x, 332), kGreen) << x;
            EXPECT_EQ(pixel(frame, x, 200), kGrey) << x;
        }
        // Blue 0 lies just below the frame: only a wide pen reaches the bottom row.
        EXPECT_EQ(pixel(frame, 10, 511), penWidth == 2 ? kBlue : kGrey);
        EXPECT_EQ(pixel(frame, 10, 52), penWidth == 2 ? kRed : kGrey);
        EXPECT_EQ(pixel(frame, 10, 54), kGrey);
    }
}

TEST(ProfileCurvesTest, LaterCurvesCoverEarlierOnesAndSteepStepsAreJoined) {
    ProfileCurves curves;
    Image frame = frameWithRow(64, 512, 5, Bgr{200, 200, 200});
    // Column 20 jumps from 200 to 0 and back: the curves run down to y = 512 and back up.
    std::memset(frame.row(5) + 3 * 20, 0, 3);
    ASSERT_TRUE(curves.draw(frame, 5, 1));
    const int y = ProfileCurves::curveY(512, 200);
    EXPECT_EQ(pixel(frame, 10, y), kBlue);  // all three at one height: blue was drawn last
    int joined = 0;
    for (int row = y + 1; row < 512; ++row) {
        joined += pixel(frame, 19, row) == kBlue || pixel(frame, 20, row) == kBlue ||
                  pixel(frame, 21, row) == kBlue;
    }
    EXPECT_EQ(joined, 512 - y - 1);
}

TEST(ProfileCurvesTest, RowsOutsideTheFrameDrawNothingAndCurvesAreClipped) {
    ProfileCurves curves;
    for (int row : {-1, 512, 100000}) {
        Image frame = frameWithRow(686, 512, 0, Bgr{255, 255, 255});
        const Image before = frame.clone();
        ASSERT_TRUE(curves.draw(frame, row, 2));
        EXPECT_EQ(std::memcmp(frame.bits(), before.bits(), frame.byteSize()), 0) << row;
    }
    // A short frame: 255 would lie far above its top.
    Image low = frameWithRow(40, 100, 0, Bgr{255, 255, 255});
    const Image before = low.clone();
    ASSERT_TRUE(curves.draw(low, 0, 2));
    EXPECT_EQ(std::memcmp(low.bits(), before.bits(), low.byteSize()), 0);
    // Rotated live frames are 512 wide and 686 high.
    Image rotated = frameWithRow(512, 686, 600, Bgr{0, 0, 255});
    ASSERT_TRUE(curves.draw(rotated, 600, 1));
    EXPECT_EQ(pixel(rotated, 511 - 1, 227), kRed);
    Image gray = Image::create(16, 16, PixelFormat::Gray8);
    EXPECT_FALSE(curves.draw(gray, 3, 1));
}

// The curves as the plain rule draws them: each segment from (x, y[x]) to (x + 1, y[x + 1])
// without its end point, the first half of its rows in column x and the second in column x + 1,
// every point a pen x pen stamp clipped to the frame; red, then green, then blue.
void drawPlainly(Image& frame, int row, int pen) {
    std::vector<std::uint8_t> values(frame.row(row), frame.row(row) + 3 * frame.width());
    auto stamp = [&](int x, int y, Bgr colour) {
        const int from = -(pen / 2);
        for (int dy = from; dy < from + pen; ++dy) {
            for (int dx = from; dx < from + pen; ++dx) {
                if (x + dx >= 0 && x + dx < frame.width() && y + dy >= 0 &&
                    y + dy < frame.height()) {
                    std::memcpy(frame.row(y + dy) + 3 * (x + dx), &colour, 3);
                }
            }
        }
    };
    const std::pair<int, Bgr> curves[3] = {{2, kRed}, {1, kGreen}, {0, kBlue}};
    for (const auto& [offset, colour] : curves) {
        for (int x = 0; x + 1 < frame.width(); ++x) {
            const int y0 = ProfileCurves::curveY(frame.height(), values[3 * x + offset]);
            const int y1 = ProfileCurves::curveY(frame.height(), values[3 * x + 3 + offset]);
            const int rows = std::abs(y1 - y0);
            const int step = y1 > y0 ? 1 : -1;
            if (rows == 0) {
                stamp(x, y0, colour);
            }
            for (int k = 0; k < rows; ++k) {
                stamp(k < (rows + 1) / 2 ? x : x + 1, y0 + step * k, colour);
            }
        }
    }
}

// Random rows (noise and slow waves) on frames short enough to clip the curves, with every pen
// width: the same pixels as the plain rule.
TEST(ProfileCurvesTest, RandomRowsMatchThePlainRule) {
    std::mt19937 random(4);
    ProfileCurves curves;
    struct Case {
        int width, height, row;
    };
    const Case cases[] = {{1, 50, 10}, {2, 300, 0}, {37, 120, 119}, {686, 512, 256}};
    for (const Case& c : cases) {
        for (int pen = 1; pen <= 3; ++pen) {
            for (const bool noise : {true, false}) {
                Image frame = frameWithRow(c.width, c.height, c.row, kGrey);
                for (int x = 0; x < 3 * c.width; ++x) {
                    frame.row(c.row)[x] = static_cast<std::uint8_t>(
                        noise ? random() : 128 + 120 * std::sin(x * 0.01 + pen));
                }
                Image expected = frame.clone();
                ASSERT_TRUE(curves.draw(frame, c.row, pen));
                drawPlainly(expected, c.row, pen);
                EXPECT_EQ(std::memcmp(frame.bits(), expected.bits(), frame.byteSize()), 0)
                    << c.width << " x " << c.height << " pen " << pen << " noise " << noise;
            }
        }
    }
}

}  // namespace
}  // namespace lumo
