#include "imaging/strip_prefetcher.h"

#include <system_error>
#include <utility>

namespace lumo {

StripPrefetcher::StripPrefetcher(int count, std::vector<std::uint8_t*> buffers, Fill fill)
    : count_(buffers.empty() ? 0 : count), buffers_(std::move(buffers)), fill_(std::move(fill)) {
    if (count_ < 2 || buffers_.size() < 2) {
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
            // Strip i reuses the buffer of strip i - n, which the caller must have let go.
            const int n = static_cast<int>(buffers_.size());
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || released_ >= i - n + 1; });
            if (stopping_) {
                return;
            }
        }
        fill_(i, slot(i));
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
    std::uint8_t* strip = slot(taken_);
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
