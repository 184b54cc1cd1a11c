#include "annotation/scale_tiff.h"

#include <cmath>
#include <string>

#include "annotation/pixel_size.h"

namespace lumo {

std::optional<double> picturePixelSizeMetres(const ScaleRecord& record, bool finePicture,
                                             double r) {
    const std::optional<double> fine = pixelSizeMetres(record);
    if (!fine || !(r > 0.0) || r > 1.0) {
        return std::nullopt;
    }
    return *fine * (finePicture ? 1.0 : 3.0) / r;
}

std::optional<TiffResolution> scaleTiffResolution(const ScaleRecord& record, bool finePicture,
                                                  double r) {
    const std::optional<double> size = picturePixelSizeMetres(record, finePicture, r);
    if (!size) {
        return std::nullopt;
    }
    const std::string unit = pixelSizeTexts(record).unit;
    int index = 0;
    while (index < kLengthUnitCount && unit != lengthUnitName(index)) {
        ++index;
    }
    if (index == kLengthUnitCount) {
        return std::nullopt;
    }
    TiffResolution out;
    out.description = "ImageJ=1.11a\nunit=" + unit + "\n";
    if (index == 0 || index == 2) {
        out.unit = TiffResolution::Unit::Centimetre;
        out.pixelsPerUnit = 0.01 / *size;
    } else {
        out.unit = TiffResolution::Unit::None;
        out.pixelsPerUnit = lengthUnitMetres(index) / *size;
    }
    if (!std::isfinite(out.pixelsPerUnit) || out.pixelsPerUnit <= 0.0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace lumo
