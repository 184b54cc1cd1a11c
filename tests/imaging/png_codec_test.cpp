/*
 * Tests the PNG decoder behind decodeImage and decodePng. Every colour type and bit depth becomes
 * 8-bit Gray8 or BGR24: alpha is dropped, 16-bit samples are scaled, sub-byte samples are widened
 * and palettes are expanded. An eXIf chunk fills the capture fields. Damaged or oversized files
 * get a CodecStatus and a null image, and encodeImage reports PNG as not writable. pngBytes builds
 * test files from a PngLayout.
 */
#include "imaging/png_codec.h"

#include <gtest/gtest.h>

#include <vector>

#include "imaging/image_file.h"
#include "support/largest_allocation.h"
#include "support/png_writer.h"

namespace lumo {
namespace {

using testing_support::pngBytes;
using testing_support::PngLayout;
using Bytes = std::vector<std::uint8_t>;

// Every sample of the picture, row by row from the top, without padding.
Bytes samples(const Image& image) {
    // Dropping the row padding lets the expectations be flat byte lists that do not depend on
    // stride.
    Bytes out;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = image.row(y);
        out.insert(out.end(), row, row + image.width() * image.bytesPerPixel());
    }
    return out;
}

TEST(PngCodecTest, EveryColourTypeAndDepthGivesEightBitGreyOrBgr) {
    // Each layout gives width, height, bit depth and PNG colour type, then the samples. For
    // example, 1-bit byte 0b10100000 at width 3 gives bits 1, 0, 1, which become 255, 0, 255.
    // 16-bit 0x8080 becomes 128. RGB is reversed into BGR order. 2-bit indices 0, 1, 2 give the
    // palette's red, green and blue, and transparency is ignored.
    const struct {
        const char* name;
        PngLayout layout;
        PixelFormat format;
        Bytes expected;
    } cases[] = {
        {"grey 8", {2, 2, 8, 0, {0, 90, 200, 255}}, PixelFormat::Gray8, {0, 90, 200, 255}},
        {"grey 1", {3, 1, 1, 0, {0b10100000}}, PixelFormat::Gray8, {255, 0, 255}},
        {"grey 16 scaled",
         {3, 1, 16, 0, {0x00, 0x00, 0x80, 0x80, 0xFF, 0xFF}},
         PixelFormat::Gray8,
         {0, 128, 255}},
        {"grey + alpha: alpha dropped",
         {2, 1, 8, 4, {40, 0, 220, 128}},
         PixelFormat::Gray8,
         {40, 220}},
        {"RGB 8",
         {2, 1, 8, 2, {10, 20, 30, 200, 150, 100}},
         PixelFormat::BGR24,
         {30, 20, 10, 100, 150, 200}},
        {"RGBA: alpha dropped",
         {1, 2, 8, 6, {10, 20, 30, 0, 40, 50, 60, 255}},
         PixelFormat::BGR24,
         {30, 20, 10, 60, 50, 40}},
        {"RGB 16 scaled",
         {1, 1, 16, 2, {0xFF, 0xFF, 0x80, 0x80, 0x00, 0x00}},
         PixelFormat::BGR24,
         {0, 128, 255}},
        {"palette 2-bit with transparency",
         {3, 1, 2, 3, {0b00011000}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}},
         PixelFormat::BGR24,
         {0, 0, 255, 0, 255, 0, 255, 0, 0}},
        // A lost end chunk costs nothing of the picture.
        {"no end chunk", {1, 1, 8, 0, {77}, {}, {}, {}, false}, PixelFormat::Gray8, {77}},
    };
    for (const auto& c : cases) {
        const DecodeResult decoded = decodeImage(pngBytes(c.layout));
        ASSERT_TRUE(decoded.ok()) << c.name << ": " << decoded.message;
        EXPECT_EQ(decoded.image.format(), c.format) << c.name;
        EXPECT_EQ(decoded.image.width(), static_cast<int>(c.layout.width)) << c.name;
        EXPECT_EQ(decoded.image.height(), static_cast<int>(c.layout.height)) << c.name;
        EXPECT_EQ(samples(decoded.image), c.expected) << c.name;
        // No eXIf chunk was written, so there are no capture fields.
        EXPECT_FALSE(decoded.exif) << c.name;
    }
}

