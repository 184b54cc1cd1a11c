/*
 * Checks how printing finds its inputs on disk: the thumbnail drawn in a preview, the mode text
 * for a caption, the checked pictures of a path list, and a PDF name that is not taken yet. The
 * fixture gives each test its own folder under the gtest temp directory, with an s subfolder for
 * thumbnails. write encodes a small 8x6 picture into that folder, putting a mode text into Exif
 * only when one is given. Thumbnails are named after the picture's stem plus a letter that differs
 * per file type, as the expected paths show.
 */
#include "output/print_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "imaging/image_file.h"
#include "library/pathlist_control.h"
#include "output/capture_text.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

class PrintSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / "print_sources" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removing the folder first means files left by an earlier run of the same test cannot
        // change its results.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "s");
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A small picture file; the mode text goes into its Exif fields where the format has them.
    void write(const std::string& name, ImageFileType type, const std::string& mode = {}) const {
        Image image = Image::create(8, 6, PixelFormat::BGR24);
        CaptureTexts texts;
        texts.modeText = mode;
        const ExifFields exif = captureExifFields(texts);
        // When no mode text is given, no Exif block is passed at all, so such files carry no mode
        // text of their own.
        const EncodeResult encoded = encodeImage(image, type, 90, mode.empty() ? nullptr : &exif);
        // An ASSERT in a void helper only returns from write. The test goes on and fails later on
        // the missing file.
        ASSERT_FALSE(encoded.bytes.empty()) << name;
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.bytes.data()),
                   static_cast<std::streamsize>(encoded.bytes.size()));
    }
    fs::path dir_;
};

TEST_F(PrintSourcesTest, PreviewDrawsThePicturesOwnThumbnail) {
    write("a.jpg", ImageFileType::Jpeg);
    write("a.jp2", ImageFileType::Jp2);
    write("s/aj.jpg", ImageFileType::Jpeg);
    // Only the .jpg has its thumbnail: the .jp2 is drawn itself, never with the .jpg's.
    EXPECT_EQ(previewSourceFor(path("a.jpg")), path("s/aj.jpg"));
    EXPECT_EQ(previewSourceFor(path("a.jp2")), path("a.jp2"));
    write("s/ap.jpg", ImageFileType::Jpeg);
    EXPECT_EQ(previewSourceFor(path("a.jp2")), path("s/ap.jpg"));
}

TEST_F(PrintSourcesTest, ModeTextComesFromThePictureOrItsThumbnail) {
    write("fine.jpg", ImageFileType::Jpeg, "Fine 4080x3072");
    write("s/finej.jpg", ImageFileType::Jpeg, "thumbnail text");
    write("quick.bmp", ImageFileType::Bmp);
    write("s/quickb.jpg", ImageFileType::Jpeg, "Quick 1360x1024");
    write("bare.bmp", ImageFileType::Bmp);

    const DecodeResult fine = loadImageFile(path("fine.jpg"));
    // The picture's own Exif text wins over the different text in its thumbnail.
    EXPECT_EQ(captionModeTextFor(path("fine.jpg"), fine.exif), "Fine 4080x3072");
    // A BMP carries no Exif here, so its mode text is read from its thumbnail s/quickb.jpg. With
    // no thumbnail the text is empty.
    EXPECT_EQ(captionModeTextFor(path("quick.bmp"), std::nullopt), "Quick 1360x1024");
    EXPECT_EQ(captionModeTextFor(path("bare.bmp"), std::nullopt), "");
    // The title is the bare file name, kept whole however long it is.
    EXPECT_EQ(captionTitleFor(path("a long picture name of 25.jpg")),
              "a long picture name of 25.jpg");
}

TEST_F(PrintSourcesTest, CheckedPicturesInListOrder) {
    for (const char* name : {"one", "two", "three"}) {
        write(std::string(name) + ".jpg", ImageFileType::Jpeg);
        write(std::string("s/") + name + "j.jpg", ImageFileType::Jpeg);
    }
    write("s/orphanj.jpg", ImageFileType::Jpeg);  // its picture is gone: never listed
    CKroPathlistControl list;
    list.SetFolder(path("s"));
    // The list is built from the thumbnails in s. The orphan thumbnail has no picture beside it,
    // so the list holds three entries, not four.
    ASSERT_EQ(list.ListAll(), 3);
    EXPECT_TRUE(checkedPicturePaths(list).empty());
    // Entries are checked out of order, but the result still follows list order, with entry 0's
    // picture first.
    list.SetChecked(1, 2, 1);
    list.SetChecked(1, 0, 1);
    const std::vector<std::string> paths = checkedPicturePaths(list);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], list.GetImagePath(0 - list.GetFirst()));
    EXPECT_NE(paths[0], paths[1]);
}

TEST_F(PrintSourcesTest, AutoPrintPdfNeverReplacesAnEarlierOne) {
    write("shot.jpg", ImageFileType::Jpeg);
    // The PDF takes the picture's stem in the given folder.
    EXPECT_EQ(autoPrintPdfPath(path("shot.jpg"), dir_.string()), path("shot.pdf"));
    std::ofstream(path("shot.pdf")) << "earlier";
    std::ofstream(path("shot-2.pdf")) << "earlier";
    // Once shot.pdf and shot-2.pdf exist, the next free name is shot-3.pdf.
    EXPECT_EQ(autoPrintPdfPath(path("shot.jpg"), dir_.string()), path("shot-3.pdf"));
    // An empty picture path falls back to print.pdf.
    EXPECT_EQ(autoPrintPdfPath("", dir_.string()), path("print.pdf"));
}

}  // namespace
}  // namespace lumo
