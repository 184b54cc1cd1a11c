/*
 * Histogram and clipping helpers for frames. computeHistogram counts a picture into a
 * FrameHistogram; histogramBars and clipShareText turn that result into bar heights and a
 * percentage. copyMarkingClipped makes a display copy with clipped pixels recoloured.
 * HistogramMailbox passes the newest histogram between threads under a mutex.
 */
#include "process/frame_histogram.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace lumo {

void computeHistogram(const Image& picture, FrameHistogram& out) {
    // Reset first, so a null picture leaves zero counts and zero pixels rather than the previous
    // frame's values.
    out = FrameHistogram{};
    if (picture.isNull()) {
        return;
    }
    const int width = picture.width();
    const int height = picture.height();
    out.pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    auto& luminance = out.counts[FrameHistogram::kLuminance];
    // For grey pixels the value is its own luminance, so one count serves all four channels and
    // the clipped counts can be read straight from the 0 and 255 bins.
    if (picture.format() == PixelFormat::Gray8) {
        out.grey = true;
        for (int i = 0; i < height; ++i) {
            const std::uint8_t* p = picture.memRow(i);
            for (int x = 0; x < width; ++x) {
                ++luminance[p[x]];
            }
        }
        out.counts[FrameHistogram::kRed] = luminance;
        out.counts[FrameHistogram::kGreen] = luminance;
        out.counts[FrameHistogram::kBlue] = luminance;
        out.clippedBlack = luminance[0];
        out.clippedWhite = luminance[255];
        return;
    }
    auto& red = out.counts[FrameHistogram::kRed];
    auto& green = out.counts[FrameHistogram::kGreen];
    auto& blue = out.counts[FrameHistogram::kBlue];
    std::uint64_t black = 0;
    std::uint64_t white = 0;
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* p = picture.memRow(i);
        for (int x = 0; x < width; ++x, p += 3) {
            // Bytes are in BGR order.
            const int b = p[0];
            const int g = p[1];
            const int r = p[2];
            ++blue[b];
            ++green[g];
            ++red[r];
            ++luminance[histogramLuminance(r, g, b)];
            // Branch-free: clipped pixels are rare, or everywhere.
            black += static_cast<unsigned>((b == 0) | (g == 0) | (r == 0));
            // A pixel with one component at 0 and another at 255 is counted in both totals.
            white += static_cast<unsigned>((b == 255) | (g == 255) | (r == 255));
        }
    }
    out.clippedBlack = black;
    out.clippedWhite = white;
}

namespace {

// Whether any byte of the row is 0 or 255: a loop the compiler vectorises, so rows without a
// clipped component cost little more than their copy.
bool hasClippedByte(const std::uint8_t* row, std::size_t bytes) {
    unsigned found = 0;
    for (std::size_t k = 0; k < bytes; ++k) {
        // Adding 1 in 8 bits sends 255 to 0 and 0 to 1, while every other value becomes 2 or more;
        // so one comparison finds both ends.
        found |= static_cast<unsigned>(static_cast<std::uint8_t>(row[k] + 1) <= 1);
    }
    return found != 0;
}

}  // namespace

void copyMarkingClipped(const Image& source, Image& target) {
    if (source.isNull() || target.isNull() || source.width() != target.width() ||
        source.height() != target.height() || source.format() != target.format()) {
        // On any mismatch the target is left as it was.
        return;
    }
    const int width = source.width();
    const bool grey = source.format() == PixelFormat::Gray8;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (grey ? 1 : 3);
    for (int i = 0; i < source.height(); ++i) {
        const std::uint8_t* in = source.memRow(i);
        std::uint8_t* out = target.memRow(i);
        // Each row is copied whole first, so rows with no clipped byte need nothing more.
        std::memcpy(out, in, rowBytes);
        if (!hasClippedByte(in, rowBytes)) {
            continue;
        }
        if (grey) {
            // Grey has no colour to mark with: the clipped ends show in mid grey.
            for (int x = 0; x < width; ++x) {
                if (in[x] == 0 || in[x] == 255) {
                    out[x] = 128;
                }
            }
            continue;
        }
        for (int x = 0; x < width; ++x, in += 3, out += 3) {
            const bool white = in[0] == 255 || in[1] == 255 || in[2] == 255;
            const bool black = in[0] == 0 || in[1] == 0 || in[2] == 0;
            if (white || black) {
                // White takes precedence when a pixel is clipped at both ends; written as BGR, (0,
                // 0, 255) shows red and (255, 0, 0) shows blue.
                out[0] = white ? 0 : 255;
                out[1] = 0;
                out[2] = white ? 255 : 0;
            }
        }
    }
}

std::vector<int> histogramBars(const FrameHistogram& histogram, FrameHistogram::Channel channel,
                               bool logarithmic, int columns, int height) {
    columns = std::clamp(columns, 1, 256);
    height = std::max(height, 0);
    std::vector<double> sums(static_cast<std::size_t>(columns), 0.0);
    const auto& counts = histogram.counts[static_cast<std::size_t>(channel)];
    for (int v = 0; v < 256; ++v) {
        // Values are grouped evenly: with 64 columns, values 0..3 fill column 0 and 252..255 fill
        // column 63.
        sums[static_cast<std::size_t>(v * columns / 256)] += counts[static_cast<std::size_t>(v)];
    }
    double tallest = 0.0;
    for (double& s : sums) {
        if (logarithmic) {
            // log1p keeps an empty column at 0 and compresses large counts, so small bins stay
            // visible next to a huge one.
            s = std::log1p(s);
        }
        tallest = std::max(tallest, s);
    }
    std::vector<int> bars(sums.size(), 0);
    // An all-zero histogram leaves every bar at 0 and avoids dividing by zero.
    if (tallest > 0.0) {
        for (std::size_t c = 0; c < sums.size(); ++c) {
            bars[c] = static_cast<int>(std::lround(sums[c] / tallest * height));
        }
    }
    return bars;
}

std::string clipShareText(double share) {
    // 0.00005 gives "< 0.01 %"; 0.125 gives "12.50 %"; values outside 0..1 are clamped first.
    if (share > 0.0 && share < 0.0001) {
        return "< 0.01 %";
    }
    char text[32];
    const auto [end, ec] = std::to_chars(
        text, text + sizeof text, std::clamp(share, 0.0, 1.0) * 100, std::chars_format::fixed, 2);
    return (ec == std::errc() ? std::string(text, end) : std::string("0.00")) + " %";
}

void HistogramMailbox::post(const FrameHistogram& histogram) {
    std::lock_guard lock(mutex_);
    // A later post overwrites one not yet taken, so only the newest histogram is kept.
    newest_ = histogram;
    fresh_ = true;
}

bool HistogramMailbox::take(FrameHistogram& out) {
    std::lock_guard lock(mutex_);
    if (!fresh_) {
        return false;
    }
    out = newest_;
    fresh_ = false;
    return true;
}

}  // namespace lumo
