#include "imaging/strip_prefetcher.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace lumo {
namespace {

TEST(StripPrefetcherTest, StripsArriveInOrderAndEachBufferIsRefilledOnlyAfterItsTurn) {
    for (auto [count, bufferCount] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 2},
                                      std::pair{7, 2}, std::pair{7, 3}, std::pair{9, 1}}) {
        SCOPED_TRACE(std::to_string(count) + " strips, " + std::to_string(bufferCount) +
                     " buffers");
        std::vector<std::array<std::uint8_t, 4>> storage(static_cast<std::size_t>(bufferCount));
        std::vector<std::uint8_t*> buffers;
        for (auto& b : storage) {
            buffers.push_back(b.data());
        }
        std::vector<int> seen;
        {
            StripPrefetcher prefetcher(count, buffers, [](int index, std::uint8_t* out) {
                for (int i = 0; i < 4; ++i) {
                    out[i] = static_cast<std::uint8_t>(index);
                }
            });
            while (const std::uint8_t* strip = prefetcher.next()) {
                // The strip must stay whole while the caller holds it.
                for (int i = 0; i < 4; ++i) {
                    ASSERT_EQ(strip[i], strip[0]);
                }
                seen.push_back(strip[0]);
            }
        }
        ASSERT_EQ(static_cast<int>(seen.size()), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
        }
    }
}

TEST(StripPrefetcherTest, GivingUpEarlyStopsTheFiller) {
    std::uint8_t a[1] = {};
    std::uint8_t b[1] = {};
    std::atomic<int> fills{0};
    {
        StripPrefetcher prefetcher(1000, {a, b}, [&fills](int, std::uint8_t*) { ++fills; });
        ASSERT_NE(prefetcher.next(), nullptr);
    }  // must return, not wait for 1000 strips
    EXPECT_LE(fills.load(), 3);
}

}  // namespace
}  // namespace lumo
