#pragma once

// The composite of the merge: every taking-part channel summed at its shift, in stored row
// order (row 0 is the bottom row, so a smaller channel sits in the lower-left corner and a
// positive dy moves it up). When any sum reaches 256, one factor 255 / M (M the largest sum of
// any component anywhere) scales the whole picture, so the ratios between channels stay.

#include <span>

#include "imaging/image.h"

namespace lumo {

struct CompositeLayer {
    const Image* image = nullptr;  // BGR24
    int dx = 0;
    int dy = 0;
};

struct CompositeResult {
    bool ok = true;      // false: the composite's size is beyond the caps or memory is short
    int largestSum = 0;  // M
};

// Sums the layers into `composite`. It is made anew at the largest width and the largest height
// of the layers when its size differs; with no layer it is cleared to black and keeps its size.
// Layers with a null or non-BGR24 picture are left out, and so is any beyond the ninth.
CompositeResult recompose(std::span<const CompositeLayer> layers, Image& composite);

}  // namespace lumo
