#pragma once

#include <functional>

namespace lumo {

// Runs body(begin, end) over the items [0, count). With split, the items are cut into two
// bands and the second band runs on a thread of its own while the caller does the first (the
// machines this runs on have two cores or more); without split, or when no thread can be
// started, the caller does all of them. body must not throw across the thread.
void runInTwoBands(int count, bool split, const std::function<void(int begin, int end)>& body);

// Work large enough to be worth a second thread: a million pixels (a shot is; the 686 x 512
// preview is not, so a slider trial never waits for a thread to start on a busy machine).
inline bool worthTwoBands(long long pixels) {
    return pixels >= 1024LL * 1024;
}

}  // namespace lumo
