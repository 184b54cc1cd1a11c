#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "imaging/image.h"

namespace lumo {

// Hands live frames from one producer thread to one consumer (the UI) so that the display
// always shows the newest frame and nothing queues: a posted frame replaces one not yet taken.
// Three buffers rotate (the producer's, the one waiting, the consumer's); they are allocated
// only when the frame size or format changes, never per frame. Lock-free.
class FrameMailbox {
public:
    FrameMailbox() = default;
    FrameMailbox(const FrameMailbox&) = delete;
    FrameMailbox& operator=(const FrameMailbox&) = delete;

    // Producer: the buffer to fill next, sized for the frame (null Image when the size cannot
    // be allocated). Stays the producer's until publish().
    Image& writeBuffer(int width, int height, PixelFormat format);
    // Producer: hands the filled buffer over. Answers true when the consumer had already taken
    // the previous frame, i.e. it must be woken; false when a waiting frame was replaced (the
    // wake-up sent for it is still pending).
    bool publish();
    // Producer: copy a frame in and publish it; false also when the frame is null.
    bool post(const Image& frame);

    // Consumer: the newest frame when one arrived since the last take, else nullptr. The frame
    // stays valid and unchanged until the next take().
    const Image* take();
    // Consumer: the frame of the last successful take (null Image before the first).
    const Image& current() const { return buffers_[front_]; }

    // Counters for measurement (any thread).
    std::uint64_t publishedCount() const { return published_.load(std::memory_order_relaxed); }
    std::uint64_t droppedCount() const { return dropped_.load(std::memory_order_relaxed); }

private:
    static constexpr unsigned kFresh = 0x4;
    static constexpr unsigned kIndexMask = 0x3;

    std::array<Image, 3> buffers_;
    unsigned back_ = 0;                // producer only
    std::atomic<unsigned> middle_{1};  // index of the waiting buffer | kFresh
    unsigned front_ = 2;               // consumer only
    std::atomic<std::uint64_t> published_{0};
    std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace lumo
