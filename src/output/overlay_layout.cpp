/*
 * Turns the live display's state into an ordered list of line, rectangle and text shapes, and
 * supplies the pen sizes, live picture dimensions and zoom text layout the displays use.
 * layoutLiveOverlays picks figures by measuring tool and draws each as a black copy, shifted by
 * the pen width as a shadow, then a white copy in place. The pair of "Live" text shapes is
 * appended for every tool, including those that draw no figure.
 */
#include "output/overlay_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/frame_sizes.h"

namespace lumo {

namespace {

using Kind = OverlayShape::Kind;

// Profile curves reach this height above the bottom for the value 255.
constexpr int kProfileTopLevel = 460;
constexpr int kFocusBarLength = 30;
constexpr int kFocusBarOffset = 5;
constexpr int kGreyPenThin = 1;

void line(std::vector<OverlayShape>& out, OverlayColour c, int pen, int x1, int y1, int x2,
          int y2) {
    out.push_back({Kind::Line, c, pen, x1, y1, x2, y2});
}

void rect(std::vector<OverlayShape>& out, OverlayColour c, int pen, const ViewRect& r) {
    out.push_back({Kind::Rect, c, pen, r.left, r.top, r.right, r.bottom});
}

void shootCorners(std::vector<OverlayShape>& out, const ViewRect& r, int pen, OverlayColour c,
                  int shift) {
    // Each corner bracket has arms one eighth of the area's width on both axes, e.g. 8 pixels for
    // a 64-pixel-wide area; the height plays no part. Each call adds eight lines.
    const int arm = r.width() / 8;
    const int l = r.left + shift, t = r.top + shift, rr = r.right + shift, b = r.bottom + shift;
    line(out, c, pen, l, t, l + arm, t);
    line(out, c, pen, l, t, l, t + arm);
    line(out, c, pen, rr, t, rr - arm, t);
    line(out, c, pen, rr, t, rr, t + arm);
    line(out, c, pen, rr, b, rr - arm, b);
    line(out, c, pen, rr, b, rr, b - arm);
    line(out, c, pen, l, b, l + arm, b);
    line(out, c, pen, l, b, l, b - arm);
}

void focusBars(std::vector<OverlayShape>& out, const ViewRect& r, int pen, OverlayColour c,
               int shift) {
    const ViewPoint m = r.center();
    const int cx = m.x + shift, cy = m.y + shift;
    const int l = r.left + shift, t = r.top + shift, rr = r.right + shift, b = r.bottom + shift;
    // Two parallel bars, kFocusBarOffset either side of the centre line, point inward from each of
    // the four sides; each call adds eight lines.
    for (int d : {-kFocusBarOffset, kFocusBarOffset}) {
        line(out, c, pen, cx + d, t, cx + d, t + kFocusBarLength);
        line(out, c, pen, cx + d, b, cx + d, b - kFocusBarLength);
        line(out, c, pen, l, cy + d, l + kFocusBarLength, cy + d);
        line(out, c, pen, rr, cy + d, rr - kFocusBarLength, cy + d);
    }
}

}  // namespace

// The sub display gets doubled pens, and the shadow offset doubles with them.
int overlayPenWidth(bool subDisplay) {
    return subDisplay ? 4 : 2;
}
int bandInset(bool subDisplay) {
    return subDisplay ? 4 : 1;
}
// With dir90 the live frame's width and height are swapped.
int liveImageWidth(bool dir90) {
    return dir90 ? kLiveHeight : kLiveWidth;
}
int liveImageHeight(bool dir90) {
    return dir90 ? kLiveWidth : kLiveHeight;
}

void layoutLiveOverlays(const LiveOverlayInput& in, std::vector<OverlayShape>& out) {
    out.clear();
    const int pen = overlayPenWidth(in.subDisplay);
    const int width = liveImageWidth(in.dir90);
    switch (in.measuringTool) {
        case 0:
            // Each figure: a black shadow shifted by the pen width, then white in place.
            shootCorners(out, in.shootArea, pen, OverlayColour::Black, pen);
            shootCorners(out, in.shootArea, pen, OverlayColour::White, 0);
            if (in.aeVisible) {
                rect(out, OverlayColour::Black, pen, in.aeArea.translated(pen, pen));
                rect(out, OverlayColour::White, pen, in.aeArea);
            }
            if (in.focusVisible) {
                focusBars(out, in.focusMark, pen, OverlayColour::Black, pen);
                focusBars(out, in.focusMark, pen, OverlayColour::White, 0);
            }
            break;
        case 1: {
            // The profile line's shadow is shifted straight down rather than diagonally.
            line(out, OverlayColour::Black, pen, 0, in.profileRow + pen, width,
                 in.profileRow + pen);
            line(out, OverlayColour::White, pen, 0, in.profileRow, width, in.profileRow);
            // A thin grey guide marks the height a profile value of 255 reaches; with dir90 the
            // base is kLiveWidth - 1 instead of kLiveHeight.
            const int level = (in.dir90 ? kLiveWidth - 1 : kLiveHeight) - kProfileTopLevel;
            line(out, OverlayColour::Grey, kGreyPenThin, 0, level, width, level);
            break;
        }
        case 3:
        case 4:
            if (in.bandActive) {
                const ViewRect b = in.band.normalized();
                const int inset = bandInset(in.subDisplay);
                // The band is drawn only when both sides exceed twice the inset, so the inner
                // white rectangle is never empty or inverted. Example: inset 4 needs at least 9
                // pixels.
                if (b.width() > 2 * inset && b.height() > 2 * inset) {
                    rect(out, OverlayColour::Black, pen, b);
                    rect(out, OverlayColour::White, pen,
                         {b.left + inset, b.top + inset, b.right - inset, b.bottom - inset});
                }
            }
            break;
        default:
            break;
    }
    // The text is placed from the right edge: black at (width - 93, 3), white 2 pixels up and to
    // the left.
    out.push_back({Kind::LiveText, OverlayColour::Black, 0, width - 93, 3, 0, 0});
    out.push_back({Kind::LiveText, OverlayColour::White, 0, width - 95, 1, 0, 0});
}

// Example: 12.34 gives "12.3%". NaN or infinity prints as "0.0%"; to_chars does not depend on the
// locale.
std::string formatZoomText(double zoom) {
    if (!std::isfinite(zoom)) {
        zoom = 0;
    }
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, zoom, std::chars_format::fixed, 1);
    std::string s(buf, res.ptr);
    if (s.size() < 3) {
        s.insert(0, 3 - s.size(), ' ');
    }
    s += '%';
    return s;
}

ZoomTextPlacement zoomTextPlacement(bool subDisplay, bool largeLayout) {
    // The sub display uses 310 and 24 whatever largeLayout says.
    if (subDisplay) {
        return {310, 24};
    }
    return {largeLayout ? 860 : 620, 40};
}

}  // namespace lumo
