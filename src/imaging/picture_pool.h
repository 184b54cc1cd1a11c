#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lumo {

// Keeps a few large pixel blocks that pictures gave back, so the next picture of the same size
// (a shot follows a shot, a copy follows a copy) reuses memory that is already mapped instead
// of having fresh pages zero-filled and faulted in. Small blocks go straight to the heap.
// Safe to use from any thread.
class PicturePool {
public:
    // Blocks below this size are not kept.
    static constexpr std::size_t kMinPooledBytes = 4u << 20;
    // At most this many blocks are kept; the oldest is freed first.
    static constexpr int kMaxKept = 3;

    // A block of `bytes`, zero-filled when `zeroed`; null when memory is short. The block
    // returns to the pool when its last owner lets it go.
    static std::shared_ptr<std::uint8_t[]> take(std::size_t bytes, bool zeroed);
    // Frees every kept block.
    static void release();
    // Blocks kept now (for tests).
    static int keptCount();
};

}  // namespace lumo
