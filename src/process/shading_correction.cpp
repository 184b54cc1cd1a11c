#include "process/shading_correction.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "process/split_gains.h"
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

// Scales `count` pixels from px on; pixel k takes gain g[k] (ascending) or g[-k] (descending),
// then the colour tables when given.
void scaleRun(std::uint8_t* px, const std::int32_t* g, int count, bool descending,
              const LevelShift* colour) {
    const int step = descending ? -1 : 1;
    if (colour == nullptr) {
        for (int k = 0; k < count; ++k, px += 3, g += step) {
            const auto gain = static_cast<std::uint32_t>(*g);
            px[0] = scaled(px[0], gain);
            px[1] = scaled(px[1], gain);
            px[2] = scaled(px[2], gain);
        }
        return;
    }
    for (int k = 0; k < count; ++k, px += 3, g += step) {
        const auto gain = static_cast<std::uint32_t>(*g);
        px[0] = colour->table[0][scaled(px[0], gain)];
        px[1] = colour->table[1][scaled(px[1], gain)];
        px[2] = colour->table[2][scaled(px[2], gain)];
    }
}

// The plain loop for one or two rows that share their gains.
void scaleRunPlain(std::uint8_t* first, std::uint8_t* second, const std::int32_t* g, int count,
                   bool descending, const LevelShift* colour, const std::uint16_t* lowParts,
                   int high) {
    (void)lowParts;
    (void)high;
    scaleRun(first, g, count, descending, colour);
    if (second != nullptr) {
        scaleRun(second, g, count, descending, colour);
    }
}

#ifdef LUMO_SHADING_AVX2
// The AVX2 loop works on 32 pixels (96 bytes, three vectors) at a time and keeps the bytes where
// they are: each vector is split into its even and odd bytes as 16-bit lanes (a mask and a
// shift), so no byte has to move between lanes. A gain g is split as low + 2^15 * high, and
// (c * g + 2^14) >> 15 = mulhrs(c, low) + c * high exactly, since c * 2^15 * high is a whole
// multiple of 2^15; with g below 2^22 every term fits a 16-bit lane.
constexpr int kBlockPixels = 32;

// Vector j's halves read their gains from eight pixels each, starting at these pixels (each
// window holds every pixel the half's sixteen bytes belong to).
constexpr int kWindowStart[3][2] = {{0, 4}, {8, 16}, {20, 24}};

// For vector j and its even (e = 0) or odd (e = 1) bytes: the byte pair of the 16-bit gain of
// each byte's pixel within the half's window.
struct GainPicks {
    std::uint8_t at[2][3][32];
};

constexpr GainPicks makeGainPicks() {
    GainPicks picks{};
    for (int e = 0; e < 2; ++e) {
        for (int j = 0; j < 3; ++j) {
            for (int half = 0; half < 2; ++half) {
                const int first = 32 * j + 16 * half;
                for (int m = 0; m < 8; ++m) {
                    const int pixel = (first + 2 * m + e) / 3 - kWindowStart[j][half];
                    picks.at[e][j][16 * half + 2 * m] = static_cast<std::uint8_t>(2 * pixel);
                    picks.at[e][j][16 * half + 2 * m + 1] =
                        static_cast<std::uint8_t>(2 * pixel + 1);
                }
            }
        }
    }
    return picks;
}

alignas(32) constexpr GainPicks kGainPicks = makeGainPicks();

// The windows of the three vectors from the 16-bit gains of pixels 0..15 and 16..31.
#define LUMO_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

LUMO_AVX2_INLINE void gainWindows(__m256i first, __m256i second, __m256i window[3]) {
    window[0] = _mm256_permute4x64_epi64(first, 0x94);           // pixels 0..7, 4..11
    window[1] = _mm256_permute2x128_si256(first, second, 0x21);  // 8..15, 16..23
    window[2] = _mm256_permute4x64_epi64(second, 0xE9);          // 20..27, 24..31
}

