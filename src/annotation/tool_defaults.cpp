/*
 * Maps palette indices to annotation kinds and new objects, and copies the seven tool attribute
 * records between the document and AnnToolDefaults. It also unpacks and packs those records' raw
 * uint32 slots into AnnProperties. lineRecord and shapeRecord pick a tool's record for both
 * reading and writing, so propertiesForTool and storeToolProperties use the same slots. The rest
 * parses and checks line widths and builds the text dialog's font labels.
 */
#include "annotation/tool_defaults.h"

#include <cctype>
#include <climits>

#include "annotation/ann_box.h"
#include "annotation/ann_line.h"
#include "annotation/ann_multipoint.h"
#include "annotation/ann_text.h"
#include "document/kro_doc.h"

namespace lumo {

AnnKind kindForTool(int tool) {
    switch (tool) {
        case ann_tool::kText:
            return AnnKind::Text;
        case ann_tool::kLine:
            return AnnKind::Line;
        case ann_tool::kRectangle:
            return AnnKind::Rectangle;
        case ann_tool::kEllipse:
            return AnnKind::Ellipse;
        case ann_tool::kPolygon:
            return AnnKind::Polygon;
        case ann_tool::kPolyline:
            return AnnKind::Polyline;
        case ann_tool::kFree:
            return AnnKind::Free;
        default:
            return AnnKind::None;
    }
}

std::unique_ptr<AnnObject> makeObjectForTool(int tool) {
    switch (kindForTool(tool)) {
        case AnnKind::Text:
            return std::make_unique<AnnText>();
        case AnnKind::Line:
            return std::make_unique<AnnLine>();
        case AnnKind::Rectangle:
            return std::make_unique<AnnRectangle>();
        case AnnKind::Ellipse:
            return std::make_unique<AnnEllipse>();
        case AnnKind::Polygon:
        case AnnKind::Polyline:
        case AnnKind::Free:
            // The three multi-point kinds share one class, which is given its kind by mapping the
            // tool again.
            return std::make_unique<AnnMultiPoint>(kindForTool(tool));
        default:
            return nullptr;
    }
}

AnnToolDefaults AnnToolDefaults::fromDocument(const CKroDoc& doc) {
    AnnToolDefaults d;
    d.line = doc.m_AnnLineAttr;
    d.polyline = doc.m_AnnPolyLineAttr;
    d.free = doc.m_AnnFreeLineAttr;
    d.rectangle = doc.m_AnnRectAttr;
    d.ellipse = doc.m_AnnEllipseAttr;
    d.polygon = doc.m_AnnPolygonAttr;
    d.text = doc.m_AnnTextFont;
    return d;
}

void AnnToolDefaults::toDocument(CKroDoc& doc) const {
    doc.m_AnnLineAttr = line;
    doc.m_AnnPolyLineAttr = polyline;
    doc.m_AnnFreeLineAttr = free;
    doc.m_AnnRectAttr = rectangle;
    doc.m_AnnEllipseAttr = ellipse;
    doc.m_AnnPolygonAttr = polygon;
    doc.m_AnnTextFont = text;
}

namespace {

// Slots above INT_MAX clamp to INT_MAX instead of wrapping to a negative int.
int asInt(std::uint32_t v) {
    return v > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

// One template serves const and mutable defaults: the return type follows d's constness, so reads
// get const pointers and writes mutable ones. It returns null for a tool without a line record.
template <typename D>
auto lineRecord(int tool, D& d) -> decltype(&d.line) {
    switch (tool) {
        case ann_tool::kLine:
            return &d.line;
        case ann_tool::kPolyline:
            return &d.polyline;
        case ann_tool::kFree:
            return &d.free;
        default:
            return nullptr;
    }
}

template <typename D>
auto shapeRecord(int tool, D& d) -> decltype(&d.rectangle) {
    switch (tool) {
        case ann_tool::kRectangle:
            return &d.rectangle;
        case ann_tool::kEllipse:
            return &d.ellipse;
        case ann_tool::kPolygon:
            return &d.polygon;
        default:
            return nullptr;
    }
}

}  // namespace

AnnProperties propertiesForTool(int tool, const AnnToolDefaults& d) {
    AnnProperties p;
    // Line slots are width, style, type and colour. Shape slots are width, type, fill colour, line
    // colour, square flag and fill flag. Text keeps its colours, size and background flag in the
    // font's extra slots. The selection tool or an unknown index leaves p at its defaults.
    if (const LineAttributes* line = lineRecord(tool, d)) {
        p.lineWidth = asInt(line->values[0]);
        p.lineStyle = asInt(line->values[1]);
        p.lineType = asInt(line->values[2]);
        p.lineColour = line->values[3];
    } else if (const ShapeAttributes* shape = shapeRecord(tool, d)) {
        p.lineWidth = asInt(shape->values[0]);
        p.lineType = asInt(shape->values[1]);
        p.fillColour = shape->values[2];
        p.lineColour = shape->values[3];
        p.square = shape->values[4] != 0;
        p.fill = shape->values[5] != 0;
    } else if (tool == ann_tool::kText) {
        p.font = d.text;
        p.lineColour = d.text.extra[0];
        p.fillColour = d.text.extra[1];
        p.fontSize = asInt(d.text.extra[2]);
        p.fill = d.text.extra[3] != 0;
    }
    return p;
}

void storeToolProperties(int tool, const AnnProperties& p, AnnToolDefaults& d) {
    auto u = [](int v) { return static_cast<std::uint32_t>(v); };
    if (auto* line = lineRecord(tool, d)) {
        // The slots are written in the same order propertiesForTool reads them.
        line->values = {u(p.lineWidth), u(p.lineStyle), u(p.lineType), p.lineColour};
    } else if (auto* shape = shapeRecord(tool, d)) {
        shape->values = {u(p.lineWidth), u(p.lineType),      p.fillColour,
                         p.lineColour,   p.square ? 1u : 0u, p.fill ? 1u : 0u};
    } else if (tool == ann_tool::kText) {
        const std::array<std::uint32_t, 4> extra{p.lineColour, p.fillColour, u(p.fontSize),
                                                 p.fill ? 1u : 0u};
        // The font is copied whole first and its extra slots are overwritten after, so colours,
        // size and fill come from p's fields rather than from p.font.extra.
        d.text = p.font;
        d.text.extra = extra;
    }
}

// Leading whitespace and one sign are skipped, and digits are read up to the first non-digit. The
// value saturates at INT_MAX during the loop, so a long digit string cannot overflow. "-7" gives
// -7, which isSupportedLineWidth then refuses.
int parseLineWidth(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

bool isSupportedLineWidth(int width) {
    return width >= kMinLineWidth && width <= kMaxLineWidth;
}

std::string fontFaceLabel(const FontRecord& font) {
    static constexpr struct {
        int set;
        const char* name;
    } kSets[] = {{0, "ANSI"},         {1, "DEFAULT"},   {2, "SYMBOL"},   {77, "MAC"},
                 {128, "SHIFTJIS"},   {129, "HANGUL"},  {134, "GB2312"}, {136, "CHINESEBIG5"},
                 {161, "GREEK"},      {162, "TURKISH"}, {186, "BALTIC"}, {204, "RUSSIAN"},
                 {238, "EASTEUROPE"}, {255, "OEM"}};
    // A character set missing from the table gives an empty label, even when the face is known.
    for (const auto& s : kSets) {
        if (s.set == font.charSet) {
            return font.face + " [" + s.name + "]";
        }
    }
    return {};
}

std::string fontSizeLabel(int tenths) {
    // Integer division drops the tenths, so 125 shows as 12 points.
    return "            Size  : " + std::to_string(tenths / 10) + " points";
}

std::string fontStyleLabel(const FontRecord& font) {
    static constexpr const char* kWeights[10] = {"Dontcare",  "Thin",   "Ultralight", "Light",
                                                 "Regular",   "Medium", "Demibold",   "Bold",
                                                 "Ultrabold", "Heavy"};
    std::string name;
    // Only exact hundreds from 0 to 900 name a weight, 700 giving Bold. Any other weight leaves
    // the name empty, yet " Italic" is still appended, so an italic 650 yields " Italic" alone.
    if (font.weight >= 0 && font.weight <= 900 && font.weight % 100 == 0) {
        name = std::string("            Style : ") + kWeights[font.weight / 100];
    }
    if (font.italic != 0) {
        name += " Italic";
    }
    return name;
}

}  // namespace lumo
