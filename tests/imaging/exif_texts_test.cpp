/*
 * Tests how ExifFields become ExifTexts and how those texts are read back from JPEG files.
 * textsFromExif sets complete only when every capture field and a non-empty mode text are present.
 * The mode text comes from MakerNote, or, when MakerNote is empty, from a UserComment that starts
 * with "MAKERNOTE=" and may carry a pixel-resolution text after tabs. readExifTexts reads only a
 * file's header: a JPEG without the fields gives incomplete texts, and a non-JPEG or absent file
 * gives no value. readJpegHeader reports the size and APP1 data and fails on truncated bytes.
 */
#include "imaging/exif_texts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "imaging/jpeg_codec.h"
#include "support/capture_fixtures.h"
#include "support/temp_folder.h"

namespace lumo {
namespace {

using testing_support::captureFields;
using testing_support::marked;

TEST(ExifTexts, EveryCaptureFieldReadAndWrittenBehindTheTextCode) {
    // captureFields gives a full set of fields whose MakerNote holds the given mode text.
    // DateTimeDigitized is set apart from DateTimeOriginal so that a mix-up of the two fields
    // would show in the checks below.
    ExifFields fields = captureFields("[a.jpg][Fine  4116x3072][ 90,1,0]");
    fields.dateTimeDigitized = "2026:12:01 10:20:31";
    const ExifTexts texts = textsFromExif(fields);
    EXPECT_TRUE(texts.complete);
    EXPECT_EQ(texts.modeText, "[a.jpg][Fine  4116x3072][ 90,1,0]");
    // The mode text holds no pixel-resolution or exposure text, so these values come from the
    // fixture's other fields.
    EXPECT_EQ(texts.pixelResolutionText, "PixelResolution=0.5 um");
    EXPECT_EQ(texts.dateTimeOriginal, "2026:12:01 10:20:30");
    EXPECT_EQ(texts.dateTimeDigitized, "2026:12:01 10:20:31");
    EXPECT_EQ(texts.exposureNumerator, 1u);
    EXPECT_EQ(texts.exposureDenominator, 267u);
    // The writer's marking must match the fixture's, even for empty text, or written files would
    // not read back.
    EXPECT_EQ(markedExifText("ab"), marked("ab"));
    EXPECT_EQ(markedExifText(""), marked(""));
    // A text ends at its first NUL.
    ExifFields padded = captureFields("");
    // The explicit length of 12 keeps the embedded NUL and the bytes after it. A plain literal
    // would stop at the NUL before marked ever saw it.
    padded.makerNote = marked(std::string("[b.jpg]\0junk", 12));
    EXPECT_EQ(textsFromExif(padded).modeText, "[b.jpg]");
}

TEST(ExifTexts, IncompleteWithoutAnyCaptureFieldOrModeText) {
    const ExifFields full = captureFields("[a.jpg][Quick 1372x1024][ 90,1,0]");
    // Captureless lambdas convert to this plain function pointer, so each case can clear one field
    // of a complete copy.
    const struct {
        const char* missing;
        void (*drop)(ExifFields&);
    } cases[] = {
        {"DateTimeOriginal", [](ExifFields& f) { f.dateTimeOriginal.reset(); }},
        {"DateTimeDigitized", [](ExifFields& f) { f.dateTimeDigitized.reset(); }},
        {"ExposureTime", [](ExifFields& f) { f.exposureTime.reset(); }},
        {"MakerNote", [](ExifFields& f) { f.makerNote.reset(); }},
        {"UserComment", [](ExifFields& f) { f.userComment.reset(); }},
        {"mode text", [](ExifFields& f) { f.makerNote = marked(""); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the drops from adding up; otherwise a later case could
        // fail only because of an earlier case's missing field.
        ExifFields fields = full;
        c.drop(fields);
        // Streaming the name labels which dropped field made a failure.
        EXPECT_FALSE(textsFromExif(fields).complete) << c.missing;
    }
    // Having no fields at all gives incomplete texts rather than an error.
    EXPECT_FALSE(textsFromExif(std::nullopt).complete);
}

TEST(ExifTexts, OlderFilesKeepBothTextsInTheComment) {
    const struct {
        const char* comment;
        const char* mode;
        const char* pixels;
    } cases[] = {
        {"MAKERNOTE=[x.jpg][Fine  4116x3072][ 90,1,0]\t\t\tPixelResolution=1.2 um",
         "[x.jpg][Fine  4116x3072][ 90,1,0]", "PixelResolution=1.2 um"},
        {"MAKERNOTE=[y.jpg][Quick 1x1]", "[y.jpg][Quick 1x1]", ""},
    };
    for (const auto& c : cases) {
        // The fixture's MakerNote is empty here, so the mode text can only come from the comment.
        ExifFields fields = captureFields("");
        fields.userComment = marked(c.comment);
        const ExifTexts texts = textsFromExif(fields);
        // The second case has no pixel-resolution text yet is still complete, so that text is not
        // needed for completeness.
        EXPECT_TRUE(texts.complete) << c.comment;
        EXPECT_EQ(texts.modeText, c.mode);
        EXPECT_EQ(texts.pixelResolutionText, c.pixels);
    }
}

TEST(ExifTexts, FilesAreReadFromTheirHeaderAlone) {
    const test::TempFolder folder;
    // The ofstream is a temporary, so it flushes and closes at the end of the statement, before
    // any read of the file; the helper returns the path.
    const auto write = [&folder](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return folder / name;
    };
    const Image picture = Image::create(64, 48, PixelFormat::BGR24);
    const ExifFields fields = captureFields("[c.jpg][Fine  64x48][ 90,1,0]");
    const std::string withTexts = write("c.jpg", encodeJpeg(picture, 2, &fields).bytes);
    const std::string plain = write("p.jpg", encodeJpeg(picture, 2).bytes);
    // These bytes do not begin a JPEG, so the reader must refuse the file rather than find texts
    // in it.
    const std::string notJpeg = write("n.jpg", {'B', 'M', 0, 0, 0, 0});

    const auto texts = readExifTexts(withTexts);
    ASSERT_TRUE(texts);
    EXPECT_TRUE(texts->complete);
    EXPECT_EQ(texts->modeText, "[c.jpg][Fine  64x48][ 90,1,0]");
    // readExifModeText gives only the mode text.
    EXPECT_EQ(readExifModeText(withTexts), "[c.jpg][Fine  64x48][ 90,1,0]");
    // A JPEG file without comment fields has empty texts; a file that is no JPEG has none.
    ASSERT_TRUE(readExifTexts(plain));
    EXPECT_FALSE(readExifTexts(plain)->complete);
    EXPECT_EQ(readExifModeText(plain), "");
    EXPECT_FALSE(readExifTexts(notJpeg));
    // A missing file gives no value instead of throwing.
    EXPECT_FALSE(readExifTexts(folder / "absent.jpg"));

    JpegHeader header;
    const std::vector<std::uint8_t> bytes = encodeJpeg(picture, 2, &fields).bytes;
    ASSERT_TRUE(readJpegHeader(bytes, header));
    EXPECT_EQ(header.width, 64);
    EXPECT_EQ(header.height, 48);
    EXPECT_FALSE(header.app1.empty());
    // Only a hundredth of the encoded bytes remain, so the header parse must fail instead of
    // reading past the end.
    EXPECT_FALSE(readJpegHeader(std::span(bytes).first(bytes.size() / 100), header));
}

}  // namespace
}  // namespace lumo
