#include "camera/sharpness.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lumo {

std::uint32_t SharpnessMeasure(const std::uint8_t* block, int width, int height,
                               std::ptrdiff_t rowLength, int channel, int step) {
    constexpr int kBins = 1024;
    // Neighbouring samples of a smooth block fall into the same bin; counting them into
    // alternating copies of the histogram keeps the increments from waiting on each other.
    constexpr int kCopies = 4;
    const int W = width;
    const int H = height;
    // Steps beyond 2 would read above or below the block in the top and bottom sample rows.
    const int s = std::clamp(step, 1, 2);
    const int K = std::clamp(static_cast<int>(static_cast<std::int64_t>(W) * H / 200), 1, 100);
    int D = 400;
    // 32-bit counters: a block as large as the whole frame has more samples than 16 bits hold.
    std::uint32_t histogram[kCopies][kBins];
    std::memset(histogram, 0, sizeof histogram);

    // D is always 400 * 2^shift, so (a + D / 2) / D = ((a + D / 2) >> shift) / 400 for a >= 0:
    // a shift and a division by a constant instead of two divisions per sample.
    unsigned shift = 0;
    const std::uint8_t* row = nullptr;
    const std::uint8_t* above = nullptr;
    const std::uint8_t* below = nullptr;
    int rowWeight = 0;
    auto enterRow = [&](int y) {
        row = block + static_cast<std::ptrdiff_t>(y) * rowLength + channel;
        above = row - static_cast<std::ptrdiff_t>(s) * rowLength;
        below = row + static_cast<std::ptrdiff_t>(s) * rowLength;
        rowWeight = std::min({y, H - y - 2, 10});
    };
    for (int y = 2; y < H - 2; ++y) {
        enterRow(y);
        for (int x = 2; x < W - 5; x += s) {
            const int c = row[3 * x];
            const int lx = c - (row[3 * (x - s)] >> 1) - (row[3 * (x + s)] >> 1);
            const int ly = c - (above[3 * x] >> 1) - (below[3 * x] >> 1);
            const auto w = static_cast<unsigned>(std::min({rowWeight, x, W - x - 4}));
            const auto half = static_cast<unsigned>(D / 2);
            const unsigned v = ((w * static_cast<unsigned>(lx * lx) + half) >> shift) / 400 +
                               ((w * static_cast<unsigned>(ly * ly) + half) >> shift) / 400;
            if (v > kBins - 1) {
                // Rescale and start over from the top rows; the rest of this row is read
                // as row 2, exactly like the measure has always done.
                D *= 2;
                ++shift;
                std::memset(histogram, 0, sizeof histogram);
                y = 2;
                enterRow(y);
                continue;
            }
            ++histogram[x & (kCopies - 1)][v];
        }
    }

    // The mean of the K highest samples, each bin weighted by D / 100.
    std::int64_t n = 0;
    std::int64_t sum = 0;
    for (int b = kBins - 1; b >= 0; --b) {
        std::int64_t count = 0;
        for (const auto& copy : histogram) {
            count += copy[b];
        }
        if (count == 0) {
            continue;
        }
        const std::int64_t weight = (static_cast<std::int64_t>(D) * b + 100) / 100;
        n += count;
        sum += count * weight;
        if (n > K) {
            sum -= (n - K) * weight;
            break;
        }
    }
    return static_cast<std::uint32_t>(sum / K);
}

}  // namespace lumo
