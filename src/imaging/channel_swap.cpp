#include "imaging/channel_swap.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#define LUMO_X86_VECTORS 1
#endif

namespace lumo {
namespace {

void swapScalar(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int pixels) {
    for (int x = 0; x < pixels; ++x, src += 3, dst += 3) {
        const std::uint8_t b = src[0];
        dst[1] = src[1];
        dst[0] = src[2];
        dst[2] = b;
    }
}

#ifdef LUMO_X86_VECTORS
// Four pixels per step: a 16-byte load and store, of which 12 bytes count; the four extra bytes
// written are overwritten by the next step, so the loop stops while 16 bytes remain on both
// sides and the last pixels go the scalar way.
__attribute__((target("ssse3"))) void swapSsse3(const std::uint8_t* src, std::uint8_t* dst,
                                                int pixels) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
    int x = 0;
    for (; x + 6 <= pixels; x += 4, src += 12, dst += 12) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(in, order));
    }
    swapScalar(src, dst, pixels - x);
}

// Byte i of sixteen reordered pixels comes from byte kPixelOrder48[i].
constexpr std::array<std::uint8_t, 64> kPixelOrder48 = [] {
    std::array<std::uint8_t, 64> order{};
    for (int i = 0; i < 64; ++i) {
        order[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(i < 48 ? i / 3 * 3 + 2 - i % 3 : i);
    }
    return order;
}();

// Sixteen pixels per step: masked 48-byte loads and stores around one byte permutation, so
// nothing outside the ranges is touched.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void swapVbmi(const std::uint8_t* src,
                                                                     std::uint8_t* dst,
                                                                     int pixels) {
    const __m512i permutation = _mm512_loadu_si512(kPixelOrder48.data());
    const __mmask64 bytes48 = (std::uint64_t{1} << 48) - 1;
    int x = 0;
    for (; x + 16 <= pixels; x += 16, src += 48, dst += 48) {
        const __m512i in = _mm512_maskz_loadu_epi8(bytes48, src);
        _mm512_mask_storeu_epi8(dst, bytes48,
                                _mm512_maskz_permutexvar_epi8(bytes48, permutation, in));
    }
    swapScalar(src, dst, pixels - x);
}
#endif

}  // namespace

VectorLevel bestVectorLevel() {
#ifdef LUMO_X86_VECTORS
    static const VectorLevel best = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512vbmi")) {
            return VectorLevel::Avx512Vbmi;
        }
        return __builtin_cpu_supports("ssse3") ? VectorLevel::Ssse3 : VectorLevel::None;
    }();
    return best;
#else
    return VectorLevel::None;
#endif
}

void copySwappingRedBlue(const std::uint8_t* src, std::uint8_t* dst, int pixels,
                         VectorLevel level) {
    switch (std::min(level, bestVectorLevel())) {
#ifdef LUMO_X86_VECTORS
        case VectorLevel::Avx512Vbmi:
            swapVbmi(src, dst, pixels);
            return;
        case VectorLevel::Ssse3:
            swapSsse3(src, dst, pixels);
            return;
#endif
        default:
            swapScalar(src, dst, pixels);
            return;
    }
}

void copySwappingRedBlue(const std::uint8_t* src, std::uint8_t* dst, int pixels) {
    copySwappingRedBlue(src, dst, pixels, bestVectorLevel());
}

}  // namespace lumo
