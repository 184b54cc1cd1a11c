#pragma once

// The inner loops of the composite: every source of a stretch of a row read once, side by side,
// so the sources stream from memory together and the sums never leave registers.

#include <cstdint>

namespace lumo {

// Up to nine sources cover one stretch.
inline constexpr int kMaxSumSources = 9;

// out[i] = the sum of sources[j][i] saturated at 255, for i < count; `largest` is raised to the
// largest byte written. False when any sum passed 255 (out then holds saturated sums).
bool addSourceBytes(const std::uint8_t* const* sources, int sourceCount, std::uint8_t* out,
                    int count, std::uint8_t& largest);

// The largest unsaturated sum over the stretch.
int largestSourceSum(const std::uint8_t* const* sources, int sourceCount, int count);

// out[i] = table[the unsaturated sum], table covering every sum of sourceCount bytes.
void scaleSourceSums(const std::uint8_t* const* sources, int sourceCount, const std::uint8_t* table,
                     std::uint8_t* out, int count);

}  // namespace lumo
