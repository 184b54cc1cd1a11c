#pragma once

#include "base/frame_sizes.h"
#include "base/view_types.h"

namespace lumo {

// What a left-button drag on the live display moves (values as the display stores them).
enum class DragTarget : short {
    None = 0,
    FocusMark = 1,
    ShootArea = 2,
    ProfileRow = 3,
    AeCorner = 4,
    AeArea = 5,
};

inline constexpr int kFocusMarkSide = 80;

// The figures of the live display, in display (picture) pixels.
struct LiveFigures {
    ViewRect imageRect{0, 0, kLiveWidth, kLiveHeight};
    ViewRect shootArea;
    ViewRect focusMark;
    ViewRect aeArea;
    int profileRow = 0;
    bool aeVisible = false;
    bool focusVisible = false;
    bool focusDocking = false;
};

// Hit tests. AE corners: 0 none, 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left.
int checkAeAreaResize(const ViewRect& ae, ViewPoint p);
bool hitAeAreaEdge(const ViewRect& ae, ViewPoint p);
bool hitFocusMark(const ViewRect& mark, ViewPoint p);
bool hitShootArea(const ViewRect& area, ViewPoint p);
bool hitProfileRow(int row, ViewPoint p);

// The rectangle shifted back inside `bounds`, never shrunk (a figure larger than the bounds
// is aligned to their left/top edge).
ViewRect keepInside(const ViewRect& r, const ViewRect& bounds);
// The 80 x 80 focus mark centred on a point, kept inside the picture.
ViewRect focusMarkAround(ViewPoint center, const ViewRect& imageRect);

// Tracks one left-button drag over the live figures (measuring tools 0 and 1).
class LiveOverlayEditor {
public:
    // Smallest AE side a corner drag leaves, so the area stays visible and grabbable.
    static constexpr int kMinAeSide = 8;

    LiveFigures& figures() { return fig_; }
    const LiveFigures& figures() const { return fig_; }

    // Picks the figure under p for the tool (0 or 1); None when nothing is hit.
    DragTarget press(int measuringTool, ViewPoint p);
    // Moves or resizes the picked figure; true when something changed.
    bool drag(ViewPoint p);
    // Ends the drag and answers what was moved (the caller stores it in the document).
    DragTarget release();

    DragTarget target() const { return target_; }
    int aeCorner() const { return aeCorner_; }

private:
    void dockFocusMark();

    LiveFigures fig_;
    DragTarget target_ = DragTarget::None;
    int aeCorner_ = 0;
    ViewPoint last_;
};

// Positions as the document keeps them (camera orientation, live-frame pixels).
struct LiveFiguresInCamera {
    ViewPoint shootPoint;
    ViewPoint focusPosition;
    ViewRect aeRect;
};
LiveFiguresInCamera figuresToCamera(const LiveFigures& fig, int rotateMode, bool dir90);

}  // namespace lumo
