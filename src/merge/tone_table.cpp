/*
 * Builds the 256-entry tables for a channel's brightness with contrast, and for its gamma, and
 * derives Best Fit slider values from a picture's value range.
 */
#include "merge/tone_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "merge/channel_settings.h"

namespace lumo {

ToneTable toneTable(int brightness, int contrast) {
    // Contrast -100 gives a factor of 0, so every entry equals the clamped offset.
    const float factor = static_cast<float>(contrast + 100) / 100.0f;
    // Integer division truncates toward zero: brightness 50 gives 127 + 128 = 255, while -50 gives
    // -127 + 128 = 1.
    const int offset = brightness * 255 / 100 + 128;
    ToneTable table{};
    for (int v = 0; v < 256; ++v) {
        const auto value =
            static_cast<int>(static_cast<float>(v - 128) * factor + static_cast<float>(offset));
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    }
    return table;
}

double gammaOf(int position) {
    // Position -100 gives 0.1, 0 gives 1 and 50 gives 3.
    return position <= 0 ? 1.0 + 0.9 * position / 100.0 : 1.0 + 4.0 * position / 100.0;
}

std::string gammaText(int position) {
    char text[16];
    std::snprintf(text, sizeof text, "%3.1f", gammaOf(position));
    return text;
}

ToneTable toneGammaTable(int position) {
    const double exponent = 1.0 / gammaOf(position);
    // Dividing by this scale maps 255 onto 255; with gamma 2 (position 25) the exponent is 0.5 and
    // v = 64 gives 8 / (15.97 / 255), stored as 127.
    const double scale = std::pow(255.0, exponent) / 255.0;
    ToneTable table{};
    for (int v = 0; v < 256; ++v) {
        const double value = std::pow(static_cast<double>(v), exponent) / scale;
        table[static_cast<std::size_t>(v)] =
            static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
    }
    return table;
}

std::optional<ToneFit> bestFit(const Image& source) {
    if (source.isNull()) {
        return std::nullopt;
    }
    const int bytes = source.width() * source.bytesPerPixel();
    int largest = 0;
    int smallest = 255;
    for (int i = 0; i < source.height(); ++i) {
        const std::uint8_t* row = source.memRow(i);
        for (int x = 0; x < bytes; ++x) {
            const int v = row[x];
            largest = std::max(largest, v);
            // Zero bytes are left out of the smallest, so a picture's zero pixels do not set its
            // low end.
            if (v != 0) {
                smallest = std::min(smallest, v);
            }
        }
    }
    // An all-zero picture leaves the smallest above the largest: nothing to stretch.
    if (smallest >= largest) {
        return std::nullopt;
    }
    // Smallest 50 and largest 200 give k = 170, contrast 70 and brightness ((-78 * 170 / -100) -
    // 128) * 100 / 255 = (132 - 128) * 100 / 255 = 1; toneTable(1, 70) then maps 50 to 0 and 200
    // to 252.
    const int k = 25500 / (largest - smallest);
    const int contrast = k - 100;
    const int brightness = ((smallest - 128) * k / -100 - 128) * 100 / 255;
    return ToneFit{std::clamp(contrast, kToneMin, kToneMax),
                   std::clamp(brightness, kToneMin, kToneMax)};
}

}  // namespace lumo
