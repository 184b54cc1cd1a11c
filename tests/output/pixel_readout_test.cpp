/*
 * Checks that pixelReadout maps a pane point through a ViewGeometry to a picture pixel and formats
 * its coordinates and colour, and that it gives no value for a point outside the picture.
 */
#include "output/pixel_readout.h"

#include <gtest/gtest.h>

#include "imaging/image.h"

namespace lumo {
namespace {

TEST(PixelReadoutTest, ReadsThePixelUnderThePointer) {
    Image img = Image::create(4, 2, PixelFormat::BGR24);
    // BGR24 rows hold three bytes per pixel, so column 3 starts at byte 9 of row 1. The bytes are
    // stored blue, green, red, which the readout reorders to R, G, B.
    std::uint8_t* px = img.row(1) + 3 * 3;  // picture pixel (3, 1)
    px[0] = 7;                              // blue
    px[1] = 80;                             // green
    px[2] = 255;                            // red
    ViewGeometry g;
    g.setPaneSize(40, 20);
    // A 4x2 picture in a 40x20 pane is shown at ten pane pixels per picture pixel. Pane point (35,
    // 15) falls on picture pixel (3, 1), and pane x 40 is just past the right edge.
    g.setImageSize(4, 2);  // fit 1000 %
    EXPECT_EQ(pixelReadout(g, img, {35, 15}).value_or(""), "X:0003  Y:0001   R:255  G:080  B:007");
    EXPECT_FALSE(pixelReadout(g, img, {40, 15}).has_value());
    EXPECT_FALSE(pixelReadout(g, img, {-1, 0}).has_value());
    Image gray = Image::create(4, 2, PixelFormat::Gray8);
    gray.row(0)[0] = 42;
    // A Gray8 pixel shows its single level in all three colour fields.
    EXPECT_EQ(pixelReadout(g, gray, {0, 0}).value_or(""), "X:0000  Y:0000   R:042  G:042  B:042");
}

}  // namespace
}  // namespace lumo
