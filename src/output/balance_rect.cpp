/*
 * Geometry for the balance tools: turning a click or drag into a band in picture pixels, and
 * mapping a display area to the rectangle used for the camera measurement, snapped down to even or
 * multiple-of-4 coordinates and shifted inside fixed limits.
 */
#include "output/balance_rect.h"

#include <algorithm>
#include <cmath>

#include "base/coordinate_mode.h"
#include "output/live_overlay_editor.h"

namespace lumo {

namespace {

int evenBelow(int v) {
    // Rounds down to even also for negatives: -3 % 2 is -1, corrected to 1, giving -4.
    return v - (((v % 2) + 2) % 2);
}
int multipleOf4Below(int v) {
    // Likewise to a multiple of 4: -5 becomes -8, 7 becomes 4.
    return v - (((v % 4) + 4) % 4);
}

// Moves the span low..high inside 0..limit; a span longer than that is cut, not moved off it.
void moveInside(int& low, int& high, int limit) {
    if (low < 1) {
        // Shifting right by -low keeps the length: -6..10 becomes 0..16.
        high -= low;
        low = 0;
    }
    if (high >= limit) {
        // Shifting left by the overshoot: with limit 1368, 1300..1400 becomes 1268..1368; the low
        // end stops at 0.
        low = std::max(low - (high - limit), 0);
        high = limit;
    }
}

}  // namespace

ViewRect balancePointArea(ViewPoint p) {
    return {p.x - 2, p.y - 2, p.x + 2, p.y + 2};
}

ViewRect finishBalanceBand(const ViewRect& drag, double toPicture, const ViewRect& imageRect) {
    ViewRect r = drag.normalized();
    r = {evenBelow(r.left), evenBelow(r.top), evenBelow(r.right), evenBelow(r.bottom)};
    if (r.width() == 0) {
        r.right = r.left + 2;
    }
    if (r.height() == 0) {
        r.bottom = r.top + 2;
    }
    // Scaled only for a positive factor other than 1, each side rounded to the nearest integer.
    if (toPicture > 0 && toPicture != 1.0) {
        const auto scale = [toPicture](int v) {
            return static_cast<int>(std::lround(v * toPicture));
        };
        r = {scale(r.left), scale(r.top), scale(r.right), scale(r.bottom)};
    }
    r = keepInside(r, imageRect);
    // A band larger than the picture is cut to it.
    r.right = std::min(r.right, imageRect.right);
    r.bottom = std::min(r.bottom, imageRect.bottom);
    return r;
}

BalanceRectResult makeBalanceRect(const ViewRect& area, bool rectangleMode, int rotateMode) {
    ViewRect r = displayToCamera(rotateMode, area);
    // Normalised after doubling because the orientation change can swap the sides.
    r = ViewRect{r.left * 2, r.top * 2, r.right * 2, r.bottom * 2}.normalized();
    r = {multipleOf4Below(r.left), multipleOf4Below(r.top), multipleOf4Below(r.right),
         multipleOf4Below(r.bottom)};
    moveInside(r.left, r.right, kBalanceRight);
    moveInside(r.top, r.bottom, kBalanceBottom);
    // An area with top 498 doubles to 996, past 992, and is refused unless shifting moves it up.
    if (r.top > kBalanceTopLimit) {
        return {false, {}, rectangleMode ? kBalanceRectOutside : kBalancePointOutside};
    }
    // Halving multiples of 4 leaves even live-frame coordinates.
    return {true, {r.left / 2, r.top / 2, r.right / 2, r.bottom / 2}, nullptr};
}

}  // namespace lumo
