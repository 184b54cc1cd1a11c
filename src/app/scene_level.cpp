/*
 * Estimates how bright a picture is, to warn before a black balance, by averaging each sampled
 * pixel's brightest channel over a grid of every fourth row and column. It also words the question
 * asked when that mean is above the dark limit.
 */
#include "app/scene_level.h"

#include <algorithm>
#include <cstdint>

#include "imaging/image.h"

namespace lumo {

std::optional<int> SceneLevel(const Image& picture) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        return std::nullopt;
    }
    // Every fourth pixel of every fourth row: plenty for a mean, cheap on a Fine picture.
    constexpr int kStep = 4;
    const int bytes = picture.bytesPerPixel();
    std::uint64_t sum = 0;
    std::uint64_t count = 0;
    for (int y = 0; y < picture.height(); y += kStep) {
        const std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); x += kStep) {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bytes;
            // With three bytes per pixel the largest of the three counts, so (10, 200, 40) adds
            // 200; any other layout reads only the first byte of the pixel.
            sum += bytes == 3 ? std::max({p[0], p[1], p[2]}) : p[0];
            ++count;
        }
    }
    // Adding half the count rounds to the nearest level: a sum of 1001 over 2 samples gives 1002 /
    // 2 = 501. Positive width and height give at least one sample, so count is never zero.
    return static_cast<int>((sum + count / 2) / count);
}

std::string BrightSceneQuestion(int level) {
    return "The live picture is not dark (mean level " + std::to_string(level) +
           " of 255).\nBlack balance measures what the camera gives without light: cover the "
           "lens first, or the picture will come out too dark afterwards.\n\nMeasure anyway?";
}

}  // namespace lumo
