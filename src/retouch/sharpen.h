#pragma once

#include "imaging/image.h"

namespace lumo {

// Sharpens (amount > 0) or softens (amount < 0, -1000..1000) against the 3 x 3 mean of each
// sample: out = c + a (c - mean) with a = amount / 250 when sharpening (up to 4) and
// amount / 1000 when softening (-1000 is the plain 3 x 3 mean). Edges repeat the border.
// False when memory is short (the picture is then unchanged).
bool sharpen(Image& picture, int amount);

}  // namespace lumo
