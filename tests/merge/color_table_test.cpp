/*
 * Checks parsing of dye colour tables from comma-separated text and the byte and entry limits on
 * the result. It checks loading from a file, with a fallback to a fixed built-in table of 50 dyes,
 * and the mapping between colour positions, hues, RGB colours and their display text.
 * parseColorTable takes the first two non-empty fields of each line as a name and a hue.
 * loadColorTable returns the built-in table when the file is missing, too large, a folder or
 * yields no entry.
 */
#include "merge/color_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "merge/color_position.h"

namespace lumo {
namespace {

TEST(ColorTable, LinesBecomeEntries) {
    // Hues are kept between 0 and 240: 999 and the eleven-digit value both become 240 and -4
    // becomes 0, so an overflowing number is clamped rather than wrapped.
    const struct {
        std::string text;
        ColorTable expected;
    } cases[] = {
        {"Mine,10\r\nYours,200", {{"Mine", 10}, {"Yours", 200}}},
        {"FITC,68\n", {{"FITC", 68}}},
        {"Name,Color\n", {{"Name", 0}}},      // a hue that is no number reads as 0
        {",,Lead,7,extra\n", {{"Lead", 7}}},  // leading and later fields ignored
        {"A,,12\n", {{"A", 12}}},             // repeated commas separate once
        {"A, 33x\n", {{"A", 33}}},            // the number at the start of the field
        {"Hot,999\nCold,-4\nHuge,99999999999\n", {{"Hot", 240}, {"Cold", 0}, {"Huge", 240}}},
        {"\xEF\xBB\xBFGFP,80\rCy3,48", {{"GFP", 80}, {"Cy3", 48}}},  // BOM dropped, CR ends lines
        {"lonely\n\n,\nx,\n  ,5\nok,1", {{"  ", 5}, {"ok", 1}}},     // no second field: skipped
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseColorTable(c.text), c.expected) << c.text;
    }
}

TEST(ColorTable, NamesAndEntriesAreBounded) {
    const std::string longName(300, 'n');
    ColorTable table = parseColorTable(longName + ",5");
    ASSERT_EQ(table.size(), 1u);
    // A longer name is cut to exactly the byte limit.
    EXPECT_EQ(table[0].name.size(), kMaxColorNameBytes);
    // A cut never splits a UTF-8 character: 254 ASCII bytes then a two-byte letter.
    const std::string ascii(254, 'a');
    // The two-byte letter would straddle the limit, so it is dropped whole and the name keeps only
    // the 254 ASCII bytes.
    table = parseColorTable(ascii + "\xC3\xA9tail,5");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].name, ascii);
    // Bytes that are not UTF-8 (a run of continuation bytes) are cut as bytes, never to nothing.
    const std::string continuation(300, '\xAC');
    table = parseColorTable(continuation + ",5");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].name.size(), kMaxColorNameBytes);

    std::string many;
    for (std::size_t i = 0; i < kMaxColorTableEntries + 10; ++i) {
        many += "d,1\n";
    }
    // Lines past the entry limit are dropped, not rejected.
    EXPECT_EQ(parseColorTable(many).size(), kMaxColorTableEntries);
}

TEST(ColorTable, FileOrBuiltInDyes) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "color_table";
    std::filesystem::create_directories(dir);
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    const ColorTable& builtIn = builtInColorTable();
    ASSERT_EQ(builtIn.size(), 50u);
    EXPECT_EQ(builtIn.front(), (ColorTableEntry{"Acridine Orange DNA", 68}));
    EXPECT_EQ(builtIn[28], (ColorTableEntry{"FITC", 68}));
    EXPECT_EQ(builtIn.back(), (ColorTableEntry{"TRITC", 42}));

    // Each failing source falls back to the whole built-in table instead of an empty one, while a
    // readable file replaces it completely.
    EXPECT_EQ(loadColorTable((dir / "missing.csv").string()), builtIn);
    EXPECT_EQ(loadColorTable(write("empty.csv", "")), builtIn);
    EXPECT_EQ(loadColorTable(write("nothing.csv", "\n\nno comma\n")), builtIn);
    EXPECT_EQ(loadColorTable(write("two.csv", "Mine,10\r\nYours,200")),
              (ColorTable{{"Mine", 10}, {"Yours", 200}}));
    EXPECT_EQ(loadColorTable(write("big.csv", std::string(kMaxColorTableFileBytes + 1, ','))),
              builtIn);
    EXPECT_EQ(loadColorTable(dir.string()), builtIn);  // a folder is no table

    // The table is looked for at a fixed place under UserData.
    EXPECT_TRUE(colorTablePath().ends_with("/UserData/ColorTable.csv"));
}

TEST(ColorPosition, PositionsColoursAndTexts) {
    // Positions 0 to 4 are grey scale; from 5 on each position is a hue, red at 5, green at 85,
    // red again at 245, and positions past 245 give the colour of 245.
    EXPECT_EQ(colorOfPosition(0), (Rgb{255, 255, 255}));
    EXPECT_EQ(colorOfPosition(4), (Rgb{255, 255, 255}));
    EXPECT_EQ(colorOfPosition(5), (Rgb{255, 0, 0}));
    EXPECT_EQ(colorOfPosition(85), (Rgb{0, 255, 0}));
    EXPECT_EQ(colorOfPosition(245), (Rgb{255, 0, 0}));
    EXPECT_EQ(colorOfPosition(999), colorOfPosition(245));
    const int presetPositions[] = {5, 85, 165, 0};
    for (int i = 0; i < kPresetColorCount; ++i) {
        // positionOfColor inverts the presets, with white mapping back to position 0.
        EXPECT_EQ(positionOfColor(kPresetColors[i].colour), presetPositions[i]);
    }
    EXPECT_EQ(colorText({255, 255, 255}), "Gray Scale");
    // Any other colour prints as three right-aligned three-character numbers.
    EXPECT_EQ(colorText({77, 255, 0}), " 77,255,  0");

    // Without the grey band the index is scaled over the strip's width onto hues 0 to 240, so 160
    // of 480 is hue 80; with it, the first five indices are white and index 244 of 245 reaches hue
    // 240.
    EXPECT_EQ(hueStripColor(0, 240, false), (Rgb{255, 0, 0}));
    EXPECT_EQ(hueStripColor(160, 480, false), (Rgb{0, 255, 0}));  // hue 80
    EXPECT_EQ(hueStripColor(4, 245, true), (Rgb{255, 255, 255}));
    EXPECT_EQ(hueStripColor(5, 245, true), hueColor(5));
    EXPECT_EQ(hueStripColor(244, 245, true), hueColor(240));  // never past the scale
}

}  // namespace
}  // namespace lumo
