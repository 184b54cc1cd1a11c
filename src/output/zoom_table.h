#pragma once

#include <array>

namespace lumo {

// Zoom is a percentage of the picture's natural size.
inline constexpr std::array<double, 21> kStillZoomSteps = {5,   8.33, 10,  12.5, 16.7, 25,   33.3,
                                                           50,  66.7, 100, 200,  300,  400,  500,
                                                           600, 700,  800, 1200, 1600, 2000, 2400};
inline constexpr std::array<double, 17> kLiveZoomSteps = {
    5, 8.33, 10, 12.5, 16.7, 25, 33.3, 50, 66.7, 100, 200, 300, 400, 500, 600, 700, 800};

// Limits of free zooming (at a point or to a rubber band) on the still display.
inline constexpr double kMinZoom = 5;
inline constexpr double kMaxFreeZoom = 2800;

struct StillZoomStep {
    double zoom = 100;
    bool toFit = false;  // the step landed within 0.5 of the fit zoom: show fitted instead
};

// Still display steps: a half-percent tolerance so that 99.8 steps in to 200, and a step
// that lands next to the fit zoom returns to fit.
StillZoomStep stillZoomIn(double current, double fitZoom);
StillZoomStep stillZoomOut(double current, double fitZoom);

// Live display steps: exact comparisons, kept between 5 and 800.
double liveZoomIn(double current);
double liveZoomOut(double current);

// The zoom at which the live picture counts as not zoomed.
double liveBaseZoom(bool subDisplay, bool dir90);

// Zoom after a rubber band of the zoom tool (pane pixels). Returns 0 when the band is small
// (both sides under 25 pixels), meaning "one step in at the band's centre" instead.
double bandZoom(int bandWidth, int bandHeight, double currentZoom, double fitZoom, int bitmapWidth,
                int bitmapHeight);

}  // namespace lumo
