/*
 * FrameMailbox hands frames from a producer to a consumer through one waiting slot. Either post,
 * or writeBuffer followed by publish, puts the newest frame there, replacing any frame not yet
 * taken and counting it as dropped. take returns the waiting frame once, or null when nothing new
 * is waiting. post returns true only when the slot was empty, which means the consumer must be
 * woken. A taken frame stays untouched while later frames are written, and across these runs no
 * more than three pixel buffers are used.
 */
#include "output/frame_mailbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace lumo {
namespace {

// Every byte holds value, so any byte tells which frame was seen.
Image frameWith(std::uint8_t value, int w = 8, int h = 4) {
    Image img = Image::create(w, h, PixelFormat::BGR24);
    std::memset(img.bits(), value, img.byteSize());
    return img;
}

TEST(FrameMailboxTest, NewestWinsAndNothingQueues) {
    FrameMailbox box;
    EXPECT_EQ(box.take(), nullptr);
    EXPECT_TRUE(box.current().isNull());

    EXPECT_TRUE(box.post(frameWith(1)));   // consumer must be woken
    EXPECT_FALSE(box.post(frameWith(2)));  // replaces the waiting frame; wake-up still pending
    EXPECT_FALSE(box.post(frameWith(3)));
    const Image* got = box.take();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->bits()[0], 3);
    EXPECT_EQ(box.take(), nullptr);  // nothing queued behind it
    EXPECT_EQ(box.current().bits()[0], 3);
    // Three frames were published, and two of them were replaced before being taken.
    EXPECT_EQ(box.publishedCount(), 3u);
    EXPECT_EQ(box.droppedCount(), 2u);

    EXPECT_TRUE(box.post(frameWith(4)));  // taken before: a new wake-up
    EXPECT_EQ(box.take()->bits()[0], 4);
    // An empty image does not ask for a wake-up.
    EXPECT_FALSE(box.post(Image{}));
}

TEST(FrameMailboxTest, TakenFrameStaysUntouchedWhileTheProducerGoesOn) {
    FrameMailbox box;
    box.post(frameWith(7));
    const Image* shown = box.take();
    for (std::uint8_t v = 10; v < 20; ++v) {
        box.post(frameWith(v));
    }
    EXPECT_EQ(shown->bits()[0], 7);
    // Only the last of the ten posts is waiting.
    EXPECT_EQ(box.take()->bits()[0], 19);
}

TEST(FrameMailboxTest, BuffersAreReusedAcrossFrames) {
    FrameMailbox box;
    const std::uint8_t* seen[3] = {};
    int distinct = 0;
    for (int i = 0; i < 30; ++i) {
        box.post(frameWith(static_cast<std::uint8_t>(i)));
        const std::uint8_t* p = box.take()->bits();
        bool known = false;
        for (int k = 0; k < distinct; ++k) {
            known = known || seen[k] == p;
        }
        if (!known) {
            // More than three distinct pixel blocks over 30 frames would mean a buffer was
            // allocated for a frame instead of reused.
            ASSERT_LT(distinct, 3) << "a new pixel block at frame " << i;
            seen[distinct++] = p;
        }
    }
    // A size change reallocates once.
    box.post(frameWith(1, 16, 8));
    EXPECT_EQ(box.take()->width(), 16);
}

TEST(FrameMailboxTest, ConcurrentProducerAndConsumerSeeWholeFramesInOrder) {
    FrameMailbox box;
    constexpr int kFrames = 3000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 1; i <= kFrames; ++i) {
            Image& buf = box.writeBuffer(64, 16, PixelFormat::BGR24);
            // Every byte carries the frame number: a torn frame shows mixed values.
            std::memset(buf.bits(), i & 0xFF, buf.byteSize());
            // The first bytes carry the whole frame number, so the check skips them and compares
            // the rest with the number's low byte.
            std::memcpy(buf.bits(), &i, sizeof i);
            box.publish();
        }
        done.store(true);
    });
    int last = 0;
    int taken = 0;
    while (true) {
        // done is read before take, so once the producer has finished, the take that follows still
        // sees its last frame and the loop cannot stop before it.
        const bool finished = done.load();
        if (const Image* f = box.take()) {
            int n = 0;
            std::memcpy(&n, f->bits(), sizeof n);
            ASSERT_GT(n, last);  // never older than what was shown
            for (std::size_t k = sizeof n; k < f->byteSize(); ++k) {
                ASSERT_EQ(f->bits()[k], n & 0xFF) << "frame " << n << " torn at " << k;
            }
            last = n;
            ++taken;
        } else if (finished) {
            break;
        }
    }
    producer.join();
    EXPECT_EQ(last, kFrames);  // the newest frame always arrives
    EXPECT_GE(taken, 1);
    // Every publish is counted, even when the consumer skipped the frame.
    EXPECT_EQ(box.publishedCount(), static_cast<std::uint64_t>(kFrames));
}

}  // namespace
}  // namespace lumo
