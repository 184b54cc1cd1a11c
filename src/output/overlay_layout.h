#pragma once

#include <string>
#include <vector>

#include "base/view_types.h"

namespace lumo {

enum class OverlayColour { Black, White, Grey };

// One figure of the live overlays, in picture pixels. Lines run from (x1, y1) to (x2, y2);
// rectangles are outlined along left..right, top..bottom; text is drawn with its top-left
// corner at (x1, y1) in the live font.
struct OverlayShape {
    enum class Kind { Line, Rect, LiveText };
    Kind kind = Kind::Line;
    OverlayColour colour = OverlayColour::White;
    int penWidth = 1;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const OverlayShape&, const OverlayShape&) = default;
};

// What the live display shows on top of a frame.
struct LiveOverlayInput {
    int measuringTool = 0;  // 0 normal, 1 profile, 2 white point, 3 white band, 4 black band
    bool subDisplay = false;
    bool dir90 = false;
    ViewRect shootArea;
    bool aeVisible = false;
    ViewRect aeArea;
    bool focusVisible = false;
    ViewRect focusMark;
    int profileRow = 0;
    bool bandActive = false;  // a balance band is being dragged
    ViewRect band;            // picture pixels
};

// Pen width of the black and white figure pens; the shadow is offset by the same amount.
int overlayPenWidth(bool subDisplay);
// Inset of the white band inside the black one.
int bandInset(bool subDisplay);

// The live picture's width and height as the display sees them.
int liveImageWidth(bool dir90);
int liveImageHeight(bool dir90);

// Fills `out` (cleared first, capacity kept) with the figures for one live frame, in the
// order they are painted: each figure's black shadow before its white stroke, the "Live" text
// last.
void layoutLiveOverlays(const LiveOverlayInput& in, std::vector<OverlayShape>& out);

// The still display's zoom text, "%3.1f%%" in the C locale.
std::string formatZoomText(double zoom);

// Where the still display writes its zoom (right edge x; black at y 3, white at y 1).
struct ZoomTextPlacement {
    int rightX = 620;
    int fontHeight = 40;
};
ZoomTextPlacement zoomTextPlacement(bool subDisplay, bool largeLayout);

}  // namespace lumo
