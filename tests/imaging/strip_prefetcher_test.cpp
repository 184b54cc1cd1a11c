#include "imaging/strip_prefetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace lumo {
namespace {

TEST(StripPrefetcherTest, StripsArriveInOrderAndEachBufferIsRefilledOnlyAfterItsTurn) {
    for (int count : {0, 1, 2, 7}) {
        SCOPED_TRACE(count);
        std::uint8_t a[4] = {};
        std::uint8_t b[4] = {};
        std::vector<int> seen;
        {
            StripPrefetcher prefetcher(count, a, b, [](int index, std::uint8_t* out) {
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
        StripPrefetcher prefetcher(1000, a, b, [&fills](int, std::uint8_t*) { ++fills; });
        ASSERT_NE(prefetcher.next(), nullptr);
    }  // must return, not wait for 1000 strips
    EXPECT_LE(fills.load(), 3);
}

}  // namespace
}  // namespace lumo
