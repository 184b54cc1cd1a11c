/*
 * Tests ViewGeometry, which maps between a display pane and a picture through a zoom percentage
 * and a destination rectangle. Setting the pane and picture sizes fits the picture to the pane.
 * zoomAt, setZoom and zoomCenteredOn leave fit mode. panBy and the centred zoom keep the picture
 * against the pane edges, and visibleSource reports the part of the picture that stays in view.
 */
#include "output/view_geometry.h"

#include <gtest/gtest.h>

#include "imaging/image.h"

namespace lumo {
namespace {

TEST(ViewGeometryTest, FitKeepsAspectAndCentres) {
    struct Case {
        int paneW, paneH, imageW, imageH;
        double zoom, left, top;
    };
    // The fit zoom is the smaller of the two size ratios, as a percentage. For example, a 343 by
    // 424 pane holding 686 by 512 is limited by width at 50 %, giving 343 by 256, centred at top
    // (424 - 256) / 2 = 84.
    const Case cases[] = {
        {686, 512, 686, 512, 100, 0, 0},
        {343, 256, 686, 512, 50, 0, 0},
        {343, 424, 686, 512, 50, 0, 84},  // large sub pane: centred vertically
        {686, 512, 512, 686, 512.0 / 686 * 100, (686 - 512 * 512.0 / 686) / 2, 0},
        {686, 512, 4116, 3072, 686.0 / 4116 * 100, 0, (512 - 3072 * 686.0 / 4116) / 2},
    };
    for (const Case& c : cases) {
        ViewGeometry g;
        g.setPaneSize(c.paneW, c.paneH);
        g.setImageSize(c.imageW, c.imageH);
        EXPECT_TRUE(g.isFitted());
        EXPECT_NEAR(g.zoom(), c.zoom, 1e-9) << c.imageW;
        EXPECT_NEAR(g.destination().left, c.left, 1e-9) << c.imageW;
        EXPECT_NEAR(g.destination().top, c.top, 1e-9) << c.imageW;
    }
}

TEST(ViewGeometryTest, ZoomAtPointKeepsThePictureUnderThePointer) {
    ViewGeometry g;
    g.setPaneSize(686, 512);
    g.setImageSize(1372, 1024);  // fit 50 %
    const ViewPointF pointer{200, 150};
    const ViewPointF before = g.paneToImage(pointer);
    // The picture point under the pointer is the same before and after, so the destination is
    // shifted to keep it there.
    g.zoomAt(pointer, 200);
    EXPECT_FALSE(g.isFitted());
    EXPECT_DOUBLE_EQ(g.zoom(), 200);
    const ViewPointF after = g.paneToImage(pointer);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    // Limits of free zooming.
    g.zoomAt(pointer, 5000);
    EXPECT_DOUBLE_EQ(g.zoom(), 2800);
    g.zoomAt(pointer, 1);
    EXPECT_DOUBLE_EQ(g.zoom(), 5);
}

TEST(ViewGeometryTest, PanStopsAtThePictureEdges) {
    ViewGeometry g;
    g.setPaneSize(686, 512);
    g.setImageSize(686, 512);
    g.setZoom(200);  // picture 1372 x 1024, centred on its middle
    // At 200 % the 1372-wide picture centred in a 686 pane starts at (686 - 1372) / 2 = -343.
    EXPECT_DOUBLE_EQ(g.destination().left, -343);
    // Panning is clamped so the picture's left and top edges never move inside the pane.
    g.panBy(1000, 1000);
    EXPECT_DOUBLE_EQ(g.destination().left, 0);
    EXPECT_DOUBLE_EQ(g.destination().top, 0);
    // The opposite limit is pane size minus picture size, which puts the picture's far corner at
    // the pane's far corner.
    g.panBy(-5000, -5000);
    EXPECT_DOUBLE_EQ(g.destination().left, 686 - 1372);
    EXPECT_DOUBLE_EQ(g.destination().top, 512 - 1024);
    const ViewRectF src = g.visibleSource();
    // The pane shows the bottom-right quarter: 686 / 2 = 343 picture columns from column 343
    // onward.
    EXPECT_DOUBLE_EQ(src.left, 343);
    EXPECT_DOUBLE_EQ(src.top, 256);
    EXPECT_DOUBLE_EQ(src.width, 343);
    EXPECT_DOUBLE_EQ(src.height, 256);
}

TEST(ViewGeometryTest, ZoomCentredOnAPointStaysInsideThePicture) {
    ViewGeometry g;
    g.setPaneSize(686, 512);
    g.setImageSize(686, 512);
    g.zoomCenteredOn({343, 256}, 400);
    // At 400 % the view is 686 / 4 = 171.5 columns wide, so centring it on column 343 starts it at
    // 343 - 85.75.
    EXPECT_NEAR(g.visibleSource().left, 343 - 343 / 4.0, 1e-9);
    g.zoomCenteredOn({10, 500}, 400);  // near a corner: pushed back inside
    EXPECT_DOUBLE_EQ(g.visibleSource().left, 0);
    // The view is 512 / 4 = 128 rows tall, so its top is held at 512 - 128 to keep it inside the
    // picture.
    EXPECT_DOUBLE_EQ(g.visibleSource().top, 512 - 128);
    // Zoomed below the pane size: centred.
    g.zoomCenteredOn({10, 10}, 50);
    // At 50 % the 343-wide picture no longer fills the pane and is centred at (686 - 343) / 2 =
    // 171.5.
    EXPECT_DOUBLE_EQ(g.destination().left, 686 / 4.0);
}

}  // namespace
}  // namespace lumo
