/*
 * Checks how the live overlay is laid out as shapes, how points hit its figures, and how
 * LiveOverlayEditor picks, drags and converts them. The layout tests give a LiveOverlayInput to
 * layoutLiveOverlays and look for exact OverlayShape values. The hit tests probe points just
 * inside and just outside each figure's tolerance. The editor tests press, drag and release on a
 * fixture whose figures are set in SetUp. A drag moves a figure by the pointer's offset from the
 * press point and then pushes it back inside a 686 by 512 picture, so press must come before drag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "output/live_overlay_editor.h"
#include "output/overlay_layout.h"

namespace lumo {
namespace {

using Kind = OverlayShape::Kind;

// Starts from an empty vector, so the returned list holds only the shapes of this one call.
std::vector<OverlayShape> layout(const LiveOverlayInput& in) {
    std::vector<OverlayShape> out;
    layoutLiveOverlays(in, out);
    return out;
}

// Matches through OverlayShape's equality, so kind, colour, pen width and both end points must all
// agree.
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
    // The bottom-right corner's vertical arm runs from y 290 up to 250.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 420, 290, 420, 250}));
    EXPECT_TRUE(contains(shapes, {Kind::Rect, OverlayColour::Black, 2, 231, 173, 459, 343}));
    EXPECT_TRUE(contains(shapes, {Kind::Rect, OverlayColour::White, 2, 229, 171, 457, 341}));
    // Focus bars: at 5 pixels either side of the centre lines, 30 long from each edge.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 338, 216, 338, 246}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 348, 296, 348, 266}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 2, 383, 261, 353, 261}));
    // The white left bar runs from x 303 to 333 at y 256 - 5 = 251; its shadow adds the pen width
    // 2 to every coordinate.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Black, 2, 305, 253, 335, 253}));
    // The AE area is a Rect and the text shapes are LiveText, so only shoot-corner arms and focus
    // bars are counted.
    const auto bars = std::count_if(shapes.begin(), shapes.end(), [](const OverlayShape& s) {
        return s.kind == Kind::Line && s.colour == OverlayColour::White;
    });
    EXPECT_EQ(bars, 8 + 8);  // shoot corners + focus bars
    // "Live" text last, black below-right of white.
    ASSERT_GE(shapes.size(), 2u);
    // The text sits 95 in from the right edge of the 686-wide picture: 686 - 95 = 591.
    EXPECT_EQ(shapes[shapes.size() - 2],
              (OverlayShape{Kind::LiveText, OverlayColour::Black, 0, 593, 3, 0, 0}));
    EXPECT_EQ(shapes.back(), (OverlayShape{Kind::LiveText, OverlayColour::White, 0, 591, 1, 0, 0}));

    in.aeVisible = false;
    in.focusVisible = false;
    // What is left is 8 white arms, their 8 black shadows and the two text shapes.
    EXPECT_EQ(layout(in).size(), 16u + 2u);
}

TEST(LiveOverlayLayoutTest, ProfileToolAndRotation) {
    LiveOverlayInput in;
    in.measuringTool = 1;
    in.profileRow = 100;
    in.subDisplay = true;
    auto shapes = layout(in);
    // The profile line uses a pen of 4, so its shadow drops 4 rows to 104, and it spans the full
    // 686 width.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Black, 4, 0, 104, 686, 104}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::White, 4, 0, 100, 686, 100}));
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Grey, 1, 0, 52, 686, 52}));
    in.dir90 = true;
    shapes = layout(in);
    // With dir90 the full width becomes 512, and the text keeps its 95 offset from the right edge.
    EXPECT_TRUE(contains(shapes, {Kind::Line, OverlayColour::Grey, 1, 0, 225, 512, 225}));
    EXPECT_EQ(shapes.back().x1, 512 - 95);
}

TEST(LiveOverlayLayoutTest, BalanceBandNeedsRoomForItsInset) {
    LiveOverlayInput in;
    in.measuringTool = 3;
    in.bandActive = true;
    in.band = {60, 40, 10, 10};  // dragged up-left: normalised
    auto shapes = layout(in);
    // The band is normalised: black at its edges, and white inset by 1 rather than offset.
    EXPECT_TRUE(contains(shapes, {Kind::Rect, OverlayColour::Black, 2, 10, 10, 60, 40}));
    EXPECT_TRUE(contains(shapes, {Kind::Rect, OverlayColour::White, 2, 11, 11, 59, 39}));
    in.subDisplay = true;
    in.band = {10, 10, 18, 40};  // 8 wide: not wider than twice the inset of 4
    // Only the two LiveText shapes remain.
    EXPECT_EQ(layout(in).size(), 2u);
    in.measuringTool = 2;
    in.band = {10, 10, 60, 60};
    EXPECT_EQ(layout(in).size(), 2u);  // the point tool draws nothing but the text
}

TEST(LiveOverlayLayoutTest, ZoomText) {
    // Rounded to one decimal, with .0 kept for whole values: 66.666 becomes 66.7.
    EXPECT_EQ(formatZoomText(100), "100.0%");
    EXPECT_EQ(formatZoomText(8.33), "8.3%");
    EXPECT_EQ(formatZoomText(66.666), "66.7%");
    EXPECT_EQ(formatZoomText(2400), "2400.0%");
    EXPECT_EQ(zoomTextPlacement(false, true).rightX, 860);
    EXPECT_EQ(zoomTextPlacement(true, true).fontHeight, 24);
}

TEST(LiveHitTest, FiguresAndTolerances) {
    const ViewRect ae{100, 100, 200, 160};
    struct Case {
        ViewPoint p;
        int corner;
        bool edge;
    };
    // Corners are numbered 1 to 4 clockwise from top-left, with 0 for none, and hit within 6
    // pixels in each axis: (106, 94) is 6 off in both and still picks 1, while (107, 100) is 7 off
    // and picks none.
    const Case cases[] = {
        {{100, 100}, 1, true},  {{106, 94}, 1, true},   {{107, 100}, 0, true},
        {{194, 106}, 2, true},  {{200, 160}, 3, true},  {{95, 165}, 4, false},
        {{150, 104}, 0, true},  {{150, 150}, 0, false}, {{150, 166}, 0, true},
        {{150, 167}, 0, false}, {{206, 130}, 0, true},  {{207, 130}, 0, false},
    };
    // Edges hit within 6 pixels on either side: (150, 166) hits and (150, 167) does not. (95, 165)
    // is near a corner but outside both edges' spans, so it picks corner 4 with no edge hit.
    for (const Case& c : cases) {
        EXPECT_EQ(checkAeAreaResize(ae, c.p), c.corner) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hitAeAreaEdge(ae, c.p), c.edge) << c.p.x << "," << c.p.y;
    }
    const ViewRect mark{10, 10, 90, 90};
    // The focus mark hits only strictly inside its edges, the shoot area up to one pixel outside,
    // and the profile row 5 above but not 6 below.
    EXPECT_FALSE(hitFocusMark(mark, {10, 50}));
    EXPECT_TRUE(hitFocusMark(mark, {11, 50}));
    EXPECT_FALSE(hitFocusMark(mark, {50, 90}));
    EXPECT_TRUE(hitShootArea(mark, {9, 91}));
    EXPECT_FALSE(hitShootArea(mark, {8, 50}));
    EXPECT_TRUE(hitProfileRow(100, {0, 95}));
    EXPECT_FALSE(hitProfileRow(100, {0, 106}));
}

// In the fixture the AE area lies inside the shoot area, the focus mark lies outside it, and the
// profile row is at 200.
class LiveOverlayEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        LiveFigures& f = ed.figures();
        f.shootArea = {100, 100, 300, 250};
        f.focusMark = {400, 300, 480, 380};
        f.aeArea = {150, 120, 250, 200};
        f.aeVisible = true;
        f.focusVisible = true;
        f.profileRow = 200;
    }
    LiveOverlayEditor ed;
};

TEST_F(LiveOverlayEditorTest, PressPicksInOrder) {
    // Press tests the AE corners first, then the AE edges, then the focus mark, then the shoot
    // area. (200, 160) is 40 from every AE edge, so it falls through to the shoot area.
    EXPECT_EQ(ed.press(0, {150, 120}), DragTarget::AeCorner);
    EXPECT_EQ(ed.aeCorner(), 1);
    EXPECT_EQ(ed.press(0, {200, 118}), DragTarget::AeArea);
    EXPECT_EQ(ed.press(0, {440, 340}), DragTarget::FocusMark);
    EXPECT_EQ(ed.press(0, {200, 160}), DragTarget::ShootArea);  // inside the AE area's middle
    EXPECT_EQ(ed.press(0, {600, 20}), DragTarget::None);
    ed.figures().aeVisible = false;
    // With the AE area hidden, the same point lies only inside the shoot area.
    EXPECT_EQ(ed.press(0, {150, 120}), DragTarget::ShootArea);
    ed.figures().focusDocking = true;
    // A docked focus mark is not picked, and (440, 340) is outside the shoot area.
    EXPECT_EQ(ed.press(0, {440, 340}), DragTarget::None);
    // Tool 1 picks the profile row from 4 rows below it; tool 3 picks nothing.
    EXPECT_EQ(ed.press(1, {10, 204}), DragTarget::ProfileRow);
    EXPECT_EQ(ed.press(1, {10, 150}), DragTarget::None);
    EXPECT_EQ(ed.press(3, {200, 200}), DragTarget::None);
}

TEST_F(LiveOverlayEditorTest, DragsShiftFiguresBackInsideWithoutShrinking) {
    ed.press(0, {440, 340});
    // The mark would move by (560, 660). Instead it keeps its 80-pixel sides and is pushed back so
    // that it ends at 686 and 512.
    ed.drag({1000, 1000});
    EXPECT_EQ(ed.figures().focusMark, (ViewRect{606, 432, 686, 512}));
    EXPECT_EQ(ed.release(), DragTarget::FocusMark);
    EXPECT_EQ(ed.target(), DragTarget::None);

    ed.press(0, {110, 110});
    // The offset (-610, -5) from the press point moves x to -510..-310, which is shifted back to
    // 0..200, while y only moves up 5.
    ed.drag({-500, 105});
    EXPECT_EQ(ed.figures().shootArea, (ViewRect{0, 95, 200, 245}));

    // A resize keeps the opposite corner and stops at the picture edge.
    ed.press(0, {250, 200});
    // The press at (250, 200) took AE corner 3, so the top-left corner (150, 120) stays put.
    ed.drag({900, 600});
    EXPECT_EQ(ed.figures().aeArea, (ViewRect{150, 120, 686, 512}));
    ed.drag({100, 50});  // past the opposite corner: a minimal area stays
    EXPECT_EQ(ed.figures().aeArea.width(), LiveOverlayEditor::kMinAeSide);

    ed.press(1, {0, 200});
    ed.drag({0, 600});
    // The row is kept within 2 to 510.
    EXPECT_EQ(ed.figures().profileRow, 510);
    ed.drag({0, -3});
    EXPECT_EQ(ed.figures().profileRow, 2);
}

TEST_F(LiveOverlayEditorTest, DockedFocusMarkFollowsTheShootArea) {
    ed.figures().focusDocking = true;
    ed.press(0, {200, 175});
    // The offset (20, 10) moves the shoot area, and the mark is re-centred on the area's new
    // centre (220, 185) instead of moving from (440, 340).
    ed.drag({220, 185});
    EXPECT_EQ(ed.figures().shootArea, (ViewRect{120, 110, 320, 260}));
    EXPECT_EQ(ed.figures().focusMark, (ViewRect{180, 145, 260, 225}));
}

TEST_F(LiveOverlayEditorTest, ReleasedFiguresConvertToCameraOrientation) {
    // With 2 and false, each coordinate is mirrored in both axes, x to 686 - x and y to 512 - y.
    // The shoot point is the shoot area's centre (200, 175), and the AE rectangle's corners swap
    // so it stays normalised: left = 686 - 250 = 436.
    const LiveFiguresInCamera cam = figuresToCamera(ed.figures(), 2, false);
    EXPECT_EQ(cam.shootPoint, (ViewPoint{686 - 200, 512 - 175}));
    EXPECT_EQ(cam.focusPosition, (ViewPoint{686 - 440, 512 - 340}));
    EXPECT_EQ(cam.aeRect, (ViewRect{436, 312, 536, 392}));
}

}  // namespace
}  // namespace lumo
