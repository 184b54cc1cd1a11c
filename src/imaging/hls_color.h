#pragma once

// Hue, luminance and saturation on the 0-240 scale the colour tables and the merge channels
// store, converted with the integer arithmetic their stored values were made with: a hue
// written by one conversion reads back as the same colour.

#include <cstdint>

namespace lumo {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct Hls {
    int hue = 0;
    int luminance = 0;
    int saturation = 0;
    bool operator==(const Hls&) const = default;
};

inline constexpr int kHlsMax = 240;
// The hue of a grey (no saturation).
inline constexpr int kHlsUndefinedHue = kHlsMax * 2 / 3;

// Components outside 0-240 are clamped.
Rgb hlsToRgb(int hue, int luminance, int saturation);
// Components outside 0-255 are clamped.
Hls rgbToHls(Rgb colour);

// The fully saturated colour of a hue (luminance 120, saturation 240).
inline Rgb hueColor(int hue) {
    return hlsToRgb(hue, kHlsMax / 2, kHlsMax);
}

}  // namespace lumo
