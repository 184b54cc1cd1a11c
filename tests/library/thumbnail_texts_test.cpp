/*
 * Checks the strip's text formatting: the status line, the top label and the second bracketed
 * field of a mode text.
 */
#include "library/thumbnail_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace lumo {
namespace {

TEST(ThumbnailTexts, StatusText) {
    // The shown range runs from count - first - page + 1 to count - first, clamped at 1; for
    // example 12, 7, 5 gives 1 to 5. A single entry shows one number, a negative count prints as
    // zero, and four digits overflow the three-wide fields.
    const struct {
        int count, first, page, checked;
        const char* text;
    } cases[] = {
        {-1, -1, 5, 0, "  0     /   0  Check:  0"},      {0, -1, 5, 0, "  0     /   0  Check:  0"},
        {1, 0, 5, 1, "  1     /   1  Check:  1"},        {3, 0, 5, 2, "  1-  3 /   3  Check:  2"},
        {12, 0, 5, 0, "  8- 12 /  12  Check:  0"},  // newest page: numbers 8 to 12
        {12, 7, 5, 0, "  1-  5 /  12  Check:  0"},  // oldest page
        {1000, 0, 7, 999, "994-1000 / 1000  Check:999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thumbnailStatusText(c.count, c.first, c.page, c.checked), c.text);
    }
}

TEST(ThumbnailTexts, Labels) {
    EXPECT_EQ(thumbnailTopLabel("Img_001"), "Img_001");
    EXPECT_EQ(thumbnailTopLabel("123456789012345"), "123456789012345");  // 15: whole
    // The label keeps only the last 15 characters, so a 16-character name loses its first one.
    EXPECT_EQ(thumbnailTopLabel("1234567890123456"), "234567890123456");
    EXPECT_EQ(thumbnailTopLabel("abcdefghij0123456789"), "fghij0123456789");
    // Twenty two-byte characters: the last fifteen, no character cut in half.
    std::string wide;
    for (int i = 0; i < 20; ++i) {
        wide += "\xC3\xA9";
    }
    // wide holds 40 bytes, so dropping the first 10 bytes keeps the last 15 two-byte characters
    // intact.
    EXPECT_EQ(thumbnailTopLabel(wide), wide.substr(10));

    EXPECT_EQ(modeTextSecondField("[Img_001.jpg][Fine  4116x3072][ 90,1,0]"), "Fine  4116x3072");
    EXPECT_EQ(modeTextSecondField("[][640x480]"), "640x480");
    // Fewer than two fields, or an unclosed second one, gives an empty result.
    EXPECT_EQ(modeTextSecondField("[only one]"), "");
    EXPECT_EQ(modeTextSecondField("[a][unclosed"), "");
    EXPECT_EQ(modeTextSecondField(""), "");
}

}  // namespace
}  // namespace lumo
