/*
 * Tests the JPEG, BMP, TIFF and JPEG 2000 codecs through both the shared encodeImage and
 * decodeImage entry points and the per-format calls. The checks cover encode and decode round
 * trips, JPEG quality order and reduced decoding, and refusal of cut, oversized or inconsistent
 * files. Pictures come from pattern and are compared with maxDifference or meanDifference.
 * tiffValue and setTiffValue patch fields of an encoded TIFF's first directory in place, so a good
 * file can be turned into a damaged one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "imaging/bmp_codec.h"
#include "imaging/image_file.h"
#include "imaging/jp2_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/tiff_codec.h"

namespace lumo {
namespace {

// Smooth gradients with a little texture: odd widths exercise row padding; every channel
// differs, so a swapped pair shows.
Image pattern(int w, int h, PixelFormat format) {
    Image image = Image::create(w, h, format);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = image.row(y);
        for (int x = 0; x < w; ++x) {
            if (format == PixelFormat::Gray8) {
                // Grey is a ramp across x plus 3 per row, wrapped to a byte. For example, w 37, x
                // 10, y 2 gives 2550/37 = 68, plus 6, = 74.
                p[x] = static_cast<std::uint8_t>((x * 255 / w + y * 3) & 0xFF);
            } else {
                // Byte 0 ramps with x, byte 1 with y and byte 2 with x+y, capped at 255. The
                // channels follow different ramps, so a swapped pair changes the bytes.
                p[x * 3] = static_cast<std::uint8_t>(x * 255 / w);
                p[x * 3 + 1] = static_cast<std::uint8_t>(y * 255 / h);
                p[x * 3 + 2] = static_cast<std::uint8_t>(std::min(255, (x + y) * 2));
            }
        }
    }
    return image;
}

int maxDifference(const Image& a, const Image& b) {
    int worst = 0;
    // Only the pixel bytes of each row are compared, so row padding is never read. b is indexed
    // with a's size, so it must be at least as large.
    const int rowBytes = a.width() * a.bytesPerPixel();
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            worst = std::max(worst, std::abs(a.row(y)[i] - b.row(y)[i]));
        }
    }
    return worst;
}

double meanDifference(const Image& a, const Image& b) {
    double sum = 0;
    const int rowBytes = a.width() * a.bytesPerPixel();
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            sum += std::abs(a.row(y)[i] - b.row(y)[i]);
        }
    }
    // The sum is divided by the count of pixel bytes. For example, 37x23 colour gives 111*23 =
    // 2553 bytes.
    return sum / (static_cast<double>(rowBytes) * a.height());
}

ExifFields sampleExif() {
    ExifFields f;
    f.dateTimeOriginal = "2026:03:05 14:07:09";
    f.dateTimeDigitized = "2026:03:05 14:07:10";
    f.exposureTime = ExifRational{1, 250};
    // Both byte fields start with the eight-byte Exif character code 'ASCII' plus three zeros,
    // followed by the text.
    f.makerNote = std::vector<std::uint8_t>{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'm', 'o', 'd', 'e'};
    f.userComment = std::vector<std::uint8_t>{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'p', 'x'};
    return f;
}

struct FormatCase {
    ImageFileType type;
    // lossless picks exact comparison over a mean tolerance. carriesExif says whether the decoded
    // Exif must equal the sample or be absent.
    bool lossless;
    bool carriesExif;
};

const FormatCase kFormats[] = {
    {ImageFileType::Jpeg, false, true},
    {ImageFileType::Bmp, true, false},
    {ImageFileType::Tiff, true, true},
    {ImageFileType::Jp2, true, false},
};

// The value field of a tag in the first directory of a little-endian TIFF (SHORT and LONG values
// of count 1 sit in it whole).
std::uint8_t* tiffValue(std::vector<std::uint8_t>& b, std::uint16_t tag) {
    // Reads n bytes as a little-endian integer, folding from the top byte down. For example, 08 00
    // 00 00 gives 8. b.at throws on any index past the end.
    auto get = [&b](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) {
            v = v << 8 | b.at(at + static_cast<std::size_t>(i));
        }
        return v;
    };
    // Offset 4 of the header holds the first directory's offset. The directory starts with a
    // 2-byte count, then 12-byte entries: tag, type, count and value.
    const std::uint32_t ifd = get(4, 4);
    for (std::uint32_t i = 0; i < get(ifd, 2); ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        if (get(entry, 2) == tag) {
            // The value field is bytes 8 to 11 of the entry.
            return &b.at(entry + 8);
        }
    }
    // A missing tag fails the test but returns a static dummy, so callers still write 4 bytes
    // without touching the file.
    ADD_FAILURE() << "no tag " << tag;
    static std::uint8_t none[4];
    return none;
}

void setTiffValue(std::vector<std::uint8_t>& b, std::uint16_t tag, std::uint32_t v) {
    std::uint8_t* p = tiffValue(b, tag);
    // The type field sits 6 bytes before the value. Type 3 (SHORT) gets 2 bytes, any other type
    // gets 4. For example, 16000 as SHORT writes 0x80, 0x3E.
    const bool shortValue = b.at(static_cast<std::size_t>(p - b.data()) - 6) == 3;
    for (int i = 0; i < (shortValue ? 2 : 4); ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t tiffLong(std::vector<std::uint8_t>& b, std::uint16_t tag) {
    std::uint32_t v = 0;
    // memcpy takes the bytes in host order, so this equals the file's little-endian value only on
    // a little-endian host.
    std::memcpy(&v, tiffValue(b, tag), 4);
    return v;
}

TEST(CodecTest, EveryFormatRoundTripsColourAndGreyPictures) {
    const ExifFields exif = sampleExif();
    for (const FormatCase& c : kFormats) {
        for (PixelFormat format : {PixelFormat::BGR24, PixelFormat::Gray8}) {
            // 1000x800 colour spans more than one TIFF strip, the last one short.
            for (auto [w, h] :
                 {std::pair{37, 23}, std::pair{1, 1}, std::pair{64, 3}, std::pair{1000, 800}}) {
                SCOPED_TRACE(std::string(extensionFor(c.type)) + " " + std::to_string(w) + "x" +
                             std::to_string(h) +
                             (format == PixelFormat::Gray8 ? " grey" : " colour"));
                const Image source = pattern(w, h, format);
                // Every format is encoded at factor 2 with the sample Exif, in both pixel formats
                // and four sizes.
                const EncodeResult encoded = encodeImage(source, c.type, 2, &exif);
                ASSERT_TRUE(encoded.ok()) << encoded.message;
                EXPECT_EQ(sniffImageFileType(encoded.bytes), c.type);
                const DecodeResult decoded = decodeImage(encoded.bytes);
                ASSERT_TRUE(decoded.ok()) << decoded.message;
                ASSERT_EQ(decoded.image.width(), w);
                ASSERT_EQ(decoded.image.height(), h);
                EXPECT_EQ(decoded.image.format(), format);
                if (c.lossless) {
                    EXPECT_EQ(maxDifference(source, decoded.image), 0);
                } else {
                    // JPEG is lossy, so only the average byte error is bounded, at under 3.
                    EXPECT_LT(meanDifference(source, decoded.image), 3.0);
                }
                if (c.carriesExif) {
                    ASSERT_TRUE(decoded.exif.has_value());
                    EXPECT_EQ(*decoded.exif, exif);
                } else {
                    EXPECT_FALSE(decoded.exif.has_value());
                }
            }
        }
    }
}

TEST(CodecTest, JpegQualityFactorsKeepTheirOrder) {
    // Fine (2) keeps more than Thumbnail (6), Normal (10) and Basic (35).
    const Image source = pattern(96, 64, PixelFormat::BGR24);
    std::size_t previous = SIZE_MAX;
    // Each larger factor must give a strictly smaller file than the one before it. The first is
    // compared against SIZE_MAX.
    for (int factor : {2, 6, 10, 35}) {
        const EncodeResult r = encodeJpeg(source, factor);
        ASSERT_TRUE(r.ok());
        EXPECT_LT(r.bytes.size(), previous) << factor;
        previous = r.bytes.size();
    }
    EXPECT_GT(jpegQualityForFactor(2), jpegQualityForFactor(35));
    // Out-of-range factors are held at the quality ends: -5 gives 100 and 500 gives 1.
    EXPECT_EQ(jpegQualityForFactor(-5), 100);
    EXPECT_EQ(jpegQualityForFactor(500), 1);
}

TEST(CodecTest, ReducedJpegDecodeUsesScaledSizes) {
    const Image source = pattern(400, 300, PixelFormat::BGR24);
    const EncodeResult r = encodeJpeg(source, 6);
    ASSERT_TRUE(r.ok());
    for (auto [denominator, w, h] :
         {std::tuple{1, 400, 300}, {2, 200, 150}, {4, 100, 75}, {8, 50, 38}}) {
        // Sizes divide and round up. For example, 300/8 = 37.5 gives 38.
        const DecodeResult d = decodeJpeg(r.bytes, denominator);
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d.image.width(), w);
        EXPECT_EQ(d.image.height(), h);
    }
    // These cases fit taking the largest of 1, 2, 4 and 8 that keeps the reduced size at or above
    // the target. 400/4 = 100 fits, but 150/2 = 75 falls short, so 1.
    EXPECT_EQ(jpegScaleDenominatorFor(4116, 3072, 100, 75), 8);
    EXPECT_EQ(jpegScaleDenominatorFor(400, 300, 100, 75), 4);
    EXPECT_EQ(jpegScaleDenominatorFor(150, 100, 100, 75), 1);
}

TEST(CodecTest, DamagedAndTruncatedFilesAreRefused) {
    const Image source = pattern(48, 40, PixelFormat::BGR24);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(extensionFor(c.type));
        const EncodeResult encoded = encodeImage(source, c.type, 10, nullptr);
        ASSERT_TRUE(encoded.ok());
        const std::vector<std::uint8_t>& good = encoded.bytes;
        // Cut at several points, from inside the header to just before the end.
        for (std::size_t keep :
             {std::size_t{0}, std::size_t{3}, std::size_t{20}, good.size() / 2, good.size() - 2}) {
            const std::vector<std::uint8_t> cut(good.begin(),
                                                good.begin() + static_cast<std::ptrdiff_t>(keep));
            const DecodeResult d = decodeImage(cut);
            EXPECT_FALSE(d.ok()) << "kept " << keep;
            EXPECT_TRUE(d.image.isNull());
        }
    }
}

TEST(CodecTest, HostileSizesAreRefusedBeforeAllocating) {
    // A bitmap header that claims 60000 x 60000 pixels in a few bytes.
    std::vector<std::uint8_t> bmp = encodeBmp(pattern(2, 2, PixelFormat::BGR24)).bytes;
    const std::uint32_t big = 60000;
    // In a BMP, bytes 18 and 22 hold the width and height, after the 14-byte file header and the
    // 4-byte info size.
    std::memcpy(bmp.data() + 18, &big, 4);
    std::memcpy(bmp.data() + 22, &big, 4);
    EXPECT_EQ(decodeBmp(bmp).status, CodecStatus::TooLarge);
    // Pixel data shorter than the header promises.
    std::vector<std::uint8_t> shortBmp = encodeBmp(pattern(20, 20, PixelFormat::BGR24)).bytes;
    shortBmp.resize(shortBmp.size() - 10);
    EXPECT_EQ(decodeBmp(shortBmp).status, CodecStatus::Corrupt);
    // A JPEG frame header of 65000 x 65000.
    std::vector<std::uint8_t> jpeg = encodeJpeg(pattern(16, 16, PixelFormat::BGR24), 10).bytes;
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        // An FF C0 frame header carries a 2-byte length and 1-byte precision first, so offsets 5
        // and 7 hold the big-endian height and width. FD E8 is 65000.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = jpeg[i + 7] = 0xFD;
            jpeg[i + 6] = jpeg[i + 8] = 0xE8;
            break;
        }
    }
    EXPECT_EQ(decodeJpeg(jpeg).status, CodecStatus::TooLarge);
}

TEST(CodecTest, TiffStripTablesThatCannotHoldThePictureAreRefusedBeforeAllocating) {
    // One uncompressed strip of a 48 x 40 grey picture; the cases change its directory.
    const std::vector<std::uint8_t> good = encodeTiff(pattern(48, 40, PixelFormat::Gray8)).bytes;
    // PackBits of a flat picture: each row of 48 bytes is one run of two.
    const auto packed = [](std::vector<std::uint8_t>& b) {
        // In PackBits, 257-48 = 209, read as signed -47, repeats the next byte 1+47 = 48 times. 40
        // rows take 80 bytes, hence StripByteCounts (279) of 80 and Compression (259) of 32773.
        const std::uint32_t at = tiffLong(b, 273);
        for (std::size_t row = 0; row < 40; ++row) {
            b.at(at + 2 * row) = 257 - 48;
            b.at(at + 2 * row + 1) = 90;
        }
        setTiffValue(b, 259, 32773);
        setTiffValue(b, 279, 80);
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> change;
        const char* refusal;  // nullptr: the file opens
    };
    const Case cases[] = {
        {"as written", [](auto&) {}, nullptr},
        {"a strip 24 times smaller packed", packed, nullptr},
        // 204 bytes declaring 16000 x 16000 once cost the whole picture before the data ran out.
        {"16000 x 16000 declared",
         [](auto& b) {
             // Width, length and RowsPerStrip grow to 16000 while the strip keeps its 1920 bytes.
             // The decoder must refuse this without allocating 256,000,000 bytes.
             setTiffValue(b, 256, 16000);
             setTiffValue(b, 257, 16000);
             setTiffValue(b, 278, 16000);
         },
         "strip"},
        {"strip offset past the end", [](auto& b) { setTiffValue(b, 273, 1u << 30); }, "strip"},
        {"packed strip too short for 2000 x 2000",
         [&packed](auto& b) {
             // 80 PackBits bytes expand to at most 40*128 = 5120 bytes, far below 2000*2000 =
             // 4,000,000.
             packed(b);
             setTiffValue(b, 256, 2000);
             setTiffValue(b, 257, 2000);
             setTiffValue(b, 278, 2000);
         },
         "strips too short"},
        {"deflated strip too short for 16000 x 16000",
         [](auto& b) {
             // Compression 8 is Deflate. The 1920 stored bytes are then read as deflated data, too
             // few for a 16000 x 16000 picture.
             setTiffValue(b, 259, 8);
             setTiffValue(b, 256, 16000);
             setTiffValue(b, 257, 16000);
             setTiffValue(b, 278, 16000);
         },
         "strips too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = good;
        // Each case edits a fresh copy of the good file. Any refusal must be Corrupt, with the
        // expected word in its message.
        c.change(bytes);
        const DecodeResult d = decodeTiff(bytes);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(d.ok()) << d.message;
            EXPECT_EQ(d.image.width(), 48);
            EXPECT_EQ(d.image.height(), 40);
        } else {
            EXPECT_EQ(d.status, CodecStatus::Corrupt);
            EXPECT_NE(d.message.find(c.refusal), std::string::npos) << d.message;
        }
    }
}

TEST(CodecTest, UnknownBytesAndMissingFilesGiveErrors) {
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ',
                                            'w', 'o', 'r', 'l', 'd', '!'};
    EXPECT_EQ(decodeImage(text).status, CodecStatus::UnknownFormat);
    // A missing file gives NotFound, which differs from UnknownFormat for readable bytes that no
    // sniffer recognises.
    EXPECT_EQ(loadImageFile("/nonexistent/folder/a.jpg").status, CodecStatus::NotFound);
}

TEST(CodecTest, EightBitBitmapWithColourPaletteIsExpanded) {
    std::vector<std::uint8_t> bmp = encodeBmp(pattern(5, 2, PixelFormat::Gray8)).bytes;
    // Palette entry 0 becomes pure red: the file no longer holds grey levels.
    bmp[54] = 0;
    bmp[55] = 0;
    bmp[56] = 255;
    Image grey = pattern(5, 2, PixelFormat::Gray8);
    grey.row(0)[0] = 0;
    const DecodeResult d = decodeBmp(bmp);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.image.format(), PixelFormat::BGR24);
}

}  // namespace
}  // namespace lumo
