#pragma once

#include "base/view_types.h"

namespace lumo {

// The camera-side limits of a balance measurement (full live resolution 1372 x 1024).
inline constexpr int kBalanceRight = 1368;
inline constexpr int kBalanceBottom = 1020;
inline constexpr int kBalanceTopLimit = 992;

inline constexpr const char* kBalanceCautionCaption = "Lumo-1 Caution";
inline constexpr const char* kBalanceRectOutside =
    "White balance rectangle is out of measurement area.\nPlease set rectangle again.";
inline constexpr const char* kBalancePointOutside =
    "White balance point is out of measurement area.\nPlease set point again.";

// The 4 x 4 square that a click of the white-balance point tool stands for.
ViewRect balancePointArea(ViewPoint p);

// The band of the white/black-balance rectangle tools at the end of a drag. `drag` is in
// drag units: picture pixels on the main display, pane pixels from the picture's corner on the
// sub display, where `toPicture` (bitmap width / painted width, 2 normally) scales it up.
// Normalised, odd coordinates moved down to even, empty sides widened to 2, scaled, and
// shifted inside the picture.
ViewRect finishBalanceBand(const ViewRect& drag, double toPicture, const ViewRect& imageRect);

struct BalanceRectResult {
    bool ok = false;
    ViewRect rect;                  // camera orientation, live-frame pixels, when ok
    const char* message = nullptr;  // caution text when not ok
};

// Converts a balance area in display picture pixels into the rectangle the document stores:
// to camera orientation, doubled to the full live resolution, snapped down to multiples of 4,
// shifted inside the measurement area and halved again. Refused (with the caution text) when
// its top lies below the last measurable band.
BalanceRectResult makeBalanceRect(const ViewRect& area, bool rectangleMode, int rotateMode);

}  // namespace lumo
