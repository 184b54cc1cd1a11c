/*
 * Scales a calibration's Fine pixel size to the picture actually saved, then hands it with the
 * calibration's unit to the TIFF resolution encoder. A missing size, or an empty description,
 * gives no resolution.
 */
#include "annotation/scale_tiff.h"

#include "annotation/pixel_size.h"
#include "document/picture_record.h"

namespace lumo {

std::optional<double> picturePixelSizeMetres(const ScaleRecord& record, bool finePicture,
                                             double r) {
    const std::optional<double> fine = pixelSizeMetres(record);
    if (!fine || !(r > 0.0) || r > 1.0) {
        return std::nullopt;
    }
    // Example: 1e-6 m Fine, a Quick picture and r = 0.5 give 1e-6 x 3 / 0.5 = 6e-6 m.
    return *fine * (finePicture ? 1.0 : 3.0) / r;
}

std::optional<TiffResolution> scaleTiffResolution(const ScaleRecord& record, bool finePicture,
                                                  double r) {
    const std::optional<double> size = picturePixelSizeMetres(record, finePicture, r);
    if (!size) {
        return std::nullopt;
    }
    const TiffResolution out = tiffResolutionOf(PictureCalibration{*size, pixelSizeUnit(record)});
    if (out.description.empty()) {
        return std::nullopt;
    }
    return out;
}

}  // namespace lumo
