/*
 * Checks the text lines and conversions for the print caption font. The face line adds a bracketed
 * character-set name only when the set has one, and the style line names the weight range and the
 * italic flag. The size comes from the record's height at 96 pixels per inch, or from a size in
 * tenths of a point when the height is zero, and it is kept between 1 and 400 points.
 * setPrintFontPoints writes the height and the size together, and the colour packs its three
 * arguments into the low three bytes.
 */
#include "output/print_font_text.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(PrintFontTextTest, DescribesFaceSizeAndStyle) {
    struct Case {
        int charSet;
        std::int32_t weight;
        int italic;
        const char* face;
        const char* style;
    };
    // Weights map to names by range: 550 reads Demibold, 2000 (past the top) still reads Heavy,
    // and 0 reads Dontcare. Set 3 has no name, so its face line gets no bracket.
    const Case cases[] = {
        {0, 400, 0, "DejaVu Sans [ANSI]", "     Style : Regular"},
        {128, 700, 1, "DejaVu Sans [SHIFTJIS]", "     Style : Bold Italic"},
        {255, 0, 0, "DejaVu Sans [OEM]", "     Style : Dontcare"},
        {238, 900, 0, "DejaVu Sans [EASTEUROPE]", "     Style : Heavy"},
        {3, 550, 0, "DejaVu Sans", "     Style : Demibold"},  // no name for set 3
        {1, 2000, 0, "DejaVu Sans [DEFAULT]", "     Style : Heavy"},
    };
    for (const Case& c : cases) {
        FontRecord font;
        font.charSet = static_cast<std::uint8_t>(c.charSet);
        font.weight = c.weight;
        font.italic = static_cast<std::uint8_t>(c.italic);
        EXPECT_EQ(printFontFaceLine(font), c.face);
        EXPECT_EQ(printFontStyleLine(font), c.style);
    }
    // The size shown is the size printed: the record's height (96 per inch) first.
    FontRecord font;
    // The default height of -32 is 32 pixels, which is 24 points at 96 per inch. The size argument
    // is not used while a height is set.
    EXPECT_EQ(printFontSizeLine(font, 20), "     Size  : 24 points");  // the stored defaults
    font.height = -14;
    EXPECT_EQ(printFontSizeLine(font, 20), "     Size  : 10.5 points");
    font.height = 0;
    // With no height, the size counts tenths of a point, so 245 is 24.5.
    EXPECT_EQ(printFontSizeLine(font, 245), "     Size  : 24.5 points");
    font.height = -19;  // 14 points chosen in the font dialog: 18.67 pixels
    // A height of 19 pixels alone would be 14.25 points. With a size of 140 the line shows 14,
    // because 14 points is 18.67 pixels, which rounds to that height.
    EXPECT_EQ(printFontSizeLine(font, 140), "     Size  : 14 points");
}

TEST(PrintFontTextTest, SizeAndColourGoBothWays) {
    FontRecord font;  // the default record: height -32, size 20
    EXPECT_DOUBLE_EQ(printFontPoints(font, 20), 24.0);
    font.height = 0;
    EXPECT_DOUBLE_EQ(printFontPoints(font, 120), 12.0);
    // With no height, a size of 0 is raised to 1 point. A height of 100000 pixels would be 75000
    // points and is cut to 400.
    EXPECT_DOUBLE_EQ(printFontPoints(font, 0), 1.0);
    font.height = -100000;
    EXPECT_DOUBLE_EQ(printFontPoints(font, 0), 400.0);

    int size = 0;
    setPrintFontPoints(font, size, 12);
    // 12 points at 96 per inch is 16 pixels, stored negative, and the size becomes 120 tenths of a
    // point.
    EXPECT_EQ(font.height, -16);
    EXPECT_EQ(size, 120);
    EXPECT_DOUBLE_EQ(printFontPoints(font, size), 12.0);

    EXPECT_EQ(printFontColour(FontRecord{}), 0u);
    setPrintFontColour(font, 0x12, 0x34, 0x56);
    // The first argument lands in the lowest byte and the third in the highest: 0x12, 0x34, 0x56
    // packs to 0x563412.
    EXPECT_EQ(printFontColour(font), 0x563412u);
}

}  // namespace
}  // namespace lumo
