/*
 * Checks that burnScaleBar writes a scale bar into an Image's own pixels exactly as paintScaleBar
 * paints the same bar with a QPainter, for both bar directions. Both painters take one
 * ScaleBarGeometry, the layout that layoutScaleBar derives from it, and a centre point. The second
 * test checks two further behaviours. A grey picture is converted to BGR24 before drawing.
 * burnScaleBar returns false and changes nothing when the bar lies wholly off the picture or the
 * geometry is left default.
 */
#include "output/ui/scale_bar_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstring>

#include "imaging/pixel_ops.h"

namespace lumo {
namespace {

ScaleBarGeometry greenBar(bool vertical, bool background) {
    ScaleBarGeometry g;
    // The bar runs 40 pixels either side of its centre, so centred at x 100 it spans roughly x 60
    // to 140.
    g.halfLength = 40;
    g.halfWidth = 6;
    g.labelHeight = 12;
    g.vertical = vertical;
    g.label = " 10um";
    g.lineColour = 0x00ff00;
    g.background = background;
    g.backgroundColour = 0x000080;  // dark red
    g.divisions = 2;
    return g;
}

// Pixels are three bytes each in blue, green, red order, counted from the start of row y.
bool isColour(const Image& picture, int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    const std::uint8_t* p = picture.row(y) + x * 3;
    return p[0] == b && p[1] == g && p[2] == r;
}

TEST(ScaleBarPainterTest, BurnsTheBarWhereThePaneDrawsIt) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        const ScaleBarGeometry g = greenBar(vertical, false);
        const ScaleBarLayout layout = layoutScaleBar(g);
        Image picture = Image::create(200, 150, PixelFormat::BGR24);
        // The centre (100, 80) keeps the whole bar and label inside the 200 by 150 picture.
        ASSERT_TRUE(burnScaleBar(picture, g, layout, QPointF(100, 80)));

        // The same figure painted by a pane onto a black QImage.
        QImage painted(200, 150, QImage::Format_RGB888);
        painted.fill(Qt::black);
        {
            QPainter p(&painted);
            paintScaleBar(p, g, layout, QPointF(100, 80));
        }
        int differing = 0;
        int green = 0;
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 200; ++x) {
                const QRgb q = painted.pixel(x, y);
                const std::uint8_t* p = picture.row(y) + x * 3;
                // QImage::pixel gives RGB channels, so each is compared with the matching byte of
                // the BGR triple.
                differing += p[0] != qBlue(q) || p[1] != qGreen(q) || p[2] != qRed(q);
                green += isColour(picture, x, y, 0, 255, 0);
            }
        }
        EXPECT_EQ(differing, 0);
        // A loose lower bound of 480 pure green pixels, so the bar was drawn at full size rather
        // than only outlined.
        EXPECT_GT(green, 80 * 6);
        // The bar runs along x, or turned by -90 degrees along y.
        EXPECT_TRUE(isColour(picture, vertical ? 100 : 135, vertical ? 45 : 80, 0, 255, 0));
        EXPECT_FALSE(isColour(picture, vertical ? 135 : 100, vertical ? 80 : 45, 0, 255, 0));
    }
}

TEST(ScaleBarPainterTest, GreyPicturesBecomeColourAndBarsOutsideTouchNothing) {
    const ScaleBarGeometry g = greenBar(false, true);
    const ScaleBarLayout layout = layoutScaleBar(g);
    Image grey = Image::create(200, 150, PixelFormat::Gray8);
    ASSERT_TRUE(burnScaleBar(grey, g, layout, QPointF(100, 80)));
    EXPECT_EQ(grey.format(), PixelFormat::BGR24);
    EXPECT_TRUE(isColour(grey, 100, 80, 0, 255, 0));
    // The background box: above the bar, beside the label.
    EXPECT_TRUE(isColour(grey, 60, 70, 0, 0, 0x80));

    Image untouched = Image::create(200, 150, PixelFormat::BGR24);
    const Image before = untouched.clone();
    // A centre far off the picture returns false, and memcmp confirms that no byte changed.
    EXPECT_FALSE(burnScaleBar(untouched, g, layout, QPointF(-500, -500)));
    EXPECT_EQ(std::memcmp(untouched.bits(), before.bits(), before.byteSize()), 0);
    // A default geometry produces no bar and is reported as nothing drawn.
    ScaleBarGeometry none;
    EXPECT_FALSE(burnScaleBar(untouched, none, layoutScaleBar(none), QPointF(100, 80)));
}

}  // namespace
}  // namespace lumo
