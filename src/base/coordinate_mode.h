#pragma once

#include "base/frame_sizes.h"
#include "base/view_types.h"

namespace lumo {

// Positions in the document are kept in camera orientation; the live display shows them
// turned and mirrored by the rotation code m (0..7, anything else is treated as 0). The codes
// are defined on the live frame, kLiveWidth x kLiveHeight.
ViewPoint cameraToDisplay(int mode, ViewPoint p);
ViewPoint displayToCamera(int mode, ViewPoint p);

// Both corners converted, then normalised.
ViewRect cameraToDisplay(int mode, const ViewRect& r);
ViewRect displayToCamera(int mode, const ViewRect& r);

// The AE rectangle moves by its centre; its size is kept and exchanged while the picture is
// turned by 90 degrees.
ViewRect aeAreaCameraToDisplay(int mode, bool dir90, const ViewRect& cameraRect);
ViewRect aeAreaDisplayToCamera(int mode, bool dir90, const ViewRect& displayRect);

}  // namespace lumo
