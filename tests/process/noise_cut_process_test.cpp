/*
 * Runs the noise-cut component on a still picture that holds one bright outlier pixel, once under
 * each filter mode. It also checks that hint 0x100 resets the mode to 0, and that an empty still
 * slot makes Execute return 0 with pending error 210/1.
 */
#include "process/noise_cut_process.h"

#include <gtest/gtest.h>

#include "process_fakes.h"

namespace lumo {
namespace {

using namespace lumo::test;

TEST(NoiseCutProcessTest, FilterModesAndFailures) {
    struct Case {
        int mode;
        std::uint8_t atOutlier;
    };
    // Mode 0 gives the median (50) and mode 2 the mean (73), while mode 1 leaves the outlier at
    // 255.
    const Case cases[] = {{0, 50}, {2, 73}, {1, 255}};
    for (const Case& c : cases) {
        Wired<CKroNoiseCutProcess> w;
        w.component.SetFilterMode(c.mode);
        Image picture = filled(9, 7, 50);
        // These three bytes are pixel 4 of row 3 in BGR24.
        std::memset(picture.row(3) + 12, 255, 3);
        w.buffers.StoreBuffer(kStill, picture);
        ASSERT_EQ(w.component.Execute(kStill, kStill), 1);
        EXPECT_EQ(w.slot(kStill).row(3)[12], c.atOutlier) << c.mode;
        w.component.OnUpdateHint(0x100);
        EXPECT_EQ(w.component.FilterMode(), 0);
    }
    Wired<CKroNoiseCutProcess> empty;
    EXPECT_EQ(empty.component.Execute(kStill, kStill), 0);
    EXPECT_EQ(empty.document.pending, std::make_pair(210, 1));
}

}  // namespace
}  // namespace lumo
