/*
 * The hit tests decide which live figure a point reaches. LiveOverlayEditor picks a drag target on
 * press for the tool in use, moves or resizes that figure on drag inside a 686 x 512 picture, and
 * reports and clears the target on release. figuresToCamera turns the figures into camera
 * orientation.
 */
#include "output/live_overlay_editor.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(LiveHitTest, FiguresAndTolerances) {
    const ViewRect ae{100, 100, 200, 160};
    struct Case {
        ViewPoint p;
        int corner;
        bool edge;
    };
    // Corners are numbered 1 to 4 clockwise from the top-left and reach 6 pixels on both axes.
    // Edges reach 6 pixels outside the side, but only along the side's own length, so (95, 165)
    // near the bottom-left corner is no edge.
    const Case cases[] = {
        {{100, 100}, 1, true},  {{106, 94}, 1, true},   {{107, 100}, 0, true},
        {{194, 106}, 2, true},  {{200, 160}, 3, true},  {{95, 165}, 4, false},
        {{150, 104}, 0, true},  {{150, 150}, 0, false}, {{150, 166}, 0, true},
        {{150, 167}, 0, false}, {{206, 130}, 0, true},  {{207, 130}, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkAeAreaResize(ae, c.p), c.corner) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hitAeAreaEdge(ae, c.p), c.edge) << c.p.x << "," << c.p.y;
    }
    const ViewRect mark{10, 10, 90, 90};
    // The focus mark is hit only strictly inside its border, the shoot area reaches one pixel
    // beyond it, and the profile row at 100 is hit from 95 but not from 106.
    EXPECT_FALSE(hitFocusMark(mark, {10, 50}));
    EXPECT_TRUE(hitFocusMark(mark, {11, 50}));
    EXPECT_FALSE(hitFocusMark(mark, {50, 90}));
    EXPECT_TRUE(hitShootArea(mark, {9, 91}));
    EXPECT_FALSE(hitShootArea(mark, {8, 50}));
    EXPECT_TRUE(hitProfileRow(100, {0, 95}));
    EXPECT_FALSE(hitProfileRow(100, {0, 106}));
}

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
    // The AE corners come first, then the AE edges, then the focus mark, then the shoot area;
    // (200, 160) lies in the AE area's middle, away from its edges, so it falls through to the
    // shoot area.
    EXPECT_EQ(ed.press(0, {150, 120}), DragTarget::AeCorner);
    EXPECT_EQ(ed.aeCorner(), 1);
    EXPECT_EQ(ed.press(0, {200, 118}), DragTarget::AeArea);
    EXPECT_EQ(ed.press(0, {440, 340}), DragTarget::FocusMark);
    EXPECT_EQ(ed.press(0, {200, 160}), DragTarget::ShootArea);  // inside the AE area's middle
    EXPECT_EQ(ed.press(0, {600, 20}), DragTarget::None);
    // A hidden AE area cannot be picked, and neither can a docked focus mark.
    ed.figures().aeVisible = false;
    EXPECT_EQ(ed.press(0, {150, 120}), DragTarget::ShootArea);
    ed.figures().focusDocking = true;
    EXPECT_EQ(ed.press(0, {440, 340}), DragTarget::None);
    // Tool 1 picks only the profile row, and tool 3 picks nothing.
    EXPECT_EQ(ed.press(1, {10, 204}), DragTarget::ProfileRow);
    EXPECT_EQ(ed.press(1, {10, 150}), DragTarget::None);
    EXPECT_EQ(ed.press(3, {200, 200}), DragTarget::None);
}

TEST_F(LiveOverlayEditorTest, DragsShiftFiguresBackInsideWithoutShrinking) {
    ed.press(0, {440, 340});
    ed.drag({1000, 1000});
    // The 80 x 80 mark is moved back inside the 686 x 512 picture at full size rather than cut.
    EXPECT_EQ(ed.figures().focusMark, (ViewRect{606, 432, 686, 512}));
    EXPECT_EQ(ed.release(), DragTarget::FocusMark);
    EXPECT_EQ(ed.target(), DragTarget::None);

    ed.press(0, {110, 110});
    ed.drag({-500, 105});
    // The drag of (-610, -5) would put the left edge at -510, so the area is shifted to left 0 and
    // keeps its 200 x 150 size.
    EXPECT_EQ(ed.figures().shootArea, (ViewRect{0, 95, 200, 245}));

    // A resize keeps the opposite corner and stops at the picture edge.
    ed.press(0, {250, 200});
    // The press at (250, 200) takes corner 3, the bottom-right, so (150, 120) stays put.
    ed.drag({900, 600});
    EXPECT_EQ(ed.figures().aeArea, (ViewRect{150, 120, 686, 512}));
    ed.drag({100, 50});  // past the opposite corner: a minimal area stays
    EXPECT_EQ(ed.figures().aeArea.width(), LiveOverlayEditor::kMinAeSide);

    ed.press(1, {0, 200});
    ed.drag({0, 600});
    // The row stays within 2 to 510 of the 512 rows.
    EXPECT_EQ(ed.figures().profileRow, 510);
    ed.drag({0, -3});
    EXPECT_EQ(ed.figures().profileRow, 2);
}

TEST_F(LiveOverlayEditorTest, DockedFocusMarkFollowsTheShootArea) {
    ed.figures().focusDocking = true;
    // Docked, the focus mark is not moved by the drag; it is re-centred on the shoot area's new
    // centre, (220, 185).
    ed.press(0, {200, 175});
    ed.drag({220, 185});
    EXPECT_EQ(ed.figures().shootArea, (ViewRect{120, 110, 320, 260}));
    EXPECT_EQ(ed.figures().focusMark, (ViewRect{180, 145, 260, 225}));
}

TEST_F(LiveOverlayEditorTest, ReleasedFiguresConvertToCameraOrientation) {
    // Mode 2 mirrors both axes. The points are the figures' centres, and the AE rectangle's left
    // and top come from its right and bottom: 686 - 250 and 512 - 200.
    const LiveFiguresInCamera cam = figuresToCamera(ed.figures(), 2, false);
    EXPECT_EQ(cam.shootPoint, (ViewPoint{686 - 200, 512 - 175}));
    EXPECT_EQ(cam.focusPosition, (ViewPoint{686 - 440, 512 - 340}));
    EXPECT_EQ(cam.aeRect, (ViewRect{436, 312, 536, 392}));
}

}  // namespace
}  // namespace lumo
