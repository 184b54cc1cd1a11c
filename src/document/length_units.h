#pragma once

// Length units of scale calibrations and the pixel size a calibration gives. Calibrations count
// full-resolution Fine pixels; a Quick pixel covers three of them.

#include <optional>

#include "document/setting_codecs.h"

namespace lumo {

inline constexpr int kLengthUnitCount = 4;

// "cm", "mm", "um", "nm" for 0-3; an index outside the table is taken as "um".
const char* lengthUnitName(int unit);
double lengthUnitMetres(int unit);
// The index of a unit name; empty for any other text.
std::optional<int> lengthUnitIndex(const char* name);

// Metres per Fine pixel by the record's method; empty for "None" and for a record whose values
// the dialog would refuse (magnifications outside 0.01-9999.99, no measured pixels, given
// pixels outside 1-999999).
std::optional<double> pixelSizeMetres(const ScaleRecord& record);

// The unit a calibration's "1 pixel =" texts show: the measured-length unit (optical and
// measurement) or the given-length unit (pixel); when the Fine or the Quick size would read
// "0.00" in it, the next smaller unit.
int pixelSizeUnit(const ScaleRecord& record);

// The side factor of a save-resize code: 1 none, 0.75, 0.5, 0.25 for 1-3.
double resizeFactorOfCode(int resizeCode);

}  // namespace lumo
