/*
 * Checks the shapes layoutLiveOverlays emits for each measuring tool, and the zoom text helpers.
 * Each case builds a LiveOverlayInput, lays it out into a fresh vector and looks for exact shapes,
 * shape counts or the last entries. Shadows are black copies offset by the pen width, and a
 * black-then-white pair of LiveText shapes closes the list.
 */
#include "output/overlay_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lumo {
namespace {

using Kind = OverlayShape::Kind;

// Fills an empty vector, so no earlier shapes are counted.
std::vector<OverlayShape> layout(const LiveOverlayInput& in) {
    std::vector<OverlayShape> out;
    layoutLiveOverlays(in, out);
    return out;
}

bool contains(const std::vector<OverlayShape>& v, const OverlayShape& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(LiveOverlayLayoutTest, NormalToolDrawsShadowedFigures) {
    LiveOverlayInput in;
    in.shootArea = {100, 50, 420, 290};  // arms 40
    in.aeVisible = true;
    in.aeArea = {229, 171, 457, 341};
    in.focusVisible = true;
    in.focusMark = {303, 216, 383, 296};  // centre (343, 256)
    const auto shapes = layout(in);
    // Shoot corner: shadow shifted by the pen width, white in place.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Black, 2, 102, 52, 142, 52}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 100, 50, 140, 50}));
    // A corner's arm runs 40 pixels from its corner point, here upward from the bottom-right
    // corner (420, 290).
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 420, 290, 420, 250}));
    EXPECT_TRUE(contains(shapes, {Kind::Rect, OverlayColour::Black, 2, 231, 173, 459, 343}));
    EXPECT_TRUE(contains(shapes, {Kind::Rect, OverlayColour::White, 2, 229, 171, 457, 341}));
    // Focus bars: at 5 pixels either side of the centre lines, 30 long from each edge.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 338, 216, 338, 246}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 348, 296, 348, 266}));
    // The right bar sits at y 256 + 5 = 261 and runs 30 in from the right edge at 383.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 383, 261, 353, 261}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Black, 2, 305, 253, 335, 253}));
    const auto bars = std::count_if(shapes.begin(), shapes.end(), [](const OverlayShape& s) {
        return s.kind == Kind::Line && s.colour == OverlayColour::White;
    });
    EXPECT_EQ(bars, 8 + 8);  // shoot corners + focus bars
    // "Live" text last, black below-right of white.
    ASSERT_GE(shapes.size(), 2u);
    EXPECT_EQ(shapes[shapes.size() - 2],
              (OverlayShape{Kind::LiveText, OverlayColour::Black, 0, 593, 3, 0, 0}));
    EXPECT_EQ(shapes.back(), (OverlayShape{Kind::LiveText, OverlayColour::White, 0, 591, 1, 0, 0}));

    in.aeVisible = false;
    in.focusVisible = false;
    // 16 lines for the shoot corners, half of them shadows, plus the text pair.
    EXPECT_EQ(layout(in).size(), 16u + 2u);
}

TEST(LiveOverlayLayoutTest, ProfileToolAndRotation) {
    LiveOverlayInput in;
    in.measuringTool = 1;
    in.profileRow = 100;
    in.subDisplay = true;
    auto shapes = layout(in);
    // A pen of 4 shifts the shadow 4 rows down.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Black, 4, 0, 104, 686, 104}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 4, 0, 100, 686, 100}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Grey, 1, 0, 52, 686, 52}));
    in.dir90 = true;
    shapes = layout(in);
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Grey, 1, 0, 225, 512, 225}));
    // The text's x is the picture width less 95, here using the rotated width of 512.
    EXPECT_EQ(shapes.back().x1, 512 - 95);
}

TEST(LiveOverlayLayoutTest, BalanceBandNeedsRoomForItsInset) {
    LiveOverlayInput in;
    in.measuringTool = 3;
    in.bandActive = true;
    in.band = {60, 40, 10, 10};  // dragged up-left: normalised
    auto shapes = layout(in);
    EXPECT_TRUE(contains(shapes, {Kind::Rect, OverlayColour::Black, 2, 10, 10, 60, 40}));
    // The band's white frame is inset by 1 instead of its shadow being offset.
    EXPECT_TRUE(contains(shapes, {Kind::Rect, OverlayColour::White, 2, 11, 11, 59, 39}));
    in.subDisplay = true;
    in.band = {10, 10, 18, 40};  // 8 wide: not wider than twice the inset of 4
    // The band is too narrow, so it is left out and only the text pair remains.
    EXPECT_EQ(layout(in).size(), 2u);
    in.measuringTool = 2;
    in.band = {10, 10, 60, 60};
    EXPECT_EQ(layout(in).size(), 2u);  // the point tool draws nothing but the text
}

TEST(LiveOverlayLayoutTest, ZoomText) {
    EXPECT_EQ(formatZoomText(100), "100.0%");
    // Rounded to one decimal: 8.33 gives 8.3.
    EXPECT_EQ(formatZoomText(8.33), "8.3%");
    EXPECT_EQ(formatZoomText(66.666), "66.7%");
    EXPECT_EQ(formatZoomText(2400), "2400.0%");
    EXPECT_EQ(zoomTextPlacement(false, true).rightX, 860);
    EXPECT_EQ(zoomTextPlacement(true, true).fontHeight, 24);
}

}  // namespace
}  // namespace lumo
