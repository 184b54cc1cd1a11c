/*
 * Tests CKroFileInput loading picture files into buffer slot 3, with a fake document that records
 * every error, size, text and record the input reports. Each test writes its files into its own
 * temporary folder. It then calls load(), which clears the recorded error and runs Execute(3). The
 * checks cover failures that keep the slot's pixels and report a sub-code under code 120, the path
 * length limit, where capture texts come from (the picture's own EXIF or a thumbnail under s/),
 * and preview loads that leave the document untouched.
 */
#include "flow/file_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/atomic_file.h"
#include "flow/buffer_control.h"
#include "imaging/image_file.h"
#include "library/thumbnail_maker.h"
#include "support/capture_fixtures.h"
#include "support/png_writer.h"

namespace lumo {
namespace {

using testing_support::marked;

namespace fs = std::filesystem;

// Each override only stores what it is given in a public field, so the tests read the input's
// reports straight from these fields.
class FakeFileDocument : public FileInputDocument {
public:
    std::string GetLoadPath() const override { return loadPath; }
    bool IsPreviewLoading() const override { return preview; }
    void SetPendingError(int c, int s) override {
        code = c;
        sub = s;
    }
    void ClearPendingError() override { code = sub = 0; }
    void SetImageSize(int w, int h) override {
        width = w;
        height = h;
    }
    void SetCaptureTexts(const ExifTexts& t) override { texts = t; }
    void ClearCaptureTexts() override { texts = ExifTexts{}; }
    void SetPictureRecord(const PictureRecord& r) override { record = r; }
    PictureRecord record;

    std::string loadPath;
    bool preview = false;
    int code = 0, sub = 0, width = 0, height = 0;
    ExifTexts texts;
};

// Builds EXIF fields whose maker note carries the mode text, so a test can tell which file's texts
// reached the document by comparing modeText.
ExifFields captureFields(const std::string& mode) {
    ExifFields fields;
    fields.dateTimeOriginal = fields.dateTimeDigitized = "2026:12:01 10:20:30";
    fields.exposureTime = ExifRational{1, 60};
    fields.makerNote = marked(mode);
    fields.userComment = marked("PixelResolution=1 um");
    return fields;
}

class FileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // A random suffix keeps the folders of separate runs apart. TearDown removes the whole
        // tree, including the s/ thumbnail folder.
        root = (fs::temp_directory_path() / ("lumo_fileinput_" + std::to_string(seed()))).string();
        fs::create_directories(root + "/s");
        input.SetBufferControl(&buffers);
        input.AttachFileDocument(&doc);
        // Slot 3 holds a 2x2 picture before each test. A failed load must leave these same pixels
        // in place.
        buffers.StoreBuffer(3, Image::create(2, 2, PixelFormat::BGR24));
        // These earlier texts let each case show whether a load replaced them, cleared them or
        // left them alone.
        doc.texts.modeText = "[previous.jpg][Fine  4116x3072][ 90,1,0]";
        doc.texts.complete = true;
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& path, PixelFormat format, const ExifFields* exif = nullptr,
               int width = 64, int height = 48) {
        Image image = Image::create(width, height, format);
        const EncodeResult encoded = encodeImage(image, imageFileTypeFromPath(path), 2, exif);
        ASSERT_TRUE(encoded.ok()) << path;
        ASSERT_TRUE(writeFileAtomically(path, encoded.bytes).ok());
    }
    void writeRaw(const std::string& path, const std::string& bytes) {
        // Writes the bytes exactly as given, for damaged files the encoder would never produce.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    int load(const std::string& path) {
        doc.loadPath = path;
        // The error fields are zeroed so each check sees only this load's report.
        doc.code = doc.sub = 0;
        return input.Execute(3);
    }

    std::string root;
    CKroBufferControl buffers;
    FakeFileDocument doc;
    CKroFileInput input;
};

