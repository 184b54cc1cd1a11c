/*
 * Maps a pane position to a picture pixel and formats that pixel's position and colour as readout
 * text. pixelReadout first checks that the picture has the geometry's size and then asks
 * pixelUnderPointer for the pixel, so the row and offset it reads always lie inside the picture.
 */
#include "output/pixel_readout.h"

#include <cmath>
#include <cstdio>

namespace lumo {

std::optional<ViewPoint> pixelUnderPointer(const ViewGeometry& geometry, ViewPointF pane) {
    if (!geometry.hasImage()) {
        return std::nullopt;
    }
    const ViewRectF dest = geometry.destination();
    const double s = dest.width / geometry.imageWidth();
    // Written as !(s > 0) so that a NaN scale, such as 0/0 gives, is refused along with zero and
    // negative ones.
    if (!(s > 0)) {
        return std::nullopt;
    }
    // Example: a destination at left 100 with scale 2 and the pointer at x 105.5 gives
    // floor(2.75), which is pixel 2.
    const double x = std::floor((pane.x - dest.left) / s);
    const double y = std::floor((pane.y - dest.top) / s);
    if (x < 0 || y < 0 || x >= geometry.imageWidth() || y >= geometry.imageHeight()) {
        return std::nullopt;
    }
    return ViewPoint{static_cast<int>(x), static_cast<int>(y)};
}

std::optional<std::string> pixelReadout(const ViewGeometry& geometry, const Image& image,
                                        ViewPointF pane) {
    if (image.isNull() || image.width() != geometry.imageWidth() ||
        image.height() != geometry.imageHeight()) {
        return std::nullopt;
    }
    const std::optional<ViewPoint> at = pixelUnderPointer(geometry, pane);
    if (!at) {
        return std::nullopt;
    }
    const std::uint8_t* px = image.row(at->y) + at->x * image.bytesPerPixel();
    // Every format other than BGR24 reports its first byte in all three channels; BGR24 stores
    // blue, green and red in that order.
    int r = px[0], g = px[0], b = px[0];
    if (image.format() == PixelFormat::BGR24) {
        b = px[0];
        g = px[1];
        r = px[2];
    }
    char buf[64];
    // Integers only: the text does not depend on the locale.
    std::snprintf(buf, sizeof buf, "X:%04d  Y:%04d   R:%03d  G:%03d  B:%03d", at->x, at->y, r, g,
                  b);
    return std::string(buf);
}

}  // namespace lumo
