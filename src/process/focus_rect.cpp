/*
 * Builds the 80-pixel focus square around the focus mark. The position is first turned from camera
 * to display orientation, then each axis is placed and pushed back inside the live frame.
 */
#include "process/focus_rect.h"

namespace lumo {

namespace {

// The span of `side` pixels centred on `centre`, moved back inside 0..extent.
void centredSpan(int centre, int extent, int& first, int& last) {
    const int half = kFocusRectSide / 2;
    // Near an edge the square is shifted, not cut, so it keeps its full 80-pixel side: centre 20
    // gives 0..80, centre 670 on a 686-wide frame gives 606..686, centre 300 gives 260..340.
    if (centre - half < 0) {
        first = 0;
        last = kFocusRectSide;
    } else if (centre + half > extent) {
        first = extent - kFocusRectSide;
        last = extent;
    } else {
        first = centre - half;
        last = centre + half;
    }
}

}  // namespace

LiveRect FocusRectangle(LivePoint focusPosition, int rotateReverseMode, bool dir90) {
    const LivePoint centre = CameraToDisplay(focusPosition, rotateReverseMode);
    // When dir90, the frame's width and height trade places, so each axis is bounded by the other
    // one.
    const int width = dir90 ? kLiveHeight : kLiveWidth;
    const int height = dir90 ? kLiveWidth : kLiveHeight;
    LiveRect rect;
    centredSpan(centre.x, width, rect.left, rect.right);
    centredSpan(centre.y, height, rect.top, rect.bottom);
    return rect;
}

}  // namespace lumo
