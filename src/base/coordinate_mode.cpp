/*
 * Maps points and rectangles between camera and display orientation for the eight rotation codes
 * on the live frame. Each displayToCamera case undoes the cameraToDisplay case of the same code,
 * and the rectangle forms are built on the point maps.
 */
#include "base/coordinate_mode.h"

namespace lumo {

namespace {
constexpr int W = kLiveWidth;
constexpr int H = kLiveHeight;
}  // namespace

ViewPoint cameraToDisplay(int mode, ViewPoint p) {
    switch (mode) {
        case 1:
            // Quarter turn: camera (10, 20) shows at (492, 10), since H is 512, and case 1 of
            // displayToCamera maps it back to (10, 20).
            return {H - p.y, p.x};
        case 2:
            return {W - p.x, H - p.y};
        case 3:
            return {p.y, W - p.x};
        case 4:
            return {W - p.x, p.y};
        case 5:
            return {H - p.y, W - p.x};
        case 6:
            return {p.x, H - p.y};
        case 7:
            return {p.y, p.x};
        default:
            return p;
    }
}

ViewPoint displayToCamera(int mode, ViewPoint p) {
    switch (mode) {
        case 1:
            return {p.y, H - p.x};
        case 2:
            return {W - p.x, H - p.y};
        case 3:
            return {W - p.y, p.x};
        case 4:
            return {W - p.x, p.y};
        case 5:
            return {W - p.y, H - p.x};
        case 6:
            return {p.x, H - p.y};
        case 7:
            return {p.y, p.x};
        default:
            return p;
    }
}

namespace {

using PointMap = ViewPoint (*)(int mode, ViewPoint p);

ViewRect mapCorners(PointMap map, int mode, const ViewRect& r) {
    const ViewPoint a = map(mode, ViewPoint{r.left, r.top});
    const ViewPoint b = map(mode, ViewPoint{r.right, r.bottom});
    // A mirrored corner pair can come out swapped: mode 2 turns left 0 into 686 and right 10 into
    // 676, so the result is normalised.
    return ViewRect{a.x, a.y, b.x, b.y}.normalized();
}

ViewRect mapAeArea(PointMap map, int mode, bool dir90, const ViewRect& rect) {
    const ViewRect r = rect.normalized();
    const int w = dir90 ? r.height() : r.width();
    const int h = dir90 ? r.width() : r.height();
    // Only the centre is mapped; with dir90 a 100 x 40 rectangle comes back 40 x 100 around the
    // mapped centre.
    return ViewRect::centeredOn(map(mode, r.center()), w, h);
}

}  // namespace

ViewRect cameraToDisplay(int mode, const ViewRect& r) {
    return mapCorners(&cameraToDisplay, mode, r);
}

ViewRect displayToCamera(int mode, const ViewRect& r) {
    return mapCorners(&displayToCamera, mode, r);
}

ViewRect aeAreaCameraToDisplay(int mode, bool dir90, const ViewRect& cameraRect) {
    return mapAeArea(&cameraToDisplay, mode, dir90, cameraRect);
}

ViewRect aeAreaDisplayToCamera(int mode, bool dir90, const ViewRect& displayRect) {
    return mapAeArea(&displayToCamera, mode, dir90, displayRect);
}

}  // namespace lumo
