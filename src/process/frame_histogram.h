#pragma once

// The histogram of a live frame or a still picture: luminance and red, green, blue counts, and
// how many pixels are clipped (a component at 0 or at 255). Made on the thread that has the
// frame; the UI only reads a finished copy.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "imaging/image.h"

namespace lumo {

struct FrameHistogram {
    enum Channel { kLuminance = 0, kRed = 1, kGreen = 2, kBlue = 3 };
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    std::uint64_t pixels = 0;
    // Pixels with any component at 0, and with any component at 255.
    std::uint64_t clippedBlack = 0;
    std::uint64_t clippedWhite = 0;
    bool grey = false;  // a Gray8 picture: the four channels are the same

    double blackShare() const { return pixels ? static_cast<double>(clippedBlack) / pixels : 0; }
    double whiteShare() const { return pixels ? static_cast<double>(clippedWhite) / pixels : 0; }
    bool operator==(const FrameHistogram&) const = default;
};

// (77 R + 150 G + 29 B + 128) / 256: grey pixels keep their value.
inline int histogramLuminance(int red, int green, int blue) {
    return (77 * red + 150 * green + 29 * blue + 128) >> 8;
}

// Counts every pixel of a BGR24 or Gray8 picture into `out` (cleared first); a null picture
// gives an empty histogram. One pass, no allocation.
void computeHistogram(const Image& picture, FrameHistogram& out);

// Copies `source` into `target` (same size and format) with every pixel that has a component
// at 255 shown red and every pixel with a component at 0 shown blue (mid grey for Gray8).
void copyMarkingClipped(const Image& source, Image& target);

// The heights (0-height) of `columns` bars over the 256 values of one channel, each bar the
// sum of its values, scaled so the tallest bar is `height`; logarithmic scales log(1 + count).
std::vector<int> histogramBars(const FrameHistogram& histogram, FrameHistogram::Channel channel,
                               bool logarithmic, int columns, int height);

// A share as a percentage with two decimals ("0.00 %", "12.50 %"); a share above 0 never reads
// as "0.00 %" ("< 0.01 %"), so a single clipped pixel shows.
std::string clipShareText(double share);

// The newest histogram, handed from the thread that makes it to the UI: a copy under a lock
// (4 KB), taken only when a new one arrived.
class HistogramMailbox {
public:
    void post(const FrameHistogram& histogram);
    // True and the histogram copied into `out` when one arrived since the last take.
    bool take(FrameHistogram& out);

private:
    std::mutex mutex_;
    FrameHistogram newest_;
    bool fresh_ = false;
};

}  // namespace lumo
