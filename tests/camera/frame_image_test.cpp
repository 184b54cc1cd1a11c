#include "camera/frame_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lumo {
namespace {

// Frame whose pixel at picture (x, y), y from the top, holds x, y and 0xEE; memory rows are
// bottom-up and padded.
std::vector<std::uint8_t> CoordinateFrame(SenslinkFrame& f, int width, int height) {
    f.width = width;
    f.height = height;
    f.bytesPerLine = static_cast<std::int32_t>(BitmapRowLength(width));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(f.bytesPerLine) * height, 0xCC);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(height - 1 - y) *
                                                static_cast<std::size_t>(f.bytesPerLine);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x);
            row[3 * x + 1] = static_cast<std::uint8_t>(y);
            row[3 * x + 2] = 0xEE;
        }
    }
    f.pixels = pixels.data();
    return pixels;
}

TEST(TrimStill, CopiesTheRequestedPictureRowsBottomRowFirst) {
    SenslinkFrame frame;
    const auto pixels = CoordinateFrame(frame, 24, 20);
    const RectL trim{5, 3, 18, 11};  // 13 x 8, with 3 rows above and 9 below
    std::vector<std::uint8_t> out(13 * 8 * 3 + 3, 0x55);
    ASSERT_TRUE(TrimStill(frame, trim, out.data()));
    auto pixel = [&](int x, int memoryRow) { return &out[(memoryRow * 13 + x) * 3]; };
    // Memory row 0 of the result is its bottom picture row, picture row 10 of the frame.
    EXPECT_EQ(pixel(0, 0)[0], 5);
    EXPECT_EQ(pixel(0, 0)[1], 10);
    EXPECT_EQ(pixel(12, 0)[0], 17);
    EXPECT_EQ(pixel(0, 7)[1], 3);  // top picture row
    EXPECT_EQ(pixel(12, 7)[0], 17);
    EXPECT_EQ(pixel(12, 7)[2], 0xEE);
    EXPECT_EQ(out[13 * 8 * 3], 0x55);  // nothing past the packed rows
}

TEST(TrimStill, RefusesRectanglesOutsideTheFrame) {
    SenslinkFrame frame;
    const auto pixels = CoordinateFrame(frame, 24, 20);
    std::vector<std::uint8_t> out(24 * 21 * 3);
    const RectL refused[] = {
        {0, 0, 25, 20}, {0, 0, 24, 21}, {-1, 0, 5, 5}, {5, 5, 5, 9}, {6, 5, 5, 9}};
    for (const RectL& r : refused) {
        EXPECT_FALSE(TrimStill(frame, r, out.data())) << r.left << "," << r.right;
    }
    EXPECT_TRUE(TrimStill(frame, RectL{0, 0, 24, 20}, out.data()));
}

}  // namespace
}  // namespace lumo
