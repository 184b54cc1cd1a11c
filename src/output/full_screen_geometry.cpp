/*
 * Computes the centred rectangle for the full-screen window, shrinking an oversized picture by the
 * smaller of the two screen-to-picture ratios.
 */
#include "output/full_screen_geometry.h"

namespace lumo {

std::optional<ScreenRect> fullScreenPlacement(int width, int height, int screenWidth,
                                              int screenHeight) {
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) {
        return std::nullopt;
    }
    if (screenWidth < width || screenHeight < height) {
        // Single precision and truncation, so the rounding matches the pictures users know.
        const float sx = static_cast<float>(screenWidth) / static_cast<float>(width);
        const float sy = static_cast<float>(screenHeight) / static_cast<float>(height);
        // Example: 2000x1000 on 1600x1200 gives sx 0.8 and sy 1.2, so height becomes 800, width
        // 1600, left 0 and top 200.
        if (sx > sy) {
            width = static_cast<int>(static_cast<float>(width) * sy);
            height = screenHeight;
        } else {
            height = static_cast<int>(static_cast<float>(height) * sx);
            width = screenWidth;
        }
    }
    return ScreenRect{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

}  // namespace lumo