TEST_F(FileInputTest, FailuresLeaveTheSlotAndReportTheirSubCode) {
    writeRaw(root + "/text.jpg", "just some text");
    // The file has a JPEG name and begins as a JPEG, but its content breaks off after a few bytes.
    writeRaw(root + "/broken.jpg", std::string("\xFF\xD8\xFF\xDB\x00\x43", 6) + "damaged");
    writeRaw(root + "/broken.JP2", std::string("\x00\x00\x00\x0CjP  \r\n\x87\n", 12) + "xx");
    write(root + "/real.bmp", PixelFormat::BGR24);
    // BMP content under a .jp2 name. As the case table notes, the name alone picks the JPEG 2000
    // reader, so the load fails with sub-code 5.
    fs::copy_file(root + "/real.bmp", root + "/bmpnamed.jp2");
    const auto png = testing_support::pngBytes({4, 4, 8, 0, std::vector<std::uint8_t>(16, 9)});
    // A valid small PNG cut to its first 50 bytes.
    writeRaw(root + "/cut.png", std::string(png.begin(), png.begin() + 50));
    // Only the header is written, and it declares a 65535 by 65535 picture. That case is expected
    // to be refused with sub-code 5.
    testing_support::PngLayout huge{65535, 65535, 8, 2};
    huge.headerOnly = true;
    const auto hugeBytes = testing_support::pngBytes(huge);
    writeRaw(root + "/huge.png", std::string(hugeBytes.begin(), hugeBytes.end()));
    const struct {
        std::string name;
        int sub;  // 0: no pending error
    } cases[] = {
        {"missing.jpg", 0}, {"text.jpg", 3},     {"broken.jpg", 4},
        {"broken.JP2", 5},  {"bmpnamed.jp2", 5},  // a .jp2 path goes to the JPEG 2000 reader only
        {"cut.png", 4},     {"huge.png", 5},     {std::string(255 - root.size() - 1, 'x'), 2},
    };
    // Kept so each case can check that the slot still shares these pixels.
    const Image before = buffers.Fetch(3);
    for (const auto& c : cases) {
        EXPECT_EQ(load(root + "/" + c.name), 0) << c.name;
        // A missing file posts nothing. Every other failure posts code 120 with its own sub-code.
        EXPECT_EQ(doc.code, c.sub == 0 ? 0 : 120) << c.name;
        EXPECT_EQ(doc.sub, c.sub) << c.name;
        EXPECT_TRUE(buffers.Fetch(3).sharesPixelsWith(before)) << c.name;
    }
    // No failing case touched the capture texts.
    EXPECT_EQ(doc.texts.modeText, "[previous.jpg][Fine  4116x3072][ 90,1,0]");
}

TEST_F(FileInputTest, PathLengthLimit) {
    // 254 characters load, 255 are refused.
    std::string folder = root;
    // The folder grows in segments of at most 40 characters until it is 234 long, leaving room for
    // a file name.
    while (folder.size() < 254 - 20) {
        folder += "/" + std::string(std::min<std::size_t>(40, 254 - 20 - folder.size()), 'd');
    }
    fs::create_directories(folder);
    // The length is folder + "/" + padding + ".bmp". The padding is 254 - folder.size() - 5, so
    // the whole path is exactly 254.
    const std::string name = folder + "/" + std::string(254 - folder.size() - 5, 'p') + ".bmp";
    ASSERT_EQ(name.size(), 254u);
    write(name, PixelFormat::BGR24);
    EXPECT_EQ(load(name), 1);
    // Adding "q" before the extension makes the path 255 characters, and that length is refused
    // with sub-code 2.
    fs::rename(name, name.substr(0, name.size() - 4) + "q.bmp");
    EXPECT_EQ(load(name.substr(0, name.size() - 4) + "q.bmp"), 0);
    EXPECT_EQ(doc.sub, 2);
}

