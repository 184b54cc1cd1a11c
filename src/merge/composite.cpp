#include "merge/composite.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/two_bands.h"
#include "merge/channel_settings.h"
#include "merge/sum_rows.h"

namespace lumo {
namespace {

static_assert(kMaxChannels <= kMaxSumSources);

// Nine channels of 255 sum to 2295.
constexpr int kLargestPossibleSum = kMaxChannels * 255;

struct Span {
    const std::uint8_t* source;  // first source byte of the row
    int begin;                   // first composite byte
    int end;                     // one past the last composite byte
};

// The bytes of memory row `row` that a layer covers; false when it covers none.
bool layerSpan(const CompositeLayer& layer, int row, int width, Span& span) {
    const Image& image = *layer.image;
    const std::int64_t sourceRow = static_cast<std::int64_t>(row) - layer.dy;
    if (sourceRow < 0 || sourceRow >= image.height()) {
        return false;
    }
    const std::int64_t first = std::max<std::int64_t>(layer.dx, 0);
    const std::int64_t last = std::min<std::int64_t>(width, std::int64_t{image.width()} + layer.dx);
    if (first >= last) {
        return false;
    }
    span.begin = static_cast<int>(first * 3);
    span.end = static_cast<int>(last * 3);
    span.source = image.memRow(static_cast<int>(sourceRow)) + (first - layer.dx) * 3;
    return true;
}

// Cuts composite row `row` where any layer starts or ends and hands every stretch to
// visit(sources, sourceCount, firstByte, byteCount) with the sources of the layers covering it.
template <typename Visit>
void forEachStretch(const std::vector<CompositeLayer>& layers, int row, int width, Visit&& visit) {
    Span spans[kMaxChannels];
    int spanCount = 0;
    int cuts[2 * kMaxChannels + 2] = {0, width * 3};
    int cutCount = 2;
    for (const CompositeLayer& layer : layers) {
        Span& span = spans[spanCount];
        if (layerSpan(layer, row, width, span)) {
            cuts[cutCount++] = span.begin;
            cuts[cutCount++] = span.end;
            ++spanCount;
        }
    }
    std::sort(cuts, cuts + cutCount);
    const std::uint8_t* sources[kMaxChannels];
    for (int c = 0; c + 1 < cutCount; ++c) {
        const int from = cuts[c];
        if (from == cuts[c + 1]) {
            continue;
        }
        int sourceCount = 0;
        for (int s = 0; s < spanCount; ++s) {
            if (spans[s].begin <= from && from < spans[s].end) {
                sources[sourceCount++] = spans[s].source + (from - spans[s].begin);
            }
        }
        visit(sources, sourceCount, from, cuts[c + 1] - from);
    }
}

void raise(std::atomic<int>& shared, int value) {
    int seen = shared.load();
    while (value > seen && !shared.compare_exchange_weak(seen, value)) {
    }
}

}  // namespace

CompositeResult recompose(std::span<const CompositeLayer> all, Image& composite) {
    std::vector<CompositeLayer> layers;
    int width = 0;
    int height = 0;
    for (const CompositeLayer& layer : all) {
        if (layers.size() == kMaxChannels) {
            break;
        }
        if (layer.image != nullptr && !layer.image->isNull() &&
            layer.image->format() == PixelFormat::BGR24) {
            layers.push_back(layer);
            width = std::max(width, layer.image->width());
            height = std::max(height, layer.image->height());
        }
    }
    CompositeResult result;
    if (layers.empty()) {
        if (!composite.isNull()) {
            std::memset(composite.bits(), 0, composite.byteSize());
        }
        return result;
    }
    if (composite.isNull() || composite.width() != width || composite.height() != height ||
        composite.format() != PixelFormat::BGR24) {
        // Widest and tallest may come from different layers: checked again as a whole.
        composite = Image::create(width, height, PixelFormat::BGR24);
        if (composite.isNull()) {
            result.ok = false;
            return result;
        }
    }
    // The byte pass, straight into the composite: the answer unless a sum passes 255, which
    // stops both bands.
    std::atomic<int> largest{0};
    std::atomic<bool> overflow{false};
    runInTwoBands(height, true, [&](int begin, int end) {
        std::uint8_t local = 0;
        for (int row = begin; row < end && !overflow.load(std::memory_order_relaxed); ++row) {
            std::uint8_t* out = composite.memRow(row);
            bool fits = true;
            forEachStretch(layers, row, width,
                           [&](const std::uint8_t* const* sources, int count, int from, int bytes) {
                               fits =
                                   addSourceBytes(sources, count, out + from, bytes, local) && fits;
                           });
            if (!fits) {
                overflow = true;
            }
        }
        raise(largest, local);
    });
    if (!overflow) {
        result.largestSum = largest.load();
        return result;
    }
    // The wide passes: first the largest sum M, then every sum scaled by 255 / M. A lone source
    // cannot reach M, which is above 255.
    largest = 0;
    runInTwoBands(height, true, [&](int begin, int end) {
        int local = 0;
        for (int row = begin; row < end; ++row) {
            forEachStretch(layers, row, width,
                           [&](const std::uint8_t* const* sources, int count, int, int bytes) {
                               if (count > 1) {
                                   local = std::max(local, largestSourceSum(sources, count, bytes));
                               }
                           });
        }
        raise(largest, local);
    });
    result.largestSum = largest.load();
    std::uint8_t scaled[kLargestPossibleSum + 1];
    for (int s = 0; s <= kLargestPossibleSum; ++s) {
        scaled[s] =
            static_cast<std::uint8_t>(std::min(s, result.largestSum) * 255 / result.largestSum);
    }
    runInTwoBands(height, true, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            std::uint8_t* out = composite.memRow(row);
            forEachStretch(layers, row, width,
                           [&](const std::uint8_t* const* sources, int count, int from, int bytes) {
                               scaleSourceSums(sources, count, scaled, out + from, bytes);
                           });
        }
    });
    return result;
}

}  // namespace lumo
