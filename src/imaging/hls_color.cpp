/*
 * Converts between 8-bit RGB and HLS on a 0-240 scale using integer arithmetic that rounds by
 * adding half the divisor. hlsToRgb derives two bounds from luminance and saturation, and reads
 * each channel from hueToComponent at hue offsets of plus or minus a third of the circle. rgbToHls
 * takes luminance from max + min, saturation from their spread, and hue from which channel is
 * largest.
 */
#include "imaging/hls_color.h"

#include <algorithm>

namespace lumo {
namespace {

constexpr int kRgbMax = 255;

// Gives a channel along the hue circle: it rises from n1 to n2 over 0-40, holds n2 up to 120,
// falls back to n1 over 120-160, and stays n1 beyond that. The wrap maps the offset hues, so 200 +
// 80 becomes 40.
int hueToComponent(int n1, int n2, int hue) {
    if (hue < 0) {
        hue += kHlsMax;
    }
    if (hue > kHlsMax) {
        hue -= kHlsMax;
    }
    if (hue < kHlsMax / 6) {
        // With n1 = 0, n2 = 240 and hue 20: (240 * 20 + 20) / 40 = 120.
        return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    }
    if (hue < kHlsMax / 2) {
        return n2;
    }
    if (hue < kHlsMax * 2 / 3) {
        return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    }
    return n1;
}

int toRgbScale(int value) {
    // Rounds to the nearest value, so 120 maps to (30600 + 120) / 240 = 128.
    return std::clamp((value * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax);
}

}  // namespace

Rgb hlsToRgb(int hue, int luminance, int saturation) {
    hue = std::clamp(hue, 0, kHlsMax);
    luminance = std::clamp(luminance, 0, kHlsMax);
    saturation = std::clamp(saturation, 0, kHlsMax);
    if (saturation == 0) {
        // The grey case truncates: luminance 120 gives 127, where toRgbScale would give 128.
        const int grey = luminance * kRgbMax / kHlsMax;
        return {grey, grey, grey};
    }
    // For luminance 120 and saturation 240, high is 57720 / 240 = 240 and low is 0. The hue 0
    // channels then come out as red 255, green 0 and blue 0.
    const int high =
        luminance <= kHlsMax / 2
            ? (luminance * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax
            : luminance + saturation - (luminance * saturation + kHlsMax / 2) / kHlsMax;
    const int low = 2 * luminance - high;
    return {toRgbScale(hueToComponent(low, high, hue + kHlsMax / 3)),
            toRgbScale(hueToComponent(low, high, hue)),
            toRgbScale(hueToComponent(low, high, hue - kHlsMax / 3))};
}

Hls rgbToHls(Rgb colour) {
    const int r = std::clamp(colour.red, 0, kRgbMax);
    const int g = std::clamp(colour.green, 0, kRgbMax);
    const int b = std::clamp(colour.blue, 0, kRgbMax);
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    const int sum = high + low;
    Hls hls;
    // Rounded: white has sum 510, giving (122400 + 255) / 510 = 240.
    hls.luminance = (sum * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (high == low) {
        hls.hue = kHlsUndefinedHue;
        return hls;
    }
    const int span = high - low;
    // Saturation is the spread over the sum when luminance is 120 or less, and over 510 - sum
    // above that, rounded in both cases.
    hls.saturation = hls.luminance <= kHlsMax / 2
                         ? (span * kHlsMax + sum / 2) / sum
                         : (span * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    // Measures how far channel c is below the maximum, in sixths of the circle. Pure red has
    // delta(g) = delta(b) = 40, giving hue 0. Pure green gives 80 + 40 - 40 = 80.
    const auto delta = [&](int c) { return ((high - c) * (kHlsMax / 6) + span / 2) / span; };
    int hue = 0;
    if (r == high) {
        hue = delta(b) - delta(g);
    } else if (g == high) {
        hue = kHlsMax / 3 + delta(r) - delta(b);
    } else {
        hue = kHlsMax * 2 / 3 + delta(g) - delta(r);
    }
    // Hue is wrapped back into 0-240; with red as the maximum and blue above green, the raw hue is
    // negative.
    if (hue < 0) {
        hue += kHlsMax;
    }
    if (hue > kHlsMax) {
        hue -= kHlsMax;
    }
    hls.hue = hue;
    return hls;
}

}  // namespace lumo
