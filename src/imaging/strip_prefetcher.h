#pragma once

// Fills numbered strips on a second thread while the caller writes out the previous one, so a
// conversion (such as reordering colour channels) overlaps the file write instead of adding
// to it. The caller-owned buffers take turns, so the filler may run that many strips ahead; the
// caller reads the strips strictly in order. When no thread can be started, each strip is filled
// when it is asked for.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumo {

class StripPrefetcher {
public:
    // fill(index, out) writes strip index into out, which holds one strip.
    using Fill = std::function<void(int index, std::uint8_t* out)>;

    StripPrefetcher(int count, std::vector<std::uint8_t*> buffers, Fill fill);
    ~StripPrefetcher();  // stops the filler early when the caller gave up
    StripPrefetcher(const StripPrefetcher&) = delete;
    StripPrefetcher& operator=(const StripPrefetcher&) = delete;

    // The next strip, valid until the following call; indices go 0, 1, ... count-1, then
    // nullptr.
    const std::uint8_t* next();

private:
    void run();
    std::uint8_t* slot(int index) const { return buffers_[index % buffers_.size()]; }

    const int count_;
    const std::vector<std::uint8_t*> buffers_;
    Fill fill_;
    // Waiting blocks rather than spins: on a small machine the filler needs the processor.
    std::mutex mutex_;
    std::condition_variable changed_;
    int filled_ = 0;    // strips the filler has finished
    int released_ = 0;  // strips the caller is done with
    bool stopping_ = false;
    int taken_ = 0;  // caller's side only
    std::thread filler_;
};

}  // namespace lumo
