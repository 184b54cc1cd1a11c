#pragma once

#include <cstdint>
#include <vector>

#include "imaging/image.h"

namespace lumo {

// The red, green and blue intensity curves of one picture row drawn over a live frame: value v
// of column x is drawn at (x, height - v * 1.8), so 255 lies 459 rows above the bottom edge.
class ProfileCurves {
public:
    // Row (from the top) at which value v of a frame `height` rows high is drawn; height itself
    // (just below the frame) for 0.
    static int curveY(int height, int value);

    // Reads row `row` (counted from the top) and draws its three curves, red, then green, then
    // blue, with a pen `penWidth` pixels wide, clipped to the frame. A row outside the frame
    // draws nothing. False (nothing drawn) when the frame is not 24-bit.
    bool draw(Image& frame, int row, int penWidth);

private:
    // The profile row as read before drawing; kept between frames so drawing allocates nothing
    // once the first frame of a size has been seen.
    std::vector<std::uint8_t> rowCopy_;
};

}  // namespace lumo
