#pragma once

// In-camera enhancement applied to a finished frame (bottom-up BGR rows): auto level stretches
// the grey range, edge enhancement sharpens with an unsharp mask.

#include <cstdint>

namespace lumo::sim {

// level 0..15 (0 does nothing).
void applyAutoLevel(std::uint8_t* pixels, int width, int height, int bytesPerLine, int level);
void applyEdgeEnhance(std::uint8_t* pixels, int width, int height, int bytesPerLine, int level);

}  // namespace lumo::sim
