#include "imaging/channel_swap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumo {
namespace {

// Every level this processor runs, for every width around the vector steps: each pixel comes
// out with its first and third bytes exchanged, and nothing past the last pixel is written.
TEST(ChannelSwapTest, EveryLevelSwapsExactlyThePixelsAskedFor) {
    constexpr int kGuard = 64;
    for (VectorLevel level : {VectorLevel::None, VectorLevel::Ssse3, VectorLevel::Avx512Vbmi}) {
        if (level > bestVectorLevel()) {
            continue;
        }
        for (int pixels = 0; pixels <= 70; ++pixels) {
            SCOPED_TRACE("level " + std::to_string(static_cast<int>(level)) + ", " +
                         std::to_string(pixels) + " pixels");
            std::vector<std::uint8_t> src(static_cast<std::size_t>(pixels) * 3 + kGuard);
            for (std::size_t i = 0; i < src.size(); ++i) {
                src[i] = static_cast<std::uint8_t>(i * 7 + 1);
            }
            std::vector<std::uint8_t> dst(src.size(), 0xEE);
            copySwappingRedBlue(src.data(), dst.data(), pixels, level);
            for (int p = 0; p < pixels; ++p) {
                const std::size_t at = static_cast<std::size_t>(p) * 3;
                ASSERT_EQ(dst[at], src[at + 2]) << "pixel " << p;
                ASSERT_EQ(dst[at + 1], src[at + 1]) << "pixel " << p;
                ASSERT_EQ(dst[at + 2], src[at]) << "pixel " << p;
            }
            for (std::size_t i = static_cast<std::size_t>(pixels) * 3; i < dst.size(); ++i) {
                ASSERT_EQ(dst[i], 0xEE) << "byte " << i << " past the pixels";
            }
        }
    }
}

}  // namespace
}  // namespace lumo
