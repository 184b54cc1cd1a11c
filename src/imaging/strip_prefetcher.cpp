#include "imaging/strip_prefetcher.h"

#include <system_error>
#include <utility>

namespace lumo {

StripPrefetcher::StripPrefetcher(int count, std::uint8_t* first, std::uint8_t* second, Fill fill)
    : count_(count), buffers_{first, second}, fill_(std::move(fill)) {
    if (count_ < 2) {
        return;  // nothing to overlap: next() fills inline
    }
    try {
        filler_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // next() fills inline.
    }
}

StripPrefetcher::~StripPrefetcher() {
    if (!filler_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    filler_.join();
}

void StripPrefetcher::run() {
    for (int i = 0; i < count_; ++i) {
        {
            // Strip i reuses the buffer of strip i - 2, which the caller must have let go.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || released_ >= i - 1; });
            if (stopping_) {
                return;
            }
        }
        fill_(i, buffers_[i & 1]);
        {
            std::lock_guard lock(mutex_);
            filled_ = i + 1;
        }
        changed_.notify_all();
    }
}

const std::uint8_t* StripPrefetcher::next() {
    if (taken_ >= count_) {
        return nullptr;
    }
    std::uint8_t* strip = buffers_[taken_ & 1];
    if (!filler_.joinable()) {
        fill_(taken_++, strip);
        return strip;
    }
    {
        std::unique_lock lock(mutex_);
        released_ = taken_;  // every strip before this one is done with
        changed_.notify_all();
        changed_.wait(lock, [&] { return filled_ > taken_; });
    }
    ++taken_;
    return strip;
}

}  // namespace lumo
