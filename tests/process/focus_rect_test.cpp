/*
 * Tests two free functions. CameraToDisplay maps a camera point into display coordinates for each
 * rotate-reverse mode. FocusRectangle builds the 80-pixel focus square around the shown point and
 * moves it back inside the frame when it would cross an edge.
 */
#include "process/focus_rect.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(FocusRectTest, CameraPointsAsShownInEachOrientation) {
    struct Case {
        int mode;
        LivePoint camera, display;
    };
    // Modes 1 to 7 move the point within the 686 x 512 camera frame, and modes 0, 8 and -1 leave
    // it as it is. Mode 1 takes (x, y) to (512 - y, x), so (10, 20) becomes (492, 10). Mode 2
    // takes it to (686 - x, 512 - y), giving (676, 492).
    const Case cases[] = {
        {0, {10, 20}, {10, 20}},   {1, {0, 0}, {512, 0}},    {1, {10, 20}, {492, 10}},
        {2, {10, 20}, {676, 492}}, {3, {10, 20}, {20, 676}}, {4, {10, 20}, {676, 20}},
        {5, {10, 20}, {492, 676}}, {6, {10, 20}, {10, 492}}, {7, {10, 20}, {20, 10}},
        {8, {10, 20}, {10, 20}},   {-1, {10, 20}, {10, 20}},
    };
    for (const Case& c : cases) {
        const LivePoint shown = CameraToDisplay(c.camera, c.mode);
        EXPECT_EQ(shown.x, c.display.x) << "mode " << c.mode;
        EXPECT_EQ(shown.y, c.display.y) << "mode " << c.mode;
    }
}

TEST(FocusRectTest, SquareIsShiftedBackInsideTheFrame) {
    struct Case {
        LivePoint focus;
        int mode;
        LiveRect rect;
    };
    const Case cases[] = {
        {{10, 10}, 0, {0, 0, 80, 80}},
        {{680, 500}, 0, {606, 432, 686, 512}},
        {{343, 256}, 0, {303, 216, 383, 296}},
        {{40, 472}, 0, {0, 432, 80, 512}},  // touching the edges is not past them
        {{646, 40}, 0, {606, 0, 686, 80}},
        {{41, 471}, 0, {1, 431, 81, 511}},
        // Rotated frames are 512 x 686: (10, 10) is shown at (502, 10) and (10, 676).
        {{10, 10}, 1, {432, 0, 512, 80}},
        {{10, 10}, 3, {0, 606, 80, 686}},
        {{343, 256}, 7, {216, 303, 296, 383}},
        {{680, 500}, 5, {0, 0, 80, 80}},
        {{600, 256}, 1, {216, 560, 296, 640}},
    };
    for (const Case& c : cases) {
        // The odd modes are the rotated ones whose frames are 512 x 686, so dir90 is derived from
        // the mode rather than listed per case.
        const bool dir90 = c.mode % 2 == 1;
        EXPECT_EQ(FocusRectangle(c.focus, c.mode, dir90), c.rect)
            << c.focus.x << "," << c.focus.y << " mode " << c.mode;
    }
}

}  // namespace
}  // namespace lumo
