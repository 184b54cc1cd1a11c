/*
 * FocusMeter turns a focus value into one reading per tick: its text, a bar level of sqrt(value *
 * 900), and the bar range. highRange_, runningMax_ and ticks_ carry over from tick to tick. A tick
 * while not in use shows "N/A" and resets the peak tracking. A range switch or a 30-tick cycle
 * asks the display to clear its peak mark.
 */
#include "app/focus_meter.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lumo {

// The integer square root is built bit by bit and gives the floor, e.g. 43200 gives 207, since
// 207² = 42849 and 208² = 43264.
int FocusMeter::isqrt(long long value) {
    if (value <= 0) {
        return 0;
    }
    long long root = 0;
    // Starts from the largest power of four that fits a signed 64-bit value, then moves down to
    // the highest one not above the input.
    long long bit = 1LL << 62;
    while (bit > value) {
        bit >>= 2;
    }
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<int>(root);
}

FocusMeter::Reading FocusMeter::tick(bool inUse, int focusValue) {
    Reading r;
    r.highRange = highRange_;
    r.rangeLow = highRange_ ? kHighRangeMin : 0;
    r.rangeHigh = highRange_ ? kHighRangeMax : kLowRangeMax;
    if (!inUse) {
        r.text = "N/A";
        r.cleared = true;
        runningMax_ = 0;
        ticks_ = 0;
        return r;
    }
    const auto value = static_cast<short>(focusValue);  // the document keeps a 16-bit value
    std::array<char, 16> text{};
    // No leading zeros: "48", not "048".
    std::snprintf(text.data(), text.size(), "%d", static_cast<int>(value));
    r.text = text.data();
    // Negative values count as 0. A focus value of 48 gives isqrt(43200) = 207.
    const int b = isqrt(static_cast<long long>(std::max<int>(value, 0)) * 900);

    // Drops to the low range when the level falls below kHighRangeMin, and rises to the high range
    // when it passes kLowRangeMax.
    if (highRange_ && b < kHighRangeMin) {
        highRange_ = false;
        r.rangeChanged = r.clearPeak = true;
    } else if (!highRange_ && b > kLowRangeMax) {
        highRange_ = true;
        r.rangeChanged = r.clearPeak = true;
    }
    r.highRange = highRange_;
    r.rangeLow = highRange_ ? kHighRangeMin : 0;
    r.rangeHigh = highRange_ ? kHighRangeMax : kLowRangeMax;

    // A new peak is stored no higher than kHighRangeMax and restarts the tick count.
    if (b > runningMax_) {
        runningMax_ = std::min(b, kHighRangeMax);
        ticks_ = 0;
    }
    // The peak mark is cleared 30 ticks after the last new peak, and every 30 ticks after that.
    // runningMax_ itself is kept.
    ticks_ = (ticks_ + 1) % 30;
    if (ticks_ == 0) {
        r.clearPeak = true;
    }
    r.level = std::min(b, kHighRangeMax);
    return r;
}

}  // namespace lumo
