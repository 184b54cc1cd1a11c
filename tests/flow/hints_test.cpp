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

    struct Case {
        std::uint32_t mask;
        int liveWindowLeft;
        std::vector<std::uint32_t> main, sub, colour, shading;
    };
    const Case cases[] = {
        {0x800, 1, {0x800}, {}, {}, {}},
        {0x800, 0, {}, {0x800}, {}, {}},
        {0x1000, 1, {}, {0x1000}, {}, {}},
        {0x1800, 0, {0x1000}, {0x800}, {}, {}},
        {0x600, 1, {}, {}, {0x200}, {0x400}},
        {0xFFFFFFFF, 1, {0x800}, {0x1000}, {0x200}, {0x400}},
        {0x1, 1, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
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
    dispatch.Dispatch(hint::kFileAdded | hint::kShotTaken | hint::kControlPanel, 1);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{hint::kFileAdded, hint::kShotTaken}));
}

}  // namespace
}  // namespace lumo
