#pragma once

// A rectangle of sensor or picture pixels as the camera record stores it: left, top, right,
// bottom, 32 bits each. The driver's record embeds it, so its layout is fixed.

#include <cstdint>

namespace lumo {

struct RectL {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const RectL&) const = default;
};
static_assert(sizeof(RectL) == 16);

}  // namespace lumo
