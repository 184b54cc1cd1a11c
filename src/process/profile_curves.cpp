#include "process/profile_curves.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace lumo {

namespace {

struct Pen {
    Image* frame;
    int width;  // pen width in pixels
    std::uint8_t blue, green, red;

    // Paints columns x0..x1 of rows y0..y1 (inclusive, any order of y), clipped to the frame.
    void fill(int x0, int x1, int y0, int y1) const {
        if (y0 > y1) {
            std::swap(y0, y1);
        }
        x0 = std::max(x0, 0);
        x1 = std::min(x1, frame->width() - 1);
        y0 = std::max(y0, 0);
        y1 = std::min(y1, frame->height() - 1);
        if (x0 > x1 || y0 > y1) {
            return;
        }
        // Picture rows run downwards in memory order, so the walk goes up from y1.
        std::uint8_t* row = frame->row(y1);
        for (int y = y1; y >= y0; --y, row += frame->stride()) {
            for (std::uint8_t* px = row + 3 * x0; px <= row + 3 * x1; px += 3) {
                px[0] = blue;
                px[1] = green;
                px[2] = red;
            }
        }
    }

    // Stamps of the pen on (x, y0) .. (x, y1): the pen is width x width, centred.
    void column(int x, int y0, int y1) const {
        const int from = -(width / 2);
        const int to = from + width - 1;
        if (y0 <= y1) {
            fill(x + from, x + to, y0 + from, y1 + to);
        } else {
            fill(x + from, x + to, y1 + from, y0 + to);
        }
    }

    // The segment from (x, y0) to (x + 1, y1) without its end point, which the next segment
    // starts from: the first half of the rows in column x, the second in column x + 1.
    void segment(int x, int y0, int y1) const {
        const int rows = std::abs(y1 - y0);
        if (rows == 0) {
            column(x, y0, y0);
            return;
        }
        const int step = y1 > y0 ? 1 : -1;
        const int inFirst = (rows + 1) / 2;
        column(x, y0, y0 + step * (inFirst - 1));
        if (rows > inFirst) {
            column(x + 1, y0 + step * inFirst, y1 - step);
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
            pen.segment(x - 1, lastY, y);
            lastY = y;
        }
    }
    return true;
}

}  // namespace lumo
