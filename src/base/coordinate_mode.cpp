#include "base/coordinate_mode.h"

namespace lumo {

namespace {
constexpr int W = kLiveFrameWidth;
constexpr int H = kLiveFrameHeight;
}  // namespace

ViewPoint cameraToDisplay(int mode, ViewPoint p) {
    switch (mode) {
        case 1:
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

ViewRect cameraToDisplay(int mode, const ViewRect& r) {
    const ViewPoint a = cameraToDisplay(mode, ViewPoint{r.left, r.top});
    const ViewPoint b = cameraToDisplay(mode, ViewPoint{r.right, r.bottom});
    return ViewRect{a.x, a.y, b.x, b.y}.normalized();
}

ViewRect displayToCamera(int mode, const ViewRect& r) {
    const ViewPoint a = displayToCamera(mode, ViewPoint{r.left, r.top});
    const ViewPoint b = displayToCamera(mode, ViewPoint{r.right, r.bottom});
    return ViewRect{a.x, a.y, b.x, b.y}.normalized();
}

ViewRect aeAreaCameraToDisplay(int mode, bool dir90, const ViewRect& cameraRect) {
    const ViewRect r = cameraRect.normalized();
    const int w = dir90 ? r.height() : r.width();
    const int h = dir90 ? r.width() : r.height();
    return ViewRect::centeredOn(cameraToDisplay(mode, r.center()), w, h);
}

ViewRect aeAreaDisplayToCamera(int mode, bool dir90, const ViewRect& displayRect) {
    const ViewRect r = displayRect.normalized();
    const int w = dir90 ? r.height() : r.width();
    const int h = dir90 ? r.width() : r.height();
    return ViewRect::centeredOn(displayToCamera(mode, r.center()), w, h);
}

}  // namespace lumo
