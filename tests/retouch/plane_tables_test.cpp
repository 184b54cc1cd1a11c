/*
 * Checks the per-plane lookup tables and the helpers that apply them to pictures. Each table maps
 * an old 8-bit sample to a new one. A factory builds each table from one edit value. White and
 * black balance return an optional that is empty at their neutral value. The later cases push
 * tables through applyTables, applyTable and applyIntensity on small BGR24 and Gray8 pictures and
 * compare single bytes.
 */
#include "retouch/plane_tables.h"

#include <gtest/gtest.h>

#include "retouch_pictures.h"

namespace lumo {
namespace {

TEST(PlaneTablesTest, TheFourEditsFollowTheirArithmetic) {
    struct Case {
        const char* edit;
        int value, in, out;
    };
    // Results stay within 0..255. Intensity 20 moves 100 to 120, but +100 on 200 stops at 255.
    // Colour balance keeps 0 and 255 in place at either extreme. White balance 200 sends 100 to
    // 127 and anything from 200 up to 255. White value 0 sends even 0 to 255. Black balance sends
    // samples at or below its value to 0.
    const Case cases[] = {
        {"intensity", 100, 200, 255}, {"intensity", -100, 50, 0}, {"intensity", 20, 100, 120},
        {"colour", 100, 128, 191},    {"colour", -100, 128, 64},  {"colour", 100, 0, 0},
        {"colour", 100, 255, 255},    {"colour", -100, 255, 255}, {"colour", 50, 64, 87},
        {"white", 0, 0, 255},         {"white", 0, 17, 255},      {"white", 200, 100, 127},
        {"white", 200, 200, 255},     {"white", 200, 255, 255},   {"white", 1, 1, 255},
        {"black", 255, 255, 0},       {"black", 255, 0, 0},       {"black", 10, 0, 0},
        {"black", 10, 10, 0},         {"black", 10, 12, 1},       {"black", 10, 128, 122},
        {"black", 10, 254, 253},      {"black", 10, 255, 254},    {"black", 170, 255, 255},
        {"black", 170, 170, 0},       {"black", 254, 254, 0},
    };
    for (const Case& c : cases) {
        const std::string edit = c.edit;
        PlaneTable table{};
        if (edit == "intensity") {
            table = intensityTable(c.value);
        } else if (edit == "colour") {
            table = colourBalanceTable(c.value);
        } else if (edit == "white") {
            // Every white and black value above is off its neutral one, so the optional holds a
            // table and value() does not throw.
            table = whiteBalanceTable(c.value).value();
        } else {
            table = blackBalanceTable(c.value).value();
        }
        EXPECT_EQ(table[static_cast<std::size_t>(c.in)], c.out)
            << edit << " " << c.value << " of " << c.in;
    }
}

TEST(PlaneTablesTest, NeutralValuesGiveTheIdentityOrLeaveThePlaneOut) {
    const PlaneTable same = identityTable();
    EXPECT_EQ(intensityTable(0), same);
    EXPECT_EQ(colourBalanceTable(0), same);
    EXPECT_EQ(brightnessTable(0), same);
    EXPECT_EQ(contrastTable(0), same);
    EXPECT_EQ(gammaTable(100), same);
    // The two balances mark their neutral value with an empty optional rather than an identity
    // table, so a caller can leave that plane out.
    EXPECT_FALSE(whiteBalanceTable(255).has_value());
    EXPECT_FALSE(blackBalanceTable(0).has_value());
}

TEST(PlaneTablesTest, AdjustmentTablesMoveTheWayTheirValuesSay) {
    EXPECT_EQ(brightnessTable(-255)[255], 0);
    EXPECT_EQ(brightnessTable(255)[0], 255);
    EXPECT_GT(contrastTable(50)[200], 200);
    EXPECT_LT(contrastTable(50)[50], 50);
    // Contrast -100 flattens every sample to 128. Contrast +100 turns the table into a step
    // between 127 and 128.
    EXPECT_EQ(contrastTable(-100)[0], 128);
    EXPECT_EQ(contrastTable(100)[127], 0);
    EXPECT_EQ(contrastTable(100)[128], 255);
    // Gamma 200 lifts the mid tones and gamma 5 darkens them, yet 255 stays at 255.
    EXPECT_GT(gammaTable(200)[64], 64);
    EXPECT_LT(gammaTable(5)[200], 200);
    EXPECT_EQ(gammaTable(5)[255], 255);
    EXPECT_EQ(negativeTable()[0], 255);
    EXPECT_EQ(negativeTable()[200], 55);
}

TEST(PlaneTablesTest, ChannelsTakeTheirOwnTablesAndGreyTakesTheWeightedMix) {
    Image colour = Image::create(2, 1, PixelFormat::BGR24);
    colour.row(0)[0] = 10;  // blue
    colour.row(0)[1] = 20;  // green
    colour.row(0)[2] = 30;  // red
    const PlaneTable up = intensityTable(100);
    // The three pointers are blue, green and red in that order. The null green pointer leaves that
    // channel at 20.
    applyTables(colour, &up, nullptr, &up);
    EXPECT_EQ(colour.row(0)[0], 110);
    EXPECT_EQ(colour.row(0)[1], 20);
    EXPECT_EQ(colour.row(0)[2], 130);

    Image grey = Image::create(1, 1, PixelFormat::Gray8);
    grey.row(0)[0] = 100;
    const PlaneTable white = whiteBalanceTable(200).value();
    applyTable(grey, white);
    EXPECT_EQ(grey.row(0)[0], white[100]);
    // Only red raised by 100: 77/256 of it.
    grey.row(0)[0] = 100;
    // The null blue and green tables count as unchanged samples. The mix is therefore 100 plus
    // 77/256 of 100, truncated: 100 + 30 = 130.
    applyTables(grey, nullptr, nullptr, &up);
    EXPECT_EQ(grey.row(0)[0], 130);
}

TEST(PlaneTablesTest, IntensityMovesEveryChannelByTheChangeOfTheMean) {
    Image picture = Image::create(3, 1, PixelFormat::BGR24);
    const std::uint8_t before[9] = {30, 60, 90, 250, 240, 230, 0, 0, 0};
    std::copy(before, before + 9, picture.row(0));
    // Each pixel moves by what the table does to its channel mean. Mean 60 goes to 80, so each
    // channel gains 20. Mean 240 goes to 255, so each gains 15, and 250 and 240 stop at 255. The
    // black pixel's mean 0 goes to 20.
    applyIntensity(picture, intensityTable(20));
    const std::uint8_t after[9] = {50, 80, 110, 255, 255, 245, 20, 20, 20};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(picture.row(0)[i], after[i]) << i;
    }
}

}  // namespace
}  // namespace lumo
