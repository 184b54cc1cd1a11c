/*
 * Implements the triple-buffer mailbox. The producer fills buffers_[back_], and publish swaps that
 * index with the waiting one held in middle_. take swaps the consumer's front_ with middle_ only
 * when kFresh is set. The low two bits of middle_ hold a buffer index; kFresh marks a frame not
 * yet taken.
 */
#include "output/frame_mailbox.h"

#include <cstring>

namespace lumo {

Image& FrameMailbox::writeBuffer(int width, int height, PixelFormat format) {
    Image& buf = buffers_[back_];
    if (buf.isNull() || buf.width() != width || buf.height() != height || buf.format() != format) {
        buf = Image::create(width, height, format);
    }
    return buf;
}

bool FrameMailbox::publish() {
    // acq_rel: the consumer sees the pixels written before, and the producer sees the
    // consumer done with the buffer it gets back.
    const unsigned prev = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel);
    // The producer continues with the buffer that was waiting. Example: back_ 0 and middle_
    // 1|kFresh make middle_ 0|kFresh and back_ 1, dropping the unseen frame.
    back_ = prev & kIndexMask;
    published_.fetch_add(1, std::memory_order_relaxed);
    if (prev & kFresh) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    return true;
}

bool FrameMailbox::post(const Image& frame) {
    if (frame.isNull()) {
        return false;
    }
    Image& buf = writeBuffer(frame.width(), frame.height(), frame.format());
    if (buf.isNull()) {
        return false;
    }
    std::memcpy(buf.bits(), frame.bits(), frame.byteSize());
    return publish();
}

const Image* FrameMailbox::take() {
    if ((middle_.load(std::memory_order_acquire) & kFresh) == 0) {
        return nullptr;
    }
    const unsigned prev = middle_.exchange(front_, std::memory_order_acq_rel);
    front_ = prev & kIndexMask;
    return &buffers_[front_];
}

}  // namespace lumo
