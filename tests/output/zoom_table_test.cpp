/*
 * Tests the zoom step functions. stillZoomIn and stillZoomOut take the current zoom and the fit
 * zoom, and step along a fixed table. liveZoomIn and liveZoomOut step exactly along their own
 * table. liveBaseZoom gives the starting live zoom. bandZoom turns a dragged rectangle into a
 * zoom.
 */
#include "output/zoom_table.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(ZoomTableTest, StillStepsUseHalfPercentToleranceAndLimits) {
    struct Case {
        double current;
        bool in;
        double expected;
    };
    const Case cases[] = {
        {100, true, 200},   {99.8, true, 200},   {99.4, true, 100},    {5, false, 5},
        {2400, true, 2400}, {3000, true, 2400},  {3000, false, 2000},  {1, true, 8.33},
        {1, false, 5},      {100, false, 66.7},  {100.4, false, 66.7}, {8.33, false, 5},
        {137.2, true, 200}, {137.2, false, 100},
    };
    for (const Case& c : cases) {
        const StillZoomStep s = c.in ? stillZoomIn(c.current, 50.3) : stillZoomOut(c.current, 50.3);
        EXPECT_DOUBLE_EQ(s.zoom, c.expected) << c.current << (c.in ? " in" : " out");
        EXPECT_FALSE(s.toFit) << c.current;
    }
}

TEST(ZoomTableTest, StillStepNextToFitReturnsToFit) {
    // The step next to the fit zoom returns to fit; on zooming out from 66.7 a fit of 50.5 still
    // counts as next to it, 50.6 does not.
    EXPECT_TRUE(stillZoomIn(33.3, 49.7).toFit);
    EXPECT_TRUE(stillZoomOut(66.7, 50.5).toFit);
    EXPECT_FALSE(stillZoomOut(66.7, 50.6).toFit);
}

TEST(ZoomTableTest, LiveStepsAreExactAndBounded) {
    struct Case {
        double current;
        double in;
        double out;
    };
    const Case cases[] = {
        {100, 200, 66.7},  {66.7, 100, 50},  {5, 8.33, 5},     {800, 800, 700},
        {99.9, 100, 66.7}, {50, 66.7, 33.3}, {1000, 800, 800},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(liveZoomIn(c.current), c.in) << c.current;
        EXPECT_DOUBLE_EQ(liveZoomOut(c.current), c.out) << c.current;
    }
}

TEST(ZoomTableTest, LiveBaseZoomByDisplayAndRotation) {
    EXPECT_EQ(liveBaseZoom(false, false), 100);
    EXPECT_EQ(liveBaseZoom(true, false), 50);
    EXPECT_EQ(liveBaseZoom(false, true), 80);
    // The two flags multiply: 100 × 50 % × 80 % = 40.
    EXPECT_EQ(liveBaseZoom(true, true), 40);
}

TEST(ZoomTableTest, RubberBandZoomPicksTheLimitingSide) {
    // Small bands mean "one step in".
    EXPECT_EQ(bandZoom(24, 24, 100, 100, 1372, 1024), 0);
    EXPECT_EQ(bandZoom(-20, 10, 100, 100, 1372, 1024), 0);
    // Tall band (5h >= 4w): height decides. At fit 50%, a 128-pixel band covers 256 rows.
    EXPECT_DOUBLE_EQ(bandZoom(100, 128, 50, 50, 1372, 1024), 50 * 1024 / 256.0);
    // Wide band: width decides.
    EXPECT_DOUBLE_EQ(bandZoom(343, 50, 50, 50, 1372, 1024), 50 * 1372 / 686.0);
    // Capped at 2800.
    EXPECT_DOUBLE_EQ(bandZoom(30, 30, 1600, 50, 1372, 1024), 2800);
}

}  // namespace
}  // namespace lumo
