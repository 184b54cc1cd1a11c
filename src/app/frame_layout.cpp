/*
 * Computes the main window's rectangle and pane sizes from the work area. The window is centred,
 * and the large layout is used only in mode 1 on a work area wider than 1200 and taller than 960.
 */
#include "app/frame_layout.h"

namespace lumo {

FrameLayout FrameLayout::compute(int windowSizeMode, int workLeft, int workTop, int workWidth,
                                 int workHeight, int captionHeight, int baseUnits) {
    FrameLayout f;
    f.large = windowSizeMode == 1 && workWidth > 1200 && workHeight > 960;
    if (baseUnits == 10) {
        f.width = f.large ? 1350 : 1146;
        f.height = f.large ? 1080 : 880;
    } else {
        // Any base unit other than 10 sizes the window by caption height. A 19-pixel caption gives
        // 1030 by 736 for the normal layout.
        f.width = captionHeight - 19 + (f.large ? 1280 : 1030);
        f.height = captionHeight - 19 + 1 + (f.large ? 935 : 735);
    }
    f.x = workLeft + (workWidth - f.width) / 2;
    f.y = workTop + (workHeight - f.height) / 2;
    // A work area smaller than the window would centre it past the edge, so each coordinate is
    // pinned at 0.
    if (f.x < 0) {
        f.x = 0;
    }
    if (f.y < 0) {
        f.y = 0;
    }
    if (f.large) {
        f.mainDisplayWidth = 935;
        f.mainDisplayHeight = 698;
        f.subDisplayHeight = 424;
    }
    f.subDisplayWidth = 343;
    return f;
}

}  // namespace lumo
