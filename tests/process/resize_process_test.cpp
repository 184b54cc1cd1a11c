/*
 * Checks that the resize component takes its percent from the document's resize save size only on
 * hint::kResize. Execute scales a 1372 x 1024 still by that percent and reports the new size to
 * the document. SetPercent refuses out-of-range values, and a missing picture gives pending error
 * 230/1.
 */
#include "process/resize_process.h"

#include <gtest/gtest.h>

#include "flow/hints.h"
#include "process_fakes.h"

namespace lumo {
namespace {

using namespace lumo::test;

TEST(ResizeProcessTest, PercentFollowsTheSettingOnItsHintOnly) {
    struct Case {
        int size, percent, width, height;
    };
    // Sizes 0 to 3 map to 75, 50, 25 and 100 percent; for example 1372 x 1024 at 75 % is 1029 x
    // 768.
    const Case cases[] = {
        {0, 75, 1029, 768}, {1, 50, 686, 512}, {2, 25, 343, 256}, {3, 100, 1372, 1024}};
    for (const Case& c : cases) {
        Wired<CKroResizeProcess> w;
        w.document.resizeSaveSize = c.size;
        w.component.OnUpdateHint(hint::kColour);
        // A colour hint leaves the default of 100 percent.
        EXPECT_EQ(w.component.Percent(), 100);
        w.component.OnUpdateHint(hint::kResize);
        EXPECT_EQ(w.component.Percent(), c.percent);
        w.buffers.StoreBuffer(kStill, filled(1372, 1024, 90));
        ASSERT_EQ(w.component.Execute(kStill, kStill), 1);
        EXPECT_EQ(w.slot(kStill).width(), c.width);
        EXPECT_EQ(w.slot(kStill).height(), c.height);
        // The last pixel of the scaled picture still holds the uniform 90.
        EXPECT_EQ(w.slot(kStill).row(c.height - 1)[3 * (c.width - 1)], 90);
        EXPECT_EQ(w.document.imageSize, std::make_pair(c.width, c.height));
    }
}

TEST(ResizeProcessTest, RefusedPercentAndMissingPicture) {
    Wired<CKroResizeProcess> w;
    // SetPercent returns 1 when it accepts a value and 0 when it refuses one. A refused value
    // leaves the last accepted percent in place.
    EXPECT_EQ(w.component.SetPercent(50), 1);
    EXPECT_EQ(w.component.SetPercent(0), 0);
    EXPECT_EQ(w.component.SetPercent(101), 0);
    EXPECT_EQ(w.component.Percent(), 50);

    w.document.imageSize = {4, 4};
    // With no still stored, Execute fails and leaves the reported image size as it was.
    EXPECT_EQ(w.component.Execute(kStill, kStill), 0);
    EXPECT_EQ(w.document.pending, std::make_pair(230, 1));
    EXPECT_EQ(w.document.imageSize, std::make_pair(4, 4));
}

}  // namespace
}  // namespace lumo
