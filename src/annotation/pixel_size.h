#pragma once

// Pixel size of a scale calibration and its "1 pixel =" texts for Fine and Quick pictures.
// Calibrations count full-resolution Fine pixels; a Quick pixel covers three of them.

#include <optional>
#include <string>

#include "document/length_units.h"
#include "document/setting_codecs.h"

namespace lumo {

struct PixelSizeTexts {
    std::string fine;   // "%4.2f", or "None"
    std::string quick;  // "%4.2f", or "None"
    std::string unit;   // unit name, empty without a pixel size
};

// The shown unit is the measured-length unit (optical and measurement) or the given-length unit
// (pixel); when either value would read "0.00" it moves once to the next smaller unit.
PixelSizeTexts pixelSizeTexts(const ScaleRecord& record);

}  // namespace lumo
