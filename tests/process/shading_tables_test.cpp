#include "process/shading_tables.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lumo {
namespace {

constexpr ShadingTableKind kKinds[] = {ShadingTableKind::Full, ShadingTableKind::Standard,
                                       ShadingTableKind::Live};

TEST(ShadingTablesTest, GainsAtTheCornersOfEveryTable) {
    struct Case {
        int level;
        int colourMode;
        std::int32_t far, topRight, bottomLeft, centre;  // (0,0), (0,w-1), (h-1,0), (h-1,w-1)
    };
    // The three divisors scale with the frame area: every table has the same corner gains.
    const Case cases[] = {
        {0, 0, 32768, 32768, 32768, 32768},     {1, 0, 32984, 32845, 32907, 32768},
        {1, 1, 32553, 32691, 32630, 32767},     {50, 0, 48829, 37138, 41544, 32768},
        {100, 0, 95771, 42853, 56741, 32768},   {100, 1, 19765, 26525, 23035, 32767},
        {250, 0, 95771, 42853, 56741, 32768},   {-3, 0, 32768, 32768, 32768, 32768},
        {32767, 1, 19765, 26525, 23035, 32767},
    };
    for (const Case& c : cases) {
        ShadingTables tables;
        ASSERT_TRUE(tables.rebuild(c.level, false, c.colourMode));
        for (ShadingTableKind kind : kKinds) {
            const int w = tables.builtWidth(kind) / 2;
            const int h = tables.builtHeight(kind) / 2;
            const std::int32_t* t = tables.data(kind);
            EXPECT_EQ(t[0], c.far) << c.level;
            EXPECT_EQ(t[w - 1], c.topRight) << c.level;
            EXPECT_EQ(t[(h - 1) * w], c.bottomLeft) << c.level;
            EXPECT_EQ(t[(h - 1) * w + w - 1], c.centre) << c.level;
        }
    }
    // The corner of the live frame at level 1: 2^22 / (128 - x), x = 183185 * 11491.81 / 2.5e9.
    const double x = 183185 * 11491.81 / 2500000000.0;
    EXPECT_EQ(ShadingTables::gainFor(183185, 1, 2500000000.0, 0),
              static_cast<std::int32_t>(4194304.0 / (128 - x)));
}

TEST(ShadingTablesTest, RotatedTablesExchangeTheFrameSides) {
    ShadingTables tables;
    ASSERT_TRUE(tables.rebuild(100, true, 0));
    EXPECT_TRUE(tables.rotated());
    EXPECT_EQ(tables.builtWidth(ShadingTableKind::Full), 3072);
    EXPECT_EQ(tables.builtHeight(ShadingTableKind::Full), 4116);
    EXPECT_EQ(tables.builtWidth(ShadingTableKind::Live), 512);
    // Row i, column j of the quadrant is (256 - j, 343 - i) away from the centre.
    const std::int32_t* live = tables.data(ShadingTableKind::Live);
    EXPECT_EQ(live[0], 95771);
    EXPECT_EQ(live[255], 56741);        // (0, w-1): 1 + 343^2
    EXPECT_EQ(live[342 * 256], 42853);  // (h-1, 0): 256^2 + 1
    tables.release();
    EXPECT_FALSE(tables.exist());
    EXPECT_EQ(tables.data(ShadingTableKind::Live), nullptr);
}

}  // namespace
}  // namespace lumo
