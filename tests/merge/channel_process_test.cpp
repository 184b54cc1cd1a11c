/*
 * Checks processChannel, which turns a BGR picture into a same-sized BGR channel image under a
 * ChannelSettings. The helpers run it on one pixel, and the last test runs it on a whole picture.
 * In merge-channel mode one component is taken and tinted by the colour at colorPosition, with the
 * tone table applied between two colour steps. In the default mode the ticked planes are kept and
 * toned. The last test also checks in-place writing, resizing and refusal of a grey source.
 */
#include "merge/channel_process.h"

#include <gtest/gtest.h>

#include "merge/merge_fixture.h"

namespace lumo {
namespace {

using merge_test::at;
using merge_test::Bgr;
using merge_test::filled;
using merge_test::put;

ChannelSettings tinted(SourceComponent component, int position) {
    ChannelSettings s;
    s.mode = MergeMode::MergeChannel;
    s.component = component;
    s.colorPosition = position;
    return s;
}

// Runs on a 1x1 picture so each case checks exactly one output pixel.
Bgr processed(Bgr pixel, const ChannelSettings& settings) {
    const Image source = filled(1, 1, pixel);
    Image channel;
    EXPECT_TRUE(processChannel(source, settings, channel));
    return at(channel, 0, 0);
}

TEST(ChannelProcess, MergeChannelTintsTheChosenComponent) {
    // Bgr is blue, green, red. Positions 0, 2 and 4 all give grey scale, so the three Y cases
    // differ only in their source. In the last case position 25 gives 255,128,0, so green 200
    // becomes red 200 * 255 / 255 = 200 and green 200 * 128 / 255 = 100.
    const struct {
        Bgr source;
        ChannelSettings settings;
        Bgr expected;
    } cases[] = {
        {{0, 0, 255}, tinted(SourceComponent::Y, 0), {76, 76, 76}},     // Y of red, grey scale
        {{0, 255, 0}, tinted(SourceComponent::Y, 4), {153, 153, 153}},  // Y of green
        {{255, 0, 0}, tinted(SourceComponent::Y, 2), {25, 25, 25}},     // Y of blue
        {{10, 20, 200}, tinted(SourceComponent::R, 5), {0, 0, 200}},    // red tint
        {{10, 20, 200}, tinted(SourceComponent::B, 85), {0, 10, 0}},    // blue into green
        {{0, 200, 0}, tinted(SourceComponent::G, 25), {0, 100, 200}},   // hue 20: 255,128,0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(processed(c.source, c.settings), c.expected);
    }
}

TEST(ChannelProcess, MergeChannelAppliesTheColourAgainWithTheToneTable) {
    // The green value is scaled by the colour twice with the tone step between: 200 becomes 100,
    // then 82, then 41.
    ChannelSettings s = tinted(SourceComponent::G, 25);  // 255, 128, 0
    s.contrast = 70;
    s.brightness = 1;
    // Colour step: 200 -> (200, 100, 0); tone table: T[200] = 252, T[100] = 82;
    // colour again: 252 * 255 / 255 and 82 * 128 / 255.
    EXPECT_EQ(processed({0, 200, 0}, s), (Bgr{0, 41, 252}));
}

TEST(ChannelProcess, StackRgbKeepsTheTickedPlanes) {
    ChannelSettings s;
    EXPECT_EQ(processed({10, 20, 30}, s), (Bgr{10, 20, 30}));
    // An unticked plane comes out as 0 whatever its source value.
    s.inputGreen = false;
    EXPECT_EQ(processed({10, 20, 30}, s), (Bgr{10, 0, 30}));
    s.contrast = -100;  // every kept value becomes 128; a cleared plane stays 0
    EXPECT_EQ(processed({10, 20, 30}, s), (Bgr{128, 0, 128}));
    s.contrast = 0;
    // Green is still unticked; gamma 100 lifts 64 to 193 while a zero stays zero.
    s.gamma = 100;
    EXPECT_EQ(processed({64, 0, 0}, s), (Bgr{193, 0, 0}));
}

TEST(ChannelProcess, WholePictureOnBothThreadsAndBufferReuse) {
    Image source = filled(7, 300, {1, 2, 3});
    put(source, 6, 299, {200, 100, 50});
    put(source, 0, 0, {9, 8, 7});
    ChannelSettings s = tinted(SourceComponent::R, 5);
    Image channel = filled(7, 300, {99, 99, 99});
    const Image before = channel;
    ASSERT_TRUE(processChannel(source, s, channel));
    EXPECT_TRUE(channel.sharesPixelsWith(before));  // same size: written in place
    // The probes at rows 299, 0 and 150 sample the end, start and middle of the 300 rows.
    EXPECT_EQ(at(channel, 6, 299), (Bgr{0, 0, 50}));
    EXPECT_EQ(at(channel, 0, 0), (Bgr{0, 0, 7}));
    EXPECT_EQ(at(channel, 3, 150), (Bgr{0, 0, 3}));

    Image small = filled(2, 2, {});
    ASSERT_TRUE(processChannel(source, s, small));
    EXPECT_EQ(small.width(), 7);
    EXPECT_EQ(small.height(), 300);

    // A Gray8 source is refused, and the output is left null rather than holding the previous
    // result.
    EXPECT_FALSE(processChannel(Image::create(4, 4, PixelFormat::Gray8), s, small));
    EXPECT_TRUE(small.isNull());
}

}  // namespace
}  // namespace lumo
