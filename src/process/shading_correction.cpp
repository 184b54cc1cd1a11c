#include "process/shading_correction.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "process/vector_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LUMO_SHADING_AVX2 1
#endif

namespace lumo {

namespace {

inline std::uint8_t scaled(std::uint32_t byte, std::uint32_t gain) {
    const std::uint32_t value = (byte * gain + 16384u) >> 15;
    return static_cast<std::uint8_t>(value > 255u ? 255u : value);
}

// Scales `count` pixels from px on; pixel k takes gain g[k] (ascending) or g[-k] (descending).
void scaleRun(std::uint8_t* px, const std::int32_t* g, int count, bool descending) {
    const int step = descending ? -1 : 1;
    for (int k = 0; k < count; ++k, px += 3, g += step) {
        const auto gain = static_cast<std::uint32_t>(*g);
        px[0] = scaled(px[0], gain);
        px[1] = scaled(px[1], gain);
        px[2] = scaled(px[2], gain);
    }
}

#ifdef LUMO_SHADING_AVX2
// Eight bytes from px widened to 32-bit lanes, each scaled by the gain `spread` picks for it.
// Values above 255 are left for the packing to saturate: with gains below 2^22 (built gains
// stay below 2^17) they stay below 2^15.
__attribute__((target("avx2"))) inline __m256i scaleLanesAvx2(const std::uint8_t* px, __m256i gains,
                                                              __m256i spread) {
    const __m256i bytes =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(px)));
    const __m256i gain = _mm256_permutevar8x32_epi32(gains, spread);
    const __m256i product = _mm256_mullo_epi32(bytes, gain);
    return _mm256_srli_epi32(_mm256_add_epi32(product, _mm256_set1_epi32(16384)), 15);
}

// The gains are spread to the three bytes of their pixel by lane permutes, the bytes widened
// to 32 bits, scaled, and packed back.
__attribute__((target("avx2"))) void scaleRunAvx2(std::uint8_t* px, const std::int32_t* g,
                                                  int count, bool descending) {
    const __m256i spread0 = descending ? _mm256_setr_epi32(7, 7, 7, 6, 6, 6, 5, 5)
                                       : _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2);
    const __m256i spread1 = descending ? _mm256_setr_epi32(5, 4, 4, 4, 3, 3, 3, 2)
                                       : _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5);
    const __m256i spread2 = descending ? _mm256_setr_epi32(2, 2, 1, 1, 1, 0, 0, 0)
                                       : _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7);
    // Sixteen pixels (48 bytes) per step: 32 bytes from four lane vectors and 16 from two, so
    // the order fixes after packing are two permutes.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int k = 0;
    for (; k + 16 <= count; k += 16, px += 48) {
        const std::int32_t* fromA = descending ? g - k - 7 : g + k;
        const std::int32_t* fromB = descending ? g - k - 15 : g + k + 8;
        const __m256i gainsA = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fromA));
        const __m256i gainsB = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fromB));
        const __m256i v0 = scaleLanesAvx2(px, gainsA, spread0);
        const __m256i v1 = scaleLanesAvx2(px + 8, gainsA, spread1);
        const __m256i v2 = scaleLanesAvx2(px + 16, gainsA, spread2);
        const __m256i v3 = scaleLanesAvx2(px + 24, gainsB, spread0);
        const __m256i v4 = scaleLanesAvx2(px + 32, gainsB, spread1);
        const __m256i v5 = scaleLanesAvx2(px + 40, gainsB, spread2);
        const __m256i low =
            _mm256_packus_epi16(_mm256_packus_epi32(v0, v1), _mm256_packus_epi32(v2, v3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(px),
                            _mm256_permutevar8x32_epi32(low, order));
        const __m256i w45 = _mm256_packus_epi32(v4, v5);
        const __m256i high = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(w45, w45), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 32), _mm256_castsi256_si128(high));
    }
    for (; k + 8 <= count; k += 8, px += 24) {
        const std::int32_t* from = descending ? g - k - 7 : g + k;
        const __m256i gains = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i v0 = scaleLanesAvx2(px, gains, spread0);
        const __m256i v1 = scaleLanesAvx2(px + 8, gains, spread1);
        const __m256i v2 = scaleLanesAvx2(px + 16, gains, spread2);
        // packus works within 128-bit halves; the 64-bit permutes put the parts in order.
        const __m256i w01 = _mm256_permute4x64_epi64(_mm256_packus_epi32(v0, v1), 0xD8);
        const __m256i w22 = _mm256_permute4x64_epi64(_mm256_packus_epi32(v2, v2), 0xD8);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(w01, w22), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm256_castsi256_si128(bytes));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 16), _mm256_extracti128_si256(bytes, 1));
    }
    scaleRun(px, descending ? g - k : g + k, count - k, descending);
}
#endif

struct Walk {
    Image* picture;
    const std::int32_t* table;
    int frameWidth;
    int frameHeight;
    FramePlacement placement;
    int x0, x1;   // picture columns walked
    int xMirror;  // first column whose frame column lies in the right half
    bool avx2;
};

