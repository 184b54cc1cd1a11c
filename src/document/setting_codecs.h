#pragma once

// Text forms of the structured settings: rectangles, the font record, the annotation tool
// attributes and the scale calibrations. Every parser is bounded and leaves its target
// unchanged when the text does not hold a complete record.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/rect_l.h"

namespace lumo {

// "%d,%d,%d,%d"; parseRect replaces the rectangle only when all four numbers are found.
bool parseRect(std::string_view text, RectL& rect);
std::string formatRect(const RectL& rect);

// A measured white balance: "%f,%f,%f" gains for red, green and blue. Parsing gives false, and
// leaves the gains, for anything but three finite gains in 0.25..4 with nothing after them.
bool parseWhiteGains(std::string_view text, std::array<double, 3>& rgb);
std::string formatWhiteGains(const std::array<double, 3>& rgb);

// A logical font (height ... pitch-and-family) followed by four further values and the face.
struct FontRecord {
    static constexpr std::size_t kFaceMax = 31;
    std::int32_t height = -32;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 1;
    std::uint8_t clipPrecision = 2;
    std::uint8_t quality = 1;
    std::uint8_t pitchAndFamily = 0x22;
    std::array<std::uint32_t, 4> extra{0, 0xffff00, 0xf0, 1};
    std::string face = "DejaVu Sans";  // the desktop's default sans face
    bool operator==(const FontRecord&) const = default;
};
// The face is taken from the text after "FONT=" even when the numbers do not parse; the 17
// numbers replace the record only when all are found.
bool parseFontRecord(std::string_view text, FontRecord& font);
std::string formatFontRecord(const FontRecord& font);

// Attributes of the line tools: "%x,%x,%x,%lx".
struct LineAttributes {
    std::array<std::uint32_t, 4> values{1, 0, 0, 0};
    bool operator==(const LineAttributes&) const = default;
};
bool parseLineAttributes(std::string_view text, LineAttributes& attr);
std::string formatLineAttributes(const LineAttributes& attr);

// Attributes of the shape tools: "%x,%x,%lx,%lx,%x,%x".
struct ShapeAttributes {
    std::array<std::uint32_t, 6> values{1, 0, 0, 0, 0, 0};
    bool operator==(const ShapeAttributes&) const = default;
};
bool parseShapeAttributes(std::string_view text, ShapeAttributes& attr);
std::string formatShapeAttributes(const ShapeAttributes& attr);

// One scale calibration: a name and twenty numbers.
struct ScaleRecord {
    static constexpr std::size_t kNameMax = 63;
    std::string name;
    std::int32_t direction = 0;
    std::int32_t barWidth = 10;
    double barLength = 0.0;
    std::int32_t barLengthUnit = 2;
    std::int32_t positionX = 640;
    std::int32_t positionY = 512;
    std::int32_t divisions = 0;
    std::uint32_t lineColour = 0xff00;
    std::int32_t backgroundOn = 0;
    std::uint32_t backgroundColour = 0;
    std::int32_t method = 3;
    double objectiveMagnification = 1.0;
    double intermediateMagnification = 1.0;
    std::int32_t measuredPixels = 1;
    double measuredLength = 1.0;
    std::int32_t measuredLengthUnit = 2;
    std::int32_t givenPixels = 1;
    double givenLength = 1.0;
    std::int32_t givenLengthUnit = 2;
    std::int32_t barPixels = 0;
    bool operator==(const ScaleRecord&) const = default;
};
// The built-in calibration number i ("Scale i" and the default values).
ScaleRecord defaultScaleRecord(int index);
std::string defaultScaleText(int index);
// A text starting with a comma gives an empty name. The name is cut to kNameMax characters;
// numbers that are not finite make the text invalid. Replaces the record only on success.
bool parseScaleRecord(std::string_view text, ScaleRecord& record);
std::string formatScaleRecord(const ScaleRecord& record);
// A name that can be stored: no comma (it ends the name in the text form), no line break.
bool isValidScaleName(std::string_view name);

}  // namespace lumo
