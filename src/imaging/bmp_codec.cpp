/*
 * Writes an Image as an uncompressed BMP and reads BMP files back into an Image. Encoding writes a
 * 54-byte header, plus a 1024-byte grey-ramp palette for Gray8, and then the picture's rows
 * unchanged. It does this either into a memory buffer (encodeBmp) or straight into an AtomicFile
 * (writeBmpFile), and both share writeHeader and headerSize. Decoding checks each header field and
 * bound before it creates the Image, then converts every file row into BGR24 or Gray8.
 */
#include "imaging/bmp_codec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/atomic_file.h"

namespace lumo {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint16_t get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The offset of the first pixel row is 14 + 40 = 54 for BGR24, and 54 + 256 * 4 = 1078 for Gray8.
std::size_t headerSize(const Image& image) {
    return kFileHeader + kInfoHeader + (image.format() == PixelFormat::Gray8 ? 256 * 4 : 0);
}

// File header, info header and palette: everything before the rows.
void writeHeader(const Image& image, std::uint8_t* p) {
    // p must point at headerSize(image) zeroed bytes. Compression (BI_RGB), the reserved words,
    // the important-colours count and each palette entry's fourth byte are never written and rely
    // on that zero.
    const bool grey = image.format() == PixelFormat::Gray8;
    const std::size_t offset = headerSize(image);
    const std::size_t total = offset + image.byteSize();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, static_cast<std::uint32_t>(total));
    put32(p + 10, static_cast<std::uint32_t>(offset));
    std::uint8_t* info = p + kFileHeader;
    put32(info, kInfoHeader);
    put32(info + 4, static_cast<std::uint32_t>(image.width()));
    put32(info + 8, static_cast<std::uint32_t>(image.height()));  // positive: bottom-up
    put16(info + 12, 1);
    put16(info + 14, static_cast<std::uint16_t>(image.bitsPerPixel()));
    put32(info + 20, static_cast<std::uint32_t>(image.byteSize()));
    put32(info + 24, 2835);  // 72 dpi in pixels per metre
    put32(info + 28, 2835);
    put32(info + 32, grey ? 256 : 0);
    if (grey) {
        std::uint8_t* palette = info + kInfoHeader;
        for (int i = 0; i < 256; ++i) {
            palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = static_cast<std::uint8_t>(i);
        }
    }
}

}  // namespace

std::uint64_t bmpFileSize(const Image& image) {
    return headerSize(image) + image.byteSize();
}

EncodeResult encodeBmp(const Image& image) {
    if (image.isNull()) {
        return encodeFailure(CodecStatus::EncodeFailed, "no picture");
    }
    // Every BMP size field is 32 bits wide, so a picture whose file would not fit one is refused.
    if (bmpFileSize(image) > 0xFFFFFFFFu) {
        return encodeFailure(CodecStatus::EncodeFailed, "picture too large for a bitmap file");
    }
    EncodeResult result;
    result.bytes.resize(bmpFileSize(image));
    writeHeader(image, result.bytes.data());
    // The Image rows already have the bitmap's layout; padding bytes are zero in both.
    std::memcpy(result.bytes.data() + headerSize(image), image.bits(), image.byteSize());
    return result;
}

bool writeBmpFile(const Image& image, AtomicFile& file) {
    if (image.isNull() || bmpFileSize(image) > 0xFFFFFFFFu) {
        return false;
    }
    // A vector is zero-filled, as writeHeader needs. The rows then go to the file with no copy of
    // the picture.
    std::vector<std::uint8_t> header(headerSize(image));
    writeHeader(image, header.data());
    if (!file.write(header.data(), header.size())) {
        return false;
    }
    // The bitmap's rows are the picture's memory as it is: one write.
    return file.write(image.bits(), image.byteSize());
}

