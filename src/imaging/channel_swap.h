#pragma once

// Copies pixels of three bytes, exchanging the first and the third (BGR <-> RGB), with the
// widest vector instructions the processor offers. The ranges must not overlap.

#include <cstdint>

namespace lumo {

enum class VectorLevel { None, Ssse3, Avx512Vbmi };

// The best level this processor runs.
VectorLevel bestVectorLevel();

void copySwappingRedBlue(const std::uint8_t* src, std::uint8_t* dst, int pixels);
// At a chosen level (for tests); a level above bestVectorLevel() is taken as the best one.
void copySwappingRedBlue(const std::uint8_t* src, std::uint8_t* dst, int pixels, VectorLevel level);

}  // namespace lumo
