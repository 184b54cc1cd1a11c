#include "output/balance_rect.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

const ViewRect kLive{0, 0, 686, 512};

TEST(BalanceBandTest, FinishingTheDrag) {
    struct Case {
        ViewRect drag;
        double toPicture;
        ViewRect expected;
    };
    const Case cases[] = {
        {{10, 10, 11, 11}, 1, {10, 10, 12, 12}},          // a 1-pixel drag gives 2 x 2
        {{21, 33, 5, 7}, 1, {4, 6, 20, 32}},              // normalised, odd down to even
        {{10, 10, 20, 20}, 2, {20, 20, 40, 40}},          // sub display doubles
        {{11, 11, 11, 11}, 2, {20, 20, 24, 24}},          // widened before doubling
        {{680, 500, 700, 520}, 1, {666, 492, 686, 512}},  // shifted back inside
        {{-10, -10, 800, 700}, 1, {0, 0, 686, 512}},      // larger than the picture: cut
    };
    for (const Case& c : cases) {
        EXPECT_EQ(finishBalanceBand(c.drag, c.toPicture, kLive), c.expected)
            << c.drag.left << "," << c.drag.top;
    }
    EXPECT_EQ(balancePointArea({100, 50}), (ViewRect{98, 48, 102, 52}));
}

TEST(MakeBalanceRectTest, SnapsShiftsAndHalves) {
    struct Case {
        ViewRect area;
        int mode;
        ViewRect expected;
    };
    const Case cases[] = {
        {{101, 51, 203, 153}, 0, {100, 50, 202, 152}},  // x2: 202..406 -> 200..404 -> /2
        {{0, 0, 100, 100}, 0, {0, 0, 100, 100}},
        {{-3, 10, 97, 110}, 0, {0, 10, 100, 110}},      // left < 1: shifted right
        {{600, 10, 686, 110}, 0, {598, 10, 684, 110}},  // right past 1368: shifted left
        {{0, 0, 686, 512}, 0, {0, 0, 684, 510}},        // whole frame: cut, not moved off
        {{10, 20, 110, 70}, 2, {576, 442, 676, 492}},   // converted to camera orientation
    };
    for (const Case& c : cases) {
        const BalanceRectResult r = makeBalanceRect(c.area, true, c.mode);
        ASSERT_TRUE(r.ok) << c.area.left;
        EXPECT_EQ(r.rect, c.expected) << c.area.left << "," << c.area.top;
    }
}

TEST(MakeBalanceRectTest, AreaTooLowIsRefusedWithTheCaution) {
    // A band at the bottom edge: pushed up to end at 1020, its top stays below 992.
    const BalanceRectResult band = makeBalanceRect({100, 500, 200, 512}, true, 0);
    EXPECT_FALSE(band.ok);
    EXPECT_EQ(std::string(band.message), std::string(kBalanceRectOutside));
    const BalanceRectResult point = makeBalanceRect(balancePointArea({300, 505}), false, 0);
    EXPECT_FALSE(point.ok);
    EXPECT_EQ(std::string(point.message),
              "White balance point is out of measurement area.\nPlease set point again.");
    // Tall enough to reach above row 992 in camera pixels: accepted.
    EXPECT_TRUE(makeBalanceRect({100, 490, 200, 512}, true, 0).ok);
    // Mirrored vertically, the bottom of the display is the top of the camera frame.
    EXPECT_TRUE(makeBalanceRect({100, 500, 200, 512}, true, 6).ok);
}

}  // namespace
}  // namespace lumo
