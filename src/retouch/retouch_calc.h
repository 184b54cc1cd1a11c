#pragma once

// CKroRetouchCalc: the retouch edits, each on one picture. Every edit answers a status: 0 when
// done, -1 when there is no picture or a value lies outside the edit's range (nothing is
// changed then), or kNoMemory when the result could not be made. A failing edit leaves the
// picture as it was.

#include <cstdint>

#include "imaging/image.h"
#include "retouch/geometry_ops.h"

namespace lumo {

class CKroRetouchCalc {
public:
    static constexpr std::int16_t kDone = 0;
    static constexpr std::int16_t kRefused = -1;
    static constexpr std::int16_t kNoMemory = 1;

    // -360..360 degrees, clockwise on screen.
    std::int16_t Rotate(Image* picture, double degrees, FillColour fill = {}) const;
    std::int16_t FlipHorizontal(Image* picture) const;
    std::int16_t FlipVertical(Image* picture) const;
    // Only 8 bits are offered: the picture becomes Gray8.
    std::int16_t GrayScale(Image* picture, int bits = 8) const;
    std::int16_t Negative(Image* picture) const;
    std::int16_t Brightness(Image* picture, int value) const;         // -255..255
    std::int16_t Contrast(Image* picture, int value) const;           // -100..100
    std::int16_t Gamma(Image* picture, int gammaTimes100) const;      // 5..200
    std::int16_t Sharpness(Image* picture, int value) const;          // -1000..1000
    std::int16_t Hue(Image* picture, int degrees) const;              // -180..180
    std::int16_t Saturation(Image* picture, int valueTimes10) const;  // -1000..1000
    std::int16_t Intensity(Image* picture, int value) const;          // -100..100
    // Each -100..100.
    std::int16_t ColorBalance(Image* picture, int red, int green, int blue) const;
    // Samples 0..255.
    std::int16_t WhiteBalance(Image* picture, int red, int green, int blue) const;
    std::int16_t BlackBalance(Image* picture, int red, int green, int blue) const;
    // New size: width x factor by height x factor, rounded (at least one pixel).
    std::int16_t Resize(Image* picture, double factor) const;
    // Image pixels, truncated; the part outside the picture is dropped. Refused when nothing
    // of the rectangle lies inside.
    std::int16_t Crop(Image* picture, double left, double top, double width, double height) const;
};

}  // namespace lumo
