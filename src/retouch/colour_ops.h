#pragma once

// Colour edits that mix the channels of a pixel. A Gray8 picture has no colour to turn or
// saturate: hue and saturation leave it as it is.

#include "imaging/image.h"

namespace lumo {

// Turns every colour about the grey axis by `degrees` (positive: red towards green). A rotation
// about that axis keeps grey pixels and the channel sum.
void rotateHue(Image& picture, int degrees);

// Moves every pixel away from (amount > 0) or towards its luma grey by amount / 1000: -1000
// gives grey, +1000 twice the distance from grey.
void adjustSaturation(Image& picture, int amount);

// Gray8 picture from BGR24 with BT.601 weights; a Gray8 picture is returned as it is. Null when
// memory is short.
Image toGreyScale(const Image& picture);

}  // namespace lumo
