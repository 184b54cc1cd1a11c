/*
 * Sums byte rows of several sources element by element, in three forms: a saturating add that
 * reports overflow and tracks the largest byte, the largest unsaturated sum, and a table lookup of
 * each unsaturated sum. Each public function dispatches on the source count to a kernel template.
 * Under SSE2 the kernels handle 16 bytes per pass and a scalar loop finishes the rest; without it
 * the scalar loop does everything. Counts above kMaxSumSources use only the first nine sources.
 */
#include "merge/sum_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumo {
namespace {

// Each kernel is instantiated for one, two and three sources (the common merges, unrolled) and
// once for any count (K = 0). The pointers are copied to locals so that stores through `out`,
// which may alias anything, do not force them to be reloaded.

template <int K>
bool addBytes(const std::uint8_t* const* sources, int sourceCount, std::uint8_t* out, int count,
              std::uint8_t& largest) {
    // K > 0 fixes the loop bound at compile time; K == 0 takes the runtime count, which the
    // callers cap at kMaxSumSources so `p` cannot overrun.
    const int n = K > 0 ? K : sourceCount;
    const std::uint8_t* p[kMaxSumSources];
    std::copy(sources, sources + n, p);
    int i = 0;
    bool fits = true;
    // Starting from the caller's value means `largest` can only rise across calls on successive
    // stretches.
    std::uint8_t top = largest;
#if defined(__SSE2__)
    __m128i topLanes = _mm_set1_epi8(static_cast<char>(top));
    // Collects, per byte, the bits where saturated and wrapped sums differed: 200 + 100 saturates
    // to 255 but wraps to 44, leaving a non-zero byte here.
    __m128i wrapped = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[0] + i));
        // With one source this loop does not run, so the stretch is copied and nothing is marked
        // as wrapped.
        for (int j = 1; j < n; ++j) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[j] + i));
            const __m128i saturated = _mm_adds_epu8(sum, b);
            // The saturated and the wrapped sum differ exactly where a sum passed 255.
            wrapped = _mm_or_si128(wrapped, _mm_xor_si128(saturated, _mm_add_epi8(sum, b)));
            sum = saturated;
        }
        topLanes = _mm_max_epu8(topLanes, sum);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
    }
    alignas(16) std::uint8_t lanes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), topLanes);
    top = *std::max_element(lanes, lanes + 16);
    // The byte compare against zero gives 0xFFFF in the mask only when no lane ever wrapped; the
    // scalar tail below can only turn `fits` false.
    fits = _mm_movemask_epi8(_mm_cmpeq_epi8(wrapped, _mm_setzero_si128())) == 0xFFFF;
#endif
    for (; i < count; ++i) {
        int sum = 0;
        for (int j = 0; j < n; ++j) {
            sum += p[j][i];
        }
        fits = fits && sum < 256;
        // Three sources 200, 100 and 0 give 300: 255 is stored and `fits` becomes false for good.
        const auto value = static_cast<std::uint8_t>(std::min(sum, 255));
        out[i] = value;
        top = std::max(top, value);
    }
    largest = top;
    return fits;
}

template <int K>
int largestSum(const std::uint8_t* const* sources, int sourceCount, int count) {
    const int n = K > 0 ? K : sourceCount;
    const std::uint8_t* p[kMaxSumSources];
    std::copy(sources, sources + n, p);
    int i = 0;
    // Unlike addBytes there is no incoming value, so the result is the largest over this stretch
    // alone, and 0 for an empty stretch.
    int top = 0;
#if defined(__SSE2__)
    // Nine bytes sum to at most 2295: signed 16-bit lanes hold them.
    const __m128i zero = _mm_setzero_si128();
    __m128i topLanes = zero;
    for (; i + 16 <= count; i += 16) {
        __m128i low = zero;
        __m128i high = zero;
        for (int j = 0; j < n; ++j) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p[j] + i));
            // Unpacking against zero widens bytes to 16 bits: the low eight bytes go to `low`, the
            // high eight to `high`.
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(b, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(b, zero));
        }
        // Signed 16-bit max is enough because the lanes start at zero and no sum exceeds 2295.
        topLanes = _mm_max_epi16(topLanes, _mm_max_epi16(low, high));
    }
    alignas(16) std::int16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), topLanes);
    // When count is under 16 every lane is still zero, so the scalar loop alone sets the result.
    top = *std::max_element(lanes, lanes + 8);
#endif
    for (; i < count; ++i) {
        int sum = 0;
        for (int j = 0; j < n; ++j) {
            sum += p[j][i];
        }
        top = std::max(top, sum);
    }
    return top;
}

template <int K>
void scaleSums(const std::uint8_t* const* sources, int sourceCount, const std::uint8_t* table,
               std::uint8_t* out, int count) {
    const int n = K > 0 ? K : sourceCount;
    const std::uint8_t* p[kMaxSumSources];
    std::copy(sources, sources + n, p);
    for (int i = 0; i < count; ++i) {
        int sum = 0;
        for (int j = 0; j < n; ++j) {
            sum += p[j][i];
        }
        // The table must have n * 255 + 1 entries; three sources need 766.
        out[i] = table[sum];
    }
}

}  // namespace

bool addSourceBytes(const std::uint8_t* const* sources, int sourceCount, std::uint8_t* out,
                    int count, std::uint8_t& largest) {
    switch (sourceCount) {
        case 0:
            // No sources: every output byte is 0, `largest` is left as it was and the result
            // reports that everything fits.
            std::memset(out, 0, static_cast<std::size_t>(count));
            return true;
        case 1:
            return addBytes<1>(sources, 1, out, count, largest);
        case 2:
            return addBytes<2>(sources, 2, out, count, largest);
        case 3:
            return addBytes<3>(sources, 3, out, count, largest);
        default:
            return addBytes<0>(sources, std::min(sourceCount, kMaxSumSources), out, count, largest);
    }
}

int largestSourceSum(const std::uint8_t* const* sources, int sourceCount, int count) {
    switch (sourceCount) {
        case 0:
            return 0;
        case 1:
            return largestSum<1>(sources, 1, count);
        case 2:
            return largestSum<2>(sources, 2, count);
        case 3:
            return largestSum<3>(sources, 3, count);
        default:
            return largestSum<0>(sources, std::min(sourceCount, kMaxSumSources), count);
    }
}

void scaleSourceSums(const std::uint8_t* const* sources, int sourceCount, const std::uint8_t* table,
                     std::uint8_t* out, int count) {
    switch (sourceCount) {
        case 0:
            // With no sources every sum is 0, so every byte becomes table[0].
            std::memset(out, table[0], static_cast<std::size_t>(count));
            return;
        case 1:
            return scaleSums<1>(sources, 1, table, out, count);
        case 2:
            return scaleSums<2>(sources, 2, table, out, count);
        case 3:
            return scaleSums<3>(sources, 3, table, out, count);
        default:
            return scaleSums<0>(sources, std::min(sourceCount, kMaxSumSources), table, out, count);
    }
}

}  // namespace lumo
