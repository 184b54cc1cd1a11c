/*
 * Checks ProgressTimeText. The exposure label comes from the first argument, not from the seconds,
 * so 600 s with none elapsed still reads "Exposure 20 s" with 10 min 00 s left. From elapsed equal
 * to the exposure onward it reports read-out.
 */
#include "flow/progress.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(ProgressTest, ExposureAndTimeLeft) {
    struct Case {
        double exposure, elapsed;
        const char* text;
    };
    const Case cases[] = {
        {20, 7.5, "Exposure 20 s: 13 s left"},
        {600, 0, "Exposure 20 s: 10 min 00 s left"},
        {20, 20, "Exposure 20 s: reading out the picture"},
        {20, 25, "Exposure 20 s: reading out the picture"},
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressTimeText("20", c.exposure, c.elapsed), c.text) << c.exposure;
    }
}

}  // namespace
}  // namespace lumo
