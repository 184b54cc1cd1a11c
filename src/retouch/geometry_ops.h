#pragma once

#include <cstdint>

#include "imaging/image.h"

namespace lumo {

struct FillColour {
    std::uint8_t blue = 255;
    std::uint8_t green = 255;
    std::uint8_t red = 255;
};

// Turns the picture clockwise (as seen on screen) by `degrees`. Multiples of 90 move pixels
// exactly (a quarter turn swaps width and height); any other angle samples bilinearly on a
// canvas just large enough for the turned picture, filled with `fill` outside it. Null when
// memory is short.
Image rotatePicture(const Image& picture, double degrees, FillColour fill);

// Mirrors left and right.
void flipHorizontal(Image& picture);
// Mirrors top and bottom.
void flipVertical(Image& picture);

}  // namespace lumo
