/*
 * Tests the annotation shapes' mouse-driven creation, editing, geometry and text rules by driving
 * each object directly against a FakePainter and checking vertices, strips and state flags. Most
 * cases go through create, which feeds one press, one drag and one release; the multi-point cases
 * call mouseDown, mouseHover and mouseDoubleClick in their own order and set creating, alive, mode
 * and selected by hand to start from a finished shape. Several cases end by checking that the
 * painter reports no feedback still shown after the gesture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "annotation/ann_box.h"
#include "annotation/ann_geometry.h"
#include "annotation/ann_line.h"
#include "annotation/ann_multipoint.h"
#include "annotation/ann_text.h"
#include "fake_painter.h"

namespace lumo {
namespace {

// One gesture from press to release; shift is handed to mouseDrag as the Shift key held during the
// drag.
struct Drag {
    AnnPoint from;
    AnnPoint to;
    bool shift = false;
};

// Creation by a press, one drag event and a release at the drag's end.
void create(AnnObject& o, FakePainter& dc, const Drag& d) {
    o.mouseDown(dc, d.from);
    o.mouseDrag(dc, d.to, d.shift);
    // Releases at the drag's end point, so the shape's final geometry is the one the single drag
    // produced.
    o.mouseUp(dc, d.to);
}

TEST(AnnLineTest, ShiftSnapsTheDragToEightDirections) {
    struct Case {
        AnnPoint to;
        AnnPoint end;
    } cases[] = {
        {{50, 31}, {50, 50}},    // (40, 21) projects 43.1 on (1, 1), 40 on (1, 0)
        {{50, 15}, {50, 10}},    // stays horizontal
        {{12, 60}, {10, 60}},    // vertical keeps the start's x
        {{-20, 45}, {-25, 45}},  // diagonal down-left takes the longer of |dx| and |dy|
    };
    // Every case starts at (10, 10) with Shift held; only the end vertex varies. In the first case
    // the offset (40, 21) lies nearer the diagonal, so both coordinates move by 40.
    for (const Case& c : cases) {
        FakePainter dc;
        AnnLine line;
        create(line, dc, {{10, 10}, c.to, true});
        ASSERT_TRUE(line.alive);
        EXPECT_EQ(line.pictureVertex(0), (AnnPoint{10, 10}));
        EXPECT_EQ(line.pictureVertex(1), c.end) << c.to.x << "," << c.to.y;
        EXPECT_EQ(dc.shownFeedback(), 0);
    }
}

// A drag of 2 pixels in each axis leaves rectangle, ellipse and line neither alive nor creating,
// while a 3-pixel horizontal drag keeps a rectangle, so the limit tested lies between 2 and 3
// pixels.
TEST(AnnCreationTest, AClickWithoutMovementCreatesNothing) {
    FakePainter dc;
    std::vector<std::unique_ptr<AnnObject>> shapes;
    shapes.push_back(std::make_unique<AnnRectangle>());
    shapes.push_back(std::make_unique<AnnEllipse>());
    shapes.push_back(std::make_unique<AnnLine>());
    for (auto& o : shapes) {
        create(*o, dc, {{100, 100}, {102, 98}});
        EXPECT_FALSE(o->alive);
        EXPECT_FALSE(o->creating);
    }
    AnnRectangle kept;
    create(kept, dc, {{100, 100}, {103, 100}});
    EXPECT_TRUE(kept.alive);
}

// With Shift, the drag (10, 10) to (40, -50) has offset (30, -60); the opposite corner becomes
// (40, -20), the shorter side in both directions with the drag's signs kept. The square option on
// an ellipse does the same without Shift: (-7, 30) gives (-7, 7).
TEST(AnnCreationTest, ShiftOrTheSquareOptionKeepsBoxesSquare) {
    FakePainter dc;
    AnnRectangle r;
    create(r, dc, {{10, 10}, {40, -50}, true});
    EXPECT_EQ(r.pictureVertex(2), (AnnPoint{40, -20}));
    AnnEllipse circle;
    circle.props().square = true;
    create(circle, dc, {{0, 0}, {-7, 30}});
    EXPECT_EQ(circle.pictureVertex(2), (AnnPoint{-7, 7}));
}

// Strip counts show one strip for the shaft and two more per arrow head: 1 with none, 3 with one
// head, 5 with both. Barb length is 10 at width 1, 15 at 20 and 75 at 100, and falls back to 10 at
// width 150, the width ToolDefaultsTest reports as unsupported.
TEST(AnnLineTest, ArrowBarbsFollowTheWidthTable) {
    struct Case {
        int width;
        int style;
        int strips;
        double barb;
    } cases[] = {
        {1, arrow::kNone, 1, 0},      {1, arrow::kEnd, 3, 10.0},   {1, arrow::kBoth, 5, 10.0},
        {20, arrow::kStart, 3, 15.0}, {100, arrow::kEnd, 3, 75.0}, {150, arrow::kEnd, 3, 10.0},
    };
    for (const Case& c : cases) {
        FakePainter dc;
        AnnLine line;
        line.props().lineWidth = c.width;
        line.props().lineStyle = c.style;
        create(line, dc, {{0, 100}, {150, 100}});
        const auto strips = line.strips();
        ASSERT_EQ(static_cast<int>(strips.size()), c.strips) << c.width;
        // Only strips[1], the first barb, is measured; the tolerance of 1 allows for rounding to
        // integer points.
        if (c.strips > 1) {
            // A barb strip runs from the tip; its length is that of its long side.
            const auto& barb = strips[1];
            const double len = std::hypot(barb[1].x - barb[0].x, barb[1].y - barb[0].y);
            EXPECT_NEAR(len, c.barb, 1.0) << c.width;
        }
    }
}

// Each click adds a vertex unless it is within 2 pixels of the last one. A double click finishes
// the polyline only once it has three vertices; the length is 40 + 40 = 80.
TEST(AnnMultiPointTest, PolylineClicksAndDoubleClick) {
    FakePainter dc;
    AnnMultiPoint p(AnnKind::Polyline);
    p.mouseDown(dc, {10, 10});
    p.mouseDown(dc, {12, 12});  // 2 pixels from the last vertex: nothing
    EXPECT_EQ(p.props().vertices.size(), 1u);
    p.mouseDown(dc, {50, 10});
    // Neither the hover nor the early double click on the existing vertex adds a vertex, as the
    // final list of three shows.
    p.mouseHover(dc, {60, 40});
    p.mouseDoubleClick(dc, {50, 10});  // two vertices: not yet
    EXPECT_TRUE(p.creating);
    p.mouseDown(dc, {50, 50});
    p.mouseDoubleClick(dc, {50, 50});
    EXPECT_FALSE(p.creating);
    EXPECT_TRUE(p.alive);
    EXPECT_EQ(p.pictureVertices(), (std::vector<AnnPoint>{{10, 10}, {50, 10}, {50, 50}}));
    EXPECT_NEAR(p.length(), 80.0, 1e-9);
}

// deleteVertex reports 0 outside reshape mode, 1 when it removes a vertex and 2 when it refuses,
// both for a polyline already at its two-vertex minimum and when no vertex is chosen.
TEST(AnnMultiPointTest, DeleteVertexKeepsTheMinimum) {
    FakePainter dc;
    AnnMultiPoint two(AnnKind::Polyline);
    two.props().vertices = {{-20, 0}, {20, 0}};
    two.creating = false;
    two.alive = true;
    EXPECT_EQ(two.deleteVertex(), 0);  // not in reshape mode
    two.mode = AnnEditMode::Reshape;
    two.selected = true;
    two.mouseDown(dc, {20, 0});  // on a vertex: it becomes the one moved
    two.mouseUp(dc, {20, 0});
    EXPECT_EQ(two.deleteVertex(), 2);
    EXPECT_EQ(two.props().vertices.size(), 2u);

    AnnMultiPoint four(AnnKind::Polygon);
    four.props().vertices = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    four.creating = false;
    four.alive = true;
    four.mode = AnnEditMode::Reshape;
    four.mouseDown(dc, {40, 40});
    four.mouseUp(dc, {40, 40});
    EXPECT_EQ(four.deleteVertex(), 1);
    // The vertices left keep their order after (40, 40) is removed.
    EXPECT_EQ(four.pictureVertices(), (std::vector<AnnPoint>{{0, 0}, {40, 0}, {0, 40}}));
    EXPECT_EQ(four.deleteVertex(), 2);  // no vertex chosen any more
}

// The press at (20, 1) is one pixel off the side from (0, 0) to (40, 0), so instead of moving a
// vertex it inserts one between vertices 0 and 1 and drags it to (20, -30).
TEST(AnnMultiPointTest, ReshapeOnASideInsertsAVertex) {
    FakePainter dc;
    AnnMultiPoint p(AnnKind::Polygon);
    p.props().vertices = {{0, 0}, {40, 0}, {40, 40}};
    p.creating = false;
    p.alive = true;
    p.mode = AnnEditMode::Reshape;
    p.mouseDown(dc, {20, 1});
    p.mouseDrag(dc, {20, -30}, false);
    p.mouseUp(dc, {20, -30});
    EXPECT_EQ(p.pictureVertices(), (std::vector<AnnPoint>{{0, 0}, {20, -30}, {40, 0}, {40, 40}}));
    EXPECT_EQ(dc.shownFeedback(), 0);
}

// An edit that brings the shape's extreme points within 2 pixels is undone. Lines and
// two-vertex polylines compare their ends; the other shapes their bounding box.
TEST(AnnEditTest, CollapsingEditsAreUndone) {
    FakePainter dc;
    AnnRectangle r;
    create(r, dc, {{0, 0}, {40, 30}});
    r.selected = true;
    const auto before = r.pictureVertices();
    // Dragging this corner to (1, 2) would leave a 1 x 2 bounding box, within the 2-pixel limit,
    // so the whole edit is undone. The line's ends would be (0, 0) and (2, 1), and the polyline's
    // (-20, 0) and (-18, 1), both within 2 pixels.
    r.mouseDown(dc, {40, 30});  // handle 3
    r.mouseDrag(dc, {1, 2}, false);
    r.mouseUp(dc, {1, 2});
    EXPECT_EQ(r.pictureVertices(), before);

    AnnLine line;
    create(line, dc, {{0, 0}, {40, 0}});
    line.selected = true;
    line.mouseDown(dc, {40, 0});  // handle 2
    line.mouseDrag(dc, {2, 1}, false);
    line.mouseUp(dc, {2, 1});
    EXPECT_EQ(line.pictureVertex(1), (AnnPoint{40, 0}));

    AnnMultiPoint two(AnnKind::Polyline);
    two.props().vertices = {{-20, 0}, {20, 0}};
    two.creating = false;
    two.alive = true;
    two.mode = AnnEditMode::Reshape;
    two.mouseDown(dc, {20, 0});
    two.mouseDrag(dc, {-18, 1}, false);
    two.mouseUp(dc, {-18, 1});
    EXPECT_EQ(two.pictureVertex(1), (AnnPoint{20, 0}));
    EXPECT_EQ(dc.shownFeedback(), 0);
}

// The side press moves the rectangle by (10, 10); the corner drag then resizes it with vertex 0
// fixed. For the rotation, corner (70, 50) sits at (30, 20) from the centre (40, 30), and the
// quarter turn maps it to (-20, 30), which is (20, 60); the angle is stored as a cos and sin pair.
TEST(AnnEditTest, MoveResizeAndRotate) {
    FakePainter dc;
    AnnRectangle r;
    create(r, dc, {{0, 0}, {40, 20}});
    r.selected = true;
    // Move by its side.
    r.mouseDown(dc, {20, 0});
    r.mouseDrag(dc, {30, 10}, false);
    r.mouseUp(dc, {30, 10});
    EXPECT_EQ(r.pictureVertex(0), (AnnPoint{10, 10}));
    EXPECT_EQ(r.lastAction, AnnAction::Move);
    // Resize from corner 3, the opposite corner stays.
    r.mouseDown(dc, {50, 30});
    r.mouseDrag(dc, {70, 50}, false);
    r.mouseUp(dc, {70, 50});
    EXPECT_EQ(r.pictureVertex(0), (AnnPoint{10, 10}));
    EXPECT_EQ(r.pictureVertex(2), (AnnPoint{70, 50}));
    // Rotate a quarter turn about the centre (40, 30): corner 3 goes to where (10, 50) is.
    r.mode = AnnEditMode::Rotate;
    r.mouseDown(dc, {70, 50});
    r.mouseDrag(dc, {20, 60}, false);
    r.mouseUp(dc, {20, 60});
    EXPECT_NEAR(r.props().angle.cos, 0.0, 1e-9);
    EXPECT_NEAR(r.props().angle.sin, 1.0, 1e-9);
    const AnnPoint c2 = r.pictureVertex(2);
    EXPECT_NEAR(c2.x, 20, 1);
    EXPECT_NEAR(c2.y, 60, 1);
    EXPECT_EQ(dc.shownFeedback(), 0);
}

// Rotation is allowed only with the scalable output precision. Switching to another font suspends
// it and shows sin 0, and switching back restores the stored quarter turn (sin 1). Placing text
// with a zero size leaves the object not alive.
TEST(AnnTextTest, RotationNeedsAScalableFont) {
    AnnText t;
    t.props().text = "Cell";
    t.place({10, 10}, {32, 16});
    ASSERT_TRUE(t.alive);
    t.props().font.outPrecision = kScalableFontPrecision;
    EXPECT_TRUE(t.canRotate());
    t.props().angle = {0.0, 1.0};

    AnnProperties edited = t.props();
    edited.font.outPrecision = 1;
    t.applyProperties(edited, {40, 16});
    EXPECT_FALSE(t.canRotate());
    EXPECT_TRUE(t.rotationSuspended());
    EXPECT_DOUBLE_EQ(t.props().angle.sin, 0.0);

    edited.font.outPrecision = kScalableFontPrecision;
    t.applyProperties(edited, {40, 16});
    EXPECT_DOUBLE_EQ(t.props().angle.sin, 1.0);

    AnnText empty;
    empty.place({10, 10}, {0, 0});
    EXPECT_FALSE(empty.alive);
}

// Zero width gives no points. For semi-axes 10 and 5, x runs from -10 to 10 in steps of 2, 11
// points per half, so index 5 is (0, 5). Large widths keep the count within kMaxEllipsePoints and
// above kMaxEllipsePoints - 4. A vertical drag has zero width and draws no polygon.
TEST(AnnEllipseTest, PointListIsCappedAndEmptyWithoutWidth) {
    EXPECT_TRUE(ellipsePoints(0.0, 10.0).empty());
    const auto small = ellipsePoints(10.0, 5.0);
    EXPECT_EQ(small.size(), 22u);  // -10..10 in steps of 2, twice
    EXPECT_EQ(small.front(), (AnnPoint{-10, 0}));
    EXPECT_EQ(small[5], (AnnPoint{0, 5}));
    for (double a : {3839.0, 3840.0, 20000.0, 1e9}) {
        const auto points = ellipsePoints(a, 100.0);
        EXPECT_LE(points.size(), kMaxEllipsePoints) << a;
        EXPECT_GT(points.size(), kMaxEllipsePoints - 4) << a;
    }

    FakePainter dc;
    AnnEllipse flat;
    create(flat, dc, {{10, 10}, {10, 80}});
    flat.draw(dc);
    EXPECT_TRUE(dc.polygons.empty());
}

}  // namespace
}  // namespace lumo
