/*
 * Converts between a channel colour and its slider position, with white below position 5 and hue
 * position - 5 above it, and gives each hue-strip column's colour and the list text of a colour.
 */
#include "merge/color_position.h"

#include <algorithm>
#include <cstdio>

namespace lumo {

Rgb colorOfPosition(int position) {
    // Out-of-range positions are clamped first, so -3 gives white and 300 gives hue 240.
    position = std::clamp(position, 0, kMaxColorPosition);
    if (position < kColorPositionOffset) {
        return {255, 255, 255};
    }
    return hueColor(position - kColorPositionOffset);
}

bool isGreyScale(Rgb colour) {
    return colour.red == colour.green && colour.green == colour.blue;
}

int positionOfColor(Rgb colour) {
    return isGreyScale(colour) ? 0 : rgbToHls(colour).hue + kColorPositionOffset;
}

Rgb hueStripColor(int x, int width, bool whiteStart) {
    if (width <= 0) {
        return {255, 255, 255};
    }
    if (whiteStart) {
        // Columns 0-4 stay white however narrow the strip is; after them the hue is capped at 240,
        // e.g. x 243 of width 245 gives 243 * 245 / 245 = 243, cut to 240.
        return x < kColorPositionOffset ? Rgb{255, 255, 255}
                                        : hueColor(std::min(x * kMaxColorPosition / width, 240));
    }
    return hueColor(x * kHlsMax / width);
}

std::string colorText(Rgb colour) {
    if (colour == Rgb{255, 255, 255}) {
        return "Gray Scale";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%3d,%3d,%3d", colour.red, colour.green, colour.blue);
    return text;
}

}  // namespace lumo
