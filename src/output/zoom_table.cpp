/*
 * Zoom steps and limits for the still and live displays. The still steppers clamp the current
 * value into the step table and compare with a half-percent tolerance, flagging a result that
 * lands next to the fit zoom. The live steppers compare exactly. bandZoom turns a rubber band into
 * a zoom that makes the band fill the bitmap's extent along its dominant side.
 */
#include "output/zoom_table.h"

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

constexpr double kStillTolerance = 0.5;

StillZoomStep withFit(double zoom, double fitZoom) {
    return {zoom, std::fabs(zoom - fitZoom) <= kStillTolerance};
}

}  // namespace

StillZoomStep stillZoomIn(double current, double fitZoom) {
    // An off-table zoom is first brought into 5..2400, so stepping from 2600 lands on 2400.
    const double cur = std::clamp(current, kStillZoomSteps.front(), kStillZoomSteps.back());
    double next = kStillZoomSteps.back();
    for (double step : kStillZoomSteps) {
        // The tolerance keeps a near-step value from stepping onto its own step: from 99.8 the
        // first step above 100.3 is 200.
        if (step > cur + kStillTolerance) {
            next = step;
            break;
        }
    }
    return withFit(next, fitZoom);
}

StillZoomStep stillZoomOut(double current, double fitZoom) {
    const double cur = std::clamp(current, kStillZoomSteps.front(), kStillZoomSteps.back());
    double next = kStillZoomSteps.front();
    for (double step : kStillZoomSteps) {
        // Keeps the last step below cur - 0.5: from 100.2 that is 66.7; when none qualifies it
        // stays at the first step, 5.
        if (step < cur - kStillTolerance) {
            next = step;
        }
    }
    return withFit(next, fitZoom);
}

double liveZoomIn(double current) {
    for (double step : kLiveZoomSteps) {
        if (step > current) {
            return step;
        }
    }
    // Above the last step, zooming in stays at 800.
    return kLiveZoomSteps.back();
}

double liveZoomOut(double current) {
    double next = kLiveZoomSteps.front();
    for (double step : kLiveZoomSteps) {
        if (step < current) {
            next = step;
        }
    }
    return next;
}

double liveBaseZoom(bool subDisplay, bool dir90) {
    if (dir90) {
        return subDisplay ? 40 : 80;
    }
    return subDisplay ? 50 : 100;
}

double bandZoom(int bandWidth, int bandHeight, double currentZoom, double fitZoom, int bitmapWidth,
                int bitmapHeight) {
    bandWidth = std::abs(bandWidth);
    bandHeight = std::abs(bandHeight);
    if (bandWidth < 25 && bandHeight < 25) {
        return 0;
    }
    if (fitZoom <= 0) {
        // With no usable fit zoom the band is measured at the current zoom instead.
        fitZoom = currentZoom > 0 ? currentZoom : 100;
    }
    // The band measured in picture pixels as if the view were fitted.
    const double h = bandHeight * 100.0 / fitZoom;
    const double w = bandWidth * 100.0 / fitZoom;
    // The taller band (height at least 4/5 of width) is matched to the bitmap height, otherwise to
    // its width. E.g. band 200 x 100 at fit 50: w = 400, h = 200; 1000 < 1600, so factor =
    // width/400, and a 2000-pixel bitmap at current zoom 50 gives 250.
    const double factor = (5 * h >= 4 * w) ? bitmapHeight / h : bitmapWidth / w;
    return std::clamp(currentZoom * factor, kMinZoom, kMaxFreeZoom);
}

}  // namespace lumo
