/*
 * Checks FrameLayout::compute. It picks the large layout only in mode 1, with a work area wider
 * than 1200 and higher than 960. It sizes the frame from the caption height and units, and centres
 * it in the work area.
 */
#include "app/frame_layout.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(FrameLayoutTest, LayoutChoiceSizeAndCentring) {
    struct Case {
        int mode, workW, workH, caption, units;
        bool large;
        int width, height, x, y;
    };
    const Case cases[] = {
        {1, 1280, 1024, 19, 8, true, 1280, 936, 0, 44},
        {0, 1280, 1024, 19, 8, false, 1030, 736, 125, 144},
        {1, 1200, 1024, 19, 8, false, 1030, 736, 85, 144},  // not wider than 1200
        {1, 1920, 960, 19, 8, false, 1030, 736, 445, 112},  // not higher than 960
        {0, 1024, 700, 23, 8, false, 1034, 740, 0, 0},      // negative origin becomes 0
        {1, 1920, 1080, 30, 10, true, 1350, 1080, 285, 0},
        {0, 1920, 1080, 30, 10, false, 1146, 880, 387, 100},
    };
    for (const Case& c : cases) {
        // Centring uses half the spare room: (1280 − 1030) / 2 = 125 and (1024 − 736) / 2 = 144. A
        // frame larger than the area, such as 1034 in 1024, would get −5, which is raised to 0.
        const FrameLayout f =
            FrameLayout::compute(c.mode, 0, 0, c.workW, c.workH, c.caption, c.units);
        EXPECT_EQ(f.large, c.large) << c.workW << "x" << c.workH;
        EXPECT_EQ(f.width, c.width) << c.workW << "x" << c.workH;
        EXPECT_EQ(f.height, c.height) << c.workW << "x" << c.workH;
        EXPECT_EQ(f.x, c.x) << c.workW << "x" << c.workH;
        EXPECT_EQ(f.y, c.y) << c.workW << "x" << c.workH;
        // The main display width depends only on whether the layout is large.
        EXPECT_EQ(f.mainDisplayWidth, c.large ? 935 : 686);
    }
}

}  // namespace
}  // namespace lumo