TEST(PngCodecTest, InterlacedPictureIsWhole) {
    // 5 x 5 RGB in seven passes (the fuzz seed); pixel (x, y) is (40x, 40y, 100).
    Bytes bytes;
    // LUMO_TEST_DATA_DIR is a build-time string literal joined to the path.
    ASSERT_EQ(readFileBytes(LUMO_TEST_DATA_DIR "/../fuzz/corpus/decode_png/interlaced.png", bytes),
              CodecStatus::Ok);
    const DecodeResult decoded = decodePng(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.message;
    ASSERT_EQ(decoded.image.width(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t* p = decoded.image.row(y) + x * 3;
            // The decoded pixels are in BGR order: blue 100, green 40y, red 40x.
            EXPECT_EQ((Bytes{p[0], p[1], p[2]}), (Bytes{100, static_cast<std::uint8_t>(40 * y),
                                                        static_cast<std::uint8_t>(40 * x)}))
                << x << "," << y;
        }
    }
}

TEST(PngCodecTest, ExifChunkBringsTheCaptureFields) {
    ExifFields fields;
    fields.dateTimeOriginal = "2026:03:05 14:07:09";
    fields.exposureTime = ExifRational{1, 30};
    PngLayout layout{1, 1, 8, 0, {5}};
    // buildExifTiff gives the chunk's contents, which the decoder must parse back into fields.
    layout.exif = buildExifTiff(fields);
    const DecodeResult decoded = decodeImage(pngBytes(layout));
    ASSERT_TRUE(decoded.ok()) << decoded.message;
    ASSERT_TRUE(decoded.exif);
    EXPECT_EQ(decoded.exif->dateTimeOriginal, "2026:03:05 14:07:09");
    ASSERT_TRUE(decoded.exif->exposureTime);
    EXPECT_EQ(decoded.exif->exposureTime->denominator, 30u);
}

TEST(PngCodecTest, DamagedTruncatedAndHugeFilesAreRefused) {
    const Bytes good = pngBytes({4, 4, 8, 2, Bytes(48, 100)});
    Bytes badCrc = good;
    badCrc[29] ^= 0xFF;  // last byte of the header chunk's CRC
    Bytes badSize = good;
    // Bytes 16 to 19 hold the header chunk's width.
    badSize[16] = 0;  // width 0 is not a PNG
    badSize[17] = badSize[18] = badSize[19] = 0;
    // headerOnly files stop after the header, so size refusal must happen before any pixel data is
    // needed.
    PngLayout huge{65535, 65535, 8, 2};
    huge.headerOnly = true;
    PngLayout wide{1u << 20, 1, 8, 0};
    wide.headerOnly = true;
    const struct {
        const char* name;
        Bytes bytes;
        CodecStatus status;
    } cases[] = {
        {"cut in the pixel data", Bytes(good.begin(), good.begin() + 60), CodecStatus::Corrupt},
        {"cut in the header", Bytes(good.begin(), good.begin() + 20), CodecStatus::Corrupt},
        {"signature only", Bytes(good.begin(), good.begin() + 8), CodecStatus::Corrupt},
        {"header CRC wrong", badCrc, CodecStatus::Corrupt},
        {"zero width", badSize, CodecStatus::Corrupt},
        {"beyond the pixel cap", pngBytes(huge), CodecStatus::TooLarge},
        {"wider than a picture may be", pngBytes(wide), CodecStatus::TooLarge},
    };
    for (const auto& c : cases) {
        const DecodeResult decoded = decodePng(c.bytes);
        EXPECT_EQ(decoded.status, c.status) << c.name << ": " << decoded.message;
        EXPECT_TRUE(decoded.image.isNull()) << c.name;
    }
    // A file without the PNG signature is UnknownFormat rather than Corrupt.
    EXPECT_EQ(decodePng(Bytes{'B', 'M', 0, 0}).status, CodecStatus::UnknownFormat);
    EXPECT_EQ(sniffImageFileType(good), ImageFileType::Png);
    EXPECT_EQ(imageFileTypeFromPath("/a/B.PNG"), ImageFileType::Png);
    // Asking for PNG output reports failure.
    EXPECT_FALSE(
        encodeImage(Image::create(1, 1, PixelFormat::Gray8), ImageFileType::Png, 0, nullptr).ok());
}

// The file ends long before the declared chunk length, so the decoder must not allocate the
// declared size up front.
TEST(PngCodecTest, ChunkDeclaredLongerThanTheFileAllocatesNoMoreThanTheFile) {
    // 204 bytes: a 1 x 1 grey picture, then an eXIf chunk declaring 0x4C000034 bytes.
    Bytes bytes;
    ASSERT_EQ(readFileBytes(LUMO_TEST_DATA_DIR "/hostile/png_exif_length_past_end.png", bytes),
              CodecStatus::Ok);
    DecodeResult decoded;
    // The size is read while the watch is still installed, because the watch ends with its scope.
    std::size_t largest = 0;
    {
        testing_support::LargestAllocation watch;
        if (!watch.installed()) {
            GTEST_SKIP() << "allocations are seen only in the sanitizer builds";
        }
        decoded = decodePng(bytes);
        largest = watch.bytes();
    }
    // The pixels came before the damage, so the picture opens.
    ASSERT_TRUE(decoded.ok()) << decoded.message;
    EXPECT_EQ(decoded.image.width(), 1);
    EXPECT_FALSE(decoded.exif);
    // The largest allocation stays under 2 MiB, far below the declared length.
    EXPECT_LT(largest, 2u * 1024 * 1024);
}

}  // namespace
}  // namespace lumo
