#pragma once

#include <optional>
#include <string>

#include "imaging/image.h"
#include "output/view_geometry.h"

namespace lumo {

// The picture pixel under a pane position: (pointer - destination corner) / scale, truncated;
// nothing when the scale is zero or the position lies off the picture.
std::optional<ViewPoint> pixelUnderPointer(const ViewGeometry& geometry, ViewPointF pane);

// "X:%04d  Y:%04d   R:%03d  G:%03d  B:%03d" for the pixel under the pointer (grey pictures
// read the same value for all three).
std::optional<std::string> pixelReadout(const ViewGeometry& geometry, const Image& image,
                                        ViewPointF pane);

}  // namespace lumo
