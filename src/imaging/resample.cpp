/*
 * Resamples a BGR24 or Gray8 picture in two separable passes with fixed-point integer weights.
 * makeTaps builds, once per axis, each target coordinate's first source index and weights. It
 * averages the covered area when the axis shrinks and interpolates between two pixel centres
 * otherwise. resizeRows works a range of target rows: it first sums weighted source rows into an
 * integer row as wide as the source, then sums across that row. resizeImage builds both tables and
 * passes the row ranges from runInTwoBands to resizeRows, which only reads the shared tables.
 */
#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/two_bands.h"

namespace lumo {

namespace {

// Weights are fixed point with 14 fraction bits and each target pixel's weights add up to
// exactly one, so flat areas stay flat. The vertical pass keeps 7 fraction bits of its sums
// (255 << 7 and the horizontal weights still fit a 32-bit product), the horizontal pass rounds.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kVerticalShift = 7;
// That makes 2 * 14 fraction bits in all, 7 of them dropped after each pass. The largest
// horizontal product is 32640 * 16384, about 5.3e8, below 2^31.
constexpr int kHorizontalShift = 2 * kWeightBits - kVerticalShift;

// For each target coordinate along one axis: the first source index and the weights of the
// source pixels from there on (a fixed number of taps per target, unused ones zero).
struct AxisTaps {
    int taps = 0;
    std::vector<int> first;
    std::vector<std::int32_t> weights;  // target * taps + k
};

AxisTaps makeTaps(int sourceSize, int targetSize) {
    AxisTaps axis;
    axis.first.resize(static_cast<std::size_t>(targetSize));
    const double scale = static_cast<double>(sourceSize) / targetSize;  // source per target
    std::vector<double> raw;
    // An axis kept at its size has scale 1 and takes the interpolating branch with centre = t and
    // frac = 0, so it is copied unchanged.
    if (scale > 1.0) {
        // A window that starts part way into a pixel can touch ceil(scale) + 1 pixels, so scale
        // 1.5 gives 3 taps.
        axis.taps = static_cast<int>(std::ceil(scale)) + 1;
    } else {
        axis.taps = 2;
    }
    axis.weights.assign(static_cast<std::size_t>(targetSize) * axis.taps, 0);
    for (int t = 0; t < targetSize; ++t) {
        raw.assign(static_cast<std::size_t>(axis.taps), 0.0);
        int first = 0;
        if (scale > 1.0) {
            // Example 3 -> 2: scale 1.5, and t = 1 covers [1.5, 3). It overlaps pixel 1 by 0.5 and
            // pixel 2 by 1, giving weights 5461 and 10923.
            const double begin = t * scale;
            const double end = std::min<double>((t + 1) * scale, sourceSize);
            first = static_cast<int>(std::floor(begin));
            for (int k = 0; k < axis.taps && first + k < sourceSize; ++k) {
                const double lo = std::max(begin, static_cast<double>(first + k));
                const double hi = std::min(end, static_cast<double>(first + k + 1));
                raw[static_cast<std::size_t>(k)] = std::max(0.0, hi - lo);
            }
        } else {
            const double centre = std::clamp((t + 0.5) * scale - 0.5, 0.0, sourceSize - 1.0);
            // Capping first at sourceSize - 2 keeps first + 1 inside the source. For 2 -> 4 at t =
            // 3, centre clamps to 1.0, first is 0 and frac is 1, so all the weight goes on pixel
            // 1. A one-pixel source puts everything on tap 0.
            first = std::min(static_cast<int>(std::floor(centre)), std::max(0, sourceSize - 2));
            const double frac = centre - first;
            raw[0] = 1.0 - frac;
            if (sourceSize > 1) {
                raw[1] = frac;
            } else {
                raw[0] = 1.0;
            }
        }
        double sum = 0;
        for (double w : raw) {
            sum += w;
        }
        std::int32_t* out = &axis.weights[static_cast<std::size_t>(t) * axis.taps];
        int total = 0;
        int largest = 0;
        for (int k = 0; k < axis.taps; ++k) {
            out[k] = static_cast<std::int32_t>(
                std::lround(raw[static_cast<std::size_t>(k)] / sum * kWeightOne));
            total += out[k];
            if (out[k] > out[largest]) {
                largest = k;
            }
        }
        // Three equal thirds round to 5461 each, a total of 16383. The missing 1 goes to the
        // largest weight, which is the first on a tie.
        out[largest] += kWeightOne - total;
        axis.first[static_cast<std::size_t>(t)] = first;
    }
    return axis;
}

// Writes only target rows rowBegin..rowEnd-1, so calls on disjoint ranges never write the same
// row; `column` is private to the call.
template <int Channels>
void resizeRows(const Image& source, Image& target, const AxisTaps& across, const AxisTaps& down,
                int rowBegin, int rowEnd) {
    const int sourceValues = source.width() * Channels;
    std::vector<std::int32_t> column(static_cast<std::size_t>(sourceValues));
    const int sourceRows = source.height();
    for (int y = rowBegin; y < rowEnd; ++y) {
        // Vertical pass: one source-wide row of weighted sums.
        const int firstRow = down.first[static_cast<std::size_t>(y)];
        const std::int32_t* rowWeights = &down.weights[static_cast<std::size_t>(y) * down.taps];
        std::fill(column.begin(), column.end(), 0);
        for (int k = 0; k < down.taps && firstRow + k < sourceRows; ++k) {
            const std::int32_t w = rowWeights[k];
            if (w == 0) {
                continue;
            }
            const std::uint8_t* in = source.row(firstRow + k);
            std::int32_t* acc = column.data();
            for (int i = 0; i < sourceValues; ++i) {
                acc[i] += in[i] * w;
            }
        }
        // Rounded to 7 fraction bits: a white column, 255 * 16384, becomes 32640.
        for (int i = 0; i < sourceValues; ++i) {
            column[static_cast<std::size_t>(i)] =
                (column[static_cast<std::size_t>(i)] + (1 << (kVerticalShift - 1))) >>
                kVerticalShift;
        }
        // Horizontal pass.
        std::uint8_t* out = target.row(y);
        const int sourceWidth = source.width();
        for (int x = 0; x < target.width(); ++x) {
            const int firstColumn = across.first[static_cast<std::size_t>(x)];
            const std::int32_t* w = &across.weights[static_cast<std::size_t>(x) * across.taps];
            // Shrinking windows at the right edge can reach past the last column; the limit keeps
            // reads inside `column`.
            const int taps = std::min(across.taps, sourceWidth - firstColumn);
            std::int32_t sum[Channels] = {};
            const std::int32_t* in =
                column.data() + static_cast<std::ptrdiff_t>(firstColumn) * Channels;
            for (int k = 0; k < taps; ++k) {
                for (int c = 0; c < Channels; ++c) {
                    sum[c] += in[k * Channels + c] * w[k];
                }
            }
            for (int c = 0; c < Channels; ++c) {
                // Example: 32640 * 16384 plus half, shifted right by 21, gives 255.
                const std::int32_t v = (sum[c] + (1 << (kHorizontalShift - 1))) >> kHorizontalShift;
                out[x * Channels + c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
            }
        }
    }
}

}  // namespace

int scaledSide(int side, int percent) {
    // The product is taken in 64 bits. 4000 at 33% gives 1320; 1 at 50% gives 0, which is raised
    // to 1.
    return std::max(1, static_cast<int>(static_cast<long long>(side) * percent / 100));
}

Image resizeImage(const Image& source, int width, int height) {
    if (source.isNull() || !Image::sizeAcceptable(width, height, source.format())) {
        return {};
    }
    if (width == source.width() && height == source.height()) {
        return source.clone();
    }
    Image target = Image::create(width, height, source.format());
    if (target.isNull()) {
        return {};
    }
    const AxisTaps across = makeTaps(source.width(), width);
    const AxisTaps down = makeTaps(source.height(), height);
    // Judged on the larger of the two pixel counts, because shrinking a big picture reads every
    // source pixel even for a small target.
    const bool split = worthTwoBands(
        std::max<long long>(static_cast<long long>(width) * height,
                            static_cast<long long>(source.width()) * source.height()));
    runInTwoBands(height, split, [&](int begin, int end) {
        if (source.format() == PixelFormat::BGR24) {
            resizeRows<3>(source, target, across, down, begin, end);
        } else {
            resizeRows<1>(source, target, across, down, begin, end);
        }
    });
    return target;
}

}  // namespace lumo
