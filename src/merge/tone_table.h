#pragma once

// The brightness, contrast and gamma steps of a merge channel as 256-entry tables, and Best Fit.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "imaging/image.h"

namespace lumo {

using ToneTable = std::array<std::uint8_t, 256>;

// T[v] = (v - 128) * f + (b * 255 / 100 + 128) with f = (c + 100) / 100 in single precision,
// truncated and limited to 0-255.
ToneTable toneTable(int brightness, int contrast);
// The exponent's divisor of a gamma position: 0.1 at -100, 1 at 0, 5 at 100.
double gammaOf(int position);
// "%3.1f" of gammaOf.
std::string gammaText(int position);
// 255 * (v / 255)^(1 / g), truncated.
ToneTable toneGammaTable(int position);

struct ToneFit {
    int contrast = 0;
    int brightness = 0;
    bool operator==(const ToneFit&) const = default;
};

// The contrast and brightness that stretch the source's non-zero values (smallest non-zero to
// largest, over every component) to the full range, limited to the sliders' -100..100. None
// when there is nothing to stretch: a null picture, a single value or no non-zero value.
std::optional<ToneFit> bestFit(const Image& source);

}  // namespace lumo
