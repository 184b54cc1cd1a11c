#pragma once

// The property record every annotation object carries twice (current and backup).

#include <string>
#include <vector>

#include "annotation/ann_geometry.h"
#include "document/setting_codecs.h"

namespace lumo {

enum class AnnKind {
    None = 0,
    Rectangle = 1,
    Ellipse = 2,
    Line = 3,
    Polygon = 4,
    Polyline = 5,
    Free = 6,
    Scale = 8,
    Text = 9,
};

// Arrow modes of a line (the line style).
namespace arrow {
constexpr int kNone = 0;
constexpr int kEnd = 1;
constexpr int kStart = 2;
constexpr int kBoth = 3;
constexpr int kMeasuring = 4;  // the calibration's measuring line
}  // namespace arrow

// Output precision of a scalable font: only such text can be rotated.
inline constexpr std::uint8_t kScalableFontPrecision = 3;

FontRecord defaultObjectFont();

struct AnnProperties {
    std::vector<AnnPoint> vertices;  // object frame
    AnnAngle angle;
    AnnPoint q;  // reference point, picture pixels
    std::string text;
    FontRecord font = defaultObjectFont();
    int fontSize = 11;
    int lineWidth = 1;
    int lineStyle = 0;
    int lineType = 0;
    bool square = false;
    AnnColour lineColour = 0;
    AnnColour fillColour = 0;
    bool fill = false;
};

}  // namespace lumo