// 32 gains (16-bit, pixel order, in two vectors) spread to the even and odd bytes of the three
// vectors a block of 32 pixels takes.
LUMO_AVX2_INLINE void spreadGains(__m256i first, __m256i second, __m256i out[2][3]) {
    __m256i window[3];
    gainWindows(first, second, window);
    for (int e = 0; e < 2; ++e) {
        for (int j = 0; j < 3; ++j) {
            const __m256i pick =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(kGainPicks.at[e][j]));
            out[e][j] = _mm256_shuffle_epi8(window[j], pick);
        }
    }
}

// One block's gains, per even/odd bytes and vector. When every gain of the block has the same
// high part (the usual case: gains change slowly), that part is one number for all bytes.
struct BlockGains {
    __m256i low[2][3];
    __m256i high[2][3];
    bool uniform;
    int sameHighValue;
    __m256i sameHigh;
};

// Splits 32 gains (pixel order) into the block's gains; false when one lies outside
// 0..2^22 - 1, where the 16-bit lanes would not hold the terms.
LUMO_AVX2_INLINE bool blockGainsAvx2(const std::int32_t* g, BlockGains& out) {
    out.uniform = false;
    out.sameHighValue = 0;
    out.sameHigh = _mm256_setzero_si256();
    __m256i v[4];
    __m256i any = _mm256_setzero_si256();
    const __m256i firstGain = _mm256_set1_epi32(g[0]);
    __m256i differ = _mm256_setzero_si256();
    for (int q = 0; q < 4; ++q) {
        v[q] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + 8 * q));
        any = _mm256_or_si256(any, v[q]);
        differ = _mm256_or_si256(differ, _mm256_xor_si256(v[q], firstGain));
    }
    if (!_mm256_testz_si256(any, _mm256_set1_epi32(~((1 << 22) - 1)))) {
        return false;
    }
    out.uniform = _mm256_testz_si256(differ, _mm256_set1_epi32(~0x7FFF)) != 0;
    const __m256i mask = _mm256_set1_epi32(0x7FFF);
    __m256i low[2];
    __m256i high[2];
    for (int h = 0; h < 2; ++h) {
        // packus works within 128-bit halves; the 64-bit permute puts the pixels in order.
        low[h] = _mm256_permute4x64_epi64(_mm256_packus_epi32(_mm256_and_si256(v[2 * h], mask),
                                                              _mm256_and_si256(v[2 * h + 1], mask)),
                                          0xD8);
        if (!out.uniform) {
            high[h] =
                _mm256_permute4x64_epi64(_mm256_packus_epi32(_mm256_srli_epi32(v[2 * h], 15),
                                                             _mm256_srli_epi32(v[2 * h + 1], 15)),
                                         0xD8);
        }
    }
    spreadGains(low[0], low[1], out.low);
    if (out.uniform) {
        out.sameHighValue = g[0] >> 15;
        out.sameHigh = _mm256_set1_epi16(static_cast<std::int16_t>(out.sameHighValue));
        return true;
    }
    spreadGains(high[0], high[1], out.high);
    return true;
}

// The block's gains from a split table: the low parts of its 32 pixels in pixel order and
// the high part they all share.
LUMO_AVX2_INLINE void splitBlockGainsAvx2(const std::uint16_t* low, int high, BlockGains& out) {
    spreadGains(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(low)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low + 16)), out.low);
    out.uniform = true;
    out.sameHighValue = high;
    out.sameHigh = _mm256_set1_epi16(static_cast<std::int16_t>(high));
}

// The colour process's saturating add and subtract per byte of the block.
struct BlockShift {
    __m256i add[3];
    __m256i sub[3];
};

// How a block's high parts enter: spread per byte, one number for all, or the two usual
// numbers, 1 (gains of 1.0 up to 2.0: the byte itself is added, with the saturating byte add
// doing the limit) and 0 (gains below 1.0: the rounded product alone, which cannot pass 255).
enum class High { Spread, Same, One, Zero };

template <High kHigh>
LUMO_AVX2_INLINE __m256i scaleHalf(__m256i c, const BlockGains& gains, int e, int j) {
    const __m256i product = _mm256_mulhrs_epi16(c, gains.low[e][j]);
    if constexpr (kHigh == High::Zero || kHigh == High::One) {
        return product;
    } else {
        const __m256i high = kHigh == High::Same ? gains.sameHigh : gains.high[e][j];
        const __m256i value = _mm256_add_epi16(product, _mm256_mullo_epi16(c, high));
        return _mm256_min_epu16(value, _mm256_set1_epi16(255));
    }
}

