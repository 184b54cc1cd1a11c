/*
 * Checks how a thumbnail path is mapped back to its picture. The letter before the thumbnail's
 * .jpg picks which extensions to try, and the rest of the stem must match a picture name, ignoring
 * case. Each case is resolved both by reading the folder and through a prebuilt FolderIndex, and
 * the two must agree.
 */
#include "library/thumbnail_name.h"

#include <gtest/gtest.h>

#include "library_fixture.h"

namespace lumo {
namespace {

TEST(ThumbnailNameTest, ThumbnailToPictureTriesExtensionsInOrderIgnoringCase) {
    test::TempImageFolder dir;
    dir.touch(dir.image("abc.jpeg"), 0);  // no abc.jpg: the .jpeg is the picture
    dir.touch(dir.image("both.jpg"), 0);  // both exist: .jpg wins
    dir.touch(dir.image("both.jpeg"), 0);
    dir.touch(dir.image("Upper.TIFF"), 0);  // other case on a case-sensitive disk
    dir.touch(dir.image("scan.JP2"), 0);
    dir.touch(dir.image("plain.bmp"), 0);
    // An unknown letter such as x finds nothing, plaint finds nothing because plain has no TIFF,
    // and j.jpg fails because its stem is empty.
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
        // A null index makes the lookup read the disk, while the second pass uses the index built
        // before the loop; both passes must give the same answer.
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

}  // namespace
}  // namespace lumo
