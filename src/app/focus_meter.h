#pragma once

#include <string>

namespace lumo {

// The control panel's focus meter logic, ticked every 300 ms: the focus value turned into a bar
// level with two ranges (low 0-1500 green, high 1000-4000 yellow, switching with hysteresis),
// a running maximum that is forgotten after 30 quiet ticks, and the value text.
class FocusMeter {
public:
    struct Reading {
        std::string text;      // "%03d" of the value, or "N/A"
        int level = 0;         // bar value, at most 4000
        bool cleared = false;  // the bar's current value is cleared (meter not in use)
        bool rangeChanged = false;
        bool clearPeak = false;  // the bar's peak mark is to be cleared
        bool highRange = false;
        int rangeLow = 0;
        int rangeHigh = 1500;
    };

    static constexpr int kLowRangeMax = 1500;
    static constexpr int kHighRangeMin = 1000;
    static constexpr int kHighRangeMax = 4000;

    // inUse is false while the focus mark is hidden or the line profile is shown.
    Reading tick(bool inUse, int focusValue);
    bool highRange() const { return highRange_; }
    int runningMaximum() const { return runningMax_; }

    static int isqrt(long long value);

private:
    bool highRange_ = false;
    int runningMax_ = 0;
    int ticks_ = 0;
};

}  // namespace lumo