template <High kHigh>
LUMO_AVX2_INLINE void scaleBlockAvx2(std::uint8_t* px, const BlockGains& gains,
                                     const BlockShift* shift) {
    const __m256i byteMask = _mm256_set1_epi16(0x00FF);
    for (int j = 0; j < 3; ++j) {
        auto* at = reinterpret_cast<__m256i*>(px + 32 * j);
        const __m256i bytes = _mm256_loadu_si256(at);
        const __m256i even = scaleHalf<kHigh>(_mm256_and_si256(bytes, byteMask), gains, 0, j);
        const __m256i odd = scaleHalf<kHigh>(_mm256_srli_epi16(bytes, 8), gains, 1, j);
        __m256i out = _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
        if constexpr (kHigh == High::One) {
            out = _mm256_adds_epu8(out, bytes);
        }
        if (shift != nullptr) {
            out = _mm256_subs_epu8(_mm256_adds_epu8(out, shift->add[j]), shift->sub[j]);
        }
        _mm256_storeu_si256(at, out);
    }
}

LUMO_AVX2_INLINE void scaleBlockAvx2(std::uint8_t* px, const BlockGains& gains,
                                     const BlockShift* shift) {
    if (!gains.uniform) {
        scaleBlockAvx2<High::Spread>(px, gains, shift);
    } else if (gains.sameHighValue == 1) {
        scaleBlockAvx2<High::One>(px, gains, shift);
    } else if (gains.sameHighValue == 0) {
        scaleBlockAvx2<High::Zero>(px, gains, shift);
    } else {
        scaleBlockAvx2<High::Same>(px, gains, shift);
    }
}

// The gains of pixels k..k + 31 of a run in pixel order: in place when ascending, reversed into
// `ordered` when descending.
LUMO_AVX2_INLINE const std::int32_t* blockGainsFrom(const std::int32_t* g, int k, bool descending,
                                                    std::int32_t* ordered) {
    if (!descending) {
        return g + k;
    }
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    for (int q = 0; q < 4; ++q) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(g - k - 8 * q - 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(ordered + 8 * q),
                            _mm256_permutevar8x32_epi32(v, reverse));
    }
    return ordered;
}

// A run whose gains come from a split table with one high part: the kind of high part and
// whether colour is folded in are fixed for the whole run, so the block loop has no branches.
template <High kHigh, bool kShift>
LUMO_AVX2_INLINE void splitRunAvx2(std::uint8_t* const* rows, int rowCount,
                                   const std::uint16_t* lowParts, int count, int high,
                                   const BlockShift* shift) {
    constexpr std::size_t kBlockBytes = 3 * kBlockPixels;
    const int last = count - kBlockPixels;
    const bool overlap = last % kBlockPixels != 0;
    alignas(32) std::uint8_t saved[2][kBlockBytes];
    if (overlap) {
        for (int r = 0; r < rowCount; ++r) {
            std::memcpy(saved[r], rows[r] + 3 * last, kBlockBytes);
        }
    }
    const BlockShift* const blockShift = kShift ? shift : nullptr;
    for (int k = 0; k + kBlockPixels <= count; k += kBlockPixels) {
        BlockGains gains;
        splitBlockGainsAvx2(lowParts + k, high, gains);
        for (int r = 0; r < rowCount; ++r) {
            scaleBlockAvx2<kHigh>(rows[r] + 3 * k, gains, blockShift);
        }
    }
    if (overlap) {
        BlockGains gains;
        splitBlockGainsAvx2(lowParts + last, high, gains);
        for (int r = 0; r < rowCount; ++r) {
            scaleBlockAvx2<kHigh>(saved[r], gains, blockShift);
            std::memcpy(rows[r] + 3 * last, saved[r], kBlockBytes);
        }
    }
}

