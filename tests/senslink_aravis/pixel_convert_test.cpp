#include "senslink/aravis/pixel_convert.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumo::arv {
namespace {

// A flat colour seen through each mosaic: every pixel must come back as that colour, so a
// pattern read with the wrong phase (red and blue exchanged, green misplaced) shows at once.
TEST(PixelConvert, BayerMosaicsOfAFlatColourComeBackExact) {
    const std::uint8_t blue = 30, green = 120, red = 200;
    struct Case {
        const char* name;
        int redX, redY;  // the red cell of the 2 x 2 tile
    };
    const Case cases[] = {
        {"BayerRG8", 0, 0}, {"BayerGR8", 1, 0}, {"BayerGB8", 0, 1}, {"BayerBG8", 1, 1}};
    const int w = 7, h = 5;  // odd sizes: the edges of every phase
    for (const Case& c : cases) {
        PixelFormat f;
        ASSERT_TRUE(pixelFormatFromName(c.name, f)) << c.name;
        const std::size_t stride = w + 3;  // padded rows
        std::vector<std::uint8_t> src(stride * h, 0xEE);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool rx = (x & 1) == c.redX, ry = (y & 1) == c.redY;
                src[y * stride + x] = rx && ry ? red : (!rx && !ry ? blue : green);
            }
        }
        std::vector<std::uint8_t> bgr(3 * w * h, 0);
        convertToBgr(f, src.data(), w, h, stride, bgr.data());
        for (int i = 0; i < w * h; ++i) {
            ASSERT_EQ(bgr[3 * i], blue) << c.name << " pixel " << i;
            ASSERT_EQ(bgr[3 * i + 1], green) << c.name << " pixel " << i;
            ASSERT_EQ(bgr[3 * i + 2], red) << c.name << " pixel " << i;
        }
    }
}

TEST(PixelConvert, PackedAndGreyFormats) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> src;  // two pixels
        std::vector<std::uint8_t> bgr;
    };
    const Case cases[] = {
        {"BGR8", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {"RGB8", {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
        {"Mono8", {7, 250}, {7, 7, 7, 250, 250, 250}},
        {"Mono16",
         {0xFF, 0x12, 0x00, 0xAB},
         {0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB}},  // little-endian
    };
    for (const Case& c : cases) {
        PixelFormat f;
        ASSERT_TRUE(pixelFormatFromName(c.name, f)) << c.name;
        EXPECT_EQ(bytesPerPixel(f) * 2, static_cast<int>(c.src.size())) << c.name;
        std::vector<std::uint8_t> bgr(6, 0);
        convertToBgr(f, c.src.data(), 2, 1, c.src.size(), bgr.data());
        EXPECT_EQ(bgr, c.bgr) << c.name;
        EXPECT_STREQ(pixelFormatName(f), c.name);
    }
    PixelFormat f;
    EXPECT_FALSE(pixelFormatFromName("Mono12Packed", f));
    EXPECT_FALSE(pixelFormatFromName("", f));
}

}  // namespace
}  // namespace lumo::arv
