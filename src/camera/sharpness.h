#pragma once

// The sharpness measure behind the focus value: an integer Laplacian in x and y, weighted
// down near the border, collected in a 1024-bin histogram whose scale D doubles whenever a
// sample would not fit; the result is the mean of the K highest samples rescaled by D / 100.

#include <cstddef>
#include <cstdint>

#include "camera/kro_ctrl2.h"

namespace lumo {

// Byte `channel` (0..2) of each 3-byte pixel of a width x height block whose rows lie
// rowLength bytes apart; step is the sampling distance (1 for the focus evaluation, at most 2).
KROCAM_EXPORT std::uint32_t SharpnessMeasure(const std::uint8_t* block, int width, int height,
                                             std::ptrdiff_t rowLength, int channel, int step = 1);

}  // namespace lumo
