#include "imaging/channel_swap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lumo {
namespace {

std::string levelName(VectorLevel level) {
    switch (level) {
        case VectorLevel::None:
            return "Plain";
        case VectorLevel::Ssse3:
            return "Ssse3";
        case VectorLevel::Avx512Vbmi:
            return "Avx512Vbmi";
    }
    return "Unknown";
}

// One instance per kernel level. A level this processor lacks is skipped with that reason in
// the output, never passed silently (a level above the best one would run the best one).
class ChannelSwapTest : public testing::TestWithParam<VectorLevel> {
protected:
    void SetUp() override {
        if (GetParam() > bestVectorLevel()) {
            GTEST_SKIP() << "the " << levelName(GetParam())
                         << " kernel is not tested: this processor lacks it";
        }
    }
};

// Every width around the vector steps: each pixel comes out with its first and third bytes
// exchanged, and nothing past the last pixel is written.
TEST_P(ChannelSwapTest, SwapsExactlyThePixelsAskedFor) {
    constexpr int kGuard = 64;
    for (int pixels = 0; pixels <= 70; ++pixels) {
        SCOPED_TRACE(std::to_string(pixels) + " pixels");
        std::vector<std::uint8_t> src(static_cast<std::size_t>(pixels) * 3 + kGuard);
        for (std::size_t i = 0; i < src.size(); ++i) {
            src[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        std::vector<std::uint8_t> dst(src.size(), 0xEE);
        copySwappingRedBlue(src.data(), dst.data(), pixels, GetParam());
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

// The same random rows, of random lengths up to a few vector blocks, give the plain code's
// bytes.
TEST_P(ChannelSwapTest, GivesThePlainCodesBytesOnRandomRows) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        const int pixels = static_cast<int>(random() % 400);
        std::vector<std::uint8_t> src(static_cast<std::size_t>(pixels) * 3 + 32);
        for (std::uint8_t& b : src) {
            b = static_cast<std::uint8_t>(random());
        }
        std::vector<std::uint8_t> plain(src.size(), 0x5A);
        std::vector<std::uint8_t> vector(src.size(), 0x5A);
        copySwappingRedBlue(src.data(), plain.data(), pixels, VectorLevel::None);
        copySwappingRedBlue(src.data(), vector.data(), pixels, GetParam());
        ASSERT_EQ(vector, plain) << pixels << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ChannelSwapTest,
                         testing::Values(VectorLevel::None, VectorLevel::Ssse3,
                                         VectorLevel::Avx512Vbmi),
                         [](const testing::TestParamInfo<VectorLevel>& level) {
                             return levelName(level.param);
                         });

}  // namespace
}  // namespace lumo
