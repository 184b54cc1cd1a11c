/*
 * Turns mouse presses, moves and releases into the state of the selection band. A press decides
 * whether to ignore the click, clear the band, take a sample point, grab the shown band or start a
 * new one. Moves then drag or resize the band inside Limit(): the pending crop if any, else the
 * picture area. A release turns a band drawn up or left into positive sizes and keeps it only at 5
 * x 5 or more. OnMove acts on the state the last OnPress set.
 */
#include "retouch/band_tracker.h"

#include <algorithm>

namespace lumo {

BandTracker::Press BandTracker::OnPress(double x, double y, bool rightButton, bool takePoint) {
    // The edges count as inside, so a press at x == width is still accepted.
    if (x < 0 || y < 0 || x > area_.width || y > area_.height) {
        return Press::Ignored;
    }
    if (crop_ && !crop_->containsStrictly(x, y)) {
        return Press::Ignored;
    }
    if (rightButton) {
        state_ = BandState::None;
        return Press::Cleared;
    }
    pressX_ = x;
    pressY_ = y;
    if (takePoint) {
        return Press::Point;
    }
    if (Shown() && band_.containsStrictly(x, y)) {
        state_ = BandState::Moving;
        grabX_ = x - band_.left;
        grabY_ = y - band_.top;
        return Press::Moving;
    }
    band_ = {x, y, 0, 0};
    state_ = BandState::Drawing;
    return Press::Drawing;
}

void BandTracker::OnMove(double x, double y) {
    const PreviewRect limit = Limit();
    if (state_ == BandState::Moving) {
        // The std::max keeps maxLeft at or above limit.left when the band is wider than the limit,
        // so the clamp always gets lo <= hi.
        const double maxLeft = std::max(limit.left, limit.right() - band_.width);
        const double maxTop = std::max(limit.top, limit.bottom() - band_.height);
        band_.left = std::clamp(x - grabX_, limit.left, maxLeft);
        band_.top = std::clamp(y - grabY_, limit.top, maxTop);
    } else if (state_ == BandState::Drawing) {
        // The width goes negative when the mouse passes left of or above the start. OnRelease
        // flips this: start at left 50 and release at 20 gives width -30, then left 20 and width
        // 30.
        band_.width = std::clamp(x, limit.left, limit.right()) - band_.left;
        band_.height = std::clamp(y, limit.top, limit.bottom()) - band_.top;
    }
}

bool BandTracker::OnRelease() {
    if (state_ == BandState::Moving) {
        state_ = BandState::Shown;
        saved_ = band_;
    } else if (state_ == BandState::Drawing) {
        if (band_.width < 0) {
            band_.left += band_.width;
            band_.width = -band_.width;
        }
        if (band_.height < 0) {
            band_.top += band_.height;
            band_.height = -band_.height;
        }
        saved_ = band_;
        // A small band is hidden, but band_ and saved_ still hold its rectangle.
        state_ = band_.width >= 5 && band_.height >= 5 ? BandState::Shown : BandState::None;
    }
    // A released move always ends as Shown. The result is still false when that band has a zero
    // side.
    return Shown() && band_.width > 0 && band_.height > 0;
}

void BandTracker::Forget() {
    state_ = BandState::None;
    band_ = {};
    saved_ = {};
}

}  // namespace lumo
