/*
 * Checks the text codecs that read and write setting records: fonts, line and shape attributes,
 * rectangles and scale records. Each test parses a text, compares the record with the values
 * expected, formats it again and, where the text is refused, checks what the parse left in the
 * record.
 */
#include "document/setting_codecs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace lumo {
namespace {

// The default font record as text. Its number fields are hexadecimal, and the face name follows
// "FONT=".
const char kDefaultFont[] = "ffffffe0,0,0,0,190,0,0,0,0,1,2,1,22,0,ffff00,f0,1,FONT=DejaVu Sans";

TEST(FontRecordText, DefaultTextIsTheDefaultRecord) {
    FontRecord font;
    font.face = "other";
    font.height = 5;
    // The record starts out changed, so equality with a default FontRecord shows that the parse
    // set every field.
    ASSERT_TRUE(parseFontRecord(kDefaultFont, font));
    EXPECT_EQ(font, FontRecord{});
    // The test expects ffffffe0 to be read as a signed 32-bit value, -32.
    EXPECT_EQ(font.height, -32);
    EXPECT_EQ(formatFontRecord(font), kDefaultFont);
    // A record stored with another face reads and writes back as it stands.
    const std::string stored =
        "ffffffe0,0,0,0,190,0,0,0,0,1,2,1,22,0,ffff00,f0,1,FONT=MS Sans Serif";
    ASSERT_TRUE(parseFontRecord(stored, font));
    EXPECT_EQ(font.face, "MS Sans Serif");
    EXPECT_EQ(formatFontRecord(font), stored);
}

// Even when the number fields are short or missing, the face after "FONT=" is taken if there is
// one. Without "FONT=" the face stays the default.
TEST(FontRecordText, MalformedNumbersStillTakeTheFace) {
    struct Case {
        std::string text;
        bool parses;
        std::string face;
    } cases[] = {
        {"1,2,3,FONT=Arial", false, "Arial"},
        {"no face at all", false, "DejaVu Sans"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,FONT=" + std::string(80, 'x'), true,
         std::string(31, 'x')},
        {"0,0,0,0,0,1ff,0,0,0,0,0,0,0,0,0,0,0,FONT=", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FontRecord font;
        EXPECT_EQ(parseFontRecord(c.text, font), c.parses);
        EXPECT_EQ(font.face, c.face);
        if (!c.parses) {
            EXPECT_EQ(font.height, -32);
        }
    }
    FontRecord font;
    parseFontRecord("0,0,0,0,0,1ff,0,0,0,0,0,0,0,0,0,0,0,FONT=", font);
    EXPECT_EQ(font.italic, 0xff);  // an 8-bit field keeps its low byte
}

TEST(AttributeText, ReplacedOnlyWhenComplete) {
    LineAttributes line;
    // Fields are read as hexadecimal, and a "0x" prefix is accepted. Formatting writes them back
    // without the prefix.
    EXPECT_TRUE(parseLineAttributes("2,ff,0x10,ffffffff", line));
    EXPECT_EQ(line.values, (std::array<std::uint32_t, 4>{2, 0xff, 0x10, 0xffffffff}));
    EXPECT_EQ(formatLineAttributes(line), "2,ff,10,ffffffff");
    // A text with three of the four values is refused and leaves the values from the last good
    // parse.
    EXPECT_FALSE(parseLineAttributes("3,3,3", line));
    EXPECT_EQ(line.values[0], 2u);

    ShapeAttributes shape;
    // A shape needs six values, so five are refused. Extra values after the sixth are ignored, and
    // only six are formatted.
    EXPECT_FALSE(parseShapeAttributes("1,0,0,0,0", shape));
    EXPECT_TRUE(parseShapeAttributes("1,2,3,4,5,6,7", shape));  // extra text is ignored
    EXPECT_EQ(formatShapeAttributes(shape), "1,2,3,4,5,6");
}

TEST(RectText, FourNumbers) {
    RectL r{9, 9, 9, 9};
    // On both refusals the rectangle keeps 9,9,9,9. A blank after a comma is accepted, as the next
    // case shows.
    EXPECT_FALSE(parseRect("1,2,3", r));
    EXPECT_FALSE(parseRect("1, 2,3 ,4", r));  // a blank before a comma ends the scan
    EXPECT_EQ(r.left, 9);
    EXPECT_TRUE(parseRect("-1, 2, 3, 4", r));
    EXPECT_EQ(formatRect(r), "-1,2,3,4");
}

TEST(ScaleText, DefaultRoundTripsAndCommaNamesAreRefused) {
    ScaleRecord r;
    // The default text for scale 6 must parse to exactly defaultScaleRecord(6), and formatting
    // must reproduce a text that parses back to the same record.
    ASSERT_TRUE(parseScaleRecord(defaultScaleText(6), r));
    EXPECT_EQ(r, defaultScaleRecord(6));
    EXPECT_EQ(formatScaleRecord(r),
              "Scale 6,0,10,0.000000,2,640,512,0,ff00,0,0,3,1.000000,1.000000,1,1.000000,2,1,"
              "1.000000,2,0");
    ScaleRecord back;
    ASSERT_TRUE(parseScaleRecord(formatScaleRecord(r), back));
    EXPECT_EQ(back, r);

    // A name is refused if it holds a comma or a line break, or if it is 64 characters long.
    EXPECT_TRUE(isValidScaleName("10x objective"));
    EXPECT_FALSE(isValidScaleName("10x, oil"));
    EXPECT_FALSE(isValidScaleName("two\nlines"));
    EXPECT_FALSE(isValidScaleName(std::string(64, 'n')));

    const std::string longName = std::string(200, 'n') +
                                 ",0,10,0.0,2,640,512,0,ff00,0,0,3,1.0,"
                                 "1.0,1,1.0,2,1,1.0,2,0";
    // A 200-character name in a stored record is not refused when parsed. It is cut to kNameMax
    // characters.
    ASSERT_TRUE(parseScaleRecord(longName, r));
    EXPECT_EQ(r.name.size(), ScaleRecord::kNameMax);
    // The refused texts cover empty and short records, a NaN value and a value that overflows a
    // double.
    for (const char* bad :
         {"", "x", "x,1,2,3", "x,0,10,nan,2,640,512,0,ff00,0,0,3,1,1,1,1,2,1,1,2,0",
          "x,0,10,1e999,2,640,512,0,ff00,0,0,3,1,1,1,1,2,1,1,2,0"}) {
        EXPECT_FALSE(parseScaleRecord(bad, r)) << bad;
    }
}

}  // namespace
}  // namespace lumo
