#include "merge/composite.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/two_bands.h"
#include "merge/channel_settings.h"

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

// Adds a layer's bytes into a composite row, keeping the largest byte sum in `largest`; false
// when a sum passed 255 (the row then holds wrapped sums and the wide passes take over).
bool addBytes(std::uint8_t* out, const std::uint8_t* source, int count, std::uint8_t& largest) {
    int i = 0;
    bool fits = true;
#if defined(__SSE2__)
    __m128i top = _mm_set1_epi8(static_cast<char>(largest));
    __m128i wrapped = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i sum = _mm_adds_epu8(a, b);
        // The saturated and the wrapped sum differ exactly where a sum passed 255.
        wrapped = _mm_or_si128(wrapped, _mm_xor_si128(sum, _mm_add_epi8(a, b)));
        top = _mm_max_epu8(top, sum);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
    }
    alignas(16) std::uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), top);
    largest = *std::max_element(lanes, lanes + 16);
    fits = _mm_movemask_epi8(_mm_cmpeq_epi8(wrapped, _mm_setzero_si128())) == 0xFFFF;
#endif
    for (; i < count; ++i) {
        const int sum = out[i] + source[i];
        fits = fits && sum < 256;
        out[i] = static_cast<std::uint8_t>(std::min(sum, 255));
        largest = std::max(largest, out[i]);
    }
    return fits;
}

// Kept apart from the row loops, whose counts live in captured variables that a byte store
// could alias: here they are plain arguments and the loop vectorises.
void lookUp(const std::uint16_t* sums, const std::uint8_t* table, std::uint8_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = table[sums[i]];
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
    const int bytes = width * 3;
    std::atomic<int> largest{0};
    std::atomic<bool> memoryShort{false};
    // The byte pass, straight into the composite: the answer unless a sum passes 255.
    std::atomic<bool> overflow{false};
    runInTwoBands(height, true, [&](int begin, int end) {
        std::uint8_t local = 0;
        bool fits = true;
        for (int row = begin; row < end && fits; ++row) {
            std::uint8_t* out = composite.memRow(row);
            std::memset(out, 0, static_cast<std::size_t>(bytes));
            for (const CompositeLayer& layer : layers) {
                Span span{};
                if (layerSpan(layer, row, width, span)) {
                    fits = addBytes(out + span.begin, span.source, span.end - span.begin, local) &&
                           fits;
                }
            }
        }
        if (!fits) {
            overflow = true;
        }
        int seen = largest.load();
        while (local > seen && !largest.compare_exchange_weak(seen, local)) {
        }
    });
    if (!overflow) {
        result.largestSum = largest.load();
        return result;
    }
    // The wide passes: first the largest sum M, then every sum scaled by 255 / M.
    largest = 0;
    runInTwoBands(height, true, [&](int begin, int end) {
        std::unique_ptr<std::uint16_t[]> sums(new (std::nothrow) std::uint16_t[bytes]);
        if (!sums) {
            memoryShort = true;
            return;
        }
        int local = 0;
        for (int row = begin; row < end; ++row) {
            local = std::max(local, sumRow(layers, row, bytes, sums.get()));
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
    std::uint8_t scaled[kLargestPossibleSum + 1];
    for (int s = 0; s <= kLargestPossibleSum; ++s) {
        scaled[s] =
            static_cast<std::uint8_t>(std::min(s, result.largestSum) * 255 / result.largestSum);
    }
    runInTwoBands(height, true, [&](int begin, int end) {
        std::unique_ptr<std::uint16_t[]> sums(new (std::nothrow) std::uint16_t[bytes]);
        if (!sums) {
            memoryShort = true;
            return;
        }
        for (int row = begin; row < end; ++row) {
            sumRow(layers, row, bytes, sums.get());
            lookUp(sums.get(), scaled, composite.memRow(row), bytes);
        }
    });
    result.ok = !memoryShort;
    return result;
}

}  // namespace lumo
