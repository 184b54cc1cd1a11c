/*
 * Checks how the monitor bar keeps its range, current value and peak, then renders the bar into an
 * image to see how far across its width the fill reaches.
 */
#include "app/ui/monitor_bar.h"

#include <gtest/gtest.h>

#include <QImage>

namespace lumo {
namespace {

TEST(MonitorBarTest, RangeOrderValueOffsetAndPeak) {
    CMonitorBar bar;
    // The ends are given high first; the bar stores them in order, so rangeLow is 1000 and
    // rangeHigh is 4000.
    bar.setRange(4000, 1000);
    EXPECT_EQ(bar.rangeLow(), 1000);
    EXPECT_EQ(bar.rangeHigh(), 4000);
    bar.setValue(500);  // below the low end
    EXPECT_EQ(bar.currentValue(), 0);
    bar.setValue(2500);
    bar.setValue(1600);
    // Values are reported as offsets from the low end: 1600 - 1000 = 600, and the peak keeps the
    // highest value seen, 2500 - 1000 = 1500.
    EXPECT_EQ(bar.currentValue(), 600);
    EXPECT_EQ(bar.peakValue(), 1500);
    bar.resetValues();
    EXPECT_EQ(bar.peakValue(), 0);
}

TEST(MonitorBarTest, FillsFromTheLeftUpToTheScaledValue) {
    CMonitorBar bar;
    bar.resize(100, 10);
    bar.setRange(0, 1500);
    bar.setPeakColor(Qt::green);  // keep the peak line out of the way of the check
    bar.setValue(750);
    QImage image(bar.size(), QImage::Format_RGB32);
    bar.render(&image);
    // 750 is half of the 0..1500 range and the bar is 100 pixels wide, so columns 10 and 47 fall
    // inside the fill and column 60 lies beyond it.
    EXPECT_EQ(image.pixelColor(10, 5), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(47, 5), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(60, 5), QColor(0, 255, 0));
}

}  // namespace
}  // namespace lumo
