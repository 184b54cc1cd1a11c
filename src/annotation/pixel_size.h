#pragma once

// Pixel size of a scale calibration and its "1 pixel =" texts for Fine and Quick pictures.
// Calibrations count full-resolution Fine pixels; a Quick pixel covers three of them.

#include <optional>
#include <string>

#include "document/setting_codecs.h"

namespace lumo {

inline constexpr int kLengthUnitCount = 4;

// "cm", "mm", "um", "nm" for 0-3; an index outside the table is taken as "um".
const char* lengthUnitName(int unit);
double lengthUnitMetres(int unit);

// Metres per Fine pixel by the record's method; empty for "None" and for a record whose values
// the dialog would refuse (magnifications outside 0.01-9999.99, no measured pixels, given
// pixels outside 1-999999).
std::optional<double> pixelSizeMetres(const ScaleRecord& record);

struct PixelSizeTexts {
    std::string fine;   // "%4.2f", or "None"
    std::string quick;  // "%4.2f", or "None"
    std::string unit;   // unit name, empty without a pixel size
};

// The shown unit is the measured-length unit (optical and measurement) or the given-length unit
// (pixel); when either value would read "0.00" it moves once to the next smaller unit.
PixelSizeTexts pixelSizeTexts(const ScaleRecord& record);

}  // namespace lumo
