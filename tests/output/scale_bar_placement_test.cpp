/*
 * Checks the scale bar's size for each kind of picture, its default position inside the shown part
 * of the picture, and ScaleBarPlacement. ScaleBarPlacement keeps a dragged position across
 * rebuilds until a change in the Build flags resets it to the default passed to rebuild. rebuild
 * returns the position to use, and dragTo moves the bar and clamps it to the picture.
 */
#include "output/scale_bar_placement.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(ScaleBarPlacementTest, SizesPerPicture) {
    struct Case {
        bool live, resizeSave;
        double scale;
        int mode;
        ScaleBarSize expected;
    };
    // The full-size length of 600 and width of 30 are first scaled for a reduced save, then
    // divided. At scale 0.25 that gives 150 and 7.5, then 150 / 3 = 50.
    const Case cases[] = {
        {true, false, 1.0, 0, {100, 5}},    // live: / 6
        {false, false, 1.0, 0, {200, 10}},  // still, not full size: / 3
        {false, false, 1.0, 5, {600, 30}},  // full-size still
        {false, true, 0.5, 5, {300, 15}},   // reduced save
        {false, true, 0.25, 0, {50, 2}},    // 7.5 rounds up to 8, then 8 / 3
    };
    for (const Case& c : cases) {
        const ScaleBarSize s = scaleBarSize(600, 30, c.live, c.resizeSave, c.scale, c.mode);
        EXPECT_EQ(s.length, c.expected.length) << c.scale << " " << c.mode;
        EXPECT_EQ(s.width, c.expected.width) << c.scale << " " << c.mode;
    }
    // The factor is halved only with both flags set and 1 as the third argument. Either a cleared
    // first flag or a third argument of 7 gives full scale.
    EXPECT_EQ(stillScaleFactor(true, true, 1), 0.5);
    EXPECT_EQ(stillScaleFactor(false, true, 1), 1.0);
    EXPECT_EQ(stillScaleFactor(true, true, 7), 1.0);
}

TEST(ScaleBarPlacementTest, DefaultPositionFromTheShownPart) {
    const ViewRectF src{0, 0, 686, 512};
    EXPECT_EQ(scaleBarDefaultPosition({100, 6}, true, src), (ViewPoint{119, 458}));
    EXPECT_EQ(scaleBarDefaultPosition({100, 6}, false, src), (ViewPoint{72, 411}));
    // The position is measured within the shown part, so a part starting at (100.7, 50.2) gives a
    // point inside that part rather than one at the picture's corner.
    EXPECT_EQ(scaleBarDefaultPosition({100, 6}, true, {100.7, 50.2, 343.9, 256.5}),
              (ViewPoint{184, 277}));
}

TEST(ScaleBarPlacementTest, KeptPositionOnlyWhereNothingResetsIt) {
    ScaleBarPlacement p;
    ScaleBarPlacement::Build still;
    // The first build has nothing kept yet, so it takes the default.
    EXPECT_EQ(p.rebuild(still, {10, 10}), (ViewPoint{10, 10}));  // first build
    p.dragTo({50, 60}, 686, 512);
    // A dragged position survives an unchanged rebuild.
    EXPECT_EQ(p.rebuild(still, {10, 10}), (ViewPoint{50, 60}));  // kept
    ScaleBarPlacement::Build captured = still;
    captured.capturedStill = true;
    // The first build of a captured still resets to the default. Later captured builds keep the
    // drag.
    EXPECT_EQ(p.rebuild(captured, {11, 11}), (ViewPoint{11, 11}));  // first captured still
    p.dragTo({900, -5}, 686, 512);
    // Positions are clamped to 0..width-1 and 0..height-1, so (900, -5) on a 686x512 picture
    // becomes (685, 0).
    EXPECT_EQ(p.position(), (ViewPoint{685, 0}));
    EXPECT_EQ(p.rebuild(captured, {11, 11}), (ViewPoint{685, 0}));  // only the first time
    ScaleBarPlacement::Build turned = captured;
    turned.dir90 = true;
    // Setting dir90 resets the position to the new default.
    EXPECT_EQ(p.rebuild(turned, {12, 12}), (ViewPoint{12, 12}));
    p.dragTo({40, 40}, 686, 512);
    ScaleBarPlacement::Build live = turned;
    live.live = true;
    // A live build resets as well, even with an unchanged drag.
    EXPECT_EQ(p.rebuild(live, {13, 13}), (ViewPoint{13, 13}));
    p.dragTo({40, 40}, 686, 512);
    ScaleBarPlacement::Build fresh = turned;
    fresh.afterStillExecute = true;
    // Setting afterStillExecute also discards the drag.
    EXPECT_EQ(p.rebuild(fresh, {14, 14}), (ViewPoint{14, 14}));
}

}  // namespace
}  // namespace lumo
