#include "merge/composite.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "merge/channel_settings.h"
#include "merge/row_split.h"

namespace lumo {
namespace {

// Nine channels of 255 sum to 2295: 16 bits hold every sum.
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

// The sums of one composite row; answers their largest value.
int sumRow(std::span<const CompositeLayer> layers, int row, int bytes, std::uint16_t* sums) {
    std::memset(sums, 0, static_cast<std::size_t>(bytes) * sizeof(std::uint16_t));
    for (const CompositeLayer& layer : layers) {
        Span span{};
        if (!layerSpan(layer, row, bytes / 3, span)) {
            continue;
        }
        std::uint16_t* target = sums + span.begin;
        const int count = span.end - span.begin;
        for (int i = 0; i < count; ++i) {
            target[i] = static_cast<std::uint16_t>(target[i] + span.source[i]);
        }
    }
    std::uint16_t largest = 0;
    for (int i = 0; i < bytes; ++i) {
        largest = std::max(largest, sums[i]);
    }
    return largest;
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
    const int bytes = width * 3;
    std::atomic<int> largest{0};
    std::atomic<bool> memoryShort{false};
    // First pass: the sums written as they are, which is the answer unless a sum passes 255.
    splitRows(height, [&](int begin, int end) {
        std::unique_ptr<std::uint16_t[]> sums(new (std::nothrow) std::uint16_t[bytes]);
        if (!sums) {
            memoryShort = true;
            return;
        }
        int local = 0;
        for (int row = begin; row < end; ++row) {
            const int rowLargest = sumRow(layers, row, bytes, sums.get());
            local = std::max(local, rowLargest);
            std::uint8_t* out = composite.memRow(row);
            for (int i = 0; i < bytes; ++i) {
                out[i] = static_cast<std::uint8_t>(std::min<int>(sums[i], 255));
            }
        }
        int seen = largest.load();
        while (local > seen && !largest.compare_exchange_weak(seen, local)) {
        }
    });
    if (memoryShort) {
        result.ok = false;
        return result;
    }
    result.largestSum = largest.load();
    if (result.largestSum < 256) {
        return result;
    }
    // Second pass: every sum scaled by 255 / M through a table.
    std::uint8_t scaled[kLargestPossibleSum + 1];
    for (int s = 0; s <= kLargestPossibleSum; ++s) {
        scaled[s] =
            static_cast<std::uint8_t>(std::min(s, result.largestSum) * 255 / result.largestSum);
    }
    splitRows(height, [&](int begin, int end) {
        std::unique_ptr<std::uint16_t[]> sums(new (std::nothrow) std::uint16_t[bytes]);
        if (!sums) {
            memoryShort = true;
            return;
        }
        for (int row = begin; row < end; ++row) {
            sumRow(layers, row, bytes, sums.get());
            std::uint8_t* out = composite.memRow(row);
            for (int i = 0; i < bytes; ++i) {
                out[i] = scaled[sums[i]];
            }
        }
    });
    result.ok = !memoryShort;
    return result;
}

}  // namespace lumo
