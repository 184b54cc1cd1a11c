/*
 * Checks FocusMeter, which is fed one value per tick. Each tick returns the value as text and a
 * bar level equal to the square root of value × 900. The meter switches between a low range and a
 * high range with hysteresis. It clears its peak on a range switch, after a quiet spell, and when
 * the meter is not in use.
 */
#include "app/focus_meter.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(FocusMeterTest, LevelIsRootOfValueTimes900AndTextIsThePlainValue) {
    struct Case {
        int value;
        const char* text;
        int level;
    };
    const Case cases[] = {{0, "0", 0},
                          {1, "1", 30},
                          {7, "7", 79},
                          {100, "100", 300},
                          {-5, "-5", 0},
                          {2500, "2500", 1500},
                          {32767, "32767", 4000},
                          {70000, "4464", 2004}};  // capped; 16-bit wrap
    // For example, 100 × 900 = 90000, whose root is 300, and 7 gives 79.37, truncated to 79.
    // Negatives give 0, and 32767 is capped at 4000. 70000 wraps to 70000 − 65536 = 4464, whose
    // level is 2004.
    for (const Case& c : cases) {
        FocusMeter meter;
        const auto r = meter.tick(true, c.value);
        EXPECT_EQ(r.text, c.text) << c.value;
        EXPECT_EQ(r.level, c.level) << c.value;
    }
}

TEST(FocusMeterTest, RangesSwitchWithHysteresisAndClearThePeak) {
    FocusMeter meter;
    // A level above 1500 moves the meter to the high range, and only a level below about 1000
    // moves it back: 1039 stays high, while 994 returns to low.
    EXPECT_FALSE(meter.tick(true, 2500).rangeChanged);  // b = 1500: still low
    auto r = meter.tick(true, 2600);                    // b = 1529: high
    EXPECT_TRUE(r.rangeChanged);
    EXPECT_TRUE(r.clearPeak);
    EXPECT_EQ(r.rangeLow, 1000);
    EXPECT_EQ(r.rangeHigh, 4000);
    EXPECT_FALSE(meter.tick(true, 1200).rangeChanged);  // b = 1039: stays high
    r = meter.tick(true, 1100);                         // b = 994: back to low
    EXPECT_TRUE(r.rangeChanged);
    EXPECT_FALSE(r.highRange);
    EXPECT_EQ(r.rangeHigh, 1500);
}

TEST(FocusMeterTest, PeakIsForgottenAfterThirtyQuietTicksAndWhenNotInUse) {
    FocusMeter meter;
    meter.tick(true, 1000);
    // The root of 1000 × 900 is 948.68, which is kept as 948.
    EXPECT_EQ(meter.runningMaximum(), 948);
    int clears = 0;
    for (int i = 1; i < 30; ++i) {
        clears += meter.tick(true, 10).clearPeak ? 1 : 0;
    }
    EXPECT_EQ(clears, 1);  // the 30th tick after the maximum
    // A tick while the meter is not in use shows N/A and drops the running maximum to 0.
    const auto idle = meter.tick(false, 1000);
    EXPECT_EQ(idle.text, "N/A");
    EXPECT_TRUE(idle.cleared);
    EXPECT_EQ(meter.runningMaximum(), 0);
}

}  // namespace
}  // namespace lumo
