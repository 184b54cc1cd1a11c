#pragma once

// The calibration a TIFF carries so that other programs open it calibrated: resolution tags in
// pixels per centimetre and an ImageJ-style description naming the unit the calibration shows.

#include <optional>

#include "document/setting_codecs.h"
#include "imaging/tiff_codec.h"

namespace lumo {

// Metres per pixel of a picture taken in Fine or Quick and reduced by the save-resize factor
// r; empty when the calibration gives no pixel size.
std::optional<double> picturePixelSizeMetres(const ScaleRecord& record, bool finePicture, double r);

// The resolution of such a picture, in the unit of its "1 pixel =" texts. ImageJ turns pixels
// per centimetre into micrometres by itself, so cm and um go out as pixels per centimetre,
// which every reader understands; for mm and nm ImageJ would read centimetres as the unit
// named, so those go out as pixels per that unit with no unit in the tags.
std::optional<TiffResolution> scaleTiffResolution(const ScaleRecord& record, bool finePicture,
                                                  double r);

}  // namespace lumo
