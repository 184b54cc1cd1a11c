/*
 * Works out how big a scale bar is on the shown picture, where it sits by default, and where it
 * stays from one display build to the next. stillScaleFactor gives the reduction of a still saved
 * resized. scaleBarSize applies that reduction and the view's divisor to the calibrated bar, and
 * scaleBarDefaultPosition places the resulting bar near the lower left of the shown part.
 * ScaleBarPlacement::rebuild then decides whether that default replaces the kept position, and
 * dragTo moves the kept one.
 */
#include "output/scale_bar_placement.h"

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

int roundHalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

}  // namespace

double stillScaleFactor(bool preparedForShot, bool resizeSave, int resizeSaveSize) {
    if (!preparedForShot || !resizeSave) {
        return 1.0;
    }
    switch (resizeSaveSize) {
        case 0:
            return 0.75;
        case 1:
            return 0.5;
        case 2:
            return 0.25;
        default:
            return 1.0;
    }
}

ScaleBarSize scaleBarSize(int fineLength, int fineWidth, bool live, bool resizeSave,
                          double stillScale, int shootExposureMode) {
    ScaleBarSize s{fineLength, fineWidth};
    if (!live && resizeSave) {
        // Example with stillScale 0.75 and exposure mode other than 5: a 200 x 10 bar becomes 150
        // x 8 here (7.5 rounds up), then 50 x 2 after the integer division by 3 below.
        s.length = roundHalfUp(s.length * stillScale);
        s.width = roundHalfUp(s.width * stillScale);
    }
    if (live) {
        s.length /= 6;
        s.width /= 6;
    } else if (shootExposureMode != 5) {
        s.length /= 3;
        s.width /= 3;
    }
    return s;
}

ViewPoint scaleBarDefaultPosition(ScaleBarSize size, bool horizontal, const ViewRectF& source) {
    const int x = static_cast<int>(source.left);
    const int y = static_cast<int>(source.top);
    const int ws = static_cast<int>(source.width);
    const int hs = static_cast<int>(source.height);
    if (horizontal) {
        // The halves are integer divisions taken before the doubles are added. Example: length 50,
        // width 4, source at (0, 0) sized 1000 x 800 gives (25 + 100, 720 - 2) = (125, 718).
        return {roundHalfUp(x + size.length / 2 + 0.1 * ws),
                roundHalfUp(y + 0.9 * hs - size.width / 2)};
    }
    return {roundHalfUp(x + size.width / 2 + 0.1 * ws),
            roundHalfUp(y + 0.9 * hs - size.length / 2)};
}

ViewPoint ScaleBarPlacement::rebuild(const Build& b, ViewPoint defaultPosition) {
    // hasPosition is false only while pos_ is still (-1, -1), so the very first build takes the
    // default.
    bool useDefault = b.live || b.afterStillExecute || b.resizeSave || !hasPosition();
    // The first build of a captured still outside live view takes the default once; capturedOnce_
    // then stays set.
    if (!b.live && b.capturedStill && !capturedOnce_) {
        capturedOnce_ = true;
        useDefault = true;
    }
    // built_ stops the first build from being compared with the zero initial values; afterwards
    // any change of these three settings resets the position.
    if (built_ && (b.fineMode != lastFineMode_ || b.shootBufferSize != lastShootBufferSize_ ||
                   b.dir90 != lastDir90_)) {
        useDefault = true;
    }
    built_ = true;
    lastFineMode_ = b.fineMode;
    lastShootBufferSize_ = b.shootBufferSize;
    lastDir90_ = b.dir90;
    if (useDefault) {
        pos_ = defaultPosition;
    }
    return pos_;
}

void ScaleBarPlacement::dragTo(ViewPoint p, int bitmapWidth, int bitmapHeight) {
    // max(..., 0) keeps the upper bound from going below the lower one for an empty bitmap, as
    // std::clamp requires; the point then becomes (0, 0).
    pos_ = {std::clamp(p.x, 0, std::max(bitmapWidth - 1, 0)),
            std::clamp(p.y, 0, std::max(bitmapHeight - 1, 0))};
}

}  // namespace lumo
