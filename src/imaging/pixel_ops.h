#pragma once

#include "imaging/image.h"

namespace lumo {

// True when every pixel has equal blue, green and red (always true for Gray8).
bool isGreyPicture(const Image& image);

// Gray8 copy of a BGR24 picture whose channels are equal (the blue channel is taken); a Gray8
// picture is returned as it is.
Image toGray8(const Image& image);

// BGR24 copy of a Gray8 picture, every channel the grey value; a BGR24 picture is returned as
// it is.
Image toBgr24(const Image& image);

// Area-average reduction to width x height (at most the source size), always BGR24. Large boxes
// are sampled on a grid of at most 8 x 8 points, which is plenty for a preview.
Image shrinkToBgr(const Image& image, int width, int height);

}  // namespace lumo
