/*
 * Works out, for each delivery mode, orientation and readout rectangle, which sensor pixel each
 * frame pixel samples. modeGeometry gives the sensor size, decodeOrientation turns the ModeWord
 * bits into a turn and mirror, and computeLayout combines them with the clipped readout into a
 * FrameLayout holding an affine SensorMap and the sensor bounds it reads. clipToDescribed can then
 * shrink that layout to the caller's buffer without moving its origin.
 */
#include "senslink/enhance.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace lumo::sim {

void applyAutoLevel(std::uint8_t* pixels, int width, int height, int bytesPerLine, int level) {
    if (level <= 0 || width <= 0 || height <= 0) {
        return;
    }
    std::array<long long, 256> hist{};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        for (int x = 0; x < width; ++x, p += 3) {
            // Weights 29, 150 and 77 for blue, green and red add to 256, so a grey pixel keeps its
            // value; adding 128 rounds, and the largest result, (256 * 255 + 128) >> 8, is 255,
            // which stays inside the table.
            ++hist[(29 * p[0] + 150 * p[1] + 77 * p[2] + 128) >> 8];
        }
    }
    const long long total = static_cast<long long>(width) * height;
    const long long cut = total / 200;  // 0.5 % at each end
    int lo = 0;
    // lo stops at the first bin where the running count passes the cut; for 10000 pixels the cut
    // is 50, so up to 50 of the darkest pixels are ignored.
    for (long long acc = 0; lo < 255 && (acc += hist[lo]) <= cut; ++lo) {
    }
    int hi = 255;
    for (long long acc = 0; hi > 0 && (acc += hist[hi]) <= cut; --hi) {
    }
    // A picture that is almost one grey leaves hi at or below lo, where the stretch would divide
    // by zero or invert.
    if (hi <= lo) {
        return;
    }
    const double strength = std::min(level, 15) / 15.0;
    std::array<std::uint8_t, 256> map{};
    for (int v = 0; v < 256; ++v) {
        const double stretched = std::clamp((v - lo) * 255.0 / (hi - lo), 0.0, 255.0);
        // With lo 20, hi 220 and level 15, value 120 stretches to 127.5 and is stored as 128;
        // lower levels blend only part of the way from the original value.
        map[v] = static_cast<std::uint8_t>(v + strength * (stretched - v) + 0.5);
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        for (int i = 0; i < width * 3; ++i) {
            p[i] = map[p[i]];
        }
    }
}

void applyEdgeEnhance(std::uint8_t* pixels, int width, int height, int bytesPerLine, int level) {
    if (level <= 0 || width < 3 || height < 3) {
        return;
    }
    // Level 15 gives 16 (a factor of 1.0) and level 7 gives 7.
    const int amount = std::min(level, 15) * 16 / 15;  // up to 1.0 in 1/16 steps
    const int n = width * 3;
    std::vector<std::uint8_t> above(n), here(n);
    // The row being written is copied first, and the swap keeps the unmodified copy as the next
    // row's "above"; the row below is read in place because it has not been written yet. The first
    // and last rows and the outermost pixel of each row keep their values.
    std::memcpy(above.data(), pixels, n);
    for (int y = 1; y < height - 1; ++y) {
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * bytesPerLine;
        const std::uint8_t* below = row + bytesPerLine;
        std::memcpy(here.data(), row, n);
        for (int i = 3; i < n - 3; ++i) {
            const int centre = here[i];
            const int mean = (above[i] + below[i] + here[i - 3] + here[i + 3]) >> 2;
            const int v = centre + ((centre - mean) * amount * 2) / 16;
            row[i] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
        }
        above.swap(here);
    }
}

}  // namespace lumo::sim
