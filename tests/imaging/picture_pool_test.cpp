#include "imaging/picture_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "imaging/image.h"

namespace lumo {
namespace {

// A large picture given back is reused by the next of its size: a clone gets every byte of its
// source, and a created picture is zero even in a block that held pixels before.
TEST(PicturePoolTest, BlocksAreReusedAndCreatedPicturesStillStartAtZero) {
    PicturePool::release();
    {
        Image shot = Image::create(2000, 1000, PixelFormat::BGR24);  // 6 MB
        ASSERT_FALSE(shot.isNull());
        std::memset(shot.bits(), 0xA5, shot.byteSize());
        shot.bits()[12345] = 7;
        const Image copy = shot.clone();
        ASSERT_FALSE(copy.isNull());
        EXPECT_EQ(std::memcmp(copy.bits(), shot.bits(), shot.byteSize()), 0);
    }
    EXPECT_EQ(PicturePool::keptCount(), 2);
    const Image again = Image::create(2000, 1000, PixelFormat::BGR24);
    EXPECT_EQ(PicturePool::keptCount(), 1);
    const std::vector<std::uint8_t> zeros(again.byteSize(), 0);
    EXPECT_EQ(std::memcmp(again.bits(), zeros.data(), zeros.size()), 0);

    // Other sizes and small pictures are not served from the kept blocks.
    const Image other = Image::create(2000, 1001, PixelFormat::BGR24);
    EXPECT_EQ(PicturePool::keptCount(), 1);
    { const Image small = Image::create(100, 100, PixelFormat::BGR24); }
    EXPECT_EQ(PicturePool::keptCount(), 1);
    PicturePool::release();
    EXPECT_EQ(PicturePool::keptCount(), 0);
}

// No more than a few blocks are kept however many pictures are let go.
TEST(PicturePoolTest, KeepsAtMostAFewBlocks) {
    PicturePool::release();
    {
        std::vector<Image> many;
        for (int i = 0; i < PicturePool::kMaxKept + 3; ++i) {
            many.push_back(Image::create(1500, 1000, PixelFormat::BGR24));
        }
    }
    EXPECT_EQ(PicturePool::keptCount(), PicturePool::kMaxKept);
    PicturePool::release();
}

// Pictures made and let go on two threads at once (the shot and the save overlap).
TEST(PicturePoolTest, TwoThreadsShareThePool) {
    auto work = [] {
        for (int i = 0; i < 20; ++i) {
            Image picture = Image::create(1500, 1000, PixelFormat::BGR24);
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.bits()[picture.byteSize() - 1], 0);
            picture.bits()[picture.byteSize() - 1] = 1;
            const Image copy = picture.clone();
            EXPECT_EQ(copy.bits()[copy.byteSize() - 1], 1);
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_LE(PicturePool::keptCount(), PicturePool::kMaxKept);
    PicturePool::release();
}

}  // namespace
}  // namespace lumo
