#pragma once

// What the annotation objects draw with. Coordinates are picture pixels; the screen side
// maps them into the pane's bitmap, the save draws into the picture written.

#include <string>
#include <vector>

#include "annotation/ann_geometry.h"
#include "document/setting_codecs.h"

namespace lumo {

struct AnnTextRun {
    std::string text;  // UTF-8
    FontRecord font;
    AnnPoint at;     // the box's first corner: the text's top left
    AnnAngle angle;  // the box's rotation
    AnnColour colour = 0;
    bool opaque = false;  // background filled with `background`
    AnnColour background = 0;
};

class AnnPainter {
public:
    virtual ~AnnPainter() = default;

    // Final rendering.
    virtual void fillPolygon(const std::vector<AnnPoint>& points, AnnColour colour) = 0;
    // Closed outline of the given width; filled when `filled`.
    virtual void polygon(const std::vector<AnnPoint>& points, int width, AnnColour line,
                         bool filled, AnnColour fill) = 0;
    virtual void polyline(const std::vector<AnnPoint>& points, int width, AnnColour line) = 0;
    virtual void text(const AnnTextRun& run) = 0;
    // Size of a text drawn in a font, as the screen shows it.
    virtual AnnSize textExtent(const FontRecord& font, const std::string& text) = 0;

    // Feedback with an inverting pen one screen pixel wide: drawing the same figure twice
    // leaves every pixel as it was.
    virtual void invertOutline(const std::vector<AnnPoint>& points, bool closed, bool dotted) = 0;
    // A square of 2 × half picture pixels around a point, inverted.
    virtual void invertSquare(AnnPoint centre, int half) = 0;
    // An X of half-size `half` in a dotted inverting pen (the measuring line's ends).
    virtual void invertCross(AnnPoint centre, int half) = 0;
};

}  // namespace lumo
