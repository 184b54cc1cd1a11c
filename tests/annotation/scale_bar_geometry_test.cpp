#include "annotation/scale_bar_geometry.h"

#include <gtest/gtest.h>

#include "annotation/scale_calibration.h"

namespace lumo {
namespace {

// Optical 10 x 1 (0.215 um per Fine pixel) with a bar of `length` um.
ScaleRecord tenTimes(double length, int width = 10) {
    ScaleRecord r;
    r.method = 0;
    r.objectiveMagnification = 10;
    r.intermediateMagnification = 1;
    r.barLength = length;
    r.barLengthUnit = 2;
    r.barWidth = width;
    updateScaleBarPixels(r);
    return r;
}

TEST(ScaleBarPixelsTest, RoundedHalfUpAndRefusedWhenAbsurd) {
    EXPECT_EQ(tenTimes(10).barPixels, 47);  // 46.51
    EXPECT_EQ(tenTimes(0).barPixels, 0);
    // 0.5 um per pixel: a quarter of a micrometre is exactly half a pixel, which rounds up.
    ScaleRecord half;
    half.method = 1;
    half.measuredPixels = 2;
    half.measuredLength = 1;
    half.barLength = 0.25;
    EXPECT_EQ(scaleBarPixels(half), 1);

    ScaleRecord none = tenTimes(10);
    none.method = 3;
    EXPECT_EQ(scaleBarPixels(none), 0);

    // A long bar over a tiny pixel would not fit an int: no bar rather than a wrapped length.
    ScaleRecord huge = tenTimes(999999.999);
    huge.barLengthUnit = 0;  // 10 km
    EXPECT_EQ(scaleBarPixels(huge), 0);
    ScaleRecord justFits = tenTimes(kMaxScaleBarPixels * 0.215);
    EXPECT_EQ(scaleBarPixels(justFits), kMaxScaleBarPixels);
    ScaleRecord justOver = tenTimes((kMaxScaleBarPixels + 1) * 0.215);
    EXPECT_EQ(scaleBarPixels(justOver), 0);
}

TEST(ScaleBarGeometryTest, SizesOnLiveFineAndQuickPictures) {
    struct Case {
        const char* name;
        ScalePicture picture;
        double r;
        int height;
        int a, b, h;
    };
    const Case cases[] = {
        {"live", ScalePicture::Live, 1.0, 512, 4, 1, 9},
        {"quick still", ScalePicture::Quick, 1.0, 1024, 8, 2, 9},
        {"fine still", ScalePicture::Fine, 1.0, 3072, 24, 5, 12},
        {"fine saved at 50%", ScalePicture::Fine, 0.5, 1536, 12, 3, 9},
        {"quick saved at 25%", ScalePicture::Quick, 0.25, 256, 2, 0, 9},
    };
    const ScaleRecord record = tenTimes(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScaleBarGeometry g = scaleBarGeometry(record, c.picture, c.r, c.height);
        ASSERT_TRUE(g.shown());
        EXPECT_EQ(g.halfLength, c.a);
        EXPECT_EQ(g.halfWidth, c.b);
        EXPECT_EQ(g.labelHeight, c.h);
    }
    // The label height is capped at a tenth of the picture's height, but never under 9.
    const ScaleRecord longBar = tenTimes(500);  // 2326 Fine pixels
    EXPECT_EQ(scaleBarGeometry(longBar, ScalePicture::Fine, 1.0, 3072).labelHeight, 307);
    EXPECT_EQ(scaleBarGeometry(longBar, ScalePicture::Fine, 1.0, 60).labelHeight, 9);
}

TEST(ScaleBarGeometryTest, NoBarForAnInvalidCalibration) {
    ScaleRecord none = tenTimes(10);
    none.method = 3;
    ScaleRecord noWidth = tenTimes(10, 0);
    ScaleRecord noLength = tenTimes(0);
    // A setting file may carry any derived length: it is worked out again.
    ScaleRecord staleLength = tenTimes(10);
    staleLength.barPixels = 2'000'000'000;
    for (const ScaleRecord& r : {none, noWidth, noLength}) {
        EXPECT_FALSE(scaleBarGeometry(r, ScalePicture::Fine, 1.0, 3072).shown());
    }
    EXPECT_EQ(scaleBarGeometry(staleLength, ScalePicture::Fine, 1.0, 3072).halfLength, 24);
}

TEST(ScaleBarGeometryTest, LabelAndDirection) {
    struct Case {
        double length;
        int unit;
        const char* label;
    };
    const Case cases[] = {
        {10, 2, " 10um"}, {2.5, 1, "  2.5mm"}, {0.25, 0, "  0.25cm"}, {1500, 3, "1500nm"}};
    for (const Case& c : cases) {
        ScaleRecord r = tenTimes(c.length);
        r.barLengthUnit = c.unit;
        EXPECT_EQ(scaleBarLabel(r), c.label);
    }
    ScaleRecord vertical = tenTimes(10);
    vertical.direction = 1;
    EXPECT_TRUE(scaleBarGeometry(vertical, ScalePicture::Live, 1.0, 512).vertical);
}

TEST(ScaleBarLayoutTest, TickThicknessByBarLength) {
    const std::pair<int, int> cases[] = {{20, 0},  {21, 1},  {50, 1},   {51, 2},   {100, 2},
                                         {500, 3}, {501, 5}, {1000, 5}, {2000, 8}, {2001, 10}};
    for (const auto& [length, e] : cases) {
        EXPECT_EQ(scaleTickHalfThickness(length), e) << length;
    }
    ScaleBarGeometry g;
    g.halfLength = 1000;  // a 2000-pixel bar
    g.halfWidth = 10;
    g.labelHeight = 50;
    g.divisions = 1;
    const ScaleBarLayout layout = layoutScaleBar(g);
    ASSERT_EQ(layout.ticks.size(), 2u);
    EXPECT_EQ(layout.ticks[0].width(), 16);
}

TEST(ScaleBarLayoutTest, TicksOfEachDivision) {
    ScaleBarGeometry g;
    g.halfLength = 100;
    g.halfWidth = 10;  // end ticks 13 high each way, centre 11, minor 9
    g.labelHeight = 50;
    struct Case {
        int divisions;
        std::vector<int> centres;
    };
    const Case cases[] = {
        {0, {}},
        {3, {}},  // not offered by the dialog, but a record may hold it
        {1, {-100, 100}},
        {2, {-100, 100, 0}},
        {4, {-100, 100, 0, -50, 50}},
        {5, {-100, 100, -60, -20, 20, 60}},
        {10, {-100, 100, 0, -20, 20, -40, 40, -60, 60, -80, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        g.divisions = c.divisions;
        const ScaleBarLayout layout = layoutScaleBar(g);
        std::vector<int> centres;
        for (const ScaleBarRect& t : layout.ticks) {
            centres.push_back((t.left + t.right) / 2);
            EXPECT_EQ(t.width(), 6);  // e = 3 for a 200-pixel bar
        }
        EXPECT_EQ(centres, c.centres);
        if (c.divisions == 4) {
            EXPECT_EQ(layout.ticks[0].top, -13);
            EXPECT_EQ(layout.ticks[2].top, -11);
            EXPECT_EQ(layout.ticks[3].top, -9);
        }
    }
}

TEST(ScaleBarLayoutTest, BarLabelAndBackground) {
    ScaleBarGeometry g;
    g.halfLength = 300;  // 600 pixels: background 2.0 label heights above the bar
    g.halfWidth = 10;
    g.labelHeight = 40;
    g.divisions = 1;
    g.background = true;
    const ScaleBarLayout layout = layoutScaleBar(g);
    EXPECT_EQ(layout.bar, (ScaleBarRect{-300, -5, 300, 5}));
    EXPECT_EQ(layout.labelBottom, -5 - 13 / 2);
    ASSERT_TRUE(layout.background.has_value());
    EXPECT_EQ(*layout.background, (ScaleBarRect{-310, -85, 310, 13}));

    // A bar narrower than a pixel on the shown picture is still one pixel thick.
    g.halfWidth = 0;
    EXPECT_EQ(layoutScaleBar(g).bar.height(), 1);
}

TEST(ScaleBarLayoutTest, HitOnAHorizontalAndAVerticalBar) {
    ScaleBarGeometry g;
    g.halfLength = 50;
    g.halfWidth = 4;
    g.labelHeight = 20;
    const ScaleBarLayout layout = layoutScaleBar(g);
    const ScalePoint centre{200, 100};
    // Horizontal: along x; the label above it counts, a point below it does not.
    EXPECT_TRUE(scaleBarHit(layout, 40, false, centre, {245, 101}));
    EXPECT_TRUE(scaleBarHit(layout, 40, false, centre, {200, 85}));
    EXPECT_FALSE(scaleBarHit(layout, 40, false, centre, {200, 120}));
    EXPECT_FALSE(scaleBarHit(layout, 40, false, centre, {260, 100}));
    // Vertical (turned by -90 degrees): along y, the label on its left.
    EXPECT_TRUE(scaleBarHit(layout, 40, true, centre, {201, 55}));
    EXPECT_TRUE(scaleBarHit(layout, 40, true, centre, {185, 100}));
    EXPECT_FALSE(scaleBarHit(layout, 40, true, centre, {245, 101}));
    const ScalePoint end = scaleBarToPicture({50, 0}, centre, true);
    EXPECT_DOUBLE_EQ(end.x, 200);
    EXPECT_DOUBLE_EQ(end.y, 50);  // the bar's right end goes up
}

}  // namespace
}  // namespace lumo
