/*
 * Checks the save dialog's file-name rules: which characters are refused, which extension the
 * chosen filter adds, and how filter positions, format numbers and dialog type numbers map to one
 * another.
 */
#include "output/save_file_name.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(SaveFileNameTest, RefusedCharacters) {
    for (const char* bad : {"a?.jpg", "a*.jpg", "a\".jpg", "ab:c.jpg", "a/b.jpg", "a<b", "a>b",
                            "a|b", "a+b.jpg", "100%.jpg", "img:", "C:x:y"}) {
        EXPECT_FALSE(saveFileNameAllowed(bad)) << bad;
    }
    for (const char* good :
         {"img_001.jpg", "C:img.jpg", "x:", "a b-c_(1).tif", "", "bild\xc3\xa4.bmp"}) {
        EXPECT_TRUE(saveFileNameAllowed(good)) << good;
    }
}

TEST(SaveFileNameTest, ExtensionsFiltersAndTypes) {
    struct Case {
        const char* name;
        int filter;
        int initial;
        const char* expected;
    };
    // Filters 1 to 5 add .jpg, .bmp, .tif, .jp2 and .ome.tif. Filter 6 takes the extension from
    // the initial type instead: 1 gives .jpg, 4 .tif, 5 .jp2 and 6 .ome.tif. A name that already
    // has an extension keeps it in its own case.
    const Case cases[] = {
        {"a", 1, 0, "a.jpg"},     {"a", 2, 0, "a.bmp"},     {"a", 3, 0, "a.tif"},
        {"a", 4, 0, "a.jp2"},     {"a", 6, 4, "a.tif"},     {"a", 6, 5, "a.jp2"},
        {"a", 6, 1, "a.jpg"},     {"a.png", 2, 0, "a.png"}, {"a.TIFF", 1, 0, "a.TIFF"},
        {"a", 5, 0, "a.ome.tif"}, {"a", 6, 6, "a.ome.tif"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withDefaultExtension(c.name, c.filter, c.initial), c.expected)
            << c.name << " " << c.filter;
    }
    // Each format number maps to the filter position one below it.
    EXPECT_EQ(filterIndexForFormat(3), 2);
    EXPECT_EQ(filterIndexForFormat(5), 4);
    EXPECT_EQ(filterIndexForFormat(2), 1);
    EXPECT_EQ(filterIndexForFormat(6), 5);
    // Type numbers are 0 for JPEG, 2 for TIFF, 3 for JP2 and 4 for OME-TIFF, with the case
    // ignored. "ome.tif" has no stem before .ome, so it counts as plain TIFF. An unknown extension
    // gives no type.
    EXPECT_EQ(dialogImageType("x.OME.TIF"), 4);
    EXPECT_EQ(dialogImageType("ome.tif"), 2);
    EXPECT_EQ(dialogImageType("x.JPEG"), 0);
    EXPECT_EQ(dialogImageType("x.tiff"), 2);
    EXPECT_EQ(dialogImageType("x.jp2"), 3);
    EXPECT_EQ(dialogImageType("x.kro"), std::nullopt);
}

}  // namespace
}  // namespace lumo
