#pragma once

// Fills numbered strips on a second thread while the caller writes out the previous one, so a
// conversion (such as reordering colour channels) overlaps the file write instead of adding
// to it. Each strip is filled in parts; a caller that finds its next strip unfinished fills the
// parts still left itself rather than wait, so neither thread idles while the other has work.
// The caller-owned buffers take turns (the filler may run that many strips ahead) and the
// caller reads the strips strictly in order. Without a second thread every strip is filled
// when it is asked for.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lumo {

class StripPrefetcher {
public:
    // fill(strip, part, out) writes part `part` (0 .. parts-1) of strip `strip` into `out`, the
    // strip's buffer. Two parts of one strip may be filled at the same time.
    using Fill = std::function<void(int strip, int part, std::uint8_t* out)>;

    StripPrefetcher(int count, int parts, std::vector<std::uint8_t*> buffers, Fill fill);
    ~StripPrefetcher();  // stops the filler early when the caller gave up
    StripPrefetcher(const StripPrefetcher&) = delete;
    StripPrefetcher& operator=(const StripPrefetcher&) = delete;

    // The next strip, valid until the following call; indices go 0, 1, ... count-1, then
    // nullptr.
    const std::uint8_t* next();

private:
    struct Progress {
        std::atomic<int> claimed{0};
        std::atomic<int> done{0};
    };

    void run();
    // Claims and fills the parts of the strip that are left; true when this call filled the
    // strip's last part.
    bool fillParts(int strip);
    // Publishes a change to the other thread's wait.
    void announce();
    std::uint8_t* slot(int index) const { return buffers_[index % buffers_.size()]; }

    const int count_;
    const int parts_;
    const std::vector<std::uint8_t*> buffers_;
    Fill fill_;
    std::unique_ptr<Progress[]> progress_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> released_{0};  // strips the caller is done with
    std::atomic<bool> stopping_{false};
    int taken_ = 0;  // caller's side only
    std::thread filler_;
};

}  // namespace lumo
