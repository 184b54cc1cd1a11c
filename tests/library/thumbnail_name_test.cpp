#include "library/thumbnail_name.h"

#include <gtest/gtest.h>

#include "library/thumbnail_texts.h"
#include "library_fixture.h"

namespace lumo {
namespace {

TEST(ThumbnailNameTest, PictureToThumbnail) {
    const struct {
        const char* image;
        const char* thumbnail;
    } cases[] = {
        {"/img/a.jpeg", "/img/s/aj.jpg"},       {"/img/a.JPG", "/img/s/aj.jpg"},
        {"/img/a.tiff", "/img/s/at.jpg"},       {"/img/a.tif", "/img/s/at.jpg"},
        {"/img/a.Bmp", "/img/s/ab.jpg"},        {"/img/a.jp2", "/img/s/ap.jpg"},
        {"/img/photo.png", "/img/s/photo.jpg"}, {"/img/x.y.jpg", "/img/s/x.yj.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thumbnailPathForImage(c.image), c.thumbnail) << c.image;
    }
}

TEST(ThumbnailNameTest, ThumbnailToPictureTriesExtensionsInOrderIgnoringCase) {
    test::TempImageFolder dir;
    dir.touch(dir.image("abc.jpeg"), 0);  // no abc.jpg: the .jpeg is the picture
    dir.touch(dir.image("both.jpg"), 0);  // both exist: .jpg wins
    dir.touch(dir.image("both.jpeg"), 0);
    dir.touch(dir.image("Upper.TIFF"), 0);  // other case on a case-sensitive disk
    dir.touch(dir.image("scan.JP2"), 0);
    dir.touch(dir.image("plain.bmp"), 0);
    const struct {
        const char* thumbnail;
        const char* image;  // nullptr: no picture
    } cases[] = {
        {"abcj.jpg", "abc.jpeg"},  {"bothj.jpg", "both.jpg"},   {"upperT.jpg", "Upper.TIFF"},
        {"scanp.jpg", "scan.JP2"}, {"plainb.jpg", "plain.bmp"}, {"plaint.jpg", nullptr},
        {"abcx.jpg", nullptr},     {"j.jpg", nullptr},          {"missingj.jpg", nullptr},
    };
    const FolderIndex index(dir.folder());
    for (const auto& c : cases) {
        const std::string thumb = dir.thumbs() + "/" + c.thumbnail;
        for (const FolderIndex* idx : {static_cast<const FolderIndex*>(nullptr), &index}) {
            const auto image = imageForThumbnail(thumb, idx);
            if (c.image == nullptr) {
                EXPECT_FALSE(image) << c.thumbnail;
            } else {
                ASSERT_TRUE(image) << c.thumbnail;
                EXPECT_EQ(*image, dir.image(c.image));
            }
        }
    }
}

TEST(ThumbnailTextsTest, StatusText) {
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

TEST(ThumbnailTextsTest, Labels) {
    EXPECT_EQ(thumbnailTopLabel("Img_001"), "Img_001");
    EXPECT_EQ(thumbnailTopLabel("123456789012345"), "123456789012345");  // 15: whole
    EXPECT_EQ(thumbnailTopLabel("1234567890123456"), "234567890123456");
    EXPECT_EQ(thumbnailTopLabel("abcdefghij0123456789"), "fghij0123456789");
    // Twenty two-byte characters: the last fifteen, no character cut in half.
    std::string wide;
    for (int i = 0; i < 20; ++i) {
        wide += "\xC3\xA9";
    }
    EXPECT_EQ(thumbnailTopLabel(wide), wide.substr(10));

    EXPECT_EQ(modeTextSecondField("[Img_001.jpg][Fine  4116x3072][ 90,1,0]"), "Fine  4116x3072");
    EXPECT_EQ(modeTextSecondField("[][640x480]"), "640x480");
    EXPECT_EQ(modeTextSecondField("[only one]"), "");
    EXPECT_EQ(modeTextSecondField("[a][unclosed"), "");
    EXPECT_EQ(modeTextSecondField(""), "");
}

}  // namespace
}  // namespace lumo
