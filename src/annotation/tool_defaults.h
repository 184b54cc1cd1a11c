#pragma once

// The tools of the palette, their default attributes as the document stores them, and the
// rules of the property dialogs' values.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "annotation/ann_object.h"
#include "document/setting_codecs.h"

namespace lumo {

class CKroDoc;

// Palette indices.
namespace ann_tool {
constexpr int kSelect = 0;
constexpr int kText = 1;
constexpr int kLine = 2;
constexpr int kRectangle = 3;
constexpr int kEllipse = 4;
constexpr int kPolygon = 5;
constexpr int kPolyline = 6;
constexpr int kFree = 7;
constexpr int kCount = 8;
}  // namespace ann_tool

// The kind a tool creates (None for the selection tool or an unknown index).
AnnKind kindForTool(int tool);
// A new, empty object of a tool's kind; null for the selection tool.
std::unique_ptr<AnnObject> makeObjectForTool(int tool);

struct AnnToolDefaults {
    LineAttributes line;
    LineAttributes polyline;
    LineAttributes free;
    ShapeAttributes rectangle;
    ShapeAttributes ellipse;
    ShapeAttributes polygon;
    FontRecord text;

    static AnnToolDefaults fromDocument(const CKroDoc& doc);
    void toDocument(CKroDoc& doc) const;
};

// The properties an object of `tool` starts with.
AnnProperties propertiesForTool(int tool, const AnnToolDefaults& defaults);
// The dialog's values written back as a tool's defaults (the text tool keeps font, colours,
// size and background flag).
void storeToolProperties(int tool, const AnnProperties& props, AnnToolDefaults& defaults);

// Line widths: the number at the start of the text ("12abc" is 12, no number is 0), accepted
// from 1 to 100.
int parseLineWidth(std::string_view text);
inline constexpr int kMinLineWidth = 1;
inline constexpr int kMaxLineWidth = 100;
inline constexpr const char* kLineWidthRefusal = "Line Width is not supported.";
bool isSupportedLineWidth(int width);

// The text dialog's labels: "<face> [<character set>]" (empty for an unknown set), the size
// in points from tenths, and the weight's name with " Italic" (empty name for other weights).
std::string fontFaceLabel(const FontRecord& font);
std::string fontSizeLabel(int tenths);
std::string fontStyleLabel(const FontRecord& font);

}  // namespace lumo