template <bool kShift>
LUMO_AVX2_INLINE void splitRunAvx2(std::uint8_t* const* rows, int rowCount,
                                   const std::uint16_t* lowParts, int count, int high,
                                   const BlockShift* shift) {
    if (high == 1) {
        splitRunAvx2<High::One, kShift>(rows, rowCount, lowParts, count, high, shift);
    } else if (high == 0) {
        splitRunAvx2<High::Zero, kShift>(rows, rowCount, lowParts, count, high, shift);
    } else {
        splitRunAvx2<High::Same, kShift>(rows, rowCount, lowParts, count, high, shift);
    }
}

// scaleRun for one or two rows that share their gains (a row and its mirror across the
// frame's middle). A run whose length is no multiple of the block ends with a block that
// overlaps the one before: it is worked on a copy of the bytes as they were, and the whole copy
// is written back, so each byte is scaled once.
__attribute__((target("avx2"))) void scaleRunAvx2(std::uint8_t* first, std::uint8_t* second,
                                                  const std::int32_t* g, int count, bool descending,
                                                  const LevelShift* colour,
                                                  const std::uint16_t* lowParts, int high) {
    if (count < kBlockPixels) {
        scaleRunPlain(first, second, g, count, descending, colour, nullptr, -1);
        return;
    }
    BlockShift blockShift;
    const BlockShift* shift = nullptr;
    if (colour != nullptr) {
        for (int j = 0; j < 3; ++j) {
            blockShift.add[j] =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(colour->up + 32 * j));
            blockShift.sub[j] =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(colour->down + 32 * j));
        }
        shift = &blockShift;
    }
    std::uint8_t* rows[2] = {first, second};
    const int rowCount = second != nullptr ? 2 : 1;
    if (lowParts != nullptr) {
        if (shift != nullptr) {
            splitRunAvx2<true>(rows, rowCount, lowParts, count, high, shift);
        } else {
            splitRunAvx2<false>(rows, rowCount, lowParts, count, high, shift);
        }
        return;
    }
    constexpr std::size_t kBlockBytes = 3 * kBlockPixels;
    const int last = count - kBlockPixels;
    const bool overlap = last % kBlockPixels != 0;
    alignas(32) std::uint8_t saved[2][kBlockBytes];
    if (overlap) {
        for (int r = 0; r < rowCount; ++r) {
            std::memcpy(saved[r], rows[r] + 3 * last, kBlockBytes);
        }
    }
    alignas(32) std::int32_t ordered[kBlockPixels];
    for (int k = 0; k + kBlockPixels <= count; k += kBlockPixels) {
        BlockGains gains;
        if (!blockGainsAvx2(blockGainsFrom(g, k, descending, ordered), gains)) {
            scaleRunPlain(first + 3 * k, second != nullptr ? second + 3 * k : nullptr,
                          descending ? g - k : g + k, kBlockPixels, descending, colour, nullptr,
                          -1);
            continue;
        }
        for (int r = 0; r < rowCount; ++r) {
            scaleBlockAvx2(rows[r] + 3 * k, gains, shift);
        }
    }
    if (overlap) {
        BlockGains gains;
        const bool vector = blockGainsAvx2(blockGainsFrom(g, last, descending, ordered), gains);
        for (int r = 0; r < rowCount; ++r) {
            if (vector) {
                scaleBlockAvx2(saved[r], gains, shift);
            } else {
                scaleRun(saved[r], descending ? g - last : g + last, kBlockPixels, descending,
                         colour);
            }
            std::memcpy(rows[r] + 3 * last, saved[r], kBlockBytes);
        }
    }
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
    const LevelShift* colour;  // folded into the sweep when given
    const SplitGains* split;   // the table split for the vector loop, when given
};

