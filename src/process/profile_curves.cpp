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
        // The segment from (x, y[x]) to (x + 1, y[x + 1]) leaves out its end point, which the
        // next segment starts from: the first half of its rows lie in column x, the second in
        // column x + 1. So column x holds the second half of segment x - 1 (ending next to
        // y[x]) and the first half of segment x (starting at y[x]): one run of rows, painted
        // with one stamp.
        int before = rowOf[values[0]];
        int here = before;
        for (int x = 0; x < width; ++x) {
            int low = here;
            int high = here;
            bool painted = false;
            if (x > 0) {
                const int rows = std::abs(here - before);
                const int inFirst = (rows + 1) / 2;
                if (rows > inFirst) {
                    const int step = here > before ? 1 : -1;
                    const int start = before + step * inFirst;
                    low = std::min(start, here - step);
                    high = std::max(start, here - step);
                    painted = true;
                }
            }
            int next = here;
            if (x + 1 < width) {
                next = rowOf[values[3 * (x + 1)]];
                const int rows = std::abs(next - here);
                const int end =
                    rows == 0 ? here : here + (next > here ? 1 : -1) * ((rows + 1) / 2 - 1);
                low = painted ? std::min({low, here, end}) : std::min(here, end);
                high = painted ? std::max({high, here, end}) : std::max(here, end);
                painted = true;
            }
            if (painted) {
                painter.column(x, low, high);
            }
            before = here;
            here = next;
        }
    }
    return true;
}

}  // namespace lumo
