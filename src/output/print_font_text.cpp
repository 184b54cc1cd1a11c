/*
 * Turns a stored font record into the print-type dialog's three description lines, and converts
 * between the record's pixel height and point sizes. printFontSizeLine formats the value that
 * printFontPoints derives. setPrintFontPoints writes the height and the tenths together, so that
 * printFontPoints afterwards agrees with the chosen size. The colour accessors share the low 24
 * bits of the record's first extra value.
 */
#include "output/print_font_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lumo {
namespace {

struct CharSetName {
    int set;
    const char* name;
};

// Character-set numbers with their display names; a set not listed here shows the face alone.
constexpr CharSetName kCharSets[] = {
    {0, "ANSI"},     {1, "DEFAULT"},   {2, "SYMBOL"},        {77, "MAC"},    {128, "SHIFTJIS"},
    {129, "HANGUL"}, {134, "GB2312"},  {136, "CHINESEBIG5"}, {161, "GREEK"}, {162, "TURKISH"},
    {186, "BALTIC"}, {204, "RUSSIAN"}, {238, "EASTEUROPE"},  {255, "OEM"},
};

// Indexed by weight in hundreds, so weight 400 reads Regular and 700 reads Bold.
constexpr const char* kWeights[] = {"Dontcare", "Thin",     "Ultralight", "Light",     "Regular",
                                    "Medium",   "Demibold", "Bold",       "Ultrabold", "Heavy"};

constexpr double kMinPoints = 1;
constexpr double kMaxPoints = 400;

}  // namespace

std::string printFontFaceLine(const FontRecord& font) {
    for (const CharSetName& c : kCharSets) {
        if (c.set == font.charSet) {
            return font.face + " [" + c.name + "]";
        }
    }
    return font.face;
}

std::string printFontSizeLine(const FontRecord& font, int sizeTenths) {
    // Rounding to tenths first: 10.96 points becomes 110 tenths and prints as 11, while 10.5 gives
    // 105 and prints as 10.5.
    const long tenths = std::lround(printFontPoints(font, sizeTenths) * 10.0);
    std::string size = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        size += "." + std::to_string(tenths % 10);
    }
    return "     Size  : " + size + " points";
}

std::string printFontStyleLine(const FontRecord& font) {
    // Adding 50 rounds to the nearest hundred, so weight 650 gives step 7, Bold. The clamp keeps
    // weights outside 0-949 inside the table.
    const int step = std::clamp((font.weight + 50) / 100, 0, 9);
    std::string line = std::string("     Style : ") + kWeights[step];
    if (font.italic != 0) {
        line += " Italic";
    }
    return line;
}

double printFontPoints(const FontRecord& font, int sizeTenths) {
    // The dialog's size is the exact one when the height is that size rounded to pixels.
    const double chosen = sizeTenths / 10.0;
    // Example: 11 points is 14.67 pixels, which rounds to 15. A height of -15 therefore agrees,
    // and 11 is kept, where the 15 pixels alone would give 11.25.
    const bool agree = sizeTenths > 0 && std::lround(chosen * 96.0 / 72.0) ==
                                             std::abs(static_cast<long>(font.height));
    double points = font.height != 0 && !agree
                        ? std::abs(static_cast<double>(font.height)) * 72.0 / 96.0
                        : chosen;
    if (!std::isfinite(points)) {
        points = kMinPoints;
    }
    return std::clamp(points, kMinPoints, kMaxPoints);
}

void setPrintFontPoints(FontRecord& font, int& sizeTenths, double points) {
    points = std::clamp(std::isfinite(points) ? points : kMinPoints, kMinPoints, kMaxPoints);
    // The height is stored negative, as the font dialog sets it; printFontPoints reads it back
    // through its absolute value.
    font.height = -static_cast<std::int32_t>(std::lround(points * 96.0 / 72.0));
    sizeTenths = static_cast<int>(std::lround(points * 10.0));
}

std::uint32_t printFontColour(const FontRecord& font) {
    return font.extra[0] & 0xffffffu;
}

void setPrintFontColour(FontRecord& font, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    font.extra[0] = static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
                    (static_cast<std::uint32_t>(blue) << 16);
}

}  // namespace lumo