DecodeResult decodeBmp(std::span<const std::uint8_t> bytes) {
    // 26 bytes cover the file header and the info header's size field. The pixel offset at byte 10
    // also lies in this range.
    if (bytes.size() < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') {
        return decodeFailure(CodecStatus::UnknownFormat, "not a bitmap file");
    }
    const std::uint8_t* info = bytes.data() + kFileHeader;
    const std::uint32_t infoSize = get32(info);
    if (infoSize < kInfoHeader || infoSize > 1024 || bytes.size() < kFileHeader + infoSize) {
        // A size of 12 is the old core header and is reported as unsupported rather than damaged.
        // The whole info header must lie inside the data.
        return decodeFailure(infoSize == 12 ? CodecStatus::Unsupported : CodecStatus::Corrupt,
                             "unsupported or damaged bitmap header");
    }
    const auto width = static_cast<std::int32_t>(get32(info + 4));
    const auto rawHeight = static_cast<std::int32_t>(get32(info + 8));
    const std::uint16_t planes = get16(info + 12);
    const std::uint16_t bits = get16(info + 14);
    const std::uint32_t compression = get32(info + 16);
    std::uint32_t colours = get32(info + 32);
    const std::uint32_t offset = get32(bytes.data() + 10);
    if (planes != 1 || (bits != 8 && bits != 24 && bits != 32)) {
        return decodeFailure(CodecStatus::Unsupported, "unsupported bit depth");
    }
    // BI_RGB; BI_BITFIELDS is accepted for 32 bits only when its masks are the usual BGRX.
    if (compression != 0 && !(compression == 3 && bits == 32)) {
        return decodeFailure(CodecStatus::Unsupported, "compressed bitmaps are not read");
    }
    // INT32_MIN has no positive counterpart, so negating it for a top-down file would overflow.
    if (rawHeight == INT32_MIN) {
        return decodeFailure(CodecStatus::Corrupt, "bad height");
    }
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    // This is checked as BGR24, the wider of the two output formats, so a size that passes also
    // suits a Gray8 result. A zero or negative size counts as damage, and any other refusal counts
    // as too large.
    if (!Image::sizeAcceptable(width, height, PixelFormat::BGR24)) {
        return decodeFailure(
            width <= 0 || height <= 0 ? CodecStatus::Corrupt : CodecStatus::TooLarge,
            "bad picture size");
    }
    // Rows are padded to a multiple of 4 bytes. For example, 24 bits at width 5 gives (120 + 31) /
    // 32 * 4 = 16 bytes.
    const std::int64_t fileStride = ((static_cast<std::int64_t>(bits) * width + 31) / 32) * 4;
    // offset is bounded first, so the subtraction cannot wrap.
    if (offset > bytes.size() ||
        static_cast<std::uint64_t>(fileStride) * height > bytes.size() - offset) {
        return decodeFailure(CodecStatus::Corrupt, "truncated pixel data");
    }
    if (compression == 3) {
        // The masks directly follow a 40-byte info header, and only the usual BGRX masks are
        // accepted.
        if (bytes.size() < kFileHeader + kInfoHeader + 12 || get32(info + 40) != 0x00FF0000 ||
            get32(info + 44) != 0x0000FF00 || get32(info + 48) != 0x000000FF) {
            return decodeFailure(CodecStatus::Unsupported, "unsupported bit fields");
        }
    }

    // Zeroed, so an index beyond a short palette reads as black.
    std::uint8_t palette[256][3] = {};
    bool greyPalette = false;
    if (bits == 8) {
        if (colours == 0 || colours > 256) {
            colours = 256;
        }
        const std::size_t paletteAt = kFileHeader + infoSize;
        // The palette must end before the pixel data. Each entry is four bytes: blue, green, red
        // and an unused byte.
        if (paletteAt + colours * 4ULL > offset) {
            return decodeFailure(CodecStatus::Corrupt, "truncated palette");
        }
        // Only a full ramp where entry i is (i, i, i) keeps the file as Gray8, with pixel values
        // equal to the indices. A shorter grey palette is expanded to BGR24.
        greyPalette = colours == 256;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::uint8_t* c = bytes.data() + paletteAt + i * 4;
            palette[i][0] = c[0];
            palette[i][1] = c[1];
            palette[i][2] = c[2];
            greyPalette = greyPalette && c[0] == i && c[1] == i && c[2] == i;
        }
    }

    const PixelFormat format = greyPalette ? PixelFormat::Gray8 : PixelFormat::BGR24;
    DecodeResult result;
    result.image = Image::create(width, static_cast<int>(height), format);
    if (result.image.isNull()) {
        return decodeFailure(CodecStatus::OutOfMemory, "out of memory");
    }
    Image& image = result.image;
    for (int fileRow = 0; fileRow < image.height(); ++fileRow) {
        const std::uint8_t* src = bytes.data() + offset + fileStride * fileRow;
        // File row 0 is the bottom row unless the height is negative.
        std::uint8_t* dst = topDown ? image.row(fileRow) : image.memRow(fileRow);
        // 24-bit rows and grey-ramp rows already match the Image's bytes. 32-bit pixels drop their
        // fourth byte. Other 8-bit pixels are looked up in the palette, whose stored order is
        // already the BGR24 byte order.
        if (bits == 24 || greyPalette) {
            std::memcpy(dst, src, static_cast<std::size_t>(width) * (bits / 8));
        } else if (bits == 32) {
            for (int x = 0; x < width; ++x) {
                std::memcpy(dst + x * 3, src + x * 4, 3);
            }
        } else {
            for (int x = 0; x < width; ++x) {
                std::memcpy(dst + x * 3, palette[src[x]], 3);
            }
        }
    }
    return result;
}

}  // namespace lumo
