/*
 * Tests a colour scale in which hue runs from 0 to 240, with 240 back at red, and luminance and
 * saturation also run to 240. hueColor gives the fully saturated colour of a hue, rgbToHls
 * converts a colour, and hlsToRgb converts back. Greys report hue 160 and saturation 0. Every hue
 * must survive a round trip, and out-of-range input is clamped.
 */
#include "imaging/hls_color.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(HlsColor, HuesGiveTheStoredColours) {
    const struct {
        int hue;
        Rgb colour;
    } cases[] = {
        {0, {255, 0, 0}},   {20, {255, 128, 0}},  {40, {255, 255, 0}},
        {68, {77, 255, 0}}, {80, {0, 255, 0}},    {120, {0, 255, 255}},
        {160, {0, 0, 255}}, {200, {255, 0, 255}}, {240, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hueColor(c.hue), c.colour) << c.hue;
    }
}

TEST(HlsColor, ColoursGiveHueLuminanceSaturation) {
    // Grey, black and white all report hue 160, so the whole struct is compared and not just
    // luminance.
    EXPECT_EQ(rgbToHls({255, 255, 255}), (Hls{160, 240, 0}));
    EXPECT_EQ(rgbToHls({0, 0, 0}), (Hls{160, 0, 0}));
    EXPECT_EQ(rgbToHls({128, 128, 128}), (Hls{160, 120, 0}));
    EXPECT_EQ(rgbToHls({255, 0, 0}), (Hls{0, 120, 240}));
    EXPECT_EQ(rgbToHls({0, 255, 0}), (Hls{80, 120, 240}));
    EXPECT_EQ(rgbToHls({0, 0, 255}), (Hls{160, 120, 240}));
    // A grey has no hue of its own: the conversion back gives the grey.
    EXPECT_EQ(hlsToRgb(160, 240, 0), (Rgb{255, 255, 255}));
    // Mid luminance 120 gives 127, while 128 grey reads as 120, so grey round trips are off by one
    // step.
    EXPECT_EQ(hlsToRgb(0, 120, 0), (Rgb{127, 127, 127}));
}

TEST(HlsColor, EverySaturatedHueReadsBackAsItsColour) {
    for (int hue = 0; hue <= 240; ++hue) {
        const Rgb colour = hueColor(hue);
        const Hls back = rgbToHls(colour);
        EXPECT_EQ(back.saturation, 240) << hue;
        // The colour is compared rather than the hue, because hues 0 and 240 give the same colour
        // and back.hue may be either.
        EXPECT_EQ(hueColor(back.hue), colour) << hue;
    }
    // Out-of-range input is clamped, not wrapped or read past a table.
    EXPECT_EQ(hlsToRgb(-5, 500, 999), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgbToHls({-3, 300, 0}), rgbToHls({0, 255, 0}));
}

}  // namespace
}  // namespace lumo
