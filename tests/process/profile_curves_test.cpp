#include "process/profile_curves.h"

#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
}  // namespace lumo
