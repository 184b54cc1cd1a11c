/*
 * Hit-tests and drags the live display's figures held in fig_. press picks one target: the profile
 * row for tool 1, otherwise AE corner, AE edge, focus mark, then shoot area. drag applies the
 * pointer's movement since the previous event to that target and keeps the moved figure inside
 * imageRect. release clears the target. press must come first, because drag relies on the point
 * and target it stores. figuresToCamera converts the display figures to the camera's orientation.
 */
#include "output/live_overlay_editor.h"

#include <algorithm>
#include <cstdlib>

#include "base/coordinate_mode.h"

namespace lumo {

namespace {

// Pixels of slack around an AE side or corner that still count as a hit.
constexpr int kEdgeTolerance = 6;
// Rows within 5 pixels of the profile line grab it; kProfileMargin keeps a dragged row that far
// inside the picture's top and bottom.
constexpr int kProfileTolerance = 5;
constexpr int kProfileMargin = 2;

bool near(int a, int b) {
    return std::abs(a - b) <= kEdgeTolerance;
}
bool between(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

}  // namespace

// Corners are tested top-left, top-right, bottom-right, bottom-left, and the first match wins when
// a small rectangle lets several match. Example: area (100,100)-(200,150) and point (104,97) give
// 1.
int checkAeAreaResize(const ViewRect& ae, ViewPoint p) {
    const ViewRect r = ae.normalized();
    if (near(p.x, r.left) && near(p.y, r.top)) {
        return 1;
    }
    if (near(p.x, r.right) && near(p.y, r.top)) {
        return 2;
    }
    if (near(p.x, r.right) && near(p.y, r.bottom)) {
        return 3;
    }
    if (near(p.x, r.left) && near(p.y, r.bottom)) {
        return 4;
    }
    return 0;
}

// A hit needs the point near a vertical side within the vertical span, or near a horizontal side
// within the horizontal span; the interior alone does not count.
bool hitAeAreaEdge(const ViewRect& ae, ViewPoint p) {
    const ViewRect r = ae.normalized();
    const bool inY = between(p.y, r.top, r.bottom);
    const bool inX = between(p.x, r.left, r.right);
    return ((near(p.x, r.left) || near(p.x, r.right)) && inY) ||
           ((near(p.y, r.top) || near(p.y, r.bottom)) && inX);
}

// Strict test: points on the mark's border miss.
bool hitFocusMark(const ViewRect& mark, ViewPoint p) {
    return p.x > mark.left && p.x < mark.right && p.y > mark.top && p.y < mark.bottom;
}

// Inclusive test widened by one pixel on every side.
bool hitShootArea(const ViewRect& area, ViewPoint p) {
    return between(p.x, area.left - 1, area.right + 1) &&
           between(p.y, area.top - 1, area.bottom + 1);
}

bool hitProfileRow(int row, ViewPoint p) {
    return std::abs(p.y - row) <= kProfileTolerance;
}

// The right/bottom shift is computed first and replaced by the left/top one when it would push the
// rectangle past that edge. Example: 50..130 in bounds 0..100 gives dx -30 and a result of
// 20..100.
ViewRect keepInside(const ViewRect& r, const ViewRect& bounds) {
    int dx = 0;
    int dy = 0;
    if (r.right > bounds.right) {
        dx = bounds.right - r.right;
    }
    if (r.left + dx < bounds.left) {
        dx = bounds.left - r.left;
    }
    if (r.bottom > bounds.bottom) {
        dy = bounds.bottom - r.bottom;
    }
    if (r.top + dy < bounds.top) {
        dy = bounds.top - r.top;
    }
    return r.translated(dx, dy);
}

ViewRect focusMarkAround(ViewPoint center, const ViewRect& imageRect) {
    return keepInside(ViewRect::centeredOn(center, kFocusMarkSide, kFocusMarkSide), imageRect);
}

// The target and corner are reset so a press that hits nothing leaves drag inert; tools other than
// 0 and 1 never pick a target.
DragTarget LiveOverlayEditor::press(int measuringTool, ViewPoint p) {
    target_ = DragTarget::None;
    aeCorner_ = 0;
    last_ = p;
    if (measuringTool == 1) {
        if (hitProfileRow(fig_.profileRow, p)) {
            target_ = DragTarget::ProfileRow;
        }
        return target_;
    }
    if (measuringTool != 0) {
        return target_;
    }
    if (fig_.aeVisible) {
        aeCorner_ = checkAeAreaResize(fig_.aeArea, p);
        if (aeCorner_ != 0) {
            target_ = DragTarget::AeCorner;
        } else if (hitAeAreaEdge(fig_.aeArea, p)) {
            target_ = DragTarget::AeArea;
        }
    }
    // A docking focus mark cannot be grabbed, since it follows the shoot area.
    if (target_ == DragTarget::None && fig_.focusVisible && !fig_.focusDocking &&
        hitFocusMark(fig_.focusMark, p)) {
        target_ = DragTarget::FocusMark;
    }
    if (target_ == DragTarget::None && hitShootArea(fig_.shootArea, p)) {
        target_ = DragTarget::ShootArea;
    }
    return target_;
}

void LiveOverlayEditor::dockFocusMark() {
    fig_.focusMark = focusMarkAround(fig_.shootArea.center(), fig_.imageRect);
}

bool LiveOverlayEditor::drag(ViewPoint p) {
    // Movement is relative to the previous event, so a figure keeps its offset from the pointer
    // instead of jumping to it.
    const int dx = p.x - last_.x;
    const int dy = p.y - last_.y;
    last_ = p;
    const ViewRect& img = fig_.imageRect;
    switch (target_) {
        case DragTarget::FocusMark:
            fig_.focusMark = keepInside(fig_.focusMark.translated(dx, dy), img);
            return true;
        case DragTarget::ShootArea:
            fig_.shootArea = keepInside(fig_.shootArea.translated(dx, dy), img);
            if (fig_.focusDocking) {
                dockFocusMark();
            }
            return true;
        case DragTarget::ProfileRow:
            // Unlike the other figures, the row follows the absolute pointer y. The max keeps the
            // clamp's upper bound from falling below its lower bound on a very short picture.
            fig_.profileRow =
                std::clamp(p.y, img.top + kProfileMargin,
                           std::max(img.top + kProfileMargin, img.bottom - kProfileMargin));
            return true;
        case DragTarget::AeArea:
            fig_.aeArea = keepInside(fig_.aeArea.normalized().translated(dx, dy), img);
            return true;
        case DragTarget::AeCorner: {
            ViewRect r = fig_.aeArea.normalized();
            // The grabbed corner follows the pointer clamped to the picture, the opposite corner
            // stays fixed, and each side stays at least kMinAeSide. Example: corner 3 on
            // (100,100)-(200,150) dragged to (103,300) gives right max(103,108)=108 and bottom
            // 300.
            const int x = std::clamp(p.x, img.left, img.right);
            const int y = std::clamp(p.y, img.top, img.bottom);
            const bool moveLeft = aeCorner_ == 1 || aeCorner_ == 4;
            const bool moveTop = aeCorner_ == 1 || aeCorner_ == 2;
            if (moveLeft) {
                r.left = std::min(x, r.right - kMinAeSide);
            } else {
                r.right = std::max(x, r.left + kMinAeSide);
            }
            if (moveTop) {
                r.top = std::min(y, r.bottom - kMinAeSide);
            } else {
                r.bottom = std::max(y, r.top + kMinAeSide);
            }
            fig_.aeArea = keepInside(r, img);
            return true;
        }
        case DragTarget::None:
            break;
    }
    return false;
}

DragTarget LiveOverlayEditor::release() {
    const DragTarget done = target_;
    target_ = DragTarget::None;
    // Clearing the corner too makes aeCorner() read 0 between drags.
    aeCorner_ = 0;
    return done;
}

// Only the centres of the shoot area and focus mark are converted; the AE area goes as a whole
// rectangle, whose conversion also takes dir90.
LiveFiguresInCamera figuresToCamera(const LiveFigures& fig, int rotateMode, bool dir90) {
    return {displayToCamera(rotateMode, fig.shootArea.center()),
            displayToCamera(rotateMode, fig.focusMark.center()),
            aeAreaDisplayToCamera(rotateMode, dir90, fig.aeArea)};
}

}  // namespace lumo
