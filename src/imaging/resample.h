#pragma once

#include "imaging/image.h"

namespace lumo {

// The picture resampled to width x height in its own pixel format (BGR24 or Gray8). Shrinking
// averages the source area each target pixel covers (partly covered pixels by their share), so
// a one-colour picture keeps its colour and halving gives the rounded mean of each 2 x 2 block;
// enlarging interpolates bilinearly between pixel centres. Large pictures are done in two bands
// on two threads. A null Image when the source is null or the target size is not acceptable.
Image resizeImage(const Image& source, int width, int height);

// The side of a picture scaled by percent (at least 1): floor(side * percent / 100).
int scaledSide(int side, int percent);

}  // namespace lumo
