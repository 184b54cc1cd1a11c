#pragma once

// The capture resolutions: indices 0-9 Fine, 10-13 Quick, 14 the live size.

#include <cstdint>

#include "base/rect_l.h"

namespace lumo {

struct Resolution {
    const char* name;  // right-aligned to nine characters
    std::uint32_t pixels;
    std::int16_t sizeMode;  // 5 full size (Fine), 2 reduced (Quick)
    int width;
    int height;
    RectL crop;  // on the sensor
    int factor;  // live-picture coordinates to sensor coordinates
};

inline constexpr int kResolutionCount = 14;
inline constexpr int kLiveResolutionIndex = 14;
inline constexpr int kFirstQuickResolution = 10;

// The entry of an index 0-13; nullptr for any other index.
const Resolution* resolutionAt(int index);

}  // namespace lumo
