#include "imaging/strip_prefetcher.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace lumo {

StripPrefetcher::StripPrefetcher(int count, int parts, std::vector<std::uint8_t*> buffers,
                                 Fill fill)
    : count_(buffers.empty() ? 0 : std::max(count, 0)),
      parts_(std::max(parts, 1)),
      buffers_(std::move(buffers)),
      fill_(std::move(fill)),
      progress_(std::make_unique<Progress[]>(static_cast<std::size_t>(count_))) {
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
    stopping_ = true;
    announce();
    filler_.join();
}

void StripPrefetcher::announce() {
    // A waiter tests its condition under the mutex: taking it here orders the change before
    // that test or after the waiter has gone to sleep, so the notice is never lost.
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

bool StripPrefetcher::fillParts(int strip) {
    Progress& progress = progress_[static_cast<std::size_t>(strip)];
    bool last = false;
    for (int part; (part = progress.claimed.fetch_add(1)) < parts_;) {
        fill_(strip, part, slot(strip));
        last = progress.done.fetch_add(1) + 1 == parts_;
    }
    return last;
}

void StripPrefetcher::run() {
    const int n = static_cast<int>(buffers_.size());
    for (int strip = 0; strip < count_; ++strip) {
        {
            // The strip reuses the buffer of strip - n, which the caller must have let go.
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || released_ >= strip - n + 1; });
        }
        if (stopping_) {
            return;
        }
        if (fillParts(strip)) {
            announce();
        }
    }
}

const std::uint8_t* StripPrefetcher::next() {
    if (taken_ >= count_) {
        return nullptr;
    }
    const int strip = taken_++;
    const bool threaded = filler_.joinable();
    if (threaded) {
        released_ = strip;  // every strip before this one is done with
        announce();
    }
    fillParts(strip);
    if (threaded) {
        Progress& progress = progress_[static_cast<std::size_t>(strip)];
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return progress.done == parts_; });
    }
    return slot(strip);
}

}  // namespace lumo
