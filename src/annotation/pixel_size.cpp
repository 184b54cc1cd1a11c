/*
 * Builds the "1 pixel =" texts by dividing the pixel size in metres by the metres of the unit
 * pixelSizeUnit picks, to two decimals at width 4; the Quick value is three times the Fine one.
 */
#include "annotation/pixel_size.h"

#include "annotation/scale_calibration.h"

namespace lumo {
namespace {

std::string twoDecimals(double value) {
    return scaleFixedText(value, 2, 4);
}

}  // namespace

PixelSizeTexts pixelSizeTexts(const ScaleRecord& record) {
    const std::optional<double> size = pixelSizeMetres(record);
    if (!size) {
        return {"None", "None", ""};
    }
    const int unit = pixelSizeUnit(record);
    return {twoDecimals(*size / lengthUnitMetres(unit)),
            twoDecimals(3 * *size / lengthUnitMetres(unit)), lengthUnitName(unit)};
}

}  // namespace lumo
