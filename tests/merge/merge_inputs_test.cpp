/*
 * Tests two merge inputs. loadMergeSource turns a picture file into a BGR24 image, or into a
 * failure whose message names the problem. StripPaging pages through a list of pictures. The
 * source test writes a grey TIFF into a temporary folder and reads it back. The paging test moves
 * forward and back through twelve pictures in pages of five, then checks a list shorter than a
 * page and an empty one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "imaging/image_file.h"
#include "merge/merge_source.h"
#include "merge/strip_paging.h"

namespace lumo {
namespace {

TEST(MergeSource, PicturesBecomeBgrAndFailuresAreNamed) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "merge_source";
    std::filesystem::create_directories(dir);
    Image grey = Image::create(3, 2, PixelFormat::Gray8);
    // Column 1 of a grey row is a single byte. After conversion to BGR24 the same pixel spans
    // bytes 3, 4 and 5, so all three must read 200.
    grey.row(0)[1] = 200;
    const EncodeResult tiff = encodeImage(grey, ImageFileType::Tiff, 0, nullptr);
    ASSERT_TRUE(tiff.ok());
    const auto path = (dir / "grey.tif").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(tiff.bytes.data()),
               static_cast<std::streamsize>(tiff.bytes.size()));

    const MergeSource loaded = loadMergeSource(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.image.format(), PixelFormat::BGR24);
    EXPECT_EQ(loaded.image.row(0)[3], 200);
    EXPECT_EQ(loaded.image.row(0)[4], 200);
    EXPECT_EQ(loaded.image.row(0)[5], 200);

    const auto broken = (dir / "broken.jpg").string();
    std::ofstream(broken, std::ios::binary) << "\xFF\xD8\xFF\xE0 not really a JPEG";
    const struct {
        std::string path;
        const char* says;
    } failures[] = {
        {(dir / "missing.bmp").string(), "file not found"},
        {broken, "broken.jpg"},
        {"", "No file name"},
    };
    // Each failure is matched by a fragment of its message, not the whole text: the missing file,
    // the name of the file that would not decode, and the empty path.
    for (const auto& f : failures) {
        const MergeSource source = loadMergeSource(f.path);
        EXPECT_FALSE(source.ok());
        EXPECT_NE(source.error.find(f.says), std::string::npos) << source.error;
    }
}

TEST(StripPaging, PagesOldestFirst) {
    // Visible indices run downward from count - 1 - first. With first 0 that gives 11..7; with
    // first 7 it gives 4..0.
    StripPaging paging(12, 5, 0);
    EXPECT_FALSE(paging.canGoBack());
    EXPECT_TRUE(paging.canGoOn());
    EXPECT_EQ(paging.visibleIndices(), (std::vector<int>{11, 10, 9, 8, 7}));
    paging.nextPage();
    paging.nextPage();
    // Paging forward stops at 12 - 5 = 7, so the last page still holds five pictures.
    EXPECT_EQ(paging.first(), 7);  // the last page is a whole page
    EXPECT_FALSE(paging.canGoOn());
    EXPECT_EQ(paging.visibleIndices(), (std::vector<int>{4, 3, 2, 1, 0}));
    paging.previousOne();
    EXPECT_EQ(paging.first(), 6);
    // Two pages back from 6 would go below 0, so first is held at 0.
    paging.previousPage();
    paging.previousPage();
    EXPECT_EQ(paging.first(), 0);
    paging.showNewest();
    EXPECT_EQ(paging.first(), 7);

    // Fewer pictures than a page: the newest page starts at the oldest, never before it.
    StripPaging few(3, 5, 4);
    // A requested start of 4 is held at 0, because with three pictures and a page of five no start
    // above 0 is allowed.
    EXPECT_EQ(few.first(), 0);
    few.showNewest();
    EXPECT_EQ(few.first(), 0);
    few.nextOne();
    EXPECT_EQ(few.first(), 0);
    EXPECT_EQ(few.visibleIndices(), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(StripPaging(0, 5, 0).visibleIndices().empty());
}

}  // namespace
}  // namespace lumo
