#pragma once

// Defocus: a separable box blur with a fractional radius, so the picture softens smoothly as
// the focus moves.

#include <functional>
#include <vector>

#include "senslink/radiance.h"

namespace lumo::sim {

// Blurs the region [left, right) x [top, bottom) of `src` (which must cover it) into `dst`,
// reading neighbours from `src` and repeating its border pixels. `cancelled`, when given, is
// asked every few rows; false when it answered true.
bool blurRegion(const RadianceView& src, float radius, int left, int top, int right, int bottom,
                RadianceBuffer& dst, std::vector<float>& scratch,
                const std::function<bool()>& cancelled = {});

}  // namespace lumo::sim
