/*
 * Tests ThumbnailMaker: the two size rules, the mode text used when a picture carries none, making
 * one thumbnail with its texts, colour and file time, handling of damaged files, and the
 * background run over a folder. writePicture encodes real single-coloured pictures, so thumbnails
 * can be decoded and their pixels checked. readThumbnail and readExifModeText read back what was
 * written.
 */
#include "library/thumbnail_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <set>

#include "base/atomic_file.h"
#include "imaging/image_file.h"
#include "imaging/jpeg_codec.h"
#include "library/thumbnail_codec.h"
#include "library_fixture.h"
#include "support/capture_fixtures.h"

namespace lumo {
namespace {

using testing_support::captureFields;
using testing_support::marked;

namespace fs = std::filesystem;

// A picture of one colour (blue, green, red), written in the format of the path's extension.
void writePicture(const std::string& path, int width, int height, const ExifFields* exif = nullptr,
                  std::uint8_t b = 40, std::uint8_t g = 120, std::uint8_t r = 200) {
    // BGR24 stores three bytes per pixel in blue, green, red order.
    Image image = Image::create(width, height, PixelFormat::BGR24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.row(y)[3 * x] = b;
            image.row(y)[3 * x + 1] = g;
            image.row(y)[3 * x + 2] = r;
        }
    }
    // The file format is chosen from the path's extension. A failed ASSERT here returns only from
    // this helper, not from the calling test.
    const EncodeResult encoded = encodeImage(image, imageFileTypeFromPath(path), 2, exif);
    ASSERT_TRUE(encoded.ok()) << path;
    ASSERT_TRUE(writeFileAtomically(path, encoded.bytes).ok());
}

// The table fixes the results by example: 4116x3072 becomes 100x74, 1372x1024 becomes 105x78, and
// 3072x4116 becomes 60x80. Pictures of 100x100 and 90x60 keep their size, and a zero width gives
// 0x0.
TEST(ThumbnailMakerTest, ThumbnailSizes) {
    const struct {
        int w, h, tw, th;
    } cases[] = {
        {4116, 3072, 100, 74}, {1372, 1024, 105, 78}, {686, 512, 114, 85},
        {3072, 4116, 60, 80},  {100, 100, 100, 100},  {90, 60, 90, 60},  // small: kept as is
        {0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        int w = -1;
        int h = -1;
        ThumbnailMaker::ThumbnailSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.tw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.th) << c.w << "x" << c.h;
    }
}

// A picture narrower than 100 pixels keeps its size at any height, as 99x2000 and 60x90 show.
// Meanwhile 100x100 shrinks to 80x80 and 101x100 to 100x99.
TEST(ThumbnailMakerTest, SaveSizes) {
    const struct {
        int w, h, tw, th;
    } cases[] = {
        {4116, 3072, 100, 74}, {686, 512, 100, 74}, {3072, 4116, 59, 80}, {100, 100, 80, 80},
        {90, 60, 90, 60},      {60, 90, 60, 90},    {99, 2000, 99, 2000}, {101, 100, 100, 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThumbnailMaker::SaveSize(c.w, c.h), std::make_pair(c.tw, c.th))
            << c.w << "x" << c.h;
    }
}

// The fallback text is "[]" followed by the bracketed size. Only bitmaps and JPEG 2000 pad the
// height to three characters.
TEST(ThumbnailMakerTest, FallbackModeTextsPadTheHeightForBitmapsAndJpeg2000) {
    EXPECT_EQ(ThumbnailMaker::FallbackModeText(ImageFileType::Jpeg, 640, 48), "[][640x48]");
    EXPECT_EQ(ThumbnailMaker::FallbackModeText(ImageFileType::Tiff, 640, 48), "[][640x48]");
    EXPECT_EQ(ThumbnailMaker::FallbackModeText(ImageFileType::Bmp, 640, 48), "[][640x 48]");
    EXPECT_EQ(ThumbnailMaker::FallbackModeText(ImageFileType::Jp2, 640, 480), "[][640x480]");
}

// The shot carries capture fields, so its mode text is copied into its thumbnail, while the other
// pictures get the fallback text with their own size. Each thumbnail takes its picture's write
// time, and a second MakeOne call skips a thumbnail that already exists.
TEST(ThumbnailMakerTest, MakesThumbnailsWithTextsSizeColourAndTimes) {
    test::TempImageFolder dir;
    const ExifFields capture = captureFields("[shot.jpg][Quick 1372x1024][ 90,1,0]");
    writePicture(dir.image("shot.jpg"), 1372, 1024, &capture);
    writePicture(dir.image("plain.JPEG"), 686, 512);
    writePicture(dir.image("wide.bmp"), 200, 60);
    writePicture(dir.image("tall.tif"), 60, 200);
    // The shot is dated 30 hours back, so the equal times checked below cannot come from writing
    // both files at about the same moment.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(30);
    fs::last_write_time(dir.image("shot.jpg"), old);

    const struct {
        const char* image;
        const char* thumbnail;
        int width, height;
        const char* mode;
    } cases[] = {
        {"shot.jpg", "shotj.jpg", 105, 78, "[shot.jpg][Quick 1372x1024][ 90,1,0]"},
        {"plain.JPEG", "plainj.jpg", 114, 85, "[][686x512]"},
        {"wide.bmp", "wideb.jpg", 100, 30, "[][200x 60]"},
        {"tall.tif", "tallt.jpg", 30, 100, "[][60x200]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThumbnailMaker::MakeOne(dir.image(c.image)), ThumbnailMaker::Outcome::Made)
            << c.image;
        const std::string thumb = dir.thumbs() + "/" + c.thumbnail;
        const ThumbnailPicture picture = readThumbnail(thumb);
        ASSERT_TRUE(picture.ok()) << c.thumbnail;
        EXPECT_EQ(picture.image.width(), c.width) << c.image;
        EXPECT_EQ(picture.image.height(), c.height) << c.image;
        EXPECT_EQ(picture.texts.modeText, c.mode);
        EXPECT_EQ(readExifModeText(thumb), c.mode);
        EXPECT_EQ(fs::last_write_time(thumb), fs::last_write_time(dir.image(c.image)));
        // Colour order survives the reduced decode and the scaling (JPEG rounding aside).
        const std::uint8_t* px = picture.image.row(picture.image.height() / 2);
        EXPECT_NEAR(px[0], 40, 6);
        EXPECT_NEAR(px[1], 120, 6);
        EXPECT_NEAR(px[2], 200, 6);
        // Made once: a second run leaves it alone.
        EXPECT_EQ(ThumbnailMaker::MakeOne(dir.image(c.image)), ThumbnailMaker::Outcome::Skipped);
    }
    // The shot's other capture texts reach its thumbnail too: the texts are complete, with the
    // resolution and the original date.
    const ThumbnailPicture shot = readThumbnail(dir.thumbs() + "/shotj.jpg");
    EXPECT_TRUE(shot.texts.complete);
    EXPECT_EQ(shot.texts.pixelResolutionText, "PixelResolution=0.5 um");
    EXPECT_EQ(shot.texts.dateTimeOriginal, "2026:12:01 10:20:30");
}

// In this older form, one user comment holds the mode text after a MAKERNOTE= prefix, with tabs
// before the resolution text. Reading the picture splits the comment into both texts.
TEST(ThumbnailMakerTest, OlderTextFormHoldingBothTexts) {
    test::TempImageFolder dir;
    ExifFields fields = captureFields("ignored");
    fields.userComment =
        marked("MAKERNOTE=[a.jpg][Fine  4116x3072][ 90,1,0]\t\t\tPixelResolution=1 um");
    writePicture(dir.image("a.jpg"), 300, 200, &fields);
    const ThumbnailPicture picture = readThumbnail(dir.image("a.jpg"));
    EXPECT_EQ(picture.texts.modeText, "[a.jpg][Fine  4116x3072][ 90,1,0]");
    EXPECT_EQ(picture.texts.pixelResolutionText, "PixelResolution=1 um");
}

// A JPEG header followed by garbage, an empty TIFF and an absent file all fail. The thumbnail
// folder stays empty, so no partial or temporary file is left.
TEST(ThumbnailMakerTest, DamagedAndForeignFiles) {
    test::TempImageFolder dir;
    dir.touch(dir.image("broken.jpg"), 10, std::string("\xFF\xD8\xFF\xE0garbage", 11));
    dir.touch(dir.image("empty.tif"), 10);
    for (const char* name : {"broken.jpg", "empty.tif"}) {
        EXPECT_EQ(ThumbnailMaker::MakeOne(dir.image(name)), ThumbnailMaker::Outcome::Failed);
    }
    EXPECT_EQ(ThumbnailMaker::MakeOne(dir.image("absent.jpg")), ThumbnailMaker::Outcome::Failed);
    // Nothing written, no temporary file left behind.
    EXPECT_TRUE(fs::is_empty(dir.thumbs()));
    EXPECT_FALSE(readThumbnail(dir.image("broken.jpg")).ok());
    EXPECT_EQ(readExifModeText(dir.image("empty.tif")), "");
}

// Pictures are 60 - i minutes old, so p5 is the newest. The text file is skipped, and so is p2,
// whose thumbnail already exists in capitals. The rest are listed newest first.
TEST(ThumbnailMakerTest, BackgroundRunMakesOnlyTheMissingOnesNewestFirst) {
    test::TempImageFolder dir;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        writePicture(dir.image(name), 320, 240);
        fs::last_write_time(dir.image(name),
                            fs::file_time_type::clock::now() - std::chrono::minutes(60 - i));
    }
    dir.touch(dir.image("notes.txt"), 0);
    dir.touch(dir.thumbs() + "/P2J.JPG", 0);  // already there, in another case
    const std::vector<std::string> missing = ThumbnailMaker::MissingThumbnails(dir.folder());
    EXPECT_EQ(missing, (std::vector<std::string>{dir.image("p5.jpg"), dir.image("p4.jpg"),
                                                 dir.image("p3.jpg"), dir.image("p1.jpg"),
                                                 dir.image("p0.jpg")}));

    std::mutex mutex;
    std::vector<std::string> made;
    // The callback runs on the maker's worker thread, so the shared vector is guarded by a mutex.
    ThumbnailMaker maker([&](const std::string& path) {
        std::lock_guard lock(mutex);
        made.push_back(path);
    });
    // Wait returns after the run, and the thumbnails are made in the order MissingThumbnails
    // gives, with progress at 5 of 5.
    maker.Start(dir.folder());
    maker.Wait();
    EXPECT_FALSE(maker.IsRunning());
    EXPECT_EQ(made, missing);
    EXPECT_EQ(maker.CurrentProgress().done, 5);
    EXPECT_EQ(maker.CurrentProgress().total, 5);
    EXPECT_TRUE(ThumbnailMaker::MissingThumbnails(dir.folder()).empty());
    // Stopping an idle maker and restarting on a finished folder are harmless.
    maker.Stop();
    maker.Start(dir.folder());
    maker.Stop();
    EXPECT_EQ(made.size(), 5u);
    EXPECT_EQ(maker.CurrentProgress().total, 0);  // the new run found nothing to do
}

}  // namespace
}  // namespace lumo
