#pragma once

#include "output/coordinate_mode.h"

namespace lumo {

struct LivePoint {
    int x = 0;
    int y = 0;
};

// A rectangle of the live frame: left, top, right, bottom (right and bottom exclusive).
struct LiveRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const LiveRect&) const = default;
};

// Side of the square the focus value is measured in.
inline constexpr int kFocusRectSide = 80;

// A point of the 686 x 512 live frame in camera orientation as shown under the combined
// rotation and mirror code (0..7; other codes show it unchanged).
inline LivePoint CameraToDisplay(LivePoint camera, int rotateReverseMode) {
    const ViewPoint shown = cameraToDisplay(rotateReverseMode, ViewPoint{camera.x, camera.y});
    return {shown.x, shown.y};
}

// The 80 x 80 focus square centred on the focus position (camera orientation), in display
// orientation, shifted back inside the live frame (512 x 686 when dir90).
LiveRect FocusRectangle(LivePoint focusPosition, int rotateReverseMode, bool dir90);

}  // namespace lumo
