/*
 * Checks that the focus component asks the document to measure focus on every live pass and
 * returns 1, and that only hint 0x40 rebuilds the camera focus rectangle from the focus position,
 * the rotate-reverse mode and the dir90 flag.
 */
#include "process/focus_process.h"

#include <gtest/gtest.h>

#include "process_fakes.h"

namespace lumo {
namespace {

using namespace lumo::test;

TEST(FocusProcessTest, MeasuresEveryPassAndPlacesTheRectangleOnItsHint) {
    Wired<CKroFocusProcess> w;
    EXPECT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(w.component.Execute(kLive, kLive), 1);
    EXPECT_EQ(w.document.focusMeasured, 2);

    w.document.focus = {680, 500};
    w.component.OnUpdateHint(0x20);  // not its hint
    EXPECT_EQ(w.document.focusRect, LiveRect{});
    w.component.OnUpdateHint(0x40);
    // The point (680, 500) lies near the bottom-right corner, so the 80-pixel square is moved back
    // to end at 686 x 512.
    EXPECT_EQ(w.document.focusRect, (LiveRect{606, 432, 686, 512}));
    w.document.rotateReverseMode = 1;
    w.document.dir90 = true;
    w.document.focus = {10, 10};
    w.component.OnUpdateHint(0x40);
    // In mode 1 the point (10, 10) is shown at (502, 10), so the square is moved back against the
    // right edge of the 512-wide rotated frame.
    EXPECT_EQ(w.document.focusRect, (LiveRect{432, 0, 512, 80}));
}

}  // namespace
}  // namespace lumo
