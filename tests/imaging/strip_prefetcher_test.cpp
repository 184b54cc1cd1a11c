/*
 * Tests StripPrefetcher, which fills strips part by part into a small ring of caller-owned buffers
 * while the caller takes them with next(). next() yields each whole strip in order and nullptr
 * after the last. When a slow filler has not reached a part, the caller fills it itself.
 * Destroying the prefetcher early stops the filling instead of waiting for every strip.
 */
#include "imaging/strip_prefetcher.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lumo {
namespace {

constexpr int kParts = 4;

// Part p of strip s writes the strip number into byte p of the buffer.
void fillPart(int strip, int part, std::uint8_t* out) {
    out[part] = static_cast<std::uint8_t>(strip);
}

TEST(StripPrefetcherTest, StripsArriveWholeAndInOrder) {
    // The counts include no strips, more strips than buffers and a single buffer, so buffers must
    // be reused only after the caller has moved on.
    for (auto [count, bufferCount] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{2, 2},
                                      std::pair{7, 2}, std::pair{7, 3}, std::pair{9, 1}}) {
        SCOPED_TRACE(std::to_string(count) + " strips, " + std::to_string(bufferCount) +
                     " buffers");
        std::vector<std::array<std::uint8_t, kParts>> storage(
            static_cast<std::size_t>(bufferCount));
        std::vector<std::uint8_t*> buffers;
        for (auto& b : storage) {
            // An unfilled part would keep 0xFF and differ from strip[0], since the strip numbers
            // here stay below 255.
            b.fill(0xFF);
            buffers.push_back(b.data());
        }
        std::vector<int> seen;
        {
            StripPrefetcher prefetcher(count, kParts, buffers, fillPart);
            while (const std::uint8_t* strip = prefetcher.next()) {
                for (int part = 0; part < kParts; ++part) {
                    ASSERT_EQ(strip[part], strip[0]) << "part " << part;
                }
                seen.push_back(strip[0]);
            }
        }
        // Every strip arrived exactly once: the count matches and each index holds its own number.
        ASSERT_EQ(static_cast<int>(seen.size()), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
        }
    }
}

TEST(StripPrefetcherTest, CallerFillsWhatASlowFillerHasNotReached) {
    std::array<std::uint8_t, kParts> a{};
    std::array<std::uint8_t, kParts> b{};
    // The filler compares against this id to tell the caller's fills from those on the prefetch
    // thread.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> byCaller{0};
    {
        StripPrefetcher prefetcher(
            3, kParts, {a.data(), b.data()}, [&](int strip, int part, std::uint8_t* out) {
                if (std::this_thread::get_id() == caller) {
                    ++byCaller;
                } else {
                    // Only fills on other threads sleep, so next() meets parts that are not yet
                    // filled and must fill them on the caller's thread.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                fillPart(strip, part, out);
            });
        while (const std::uint8_t* strip = prefetcher.next()) {
            EXPECT_EQ(strip[kParts - 1], strip[0]);
        }
    }
    // At least one part was filled by the caller.
    EXPECT_GE(byCaller.load(), 1);
}

TEST(StripPrefetcherTest, GivingUpEarlyStopsTheFiller) {
    std::uint8_t a[kParts] = {};
    std::uint8_t b[kParts] = {};
    std::atomic<int> fills{0};
    {
        // Only the first of 1000 strips is taken before the prefetcher is destroyed.
        StripPrefetcher prefetcher(1000, kParts, {a, b},
                                   [&fills](int, int, std::uint8_t*) { ++fills; });
        ASSERT_NE(prefetcher.next(), nullptr);
    }  // must return, not wait for 1000 strips
    // No more than three strips' worth of parts ran, so the destructor did not go on filling the
    // rest.
    EXPECT_LE(fills.load(), 3 * kParts);
}

}  // namespace
}  // namespace lumo