// Rows p and frameHeight - 1 - p of the frame read the same table row, so such a pair is
// walked together and the gains are spread to bytes once for both.
void correctRows(const Walk& walk, int rowBegin, int rowEnd) {
    auto run = scaleRunPlain;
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
        const int mirror = 2 * bottom - walk.frameHeight + 1 - i;  // memory row of the pair
        const bool paired = mirror >= rowBegin && mirror < rowEnd;
        if (paired && mirror < i) {
            continue;  // walked with its pair
        }
        const int tableRow = p < halfHeight ? p : walk.frameHeight - 1 - p;
        const std::int32_t* gains = walk.table + static_cast<std::ptrdiff_t>(tableRow) * halfWidth;
        std::uint8_t* px = walk.picture->memRow(i) + 3 * walk.x0;
        std::uint8_t* pairPx = paired ? walk.picture->memRow(mirror) + 3 * walk.x0 : nullptr;
        const int high = walk.split != nullptr ? walk.split->rowHigh(tableRow) : -1;
        // Left half: table columns rise with the frame column; right half: they fall again
        // towards the right edge.
        const int rising = walk.placement.left + walk.x0;
        run(px, pairPx, gains + rising, walk.xMirror - walk.x0, false, walk.colour,
            high >= 0 ? walk.split->forward(tableRow) + rising : nullptr, high);
        if (walk.xMirror < walk.x1) {
            const int skip = 3 * (walk.xMirror - walk.x0);
            const int falling = walk.frameWidth - 1 - (walk.placement.left + walk.xMirror);
            run(px + skip, paired ? pairPx + skip : nullptr, gains + falling,
                walk.x1 - walk.xMirror, true, walk.colour,
                high >= 0 ? walk.split->backward(tableRow) + (halfWidth - 1 - falling) : nullptr,
                high);
        }
    }
}

void runWalk(const Walk& walk, int begin, int end, int threads) {
    if (threads >= 2 && end - begin >= 2) {
        const int middle = begin + (end - begin) / 2;
        try {
            std::thread helper(correctRows, std::cref(walk), middle, end);
            correctRows(walk, begin, middle);
            helper.join();
            return;
        } catch (const std::system_error&) {
            // No second thread to be had: do it alone.
        }
    }
    correctRows(walk, begin, end);
}

// The walk of one correction; false when the arguments make no frame, null picture in the
// walk when nothing lies inside both picture and frame.
bool planWalk(Image& picture, const std::int32_t* table, int frameWidth, int frameHeight,
              const FramePlacement& placement, const SplitGains* split, Walk& walk, int& begin,
              int& end) {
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
    walk = Walk{};
    if (x1 <= x0 || rowEnd <= rowBegin) {
        return true;  // the picture lies outside the frame: nothing to correct
    }
    walk.picture = &picture;
    walk.table = table;
    walk.frameWidth = frameWidth;
    walk.frameHeight = frameHeight;
    walk.placement = placement;
    walk.x0 = static_cast<int>(x0);
    walk.x1 = static_cast<int>(x1);
    walk.xMirror = static_cast<int>(std::clamp<std::int64_t>(frameWidth / 2 - left, x0, x1));
    walk.avx2 = UseAvx2Kernels();
    if (split != nullptr && !split->empty() && split->rowLength() == frameWidth / 2 &&
        split->rows() == frameHeight / 2) {
        walk.split = split;
    }
    begin = static_cast<int>(rowBegin);
    end = static_cast<int>(rowEnd);
    return true;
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
                    const FramePlacement& placement, int threads, const SplitGains* split) {
    Walk walk;
    int begin = 0;
    int end = 0;
    if (!planWalk(picture, table, frameWidth, frameHeight, placement, split, walk, begin, end)) {
        return false;
    }
    if (walk.picture != nullptr) {
        runWalk(walk, begin, end, threads);
    }
    return true;
}

bool CorrectShadingAndColour(Image& picture, const std::int32_t* table, int frameWidth,
                             int frameHeight, const FramePlacement& placement,
                             const RgbTables& colour, int threads, const SplitGains* split) {
    Walk walk;
    int begin = 0;
    int end = 0;
    const bool shaded =
        planWalk(picture, table, frameWidth, frameHeight, placement, split, walk, begin, end);
    const bool whole = shaded && walk.picture != nullptr && walk.x0 == 0 &&
                       walk.x1 == picture.width() && begin == 0 && end == picture.height();
    if (!whole) {
        // Part of the picture lies outside the frame: one sweep each.
        if (shaded && walk.picture != nullptr) {
            runWalk(walk, begin, end, threads);
        }
        colour.apply(picture, threads);
        return shaded;
    }
    const LevelShift shift = colour.levelShift();
    walk.colour = &shift;
    runWalk(walk, begin, end, threads);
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