// A thumbnail sits in s/ under the picture's stem followed by the first letter of its extension:
// withthumb.bmp has s/withthumbb.jpg and a.jpg has s/aj.jpg.
TEST_F(FileInputTest, OpenedPicturesBringTheirCaptureTexts) {
    const ExifFields own = captureFields("[own.jpg][Quick 1372x1024][ 90,1,0]");
    write(root + "/own.jpg", PixelFormat::BGR24, &own);
    write(root + "/plain.bmp", PixelFormat::BGR24, nullptr, 80, 60);
    write(root + "/grey.jp2", PixelFormat::Gray8, nullptr, 40, 30);
    write(root + "/withthumb.bmp", PixelFormat::BGR24);
    const ExifFields thumb = captureFields("[withthumb.bmp][Fine  4116x3072][ 90,1,0]");
    // The thumbnail is 8x6, but the expected size stays 64x48. The texts come from the thumbnail
    // and the size from the picture itself.
    write(root + "/s/withthumbb.jpg", PixelFormat::BGR24, &thumb, 8, 6);
    // PNG pictures have no thumbnails: a JPEG in s/ under the bare name is not theirs.
    testing_support::PngLayout png{4, 2, 8, 2, std::vector<std::uint8_t>(24, 50)};
    // This PNG carries its own EXIF, and its texts are the ones expected.
    png.exif = buildExifTiff(captureFields("[shot.png][Quick 4x2][ 90,1,0]"));
    const auto pngFile = testing_support::pngBytes(png);
    writeRaw(root + "/shot.png", std::string(pngFile.begin(), pngFile.end()));
    const ExifFields stray = captureFields("[stray]");
    // This stray JPEG matches the PNG's bare name, and its "[stray]" text must never show.
    write(root + "/s/shot.jpg", PixelFormat::BGR24, &stray, 8, 6);

    const struct {
        const char* name;
        const char* mode;  // "" : cleared
        int width, height;
    } cases[] = {
        {"withthumb.bmp", "[withthumb.bmp][Fine  4116x3072][ 90,1,0]", 64, 48},
        {"own.jpg", "[own.jpg][Quick 1372x1024][ 90,1,0]", 64, 48},  // no thumbnail: its own
        {"plain.bmp", "", 80, 60},  // nothing to show: the previous texts go
        {"shot.png", "[shot.png][Quick 4x2][ 90,1,0]", 4, 2},
        {"grey.jp2", "", 40, 30},
    };
    // The cases run in order on the same document, so an empty expected mode shows that the
    // previous case's texts were cleared.
    for (const auto& c : cases) {
        EXPECT_EQ(load(root + "/" + c.name), 1) << c.name;
        EXPECT_EQ(doc.code, 0);
        EXPECT_EQ(doc.texts.modeText, c.mode) << c.name;
        EXPECT_EQ(doc.width, c.width);
        EXPECT_EQ(doc.height, c.height);
        EXPECT_EQ(buffers.Fetch(3).width(), c.width);
    }
    // JPEG 2000 arrives in 24 bits.
    EXPECT_EQ(buffers.Fetch(3).format(), PixelFormat::BGR24);
}

TEST_F(FileInputTest, PreviewLoadsLeaveTheDocumentsTextsAlone) {
    const ExifFields thumb = captureFields("[a.jpg][Fine  4116x3072][ 90,1,0]");
    write(root + "/s/aj.jpg", PixelFormat::BGR24, &thumb, 100, 74);
    doc.preview = true;
    // A value no picture here has, so an unchanged 7 shows that the preview load did not report
    // its size.
    doc.width = 7;
    EXPECT_EQ(load(root + "/s/aj.jpg"), 1);
    EXPECT_EQ(buffers.Fetch(3).width(), 100);
    EXPECT_EQ(input.GetPreviewTexts().modeText, "[a.jpg][Fine  4116x3072][ 90,1,0]");
    EXPECT_EQ(doc.texts.modeText, "[previous.jpg][Fine  4116x3072][ 90,1,0]");
    EXPECT_EQ(doc.width, 7);
    EXPECT_EQ(input.RecordImageInfo(), 1);
}

}  // namespace
}  // namespace lumo
