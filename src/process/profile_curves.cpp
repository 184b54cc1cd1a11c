#include "process/profile_curves.h"

#include <cstdlib>
#include <cstring>

namespace lumo {

namespace {

struct Pen {
    Image* frame;
    int width;  // pen width in pixels
    std::uint8_t blue, green, red;

    // One pen stamp centred on (x, y): a width x width block, clipped to the frame.
    void stamp(int x, int y) const {
        const int from = -(width / 2);
        const int to = from + width;
        for (int dy = from; dy < to; ++dy) {
            const int py = y + dy;
            if (py < 0 || py >= frame->height()) {
                continue;
            }
            std::uint8_t* row = frame->row(py);
            for (int dx = from; dx < to; ++dx) {
                const int px = x + dx;
                if (px >= 0 && px < frame->width()) {
                    row[3 * px] = blue;
                    row[3 * px + 1] = green;
                    row[3 * px + 2] = red;
                }
            }
        }
    }

    // A line from (x0, y0) towards (x1, y1), the end point left for the next segment.
    void line(int x0, int y0, int x1, int y1) const {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        while (x0 != x1 || y0 != y1) {
            stamp(x0, y0);
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }
};

}  // namespace

int ProfileCurves::curveY(int height, int value) {
    return static_cast<int>(height - value * 1.8);
}

bool ProfileCurves::draw(Image& frame, int row, int penWidth) {
    if (frame.isNull() || frame.format() != PixelFormat::BGR24) {
        return false;
    }
    if (row < 0 || row >= frame.height()) {
        return true;
    }
    const int width = frame.width();
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    if (rowCopy_.size() < bytes) {
        rowCopy_.resize(bytes);
    }
    std::memcpy(rowCopy_.data(), frame.row(row), bytes);

    const int height = frame.height();
    // Channel offsets of red, green and blue in a pixel, in drawing order, with their pens.
    const struct {
        int offset;
        std::uint8_t blue, green, red;
    } curves[3] = {{2, 0, 0, 255}, {1, 0, 255, 0}, {0, 255, 0, 0}};
    for (const auto& curve : curves) {
        const Pen pen{&frame, penWidth < 1 ? 1 : penWidth, curve.blue, curve.green, curve.red};
        int lastY = curveY(height, rowCopy_[curve.offset]);
        for (int x = 1; x < width; ++x) {
            const int y = curveY(height, rowCopy_[3 * x + curve.offset]);
            pen.line(x - 1, lastY, x, y);
            lastY = y;
        }
    }
    return true;
}

}  // namespace lumo
