/*
 * Checks that RefreshDispatch sends each hint bit of a mask only to the receivers registered for
 * that bit. The live display bit goes to the main display when liveWindowLeft is non-zero and to
 * the sub display when it is 0. The still display bit goes to the other display. Component bits go
 * to the components added for them, and listed bits go to the callback, which is called once per
 * set bit. Bits nobody registered, such as kControlPanel, reach no one.
 */
#include "flow/hints.h"

#include <gtest/gtest.h>

#include "flow_fakes.h"

namespace lumo {
namespace {

using namespace lumo::testing;

TEST(RefreshDispatch, EachBitReachesOnlyItsReceivers) {
    CallLog log;
    FakeDisplay mainDisplay{"main", log}, subDisplay{"sub", log};
    FakeProcess<CKroItoIProcess> colour{"colour", log}, shading{"shading", log};
    std::vector<std::uint32_t> seen;
    RefreshDispatch dispatch;
    dispatch.SetDisplays(&mainDisplay, &subDisplay);
    dispatch.AddComponent(hint::kColour, &colour);
    dispatch.AddComponent(hint::kShading, &shading);
    dispatch.AddReceiver(hint::kFolderListed | hint::kFileAdded | hint::kShotTaken,
                         [&](std::uint32_t bit) { seen.push_back(bit); });

    // Each case gives a mask, a window side and the hints each fake should then hold, in order.
    struct Case {
        std::uint32_t mask;
        int liveWindowLeft;
        std::vector<std::uint32_t> main, sub, colour, shading;
    };
    using namespace hint;
    // With liveWindowLeft 1 the live bit goes to main and the still bit to sub; with 0 they swap.
    // The all-ones mask shows that no fake gets a bit beyond its own.
    const Case cases[] = {
        {kLiveDisplay, 1, {kLiveDisplay}, {}, {}, {}},
        {kLiveDisplay, 0, {}, {kLiveDisplay}, {}, {}},
        {kStillDisplay, 1, {}, {kStillDisplay}, {}, {}},
        {kLiveDisplay | kStillDisplay, 0, {kStillDisplay}, {kLiveDisplay}, {}, {}},
        {kColour | kShading, 1, {}, {}, {kColour}, {kShading}},
        {0xFFFFFFFF, 1, {kLiveDisplay}, {kStillDisplay}, {kColour}, {kShading}},
        {kControlPanel, 1, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Cleared before each case so the expectations cover only this dispatch.
        mainDisplay.hints.clear();
        subDisplay.hints.clear();
        colour.hints.clear();
        shading.hints.clear();
        dispatch.Dispatch(c.mask, c.liveWindowLeft);
        EXPECT_EQ(mainDisplay.hints, c.main) << std::hex << c.mask;
        EXPECT_EQ(subDisplay.hints, c.sub) << std::hex << c.mask;
        EXPECT_EQ(colour.hints, c.colour) << std::hex << c.mask;
        EXPECT_EQ(shading.hints, c.shading) << std::hex << c.mask;
    }
    seen.clear();
    // kControlPanel is not among the callback's bits, so only the two registered bits arrive, in
    // one call each.
    dispatch.Dispatch(hint::kFileAdded | hint::kShotTaken | hint::kControlPanel, 1);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{hint::kFileAdded, hint::kShotTaken}));
}

}  // namespace
}  // namespace lumo