void correctRows(const Walk& walk, int rowBegin, int rowEnd) {
    auto run = scaleRun;
#ifdef LUMO_SHADING_AVX2
    if (walk.avx2) {
        run = scaleRunAvx2;
    }
#endif
    const int halfWidth = walk.frameWidth / 2;
    const int halfHeight = walk.frameHeight / 2;
    const int bottom = walk.placement.top + walk.placement.height - 1;
    for (int i = rowBegin; i < rowEnd; ++i) {
        const int p = bottom - i;
        const int tableRow = p < halfHeight ? p : walk.frameHeight - 1 - p;
        const std::int32_t* gains = walk.table + static_cast<std::ptrdiff_t>(tableRow) * halfWidth;
        std::uint8_t* px = walk.picture->memRow(i) + 3 * walk.x0;
        // Left half: table columns rise with the frame column; right half: they fall again
        // towards the right edge.
        run(px, gains + (walk.placement.left + walk.x0), walk.xMirror - walk.x0, false);
        if (walk.xMirror < walk.x1) {
            run(px + 3 * (walk.xMirror - walk.x0),
                gains + (walk.frameWidth - 1 - (walk.placement.left + walk.xMirror)),
                walk.x1 - walk.xMirror, true);
        }
    }
}

}  // namespace

ShadingTableKind ChooseShadingTable(const ShadingRequest& request) {
    if (request.live) {
        return request.highResolutionLive ? ShadingTableKind::Standard : ShadingTableKind::Live;
    }
    return request.fineMode ? ShadingTableKind::Full : ShadingTableKind::Standard;
}

FramePlacement ShadingPlacement(const ShadingRequest& request, bool rotated) {
    FramePlacement placement;
    if (request.live) {
        const ShadingTableKind kind = ChooseShadingTable(request);
        placement.width = ShadingTables::frameWidth(kind);
        placement.height = ShadingTables::frameHeight(kind);
    } else {
        placement = {request.shotLeft, request.shotTop, request.shotWidth, request.shotHeight};
    }
    if (rotated) {
        std::swap(placement.left, placement.top);
        std::swap(placement.width, placement.height);
    }
    return placement;
}

bool CorrectShading(Image& picture, const std::int32_t* table, int frameWidth, int frameHeight,
                    const FramePlacement& placement, int threads) {
    if (picture.isNull() || picture.format() != PixelFormat::BGR24 || table == nullptr ||
        frameWidth < 2 || frameHeight < 2 || frameWidth % 2 != 0 || frameHeight % 2 != 0 ||
        placement.width <= 0 || placement.height <= 0) {
        // Every frame has even sides: an odd one's middle column would map past the table.
        return false;
    }
    // Columns and rows inside the picture, the placement and the frame (64-bit: the
    // placement comes from settings).
    const std::int64_t left = placement.left;
    const std::int64_t top = placement.top;
    const std::int64_t x0 = std::max<std::int64_t>(0, -left);
    const std::int64_t x1 = std::min<std::int64_t>(
        {picture.width(), placement.width, static_cast<std::int64_t>(frameWidth) - left});
    const std::int64_t bottom = top + placement.height - 1;  // frame row of memory row 0
    const std::int64_t rowBegin = std::max<std::int64_t>(0, bottom - (frameHeight - 1));
    const std::int64_t rowEnd =
        std::min<std::int64_t>({picture.height(), placement.height, bottom + 1});
    if (x1 <= x0 || rowEnd <= rowBegin) {
        return true;  // the picture lies outside the frame: nothing to correct
    }
    Walk walk;
    walk.picture = &picture;
    walk.table = table;
    walk.frameWidth = frameWidth;
    walk.frameHeight = frameHeight;
    walk.placement = placement;
    walk.x0 = static_cast<int>(x0);
    walk.x1 = static_cast<int>(x1);
    walk.xMirror = static_cast<int>(std::clamp<std::int64_t>(frameWidth / 2 - left, x0, x1));
    walk.avx2 = UseAvx2Kernels();

    const int begin = static_cast<int>(rowBegin);
    const int end = static_cast<int>(rowEnd);
    if (threads >= 2 && end - begin >= 2) {
        const int middle = begin + (end - begin) / 2;
        try {
            std::thread helper(correctRows, std::cref(walk), middle, end);
            correctRows(walk, begin, middle);
            helper.join();
            return true;
        } catch (const std::system_error&) {
            // No second thread to be had: do it alone.
        }
    }
    correctRows(walk, begin, end);
    return true;
}

bool TrimToCropRect(Image& picture, int left, int top, int right, int bottom, bool dir90) {
    if (picture.isNull()) {
        return false;
    }
    std::int64_t x = left;
    std::int64_t y = top;
    std::int64_t width = static_cast<std::int64_t>(right) - left;
    std::int64_t height = static_cast<std::int64_t>(bottom) - top;
    if (dir90) {
        std::swap(x, y);
        std::swap(width, height);
    }
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > picture.width() ||
        y + height > picture.height()) {
        return false;
    }
    if (width == picture.width() && height == picture.height()) {
        return true;
    }
    Image trimmed = picture.crop(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                 static_cast<int>(height));
    if (trimmed.isNull()) {
        return false;
    }
    picture = trimmed;
    return true;
}

}  // namespace lumo
