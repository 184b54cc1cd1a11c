/*
 * Recycles large pixel blocks through a process-wide list guarded by one mutex. take hands out a
 * shared_ptr whose deleter calls giveBack. giveBack appends the block to the list and frees the
 * oldest once more than kMaxKept are held. takeKept reuses a block of exactly the requested size.
 * Blocks below kMinPooledBytes bypass the list and are freed by the shared_ptr's default delete[].
 */
#include "imaging/picture_pool.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>

namespace lumo {

namespace {

struct Kept {
    std::uint8_t* block;
    std::size_t bytes;
};

struct PoolState {
    std::mutex lock;
    std::deque<Kept> kept;  // oldest first
};

// Never destroyed: pictures held in statics give their blocks back during exit.
PoolState& state() {
    static PoolState* const pool = new PoolState;
    return *pool;
}

void giveBack(std::uint8_t* block, std::size_t bytes) {
    PoolState& pool = state();
    std::uint8_t* dropped = nullptr;
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.kept.push_back({block, bytes});
        // With kMaxKept at 3, a fourth returned block evicts the oldest. The free happens after
        // the lock is dropped, so other threads do not wait on it.
        if (static_cast<int>(pool.kept.size()) > PicturePool::kMaxKept) {
            dropped = pool.kept.front().block;
            pool.kept.pop_front();
        }
    }
    std::free(dropped);
}

std::uint8_t* takeKept(std::size_t bytes) {
    PoolState& pool = state();
    std::lock_guard<std::mutex> guard(pool.lock);
    for (auto it = pool.kept.end(); it != pool.kept.begin();) {
        --it;  // newest first: the most likely to be still in the cache
        // Only an exact size matches; a smaller request never takes a larger kept block.
        if (it->bytes == bytes) {
            std::uint8_t* block = it->block;
            pool.kept.erase(it);
            return block;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<std::uint8_t[]> PicturePool::take(std::size_t bytes, bool zeroed) {
    if (bytes < kMinPooledBytes) {
        std::uint8_t* block = zeroed ? new (std::nothrow) std::uint8_t[bytes]()
                                     : new (std::nothrow) std::uint8_t[bytes];
        return block != nullptr ? std::shared_ptr<std::uint8_t[]>(block) : nullptr;
    }
    std::uint8_t* block = takeKept(bytes);
    if (block == nullptr) {
        // calloc knows when fresh pages are zero already and skips the fill.
        block = static_cast<std::uint8_t*>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes));
    } else if (zeroed) {
        std::memset(block, 0, bytes);
    }
    if (block == nullptr) {
        return nullptr;
    }
    try {
        return std::shared_ptr<std::uint8_t[]>(block,
                                               [bytes](std::uint8_t* p) { giveBack(p, bytes); });
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
}

void PicturePool::release() {
    PoolState& pool = state();
    std::deque<Kept> kept;
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        // Swapping the list out under the lock and freeing afterwards keeps the lock short. Blocks
        // still owned by pictures are untouched and join the list when their last owner releases
        // them.
        kept.swap(pool.kept);
    }
    for (const Kept& k : kept) {
        std::free(k.block);
    }
}

int PicturePool::keptCount() {
    PoolState& pool = state();
    std::lock_guard<std::mutex> guard(pool.lock);
    return static_cast<int>(pool.kept.size());
}

}  // namespace lumo
