#pragma once

// The colour of a merge channel as one slider value: positions 0-4 are white (grey scale),
// 5-245 the fully saturated hues 0-240.

#include <string>

#include "imaging/hls_color.h"

namespace lumo {

inline constexpr int kMaxColorPosition = 245;
inline constexpr int kColorPositionOffset = 5;

Rgb colorOfPosition(int position);
// White (any grey) gives 0, any other colour its hue + 5.
int positionOfColor(Rgb colour);
bool isGreyScale(Rgb colour);
// "Gray Scale" for white, else "%3d,%3d,%3d".
std::string colorText(Rgb colour);

// The colour of column x of a hue strip `width` columns wide: hue x * 240 / width, or with a
// white start (the legend above a channel's colour slider) columns 0-4 white and hue
// x * 245 / width after them.
Rgb hueStripColor(int x, int width, bool whiteStart);

// The preset entries of every channel's colour list, in list order.
struct PresetColor {
    const char* name;
    Rgb colour;
};
inline constexpr PresetColor kPresetColors[] = {
    {"Red", {255, 0, 0}},
    {"Green", {0, 255, 0}},
    {"Blue", {0, 0, 255}},
    {"White", {255, 255, 255}},
};
inline constexpr int kPresetColorCount = 4;

}  // namespace lumo
