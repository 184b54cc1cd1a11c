#include "process/profile_curves.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace lumo {

namespace {

// Paints one curve's stamps; the pen is `from`..`to` pixels around each point.
struct Pen {
    std::uint8_t* bottomRow;  // memory row 0
    std::ptrdiff_t stride;
    int width, height;
    int from, to;
    std::uint8_t blue, green, red;

    // Stamps of the pen on (x, ya) .. (x, yb), ya <= yb, clipped to the frame. Picture rows run
    // downwards in memory order, so the walk goes up from the lowest row.
    void column(int x, int ya, int yb) const {
        const int x0 = std::max(x + from, 0);
        const int x1 = std::min(x + to, width - 1);
        const int y0 = std::max(ya + from, 0);
        const int y1 = std::min(yb + to, height - 1);
        if (x0 > x1 || y0 > y1) {
            return;
        }
        std::uint8_t* row = bottomRow + (height - 1 - y1) * stride + 3 * x0;
        const int span = 3 * (x1 - x0);
        for (int y = y1; y >= y0; --y, row += stride) {
            for (int k = 0; k <= span; k += 3) {
                row[k] = blue;
                row[k + 1] = green;
                row[k + 2] = red;
            }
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
        const int firstEnd = y0 + step * (inFirst - 1);
        column(x, std::min(y0, firstEnd), std::max(y0, firstEnd));
        if (rows > inFirst) {
            const int secondBegin = y0 + step * inFirst;
            const int secondEnd = y1 - step;
            column(x + 1, std::min(secondBegin, secondEnd), std::max(secondBegin, secondEnd));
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
    int rowOf[256];  // the drawing row of each value
    for (int v = 0; v < 256; ++v) {
        rowOf[v] = curveY(height, v);
    }
    const int pen = penWidth < 1 ? 1 : penWidth;
    // Channel offsets of red, green and blue in a pixel, in drawing order, with their pens.
    const struct {
        int offset;
        std::uint8_t blue, green, red;
    } curves[3] = {{2, 0, 0, 255}, {1, 0, 255, 0}, {0, 255, 0, 0}};
    for (const auto& curve : curves) {
        const int from = -(pen / 2);
        const Pen painter{frame.memRow(0), frame.stride(), width,       height,   from,
                          from + pen - 1,  curve.blue,     curve.green, curve.red};
        const std::uint8_t* values = rowCopy_.data() + curve.offset;
        int lastY = rowOf[values[0]];
        for (int x = 1; x < width; ++x) {
            const int y = rowOf[values[3 * x]];
            painter.segment(x - 1, lastY, y);
            lastY = y;
        }
    }
    return true;
}

}  // namespace lumo
