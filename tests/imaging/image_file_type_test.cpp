/*
 * Tests that a file's type follows its extension in any letter case and that a picture's thumbnail
 * path goes in an "s" subfolder as a jpg. For jpeg, tiff, bmp and jp2 the stem gets a type letter;
 * png adds none.
 */
#include "imaging/image_file_type.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(ImageFileType, ThumbnailPathOfAPicture) {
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
        EXPECT_EQ(thumbnailPathFor(c.image), c.thumbnail) << c.image;
    }
}

TEST(ImageFileType, TypeFollowsTheExtensionInAnyCase) {
    const struct {
        const char* path;
        ImageFileType type;
    } cases[] = {
        {"a.jpg", ImageFileType::Jpeg},      {"/x/a.JPEG", ImageFileType::Jpeg},
        {"a.Bmp", ImageFileType::Bmp},       {"a.tif", ImageFileType::Tiff},
        {"a.TIFF", ImageFileType::Tiff},     {"a.jp2", ImageFileType::Jp2},
        {"a.PNG", ImageFileType::Png},       {"a.gif", ImageFileType::Unknown},
        {"a.jpg/b", ImageFileType::Unknown}, {"a.jpgx", ImageFileType::Unknown},
        {"jpg", ImageFileType::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imageFileTypeFromPath(c.path), c.type) << c.path;
    }
}

}  // namespace
}  // namespace lumo
