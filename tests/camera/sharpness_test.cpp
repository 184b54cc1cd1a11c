#include "camera/sharpness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "camera/frame_image.h"

namespace lumo {
namespace {

// A packed block of 3-byte pixels, all channels `fill`.
struct Block {
    int width;
    int height;
    std::vector<std::uint8_t> bytes;
    Block(int w, int h, std::uint8_t fill = 0)
        : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 3, fill) {}
    std::uint8_t& at(int x, int y, int c) {
        return bytes[(static_cast<std::size_t>(y) * width + x) * 3 + c];
    }
    std::uint32_t measure(int channel) const {
        return SharpnessMeasure(bytes.data(), width, height, width * 3, channel);
    }
};

TEST(SharpnessMeasure, HandComputedBlocks) {
    // A flat block: every sample lands in bin 0, which is worth (0 + 100) / 100 = 1.
    EXPECT_EQ(Block(80, 80, 77).measure(1), 1u);

    // One bright spot in a 10 x 10 block (K = 1): border weight 3 at (3, 4), so
    // v = 2 * ((3 * 200^2 + 200) / 400) = 600, worth (400 * 600 + 100) / 100.
    Block spot(10, 10);
    spot.at(3, 4, 2) = 200;
    EXPECT_EQ(spot.measure(2), 2401u);
    EXPECT_EQ(spot.measure(0), 1u);

    // A vertical step edge of 200 in an 80 x 80 block (K = 32): the 32 best samples sit on the
    // edge at full weight, v = (10 * 100^2 + 200) / 400 = 250, worth 1001.
    Block edge(80, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 40; x < 80; ++x) {
            edge.at(x, y, 0) = 200;
        }
    }
    EXPECT_EQ(edge.measure(0), 1001u);
    EXPECT_EQ(edge.measure(1), 1u);
}

TEST(SharpnessMeasure, OverflowDoublesTheScaleAndKeepsTheResultScaled) {
    // A full-weight spot of 255 gives v = 3252 at D = 400 and 1626 at D = 800; at D = 1600 the
    // spot is 812 (worth 12993) and its four neighbours 101 (worth 1617). K = 30 * 30 / 200 = 4:
    // (12993 + 3 * 1617) / 4.
    Block spot(30, 30);
    spot.at(12, 12, 1) = 255;
    EXPECT_EQ(spot.measure(1), 4461u);
}

TEST(SharpnessMeasure, CountersDoNotWrapOnLargeBlocks) {
    // 102 rows x 643 columns of samples = 65586 in bin 0: a 16-bit counter would keep 50,
    // fewer than K = 100, and the mean would drop to 0.
    EXPECT_EQ(Block(650, 106, 9).measure(0), 1u);
    // The largest focus block, striped so that 160 000 samples share the top bin: after one
    // doubling (D = 800) a bright column at full weight is (10 * 255^2 + 400) / 800 = 813,
    // worth (800 * 813 + 100) / 100 = 6505.
    Block stripes(686, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 686; x += 2) {
            stripes.at(x, y, 0) = 255;
        }
    }
    EXPECT_EQ(stripes.measure(0), 6505u);
}

TEST(SharpnessMeasure, BlockInsideAPaddedFrameMeasuresLikeAPackedCopy) {
    std::mt19937 random(7);
    const int frameWidth = 101;  // rows padded to 304 bytes
    const int frameHeight = 60;
    const std::int64_t rowLength = BitmapRowLength(frameWidth);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(rowLength) * frameHeight);
    for (auto& b : frame) {
        b = static_cast<std::uint8_t>(random() % 64);
    }
    const int x0 = 7, y0 = 5, w = 50, h = 40;
    Block packed(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * 3; ++x) {
            packed.bytes[static_cast<std::size_t>(y) * w * 3 + x] =
                frame[static_cast<std::size_t>((y0 + y) * rowLength + x0 * 3 + x)];
        }
    }
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t inPlace =
            SharpnessMeasure(frame.data() + y0 * rowLength + x0 * 3, w, h, rowLength, c);
        EXPECT_EQ(inPlace, packed.measure(c)) << "channel " << c;
        EXPECT_GT(inPlace, 1u) << "noise is not flat";
    }
}

// The measure written out plainly, with true divisions, to hold the fast one to it.
std::uint32_t PlainMeasure(const Block& b, int c) {
    const int W = b.width, H = b.height;
    const int K = std::clamp(W * H / 200, 1, 100);
    int D = 400;
    std::vector<std::int64_t> histogram(1024, 0);
    int max = 0;
    auto p = [&](int x, int y) -> int { return b.bytes[(y * W + x) * 3 + c]; };
    for (int y = 2; y < H - 2; y++) {
        for (int x = 2; x < W - 5; x++) {
            const int lx = p(x, y) - p(x - 1, y) / 2 - p(x + 1, y) / 2;
            const int ly = p(x, y) - p(x, y - 1) / 2 - p(x, y + 1) / 2;
            const int w = std::min({y, H - y - 2, x, W - x - 4, 10});
            const int v = (w * lx * lx + D / 2) / D + (w * ly * ly + D / 2) / D;
            if (v > 1023) {
                D *= 2;
                std::fill(histogram.begin(), histogram.end(), 0);
                y = 2;
                continue;
            }
            histogram[v]++;
            max = std::max(max, v);
        }
    }
    std::int64_t n = 0, sum = 0;
    for (int bin = max; bin >= 0; bin--) {
        n += histogram[bin];
        sum += histogram[bin] * ((D * bin + 100) / 100);
        if (n > K) {
            sum -= (n - K) * ((D * bin + 100) / 100);
            break;
        }
    }
    return static_cast<std::uint32_t>(sum / K);
}

TEST(SharpnessMeasure, MatchesThePlainFormulaOnNoiseOfEveryStrength) {
    std::mt19937 random(11);
    const struct {
        int width, height, amplitude;
    } cases[] = {{10, 10, 255}, {80, 80, 6},   {80, 80, 60}, {80, 80, 256},
                 {33, 47, 120}, {120, 90, 30}, {9, 200, 256}};
    for (const auto& c : cases) {
        Block block(c.width, c.height);
        for (auto& byte : block.bytes) {
            byte = static_cast<std::uint8_t>(100 + static_cast<int>(random() % c.amplitude) -
                                             c.amplitude / 2);
        }
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(block.measure(channel), PlainMeasure(block, channel))
                << c.width << "x" << c.height << " amplitude " << c.amplitude;
        }
    }
}

TEST(SharpnessMeasure, TooSmallBlocksHaveNoSamples) {
    EXPECT_EQ(Block(7, 40, 1).measure(0), 0u);
    EXPECT_EQ(Block(40, 4, 1).measure(0), 0u);
}

}  // namespace
}  // namespace lumo
