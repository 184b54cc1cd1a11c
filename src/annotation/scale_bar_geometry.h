#pragma once

// The scale bar of a picture: its size in the shown picture's pixels, its label, and the
// rectangles it is drawn from. Bar-local coordinates have the bar's centre at the origin, the
// bar along x and y growing downwards; a vertical bar is the same figure turned by -90 degrees.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/setting_codecs.h"

namespace lumo {

enum class ScalePicture { Live, Fine, Quick };

// Factor m from Fine pixels to the shown picture's: 1/6 live, r on a Fine still, r / 3 on a
// Quick still (r: the still's save-resize factor).
double scalePictureFactor(ScalePicture picture, double r);

struct ScaleBarGeometry {
    int halfLength = 0;   // a
    int halfWidth = 0;    // b
    int labelHeight = 0;  // h
    bool vertical = false;
    std::string label;                    // empty: the calibration gives no bar
    std::uint32_t lineColour = 0x00ff00;  // COLORREF (0x00bbggrr)
    std::uint32_t backgroundColour = 0;
    bool background = false;
    int divisions = 0;
    bool shown() const { return !label.empty(); }
};

// "%3d" / "  %3.1f" / "  %3.2f" of the bar length followed by the unit name.
std::string scaleBarLabel(const ScaleRecord& record);

// The bar of `record` (its derived pixel length as stored) on a picture of the given kind and
// height; shown() is false for method None, a zero bar length in pixels or a zero width.
ScaleBarGeometry scaleBarGeometry(const ScaleRecord& record, ScalePicture picture, double r,
                                  int pictureHeight);

// Half-thickness e of the ticks by the bar's length 2a.
int scaleTickHalfThickness(int barLength);

struct ScaleBarRect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const ScaleBarRect&) const = default;
};

// What is drawn, in order: the background box (when on), the ticks, the bar, the label.
struct ScaleBarLayout {
    std::optional<ScaleBarRect> background;
    std::vector<ScaleBarRect> ticks;
    ScaleBarRect bar;
    int labelBottom = 0;  // the label sits centred on x = 0 with its bottom here
    int labelHeight = 0;
};
ScaleBarLayout layoutScaleBar(const ScaleBarGeometry& geometry);

// Everything the bar covers in bar-local coordinates, with a label `labelWidth` pixels wide.
ScaleBarRect scaleBarExtent(const ScaleBarLayout& layout, int labelWidth);

// A bar-local point placed in the picture for a bar centred on (cx, cy).
struct ScalePoint {
    double x = 0;
    double y = 0;
};
ScalePoint scaleBarToPicture(ScalePoint local, ScalePoint centre, bool vertical);
ScalePoint scaleBarFromPicture(ScalePoint picture, ScalePoint centre, bool vertical);

// Whether a picture point falls on the bar (any part of it, label included).
bool scaleBarHit(const ScaleBarLayout& layout, int labelWidth, bool vertical, ScalePoint centre,
                 ScalePoint picture);

}  // namespace lumo
