/*
 * Tests the 256-entry tone tables built from brightness, contrast and gamma slider positions, the
 * text shown for a gamma position, and bestFit. bestFit picks the slider pair that stretches a
 * picture's grey span. Expected values are worked numbers of the table arithmetic, including where
 * results are truncated and clamped.
 */
#include "merge/tone_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumo {
namespace {

// Builds a one-row BGR24 picture of greys: each listed value fills all three bytes of its pixel.
Image greyRamp(std::initializer_list<int> values) {
    Image image = Image::create(static_cast<int>(values.size()), 1, PixelFormat::BGR24);
    int x = 0;
    for (int v : values) {
        std::memset(image.row(0) + x * 3, v, 3);
        ++x;
    }
    return image;
}

TEST(ToneTable, BrightnessAndContrast) {
    const ToneTable identity = toneTable(0, 0);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(identity[v], v);
    }
    const ToneTable fit = toneTable(1, 70);
    // These values fit (v - 128) * (1 + contrast / 100) + 128 + brightness * 255 / 100, clamped to
    // 0..255. For example, 200 gives 72 * 1.7 + 130 = 252.4, kept as 252, and 50 gives -2.6,
    // clamped to 0.
    EXPECT_EQ(fit[50], 0);
    EXPECT_EQ(fit[128], 130);
    EXPECT_EQ(fit[200], 252);
    EXPECT_EQ(fit[255], 255);
    const ToneTable dark = toneTable(-100, 0);  // offset -255 + 128
    EXPECT_EQ(dark[255], 0);
    const ToneTable flat = toneTable(0, -100);  // factor 0: every value at the offset
    EXPECT_EQ(flat[0], 128);
    EXPECT_EQ(flat[255], 128);
    // Truncated, not rounded: -1 * 1.5 + 128 = 126.5 gives 126; -1 * 255 / 100 is -2, not -3.
    EXPECT_EQ(toneTable(0, 50)[127], 126);
    EXPECT_EQ(toneTable(-1, 0)[128], 126);
}

TEST(ToneTable, Gamma) {
    const struct {
        int position;
        const char* text;
    } texts[] = {{-100, "0.1"}, {0, "1.0"}, {50, "3.0"}, {100, "5.0"}, {-20, "0.8"}};
    for (const auto& c : texts) {
        EXPECT_EQ(gammaText(c.position), c.text) << c.position;
    }
    // Each entry is 255 * (v / 255) raised to 1 / gamma. Gamma 5.0 lifts 64 to 193, while gamma
    // 0.1 (exponent 10) brings 128 down to 0.25, truncated to 0.
    const ToneTable bright = toneGammaTable(100);
    EXPECT_EQ(bright[0], 0);
    EXPECT_EQ(bright[64], 193);  // 255 * (64 / 255)^(1 / 5)
    // The top entry is only required to land at 254 or above, not exactly at 255.
    EXPECT_GE(bright[255], 254);
    const ToneTable dark = toneGammaTable(-100);
    EXPECT_EQ(dark[128], 0);  // 255 * (128 / 255)^10 = 0.25
    EXPECT_GE(dark[255], 254);
}

TEST(ToneTable, BestFit) {
    // The pair is {contrast, brightness}. The span 50..200 gives 70 and 1, the same settings with
    // which toneTable(1, 70) above sends 50 to 0 and 200 to 252.
    EXPECT_EQ(bestFit(greyRamp({0, 50, 128, 200})), (ToneFit{70, 1}));
    // Only non-zero values count as the smallest.
    EXPECT_EQ(bestFit(greyRamp({0, 0, 100, 255})), (ToneFit{64, -32}));
    // Narrow spans ask for more than the sliders hold.
    EXPECT_EQ(bestFit(greyRamp({120, 130})), (ToneFit{100, 29}));
    // Nothing to stretch: one value, all zero, no picture.
    EXPECT_EQ(bestFit(greyRamp({0, 77, 77})), std::nullopt);
    EXPECT_EQ(bestFit(greyRamp({0, 0, 0})), std::nullopt);
    EXPECT_EQ(bestFit(Image()), std::nullopt);
}

}  // namespace
}  // namespace lumo
