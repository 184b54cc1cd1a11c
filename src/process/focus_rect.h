#pragma once

#include "base/coordinate_mode.h"

namespace lumo {

// Points and rectangles of the live frame (right and bottom exclusive).
using LivePoint = ViewPoint;
using LiveRect = ViewRect;

// Side of the square the focus value is measured in.
inline constexpr int kFocusRectSide = 80;

// A point of the 686 x 512 live frame in camera orientation as shown under the combined
// rotation and mirror code (0..7; other codes show it unchanged).
inline LivePoint CameraToDisplay(LivePoint camera, int rotateReverseMode) {
    return cameraToDisplay(rotateReverseMode, camera);
}

// The 80 x 80 focus square centred on the focus position (camera orientation), in display
// orientation, shifted back inside the live frame (512 x 686 when dir90).
LiveRect FocusRectangle(LivePoint focusPosition, int rotateReverseMode, bool dir90);

}  // namespace lumo
