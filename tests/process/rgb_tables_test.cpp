/*
 * Checks RgbTables, which holds 21 byte lookup tables. Table n adds 2n − 10 to a byte and clamps
 * the result to 0..255. A colour setting of −10..10 picks table setting + 10, clamped to 0..20.
 * apply() sends the blue, green and red bytes of a BGR24 picture through their own chosen tables
 * and leaves row padding alone. The vector loop and the portable loop are both held to the plain
 * table lookup. Gray and null pictures are refused.
 */
#include "process/rgb_tables.h"

#include "process/vector_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace lumo {
namespace {

// Worked through the rule: table 0 subtracts 10, so 11 gives 1 and 5 clamps to 0. Table 20 adds
// 30, so 224 gives 254 and 225 gives 255, and 0 gives 30. Table 4 subtracts 2, so 1 clamps to 0.
TEST(RgbTablesTest, TablesShiftByTwiceTheIndexLessTenWithinTheByteRange) {
    const RgbTables tables;
    struct Case {
        int table, in, out;
    };
    const Case cases[] = {
        {5, 0, 0},      {5, 128, 128},  {5, 255, 255},  // identity
        {0, 5, 0},      {0, 10, 0},     {0, 11, 1},     {0, 255, 245},
        {20, 240, 255}, {20, 225, 255}, {20, 224, 254}, {20, 0, 30},
        {10, 0, 10},    {10, 250, 255}, {4, 1, 0},      {6, 254, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tables.table(c.table)[c.in], c.out) << "table " << c.table << " of " << c.in;
    }
}

TEST(RgbTablesTest, SettingsSelectTablesWithinZeroToTwenty) {
    struct Case {
        std::int16_t setting;
        int index;
    };
    // The index is the setting plus 10, clamped to 0..20. The int16 extremes check the clamp at
    // both ends, not just one step past ±10.
    const Case cases[] = {{-10, 0}, {-5, 5},   {0, 10},     {10, 20},   {-11, 0},
                          {11, 20}, {300, 20}, {-32768, 0}, {32767, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(RgbTables::indexForSetting(c.setting), c.index) << c.setting;
    }
    RgbTables tables;
    EXPECT_EQ(tables.redIndex(), 0);  // until the settings arrive
    tables.setFromSettings(-10, 0, 10);
    EXPECT_EQ(tables.redIndex(), 0);
    EXPECT_EQ(tables.greenIndex(), 10);
    EXPECT_EQ(tables.blueIndex(), 20);
    // setIndices takes indices directly and clamps them to the same 0..20 range, so −4 becomes 0
    // and 99 becomes 20.
    tables.setIndices(-4, 99, 7);
    EXPECT_EQ(tables.redIndex(), 0);
    EXPECT_EQ(tables.greenIndex(), 20);
    EXPECT_EQ(tables.blueIndex(), 7);
}

TEST(RgbTablesTest, EachChannelGoesThroughItsOwnTableAndPaddingStays) {
    RgbTables tables;
    // Red −10 picks table 0 (minus 10), green 10 picks table 20 (plus 30) and blue −5 picks table
    // 5 (unchanged). So blue keeps x, green 240 + 30 clamps to 255, and red 5 + 3i loses 10,
    // floored at 0.
    tables.setFromSettings(/*red*/ -10, /*green*/ 10, /*blue*/ -5);
    // One and two threads must give the same bytes, so splitting the rows between workers changes
    // nothing.
    for (int threads : {1, 2}) {
        // 686 pixels take 2058 bytes of each 2060-byte row.
        Image picture = Image::create(686, 5, PixelFormat::BGR24);
        // 686 × 3 = 2058 bytes are padded to a stride of 2060. The two padding bytes get marker
        // values that must survive apply().
        ASSERT_EQ(picture.stride(), 2060);
        for (int i = 0; i < picture.height(); ++i) {
            std::uint8_t* row = picture.memRow(i);
            for (int x = 0; x < 686; ++x) {
                row[3 * x] = static_cast<std::uint8_t>(x);              // blue
                row[3 * x + 1] = static_cast<std::uint8_t>(240);        // green
                row[3 * x + 2] = static_cast<std::uint8_t>(5 + 3 * i);  // red
            }
            row[2058] = 0xAB;
            row[2059] = 0xCD;
        }
        ASSERT_TRUE(tables.apply(picture, threads));
        for (int i = 0; i < picture.height(); ++i) {
            const std::uint8_t* row = picture.memRow(i);
            for (int x = 0; x < 686; ++x) {
                ASSERT_EQ(row[3 * x], static_cast<std::uint8_t>(x)) << x;
                ASSERT_EQ(row[3 * x + 1], 255) << x;
                ASSERT_EQ(row[3 * x + 2], std::max(0, 5 + 3 * i - 10)) << x;
            }
            EXPECT_EQ(row[2058], 0xAB);
            EXPECT_EQ(row[2059], 0xCD);
        }
        EXPECT_EQ(picture.memRow(0)[2], 0);  // a red byte of 5 becomes 0
    }
}

// The vector loop (where the processor has it) and the portable one, on the same random rows,
// give the tables' bytes.
void expectTablesBytes(bool vector) {
    std::mt19937 random(4);
    for (int round = 0; round < 8; ++round) {
        RgbTables tables;
        tables.setIndices(static_cast<int>(random() % 21), static_cast<int>(random() % 21),
                          static_cast<int>(random() % 21));
        // Widths whose rows end inside and outside a 16-pixel block.
        const int width = 1 + static_cast<int>(random() % 70);
        Image picture = Image::create(width, 9, PixelFormat::BGR24);
        for (std::size_t i = 0; i < picture.byteSize(); ++i) {
            picture.bits()[i] = static_cast<std::uint8_t>(random());
        }
        const Image before = picture.clone();
        // The thread count alternates between 1 and 2 from round to round.
        ASSERT_TRUE(tables.apply(picture, 1 + round % 2));
        // BGR24 stores byte x % 3 as blue, green, red in that order, so the indices are listed
        // blue first.
        const int index[3] = {tables.blueIndex(), tables.greenIndex(), tables.redIndex()};
        for (int i = 0; i < picture.height(); ++i) {
            for (int x = 0; x < picture.stride(); ++x) {
                const std::uint8_t was = before.memRow(i)[x];
                // Bytes at or past 3 × width are row padding and must keep their random value.
                const std::uint8_t want = x < 3 * width ? tables.table(index[x % 3])[was] : was;
                ASSERT_EQ(picture.memRow(i)[x], want)
                    << (vector ? "vector" : "portable") << " width " << width << " byte " << x;
            }
        }
    }
}

TEST(RgbTablesTest, VectorLoopGivesTheTablesBytes) {
    SetVectorKernelsAllowed(true);
    // Vector kernels are allowed first, so UseAvx2Kernels reports only whether this processor has
    // AVX2.
    if (!UseAvx2Kernels()) {
        GTEST_SKIP() << "the AVX2 loop is not tested: this processor lacks AVX2";
    }
    expectTablesBytes(true);
}

TEST(RgbTablesTest, PortableLoopGivesTheTablesBytes) {
    SetVectorKernelsAllowed(false);
    expectTablesBytes(false);
    // Turns vector kernels back on so later tests in the same process start from the allowed
    // state.
    SetVectorKernelsAllowed(true);
}

TEST(RgbTablesTest, OnlyTrueColourPicturesAreTaken) {
    RgbTables tables;
    tables.setFromSettings(10, 10, 10);
    Image gray = Image::create(8, 8, PixelFormat::Gray8);
    std::memset(gray.bits(), 100, gray.byteSize());
    // A Gray8 picture is refused and its bytes stay as filled. A default-constructed image is
    // refused too.
    EXPECT_FALSE(tables.apply(gray));
    EXPECT_EQ(gray.bits()[0], 100);
    Image null;
    EXPECT_FALSE(tables.apply(null));
}

}  // namespace
}  // namespace lumo
