#include "camera/sharpness.h"

#include <algorithm>
#include <array>

namespace lumo {

std::uint32_t SharpnessMeasure(const std::uint8_t* block, int width, int height,
                               std::ptrdiff_t rowLength, int channel, int step) {
    constexpr int kBins = 1024;
    const int W = width;
    const int H = height;
    // Steps beyond 2 would read above or below the block in the top and bottom sample rows.
    const int s = std::clamp(step, 1, 2);
    const int K = std::clamp(static_cast<int>(static_cast<std::int64_t>(W) * H / 200), 1, 100);
    int D = 400;
    // 32-bit counters: a block as large as the whole frame has more samples than 16 bits hold.
    std::array<std::uint32_t, kBins> histogram{};
    int max = 0;

    auto p = [&](int x, int y) -> int {
        return block[static_cast<std::ptrdiff_t>(y) * rowLength + 3 * x + channel];
    };
    for (int y = 2; y < H - 2; ++y) {
        for (int x = 2; x < W - 5; x += s) {
            const int c = p(x, y);
            const int lx = c - p(x - s, y) / 2 - p(x + s, y) / 2;
            const int ly = c - p(x, y - s) / 2 - p(x, y + s) / 2;
            const int w = std::min({y, H - y - 2, x, W - x - 4, 10});
            const int v = (w * lx * lx + D / 2) / D + (w * ly * ly + D / 2) / D;
            if (v > kBins - 1) {
                // Rescale and start over from the top rows; the rest of this row is read
                // as row 2, exactly like the measure has always done.
                D *= 2;
                histogram.fill(0);
                y = 2;
                continue;
            }
            ++histogram[static_cast<std::size_t>(v)];
            max = std::max(max, v);
        }
    }

    std::int64_t n = 0;
    std::int64_t sum = 0;
    for (int b = max; b >= 0; --b) {
        const std::int64_t weight = (static_cast<std::int64_t>(D) * b + 100) / 100;
        n += histogram[static_cast<std::size_t>(b)];
        sum += static_cast<std::int64_t>(histogram[static_cast<std::size_t>(b)]) * weight;
        if (n > K) {
            sum -= (n - K) * weight;
            break;
        }
    }
    return static_cast<std::uint32_t>(sum / K);
}

}  // namespace lumo
